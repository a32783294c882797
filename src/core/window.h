#pragma once

#include <SDL.h>

// How the 320x200 picture reaches the screen: whole-number window scale, desktop full screen and
// the optional 4:3 presentation (320x240 logical area). The settings are process-wide.

int GetWindowScale();
// Clamps to 1 .. GetLargestWindowScale(); with a window, resizes it (and re-centres it unless full
// screen).
void SetWindowScale(int n);
// The largest scale whose window fits the usable area of the window's display (display 0 without a
// window); 1 when the display cannot be measured.
int GetLargestWindowScale();
// max(1, min(width / 320, (height - topBorder) / logicalHeight)), integer divisions.
int ComputeFittingScale(int width, int height, int topBorder, int logicalHeight);

bool IsFullscreen();
void SetFullscreen(bool on);
// Flips full screen and saves the window settings (F11, Ctrl+F).
void ToggleFullscreen(SDL_Window* window, bool current);

bool IsAspect43();
// Stores the choice and re-applies the scale, so the window takes the new height at once.
void SetAspect43(bool on);
// 240 with 4:3 presentation, else 200.
int GetLogicalHeight();
// Picks the running version's configuration key and applies its 4:3 setting.
void LoadAspectSetting(bool dos);
const char* GetAspectKey();

int GetConfiguredWindowScale();
bool GetConfiguredFullscreen();
// Writes the scale, full screen and the running version's 4:3 choice to the configuration file.
void SaveWindowSettings();

// Rewrites the coordinates of a mouse motion or button event from area onto 320x200.
void MapMouseEvent(SDL_Event& e, const SDL_Rect& area);

// Test seam: restores the start values (scale 4, windowed, 4:3 off, Amiga key).
void ResetWindowSettingsForTest();
