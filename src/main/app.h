#pragma once

#include <functional>

// The whole program: options, start-up, main loop and shutdown. Returns the exit code.
int RunQuernwick(int argc, char** argv);

// Test seam: runs at the start of every pass of the game's main loop (numbered from 0), before that
// pass's events are taken. Unset in the program.
void SetMainLoopFrameHook(std::function<void(int frame)> hook);

// Test seam: the main loop takes the window as holding the keyboard focus, which a headless window
// never gets, so the career's clock runs as in a window the player is using. Off in the program.
void SetMainLoopAssumesFocus(bool on);
