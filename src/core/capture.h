#pragma once

#include <SDL.h>

#include <string>

// Screenshots, video recording and the toast line. Stand-in: the hot keys reach these and they write
// nothing and show nothing.
void TakeScreenshot();
void ToggleRecording(SDL_Renderer* renderer);
// Once a frame after the screenshot: a pending recording start, the frame, then the toast line.
void CaptureFrame(SDL_Renderer* renderer);
void ShutdownRecording();
// Shows text for 2500 ms of real time; a new toast replaces the old one.
void ShowToast(const std::string& text);
