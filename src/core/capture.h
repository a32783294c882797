#pragma once

#include <SDL.h>

#include <cstddef>
#include <string>
#include <vector>

// The main loop's F5 and F6: PNG screenshots of the frame, and video recordings made by an external
// ffmpeg with the game's sound mixed in afterwards from the capture tap's files; and the toast line
// in the top-left corner that reports what happened. Main thread only.

// F5: at the end of the frame, at most one every 500 ms of real time, as "screenshot_<n>.png" in the
// working directory (the first free n).
void TakeScreenshot();
// F6: stops a running recording, else asks for one to start at the end of the frame.
void ToggleRecording(SDL_Renderer* renderer);
// Once a frame after the screenshot: a pending recording start, this frame into the recording, then
// the toast line (so neither a screenshot nor a recording holds the toast).
void CaptureFrame(SDL_Renderer* renderer);
// At exit, before the renderer goes: a running recording is finished and the toast's picture freed.
void ShutdownRecording();
bool IsRecording();

// Shows text for 2500 ms of real time (it runs out while paused too); a new toast replaces the old.
void ShowToast(const std::string& text);
void DrawToast();
// The toast being shown, empty when none is.
std::string GetToastText();

// The size of the renderer's current target texture, or of its output when none is set.
void GetRenderOutputSize(SDL_Renderer* renderer, int* w, int* h);

// ffmpeg is started as a program found on the search path, with its arguments as separate strings:
// no shell sees them. `ffmpeg -version` runs and exits with 0.
bool IsFfmpegAvailable();
// Starts ffmpeg with these arguments (without the program name), its standard input a pipe that
// WriteVideoPipe feeds. SIGPIPE is ignored from then on, so a program that stopped reading makes a
// write fail instead of ending the game. False when it cannot be started.
bool OpenVideoPipe(const std::vector<std::string>& args);
// True when every byte went out.
bool WriteVideoPipe(const void* data, size_t size);
// Closes the pipe and waits until ffmpeg has finished.
void CloseVideoPipe();
// Runs ffmpeg with the arguments and waits; true when it exited with 0.
bool RunFfmpeg(const std::vector<std::string>& args);

// Test seam: the program started in place of "ffmpeg" (empty restores it), and the screenshot and
// recording state as at start (counter 1, no screenshot taken yet, no toast, no recording).
void SetFfmpegProgramForTest(const std::string& program);
void ResetCaptureForTest();
