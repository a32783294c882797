#pragma once

#include <SDL.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "core/scene_context.h"
#include "garage/bay/bay_layout.h"
#include "ui/dialog.h"

class AnimatedBitmap;
class Bitmap;
class Car;

// The first game's engine bay: the overview of the engine compartment seen from above (engine,
// manifold, up to three carburettors, the wire and nine screws) beside the Tune, Parts and Done
// buttons, and the tuning view whose Retard and Advance move the ignition knob while the engine parts
// animate and the engine idles. The bay keeps both dialogs in step with the current car and turns the
// tuning buttons into tune levels; every other action goes to its owner through the callbacks.
class EngineBay {
 public:
  enum State { STATE_OVERVIEW = 0, STATE_TUNING = 1 };
  // Overview button ids; the tuning view's Done reaches the owner as kTuningDone.
  enum Button { BUTTON_TUNE = 0, BUTTON_PARTS = 1, BUTTON_DONE = 2 };
  static constexpr int kTuningDone = 99;
  // 8 is in tune; the levels run 0..12.
  static constexpr int kInTune = 8;

  // buttonCallback gets the overview's button ids and kTuningDone; an empty zoneHover logs the zone.
  // bayParts says which parts the bay shows; empty: those of the current car.
  EngineBay(int initialTuneLevel, const SceneContext& context, std::function<void(int)> buttonCallback,
            std::function<void(Zone&)> zoneHover, std::function<void(Zone&)> zoneClick,
            std::function<BayParts()> bayParts);
  ~EngineBay();
  EngineBay(const EngineBay&) = delete;
  EngineBay& operator=(const EngineBay&) = delete;

  Dialog* GetCurrentDialog() const;
  Dialog* GetOverviewDialog() const { return overviewDialog.get(); }
  Dialog* GetTuningDialog() const { return tuningDialog.get(); }
  int GetState() const { return currentState; }
  // Nothing when already in that state; the idle plays exactly in the tuning state.
  void SwitchToState(int state);
  void ResetToOverview();
  int GetTuneLevel() const { return tuneLevel; }
  // Clamped to 0..12; written to the car, the animations' pace and the knob, and the idle retuned.
  void SetTuneLevel(int level);
  void UpdateEngineSound(bool on);
  bool IsEngineSoundOn() const { return bayEngineSoundOn; }
  // Pictures, zones and screws from the current car.
  void RefreshFromCar();
  void RefreshZoneRects();
  // Carburettor slots the manifold does not have: bodies and screws hidden.
  void HideEmptyCarburetorSlots();
  void SetBodySprite(int part, int pictureId);
  // Shown only where the part's place exists.
  void SetBodyVisible(int part, bool shown);
  static std::string BodyDrawableName(int part);
  bool IsPartFitted(int part) const;
  bool IsPartSlotAvailable(int part) const;
  BayParts CurrentBayParts() const;
  BayLayout ComputeLayout() const;
  SDL_Point GetScrewPoint(int screw) const;
  Bitmap* GetScrewBitmap(int screw) const;
  // The full size of the screw picture; an Amiga frame is a third of its height.
  std::pair<int, int> GetScrewPictureSize(int screw) const;

 private:
  Car* CurrentCar() const;
  Bitmap* Picture(int id) const;
  Bitmap* DosPicture(int id) const;
  // The shown frame height of a screw at rest: the whole picture with DOS pictures, a third with Amiga.
  int ScrewFrameHeight(int screw) const;
  void OnTuningButton(int id);
  void AddTuningDrawables(DialogConfig& config);

  using OwnedDialog = std::unique_ptr<Dialog, DialogDeleter>;
  OwnedDialog overviewDialog;
  OwnedDialog tuningDialog;
  SceneContext context;
  int currentState = STATE_OVERVIEW;
  bool bayEngineSoundOn = false;
  int tuneLevel = kInTune;
  float tuneFraction = 0.5f;
  std::array<std::unique_ptr<Bitmap>, kBayScrewCount> screwBitmaps;
  std::array<std::pair<int, int>, kBayScrewCount> screwPictureSize{};
  std::array<std::unique_ptr<Bitmap>, 3> carbBodyBitmaps;
  std::function<BayParts()> bayPartsSource;
  std::function<void(int)> buttonCallback;
  std::array<std::unique_ptr<AnimatedBitmap>, 7> animations;
};
