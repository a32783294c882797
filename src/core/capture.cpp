#include "core/capture.h"

void TakeScreenshot() {}
void ToggleRecording(SDL_Renderer*) {}
void CaptureFrame(SDL_Renderer*) {}
void ShutdownRecording() {}
void ShowToast(const std::string&) {}
