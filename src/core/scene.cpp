/*
 * Implements the base screen. Init builds the background bitmap, a 320x200 surface and its
 * texture, the status bar and an offscreen target, then starts a fade-in. Update advances the fade
 * on the context's game clock. RenderFrame draws Render and RenderOverlay into the target, copies
 * it out and darkens it by the fade level. HandleEvent sends input to the debug toggle, the shown
 * dialog or the zones, which the lookup and setter helpers read and change by id.
 */
#include "core/scene.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <typeinfo>

#include "core/game_cursor.h"
#include "core/state.h"
#include "data/formats/game_data_reader.h"
#include "gfx/bitmap.h"
#include "gfx/debug_overlay.h"
#include "gfx/sdl_globals.h"
#include "ui/bubble.h"
#include "ui/button.h"
#include "ui/dialog.h"
#include "ui/hud.h"

namespace {

// Size in pixels of the scene's surface, its target texture and the zone-overlay surface.
constexpr int kWidth = 320;
constexpr int kHeight = 200;
// One fade level per 35 ms of game clock, so 15 steps take 525 ms.
constexpr uint64_t kFadeStepMs = 35;
// Left-button events closer than this to the last counted click are dropped.
constexpr uint32_t kClickGapMs = 200;

bool IsLeftClick(const SDL_Event& e) {
  return (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) && e.button.button == SDL_BUTTON_LEFT;
}

// Readable class name for the debug overlay. When demangling fails (non-zero status or null), the
// mangled name is kept, and free accepts the null that a failure returns.
std::string ClassName(const std::type_info& type) {
  int status = 0;
  char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string result = (status == 0 && name) ? name : type.name();
  std::free(name);
  return result;
}

}  // namespace

Scene::Scene(Asset background, int hudStyle) : background(background), hudStyle(hudStyle) {}

Scene::Scene() : Scene(Asset{0, 1, 0, 0}, 0) {}

Scene::~Scene() = default;

// A context given here is kept, so Init(bool) no longer asks State for one; this is how a test
// hands in fakes.
void Scene::Init(const SceneContext& context, bool debug) {
  context_ = context;
  hasContext_ = true;
  Init(debug);
}

void Scene::Init(bool debug) {
  if (!hasContext_) {
    // Only the first Init without a context fetches the game's; a later Init reuses it.
    context_ = GetState().MakeSceneContext();
    hasContext_ = true;
  }
  // A null asset manager is allowed: no debug font, no background picture, and the status bar uses
  // the stock palette.
  AssetManager* assets = context_.assets;
  debugDraw = debug;
  debugAllowed = debug;
  if (debug)
    debugOverlay = std::make_unique<DebugOverlay>(gRenderer, assets ? assets->GetDebugFont() : nullptr);

  // Reset first, so a repeated Init without a picture drops the old one.
  backgroundBitmap = nullptr;
  if (background.id != 0 && assets) {
    backgroundBitmap = assets->GetBitmap(background);
    if (backgroundBitmap) backgroundBitmap->SetVisible(true);
  }
  fadeState = FADE_SHOWN;

  // The surface is painted black only when there is no background picture; it becomes sceneTexture
  // just below.
  surface.reset(SDL_CreateRGBSurface(0, kWidth, kHeight, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000));
  if (!surface) {
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "Scene::Init - SDL_CreateRGBSurface failed: %s",
                 SDL_GetError());
  } else if (!backgroundBitmap) {
    SDL_FillRect(surface.get(), nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  }
  // The texture is a copy of the surface's pixels as they are now; Render draws it over the
  // background each frame.
  if (surface && gRenderer) sceneTexture.reset(SDL_CreateTextureFromSurface(gRenderer, surface.get()));
  destRect = {0, 0, kWidth, kHeight};

  // For background.game 1 with assets, the status bar takes its colours from the background
  // picture; otherwise it uses the stock palette chosen by hudStyle.
  if (background.game == 1 && assets) {
    hud = std::make_unique<HUD>(GameDataReader().MakeAmigaPalette(assets->GetAssetColors(background), true),
                                20, 3);
  } else {
    hud = std::make_unique<HUD>(hudStyle, 20, hudStyle == 1 ? 31 : 59);
  }
  hud->SetVisible(true);
  hud->Clear();

  if (gRenderer) {
    // This is the offscreen 320x200 target for RenderFrame. Blend mode none makes copying it out
    // replace what lies beneath instead of mixing with it.
    targetTexture.reset(
        SDL_CreateTexture(gRenderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, kWidth, kHeight));
    if (targetTexture) SDL_SetTextureBlendMode(targetTexture.get(), SDL_BLENDMODE_NONE);
  }
  // Last, so the fade clock starts after the building work and the cursor is set up for this
  // scene.
  StartFadeIn();
}

