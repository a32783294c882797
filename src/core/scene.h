#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/debug_panel.h"
#include "core/scene_context.h"
#include "data/asset_manager.h"
#include "ui/zone.h"

class Bitmap;
class Bubble;
class Button;
class DebugOverlay;
class Dialog;
class HUD;
class IDrawable;

// A named drawable of a scene; the scene does not own it.
struct DrawableEntry {
  std::string name;
  IDrawable* drawable = nullptr;
};

enum FadeState : int32_t {
  FADE_HIDDEN = 0,
  FADE_SHOWN = 1,
  FADE_OUT = 2,
  FADE_IN = 3,
};

// Base of every screen: an optional background picture, zones with hover text and click actions, the
// status bar, a dialog slot, speech bubbles, named drawables, a 16-level fade on the game clock and
// rendering into the scene's own 320x200 target. Derived scenes draw and route their own widgets.
class Scene {
 public:
  // Picture id 0 in the background key means no background picture; hudStyle picks the stock
  // palette (0 or 1) of the status bar. Nothing is built until Init.
  Scene(Asset background, int hudStyle);
  Scene();
  virtual ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // F12 in debug mode: debug drawing on or off.
  virtual void ToggleDebug();
  // Debug drawing with the zone-outline option: every zone's rectangle in translucent yellow.
  virtual void DrawZoneOverlays();
  // Builds the pictures, textures and status bar on the program's renderer, then fades in. Without a
  // context of its own the scene works with the running game's (State::MakeSceneContext).
  virtual void Init(bool debug);
  // Keeps the context, then Init(debug).
  void Init(const SceneContext& context, bool debug);
  const SceneContext& GetContext() const { return context_; }
  virtual int GetCursorType() { return cursorType; }
  virtual void StartFadeOut();
  // Runs at the end of every fade, after fadeState has become FADE_SHOWN or FADE_HIDDEN.
  virtual void OnFadeDone();
  virtual void Update(uint64_t dtMs);
  virtual void OnSceneEnter() {}
  virtual void OnSceneLeave() {}
  virtual bool ShowsCursor() { return true; }
  // Background, scene texture, debug aids, status bar.
  virtual void Render();
  virtual void RenderOverlay() {}
  // Returns 1 when the event was consumed: F12, the shown dialog's events, left-button clicks.
  virtual int HandleEvent(SDL_Event& e);
  // The rectangle of every enabled zone, in zone order: the gamepad cursor's targets.
  virtual std::vector<SDL_Rect> GetNavRects();
  virtual Dialog* GetDialog() { return dialog; }
  // Stores d (not owned); a non-null d hides every bubble and is shown.
  virtual void SetDialog(Dialog* d);
  virtual void EmptyHook() {}
  virtual void UpdateDebugOverlay();
  virtual std::vector<DebugPanel> GetDebugPanels();

  // Once a frame: the scene into its target texture, that onto the previous target, then the fade.
  void RenderFrame();
  SDL_Texture* GetSceneTexture() const { return sceneTexture.get(); }

  // Level 0 (black) up to 15 in 35 ms steps of the game clock; shows or hides the mouse cursor.
  void StartFadeIn();
  void UpdateFade();
  // Darkens the whole current target by the fade level; nothing at level 15.
  void DrawFade();
  void SetCursorType(int type);

  // The first zone containing the point; shows its text in the status bar, or clears the bar.
  Zone* ZoneAt(int x, int y);
  Zone* FindZone(const std::string& id);
  const std::vector<Zone>& GetZones() const { return zones; }
  // A missing id logs a warning and gives a shared empty zone that contains no point.
  Zone& GetZone(const std::string& id);
  // These change the first zone with the id; an unknown id is ignored.
  void SetZoneText(const std::string& id, const std::string& text);
  void SetZoneRect(const std::string& id, const SDL_Rect& rect);
  void SetZoneEnabled(const std::string& id, bool enabled);

  void AddDrawable(const std::string& name, IDrawable* drawable);
  // Replaces the first entry with the name, or appends one.
  void SetDrawable(const std::string& name, IDrawable* drawable);
  IDrawable* GetDrawable(const std::string& name);
  void DrawDrawables();

  void AddDebugLine(const std::string& line);
  void AddDebugRow(const std::string& label, const std::string& value);

  FadeState GetFadeState() const { return fadeState; }
  uint8_t GetFadeLevel() const { return fadeLevel; }

 protected:
  struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
  };
  struct TextureDeleter {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
  };

  // Hands the event to the shown dialog d; 1 when it consumed it. A left press or release that goes
  // to the dialog counts as the scene's click: its time is stamped, and the release of a press that
  // the dialog took is no click of the scene even when the dialog closed on the press, however long
  // the button was held.
  int PassToDialog(Dialog& d, SDL_Event& e);

  std::vector<DrawableEntry> drawables;
  FadeState fadeState = FADE_SHOWN;
  Asset background{0, 1, 0, 0};
  int hudStyle = 0;
  // Owned by the bitmap cache.
  Bitmap* backgroundBitmap = nullptr;
  std::unique_ptr<HUD> hud;
  // Owned by the derived scene.
  Dialog* dialog = nullptr;
  std::unique_ptr<SDL_Surface, SurfaceDeleter> surface;
  std::unique_ptr<SDL_Texture, TextureDeleter> sceneTexture;
  std::unique_ptr<SDL_Texture, TextureDeleter> targetTexture;
  SDL_Rect destRect{0, 0, 0, 0};
  int cursorType = 1;
  std::vector<Zone> zones;
  // No scene fills it; the debug overlay shows its size.
  std::vector<Button> buttons;
  // Owned by the derived scene.
  std::vector<Bubble*> bubbles;
  std::unique_ptr<DebugOverlay> debugOverlay;
  bool debugDraw = false;
  bool debugAllowed = false;
  std::vector<std::string> debugLines;
  std::vector<DebugRow> debugRows;
  uint8_t fadeLevel = 0;
  uint32_t lastClickMs = 0;
  uint64_t fadeStartMs = 0;
  // The left button went down on a dialog and has not come up yet.
  bool dialogHoldsPress = false;

 private:
  SceneContext context_;
  bool hasContext_ = false;
};
