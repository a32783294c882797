#pragma once

#include <functional>

// The whole program: options, start-up, main loop and shutdown. Returns the exit code.
int RunQuernwick(int argc, char** argv);

// A program started by a test is handed the test's seed in QW_TEST_SEED: its random engines, and the
// draws that a normal run takes from the game clock (the race's, the grudge night's ladder), start
// from it, so that two starts draw alike. Does nothing when QW_TEST_SEED is not set. Called by main().
void TakeTestSeedFromEnvironment();

// Test seam: runs at the start of every pass of the game's main loop (numbered from 0), before that
// pass's events are taken. Unset in the program.
void SetMainLoopFrameHook(std::function<void(int frame)> hook);

// Test seam: the main loop takes the window as holding the keyboard focus, which a headless window
// never gets, so the career's clock runs as in a window the player is using. Off in the program.
void SetMainLoopAssumesFocus(bool on);