void Scene::ToggleDebug() {
  // Only scenes initialised in debug mode can toggle.
  if (!debugAllowed) return;
  debugDraw = !debugDraw;
  if (debugDraw) {
    if (!debugOverlay) {
      debugOverlay = std::make_unique<DebugOverlay>(
          gRenderer, context_.assets ? context_.assets->GetMainFont() : nullptr);
    }
  } else {
    // Lines are dropped when drawing stops, so stale ones do not come back when it resumes.
    debugLines.clear();
  }
}

void Scene::DrawZoneOverlays() {
  if (!debugDraw || !context_.assets || !context_.assets->debug_show_zone_overlays || !gRenderer) return;
  // A fresh surface and texture are made each call and freed at the end; the cost is paid only
  // while the option is on.
  SDL_Surface* overlay = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
  if (!overlay) return;
  // A fully transparent base means only the zone rectangles tint the frame, and alpha 128 makes
  // them half see-through.
  SDL_FillRect(overlay, nullptr, SDL_MapRGBA(overlay->format, 0, 0, 0, 0));
  const Uint32 yellow = SDL_MapRGBA(overlay->format, 255, 255, 0, 128);
  for (const Zone& z : zones) SDL_FillRect(overlay, &z.rect, yellow);
  if (SDL_Texture* texture = SDL_CreateTextureFromSurface(gRenderer, overlay)) {
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_RenderCopy(gRenderer, texture, nullptr, nullptr);
    SDL_DestroyTexture(texture);
  }
  SDL_FreeSurface(overlay);
}

void Scene::StartFadeOut() {
  // Starts fully shown (15) and counts down in UpdateFade.
  fadeLevel = 15;
  fadeStartMs = context_.Now();
  fadeState = FADE_OUT;
}

void Scene::OnFadeDone() {
  if (fadeState == FADE_OUT) fadeState = FADE_HIDDEN;
  if (fadeState == FADE_IN) fadeState = FADE_SHOWN;
}

void Scene::Update(uint64_t) {
  UpdateFade();
}

void Scene::StartFadeIn() {
  fadeLevel = 0;
  fadeStartMs = context_.Now();
  fadeState = FADE_IN;
  GameCursor::SetVisible(ShowsCursor());
  GameCursor::SetType(GetCursorType());
}

void Scene::UpdateFade() {
  // SHOWN and HIDDEN are resting states that read no clock.
  if (fadeState != FADE_IN && fadeState != FADE_OUT) return;
  const uint64_t now = context_.Now();
  // A clock behind the start counts as zero steps instead of wrapping the unsigned difference.
  // Fade-in example: 100 ms after the start gives steps 2 and level 2. Level 15 is reached at 525
  // ms, and the fade ends at 560 ms (steps 16).
  const uint64_t steps = now >= fadeStartMs ? (now - fadeStartMs) / kFadeStepMs : 0;
  if (fadeState == FADE_IN) {
    fadeLevel = static_cast<uint8_t>(std::min<uint64_t>(steps, 15));
    if (steps >= 16) {
      fadeState = FADE_SHOWN;
      OnFadeDone();
    }
  } else {
    // Fade-out mirrors it: at 35 ms the level is 14, and at 525 ms steps is 15, so the level is 0
    // and the scene is hidden.
    fadeLevel = steps <= 14 ? static_cast<uint8_t>(15 - steps) : 0;
    if (steps >= 15) {
      fadeState = FADE_HIDDEN;
      OnFadeDone();
    }
  }
}

