#pragma once

// The whole program: options, start-up, main loop and shutdown. Returns the exit code.
int RunQuernwick(int argc, char** argv);
