/*
 * Keeps the window's scale, full-screen and 4:3 state in file-level variables and applies each
 * change to the SDL window when one exists. A requested scale is clamped to what fits the usable
 * area of the window's display. Turning 4:3 on or off changes the logical height, so it re-applies
 * the scale. Settings go through AssetManager's configuration, and LoadAspectSetting decides which
 * key holds the aspect choice. Mouse events are mapped from the drawn area onto 320x200.
 */
#include "core/window.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "data/asset_manager.h"
#include "gfx/sdl_globals.h"

namespace {
int gScale = 4;
bool gFullscreen = false;
bool gAspect43 = false;
const char* gAspectKey = "aspect_ratio_4_3_amiga";

// SDL reports a negative index on failure; that case falls back to display 0, the same as having
// no window.
int WindowDisplayIndex() {
  if (!gWindow) return 0;
  const int index = SDL_GetWindowDisplayIndex(gWindow);
  return index < 0 ? 0 : index;
}
}  // namespace

int GetWindowScale() {
  return gScale;
}

int ComputeFittingScale(int width, int height, int topBorder, int logicalHeight) {
  // Example: usable area 1920x1050, border 32, height 200 gives min(6, 1018/200 = 5) = 5. The
  // floor of 1 keeps tiny displays at scale 1.
  return std::max(1, std::min(width / 320, (height - topBorder) / logicalHeight));
}

int GetLargestWindowScale() {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(WindowDisplayIndex(), &usable) != 0) return 1;
  // A title bar of 32 is assumed in full screen, without a window, or when the border query fails
  // or reports less than 1.
  int top = 32;
  if (gWindow && !gFullscreen) {
    int t = 0;
    if (SDL_GetWindowBordersSize(gWindow, &t, nullptr, nullptr, nullptr) == 0 && t >= 1) top = t;
  }
  return ComputeFittingScale(usable.w, usable.h, top, GetLogicalHeight());
}

void SetWindowScale(int n) {
  // The clamp runs before the window check, so a stored scale obeys the display limit even before
  // the window exists.
  gScale = std::clamp(n, 1, std::max(1, GetLargestWindowScale()));
  if (!gWindow) return;
  SDL_SetWindowSize(gWindow, 320 * gScale, GetLogicalHeight() * gScale);
  if (!gFullscreen) {
    // Using one value for both x and y centres the window on the display it is already on.
    const int pos = static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(WindowDisplayIndex()));
    SDL_SetWindowPosition(gWindow, pos, pos);
  }
}

bool IsFullscreen() {
  return gFullscreen;
}

void SetFullscreen(bool on) {
  gFullscreen = on;
  if (gWindow) SDL_SetWindowFullscreen(gWindow, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void ToggleFullscreen(SDL_Window*, bool current) {
  SetFullscreen(!current);
  SaveWindowSettings();
}

bool IsAspect43() {
  return gAspect43;
}

void SetAspect43(bool on) {
  gAspect43 = on;
  // Re-applying resizes the window to the new height (at scale 5, from 1000 to 1200 pixels). The
  // clamp may also lower the scale if the taller window no longer fits.
  SetWindowScale(gScale);
}

int GetLogicalHeight() {
  return gAspect43 ? 240 : 200;
}

const char* GetAspectKey() {
  return gAspectKey;
}

void LoadAspectSetting(bool dos) {
  gAspectKey = dos ? "aspect_ratio_4_3_dos" : "aspect_ratio_4_3_amiga";
  // Any value other than "1" means off, including a missing key, which reads as empty.
  SetAspect43(AssetManager::GetConfigValue(gAspectKey) == "1");
}

int GetConfiguredWindowScale() {
  // atoi gives 0 for a missing or non-numeric value.
  return std::atoi(AssetManager::GetConfigValue("window_scale").c_str());
}

bool GetConfiguredFullscreen() {
  return AssetManager::GetConfigValue("fullscreen") == "1";
}

void SaveWindowSettings() {
  AssetManager::SetConfigValue("window_scale", std::to_string(gScale));
  AssetManager::SetConfigValue("fullscreen", gFullscreen ? "1" : "0");
  AssetManager::SetConfigValue(gAspectKey, gAspect43 ? "1" : "0");
}

void MapMouseEvent(SDL_Event& e, const SDL_Rect& area) {
  // An empty area would divide by zero; the event is left untouched instead.
  if (area.w < 1 || area.h < 1) return;
  auto map = [&](Sint32& x, Sint32& y) {
    // The 64-bit product cannot overflow. Example: area x 100, width 1280, mouse x 740 gives
    // 640*320/1280 = 160.
    x = static_cast<Sint32>((int64_t{x} - area.x) * 320 / area.w);
    y = static_cast<Sint32>((int64_t{y} - area.y) * 200 / area.h);
  };
  switch (e.type) {
    case SDL_MOUSEMOTION:
      map(e.motion.x, e.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      map(e.button.x, e.button.y);
      break;
    default:
      break;
  }
}

void ResetWindowSettingsForTest() {
  gScale = 4;
  gFullscreen = false;
  gAspect43 = false;
  gAspectKey = "aspect_ratio_4_3_amiga";
}