void Scene::DrawFade() {
  // Level 15 means fully shown, so there is nothing to draw.
  if (fadeLevel > 14 || !gRenderer) return;
  // Level 8 gives v = 128. With the minimum blend every channel is capped at 128; the fallback
  // draws black at alpha 127.
  const Uint8 v = static_cast<Uint8>(16 * fadeLevel);
  // Minimum of frame and grey level: no channel may exceed v. Renderers that cannot do it get a
  // black veil of the matching opacity instead.
  static const SDL_BlendMode kMinimum =
      SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_MINIMUM,
                                 SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_MINIMUM);
  if (SDL_SetRenderDrawBlendMode(gRenderer, kMinimum) == 0) {
    SDL_SetRenderDrawColor(gRenderer, v, v, v, 255);
  } else {
    SDL_SetRenderDrawBlendMode(gRenderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(gRenderer, 0, 0, 0, static_cast<Uint8>(255 - v));
  }
  SDL_RenderFillRect(gRenderer, nullptr);
  // Defaults are restored so later draws on this renderer are neither blended nor tinted.
  SDL_SetRenderDrawBlendMode(gRenderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(gRenderer, 0, 0, 0, 255);
}

void Scene::RenderFrame() {
  if (!gRenderer) return;
  // Kept so the finished frame goes back to whatever target the caller had, the window or another
  // texture.
  SDL_Texture* previous = SDL_GetRenderTarget(gRenderer);
  if (targetTexture) {
    SDL_SetRenderTarget(gRenderer, targetTexture.get());
    SDL_RenderClear(gRenderer);
  }
  Render();
  RenderOverlay();
  // The target is copied stretched over the whole previous target, and the fade then darkens that
  // previous target.
  if (targetTexture) {
    SDL_SetRenderTarget(gRenderer, previous);
    SDL_RenderCopy(gRenderer, targetTexture.get(), nullptr, nullptr);
  }
  DrawFade();
}

void Scene::Render() {
  if (backgroundBitmap) backgroundBitmap->Draw();
  // The surface texture lies on top of the background; the debug aids and the status bar go over
  // both.
  if (sceneTexture && gRenderer) SDL_RenderCopy(gRenderer, sceneTexture.get(), nullptr, &destRect);
  if (debugDraw) {
    DrawZoneOverlays();
    if (debugOverlay) {
      // Refilled just before drawing, so the rows show this frame's counts.
      UpdateDebugOverlay();
      debugOverlay->Clear();
      for (const DebugRow& row : debugRows) debugOverlay->AddLine(row.label + ": " + row.value);
      for (const std::string& line : debugLines) debugOverlay->AddLine(line);
      debugOverlay->Draw();
    }
  }
  if (hud) hud->Draw();
}

int Scene::HandleEvent(SDL_Event& e) {
  // F12 is checked first, so debugging can be toggled even while a dialog is open.
  if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F12 && debugAllowed) {
    ToggleDebug();
    return 1;
  }
  // A shown dialog takes every other event; zones get nothing until it hides.
  if (dialog && dialog->IsShown()) return PassToDialog(*dialog, e);
  if (e.type == SDL_MOUSEMOTION) {
    // Motion only updates the hover text and never consumes the event.
    ZoneAt(e.motion.x, e.motion.y);
    return 0;
  }
  if (IsLeftClick(e)) {
    // One click does one thing: a dialog that closed on its press keeps the release of that press,
    // however late it comes, from the zone under the pointer.
    const bool dialogsRelease = e.type == SDL_MOUSEBUTTONUP && dialogHoldsPress;
    dialogHoldsPress = false;
    if (dialogsRelease) return 1;
    // Press and release both count: within 200 ms they act once.
    if (lastClickMs != 0 && e.button.timestamp - lastClickMs < kClickGapMs) return 0;
    Zone* zone = ZoneAt(e.button.x, e.button.y);
    // Stamped even over empty space, so a miss also opens the 200 ms gap.
    lastClickMs = e.button.timestamp;
    if (zone && zone->onClick) {
      // The action may switch scenes, replace the zones or even destroy this scene: it runs from a
      // copy, and nothing of the scene is touched afterwards.
      const std::function<void()> action = zone->onClick;
      action();
    }
    // Every left click that gets here is consumed, inside a zone or not.
    return 1;
  }
  return 0;
}

int Scene::PassToDialog(Dialog& d, SDL_Event& e) {
  // Noted before the dialog runs: its action may switch scenes or close the dialog for good.
  if (IsLeftClick(e)) {
    lastClickMs = e.button.timestamp;
    // A press sets the flag and a release clears it, so only a press still held blocks the scene's
    // next release.
    dialogHoldsPress = e.type == SDL_MOUSEBUTTONDOWN;
  }
  return d.HandleEvent(e) ? 1 : 0;
}

std::vector<SDL_Rect> Scene::GetNavRects() {
  std::vector<SDL_Rect> rects;
  for (const Zone& z : zones) {
    if (z.enabled) rects.push_back(z.rect);
  }
  return rects;
}

// A null d just empties the slot; bubbles hidden earlier stay hidden.
void Scene::SetDialog(Dialog* d) {
  dialog = d;
  if (!d) return;
  for (Bubble* b : bubbles) {
    if (b) b->SetVisible(false);
  }
  d->Show();
}

void Scene::UpdateDebugOverlay() {
  // Clears lines as well as rows. Lines added with AddDebugLine before a render are dropped unless
  // an override adds them after calling this.
  debugLines.clear();
  debugRows.clear();
  // typeid of *this names the most derived scene, not Scene.
  AddDebugRow("scene", ClassName(typeid(*this)));
  AddDebugRow("zones", std::to_string(zones.size()));
  AddDebugRow("buttons", std::to_string(buttons.size()));
  AddDebugRow("bubbles", std::to_string(bubbles.size()));
  AddDebugRow("fade level", std::to_string(fadeLevel));
}

std::vector<DebugPanel> Scene::GetDebugPanels() {
  UpdateDebugOverlay();
  DebugPanel panel;
  panel.title = "Scene";
  panel.lines = debugLines;
  panel.rows = debugRows;
  if (context_.assets)
    panel.toggles.push_back({"Show zone overlays", &context_.assets->debug_show_zone_overlays});
  return {panel};
}

void Scene::SetCursorType(int type) {
  cursorType = type;
  GameCursor::SetType(type);
}

Zone* Scene::ZoneAt(int x, int y) {
  // Where zones overlap, the first in vector order wins, so the layout's order decides.
  for (Zone& z : zones) {
    if (z.Contains(x, y)) {
      if (hud) hud->SetMessage(z.text.c_str());
      return &z;
    }
  }
  if (hud) hud->Clear();
  return nullptr;
}

Zone* Scene::FindZone(const std::string& id) {
  for (Zone& z : zones) {
    if (z.id == id) return &z;
  }
  return nullptr;
}

Zone& Scene::GetZone(const std::string& id) {
  if (Zone* z = FindZone(id)) return *z;
  SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "Scene::GetZone: Zone not found: %s", id.c_str());
  // Shared by every miss; made empty again each time so that what a caller did to it never lingers.
  static Zone empty;
  empty = Zone("", "", SDL_Rect{0, 0, 0, 0}, true);
  return empty;
}

void Scene::SetZoneText(const std::string& id, const std::string& text) {
  if (Zone* z = FindZone(id)) z->text = text;
}

void Scene::SetZoneRect(const std::string& id, const SDL_Rect& rect) {
  if (Zone* z = FindZone(id)) z->rect = rect;
}

void Scene::SetZoneEnabled(const std::string& id, bool enabled) {
  if (Zone* z = FindZone(id)) z->enabled = enabled;
}

void Scene::AddDrawable(const std::string& name, IDrawable* drawable) {
  // Duplicate names are allowed; lookups by name find the first.
  drawables.push_back({name, drawable});
}

void Scene::SetDrawable(const std::string& name, IDrawable* drawable) {
  for (DrawableEntry& entry : drawables) {
    if (entry.name == name) {
      entry.drawable = drawable;
      return;
    }
  }
  AddDrawable(name, drawable);
}

IDrawable* Scene::GetDrawable(const std::string& name) {
  for (const DrawableEntry& entry : drawables) {
    if (entry.name == name) return entry.drawable;
  }
  return nullptr;
}

void Scene::DrawDrawables() {
  for (const DrawableEntry& entry : drawables) {
    // Insertion order is draw order, and null entries are skipped.
    if (entry.drawable) entry.drawable->Draw();
  }
}

void Scene::AddDebugLine(const std::string& line) {
  debugLines.push_back(line);
}

void Scene::AddDebugRow(const std::string& label, const std::string& value) {
  debugRows.push_back({label, value});
}
