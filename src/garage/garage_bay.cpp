// The garage's side of the first game's engine bay: the work state of the five places and nine
// screws, taking parts out into the spares, lowering chosen spares in and screwing them on, with the
// game-clock costs and the work sounds. The EngineBay draws; this file decides.
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>

#include "audio/sound_service.h"
#include "career/car.h"
#include "career/career.h"
#include "data/asset_manager.h"
#include "data/formats/art_source.h"
#include "data/formats/game_text.h"
#include "garage/bay/engine_bay.h"
#include "garage/garage.h"
#include "garage/spare_take.h"
#include "gfx/bitmap.h"
#include "town/newspaper.h"
#include "ui/bubble.h"
#include "ui/hud.h"

namespace {

// Each screw click on a place that still holds a part costs this many game ticks. The click is
// charged before the place's state is examined, so a click during lowering is charged too.
constexpr int kScrewClickTicks = 29;
constexpr int kWireClickTicks = 59;
// Lowering moves the part for kLowerSeconds and then holds it at rest until kLandSeconds. For
// example, at 0.55 s the part is halfway down, and from 1.1 s to 1.5 s it waits in place before
// landing.
constexpr float kLowerSeconds = 1.1f;
constexpr float kLandSeconds = 1.5f;
// This is both the duration of one screw's rise or fall and the stagger between the screws of a
// landed part. With three screws, they start at 0, 0.35 and 0.7 s, so each begins as the previous
// one ends.
constexpr float kScrewMoveSeconds = 0.35f;
// The game's sound rates are a divisor of the PC's timer clock.
constexpr int kTimerClock = 3579545;
// The refusal to tune a car that cannot run.
constexpr int kCannotTuneText = 27;

// The bubble that says a category has no spare.
int NoSpareBubble(int part) {
  // Place 0 is the engine and place 1 is the manifold. Every other place is a carburetor.
  return part == 0   ? Garage::BUBBLE_NO_SPARE_ENGINE
         : part == 1 ? Garage::BUBBLE_NO_SPARE_MANIFOLD
                     : Garage::BUBBLE_NO_SPARE_CARBURETOR;
}

// A decimal number 0 .. limit - 1 after the prefix, or -1.
int IdNumber(const std::string& id, const std::string& prefix, int limit) {
  // An id equal to the bare prefix, such as "screw_", is refused here because nothing follows it.
  if (id.size() <= prefix.size() || id.compare(0, prefix.size(), prefix) != 0) return -1;
  const std::string digits = id.substr(prefix.size());
  // At most two digits are accepted, so "screw_07" gives 7. "screw_10" passes this check but is
  // refused below when the limit is 9.
  if (digits.size() > 2 ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return -1;
  const int n = std::atoi(digits.c_str());
  return n < limit ? n : -1;
}

}  // namespace

// Removing or fitting a part costs these ticks: engine 900, manifold 450, carburetor 225. A
// rejected spare costs four thirds of the same amount.
int BayPartClockCost(int part) {
  return part == 0 ? 900 : part == 1 ? 450 : 225;
}

// A screw's drawn frame starts from the picture size and the screw's state (0 in, 1 loosened, 2
// out). For example, an Amiga picture 30 high at state 1 gives a frame 10 × 2 = 20 high. DOS art
// instead swaps the whole picture per state.
SDL_Point BayScrewFrameSize(SDL_Point pictureSize, int screwState) {
  if (IsFirstGameDosArt()) return pictureSize;
  // The Amiga screw picture stacks three thirds; a screw shows more of them as it comes out.
  return SDL_Point{pictureSize.x, (pictureSize.y / 3) * (std::clamp(screwState, 0, 2) + 1)};
}

// The message bubble is created on first use and kept in ownedBubbles. Later calls reuse the same
// bubble and only change its text and visibility.
void Garage::ShowBubble(const std::string& text) {
  if (!messageBubble) {
    ownedBubbles.push_back(std::make_unique<Bubble>(text, 0, true));
    messageBubble = ownedBubbles.back().get();
    bubbles.push_back(messageBubble);
  }
  messageBubble->SetText(text);
  messageBubble->SetVisible(true);
}

// Whenever the bay's own dialog is shown, empty carburetor slots are hidden again and screw
// visibility is reapplied from the work state. Without this, showing the dialog would reveal every
// picture it holds.
void Garage::SetDialog(Dialog* d) {
  CarScene::SetDialog(d);
  if (engineBay && d && d == engineBay->GetCurrentDialog()) {
    engineBay->HideEmptyCarburetorSlots();
    UpdateBayScrews();
  }
  // Showing a dialog shows all its pictures; the view shows only what its state holds.
  if (d && d == transmissionView.get()) ShowTransmissionViewState();
}

// Without a career the ticks are dropped, so clock costs have effect only inside a career.
void Garage::AddTicks(int ticks) {
  if (Career* career = GetCareer()) career->AddElapsedTicks(ticks);
}

// When no asset manager exists, the returned lookup is empty. The lambda captures the manager
// pointer, not a copy of it.
PartAdNameLookup Garage::PartAdNames() const {
  // A spare that the newspaper's AUTO PARTS ads sell goes by the ad's title.
  AssetManager* assets = GetContext().assets;
  if (!assets) return {};
  return
      [assets](int category, int make, int kind) { return LookupPartAdName(*assets, category, make, kind); };
}

void Garage::OpenEngineBay() {
  // The bay is rebuilt only when the car changed since the last work, so half-done work on the
  // same car survives closing and reopening.
  if (!engineBay) return Hm2BayOpen();
  if (bayWorkCar.lock() != CurrentCar()) RefreshEngineBay();
  engineBay->ResetToOverview();
  SetDialog(engineBay->GetCurrentDialog());
}

void Garage::OnBayButton(int id) {
  switch (id) {
    case EngineBay::BUTTON_TUNE: {
      // TUNE acts as a toggle: from any non-overview state it returns to the overview. Only from
      // the overview does it try to enter tuning.
      if (engineBay->GetState() != EngineBay::STATE_OVERVIEW) {
        engineBay->SwitchToState(EngineBay::STATE_OVERVIEW);
        SetDialog(engineBay->GetCurrentDialog());
        return;
      }
      const std::shared_ptr<Car> car = CurrentCar();
      if (!car || !car->IsDrivable()) return ShowBubble(GameText::Get(kCannotTuneText));
      engineBay->SwitchToState(EngineBay::STATE_TUNING);
      SetDialog(engineBay->GetCurrentDialog());
      return;
    }
    case EngineBay::BUTTON_PARTS:
      return ShowBayPartsPicker();
    case EngineBay::BUTTON_DONE:
      engineBay->GetCurrentDialog()->Hide();
      return SetDialog(nullptr);
    // When tuning ends, the bay's current dialog is re-shown so the screws and empty slots are
    // redrawn.
    case EngineBay::kTuningDone:
      return SetDialog(engineBay->GetCurrentDialog());
    default:
      return;
  }
}

// Zone ids route the click: "wire_0" goes to the wire, "screw_N" to screw N, and "part_N" to place
// N. Ids outside these forms are ignored.
void Garage::OnBayZoneClicked(Zone& zone) {
  const std::string& id = zone.GetId();
  if (id == "wire_0") return OnBayWireClicked();
  const int screw = IdNumber(id, "screw_", kBayScrewCount);
  if (screw >= 0) return OnBayScrewClicked(screw);
  const int part = IdNumber(id, "part_", kBayPartCount);
  if (part >= 0) OnBayPartClicked(part);
}

// The engine counts as fully out only once its wire is detached as well as all of its screws being
// at state 2.
bool Garage::AllBayScrewsOut(int part) const {
  for (int i = 0; i < ScrewCountOfPart(part); ++i) {
    if (bayScrewState[ScrewOfPart(part, i)] != 2) return false;
  }
  return part != 0 || !bayWireAttached;
}

// The mirror of AllBayScrewsOut: every screw at state 0, and for the engine the wire attached.
bool Garage::AllBayScrewsIn(int part) const {
  for (int i = 0; i < ScrewCountOfPart(part); ++i) {
    if (bayScrewState[ScrewOfPart(part, i)] != 0) return false;
  }
  return part != 0 || bayWireAttached;
}

// A click on a fitted part starts unscrewing it. During unscrewing, each click moves a screw one
// step outward (0 in, 1 loosened, 2 out). During screwing in, each click moves it one step back.
// Clicks in other states only cost ticks.
void Garage::OnBayScrewClicked(int screw) {
  if (screw < 0 || screw >= kBayScrewCount) return;
  const int part = PartOfScrew(screw);
  int& state = bayPartState[part];
  if (state != BAY_PART_OUT) AddTicks(kScrewClickTicks);
  if (state == BAY_PART_FITTED) state = BAY_PART_UNSCREWING;
  if (state == BAY_PART_UNSCREWING) {
    bayScrewState[screw] = std::min(bayScrewState[screw] + 1, 2);
    DrawBayScrewAtRest(screw);
    PlayMountSound(false);
    // A screw that reaches state 2 drops out of view immediately. The part itself leaves only when
    // the last screw, or for the engine the wire, is out.
    if (bayScrewState[screw] == 2) StartBayScrewAnimation(screw, true, 0.0f);
    if (AllBayScrewsOut(part)) {
      AddTicks(BayPartClockCost(part));
      RemoveBayPart(part);
    }
  } else if (state == BAY_PART_SCREWING_IN) {
    bayScrewState[screw] = std::max(bayScrewState[screw] - 1, 0);
    DrawBayScrewAtRest(screw);
    PlayMountSound(false);
    // The place becomes fitted only if FitBayPart actually took the chosen spare. Otherwise
    // FitBayPart has already cleared the place back to out.
    if (AllBayScrewsIn(part) && FitBayPart(part)) state = BAY_PART_FITTED;
  }
}

// The wire belongs to the engine place only. Clicking it toggles attachment whether unscrewing or
// screwing in, so it can be the step that completes either job.
void Garage::OnBayWireClicked() {
  int& state = bayPartState[0];
  if (state == BAY_PART_FITTED) state = BAY_PART_UNSCREWING;
  if (state != BAY_PART_UNSCREWING && state != BAY_PART_SCREWING_IN) return;
  bayWireAttached = !bayWireAttached;
  UpdateBayWire();
  AddTicks(kWireClickTicks);
  if (state == BAY_PART_UNSCREWING && AllBayScrewsOut(0)) {
    AddTicks(BayPartClockCost(0));
    RemoveBayPart(0);
  } else if (state == BAY_PART_SCREWING_IN && AllBayScrewsIn(0) && FitBayPart(0)) {
    state = BAY_PART_FITTED;
  }
}

void Garage::OnBayPartClicked(int part) {
  if (part < 0 || part >= kBayPartCount || bayPartState[part] != BAY_PART_OUT) return;
  const std::shared_ptr<Car> car = CurrentCar();
  // Carburetor places beyond the car's mount count do nothing. For example, with 2 mounts, place 4
  // (slot 2) is ignored.
  if (car && part >= 2 && part - 2 >= car->GetCarburetorMountCount()) return;
  if (part != 0) {
    // Places build on each other: a manifold needs a fitted engine, and every carburetor needs a
    // fitted manifold.
    const int prerequisite = part == 1 ? 0 : 1;
    if (bayPartState[prerequisite] != BAY_PART_FITTED) {
      if (hud) hud->SetMessage(part == 1 ? "Fit an engine first" : "Fit a manifold first");
      return;
    }
  }
  if (part == 0) return ShowEngineDialog();
  if (part == 1) return ShowManifoldDialog();
  ShowCarburetorDialog(part - 2);
}

// This opens the first empty place in order: engine, manifold, then carburetors. If that place's
// prerequisite is missing, only the hint is shown; later places are not tried.
void Garage::ShowBayPartsPicker() {
  for (int part = 0; part < kBayPartCount; ++part) {
    if (bayPartState[part] == BAY_PART_OUT) return OnBayPartClicked(part);
  }
  if (hud) hud->SetMessage("Unscrew a part first");
}

void Garage::RemoveBayPart(int part) {
  // The early return stops the cascade below from repeating work on places already out.
  if (bayPartState[part] == BAY_PART_OUT) return;
  RandomizeTuneLevel();
  // Removing the engine or the manifold first removes the carburetors (4, 3, then 2). Removing the
  // engine then also removes the manifold, so spares are added from the top down, and each removal
  // re-randomizes the tune level.
  if (part <= 1) {
    for (int carb = 4; carb >= 2; --carb) RemoveBayPart(carb);
  }
  if (part == 0) RemoveBayPart(1);
  if (engineBay) engineBay->SetBodyVisible(part, false);
  MoveBayPartToSpares(part);
  bayPartState[part] = BAY_PART_OUT;
  // A spare on its way in was never taken from its list: it simply stays there.
  bayPartRejected[part] = false;
  for (int i = 0; i < ScrewCountOfPart(part); ++i) {
    const int s = ScrewOfPart(part, i);
    bayScrewState[s] = 2;
    bayScrewDelay[s] = 0;
    // A screw still falling is left to finish its drop. AnimateBayScrews hides it when it lands.
    if (bayScrewAnimating[s] && bayScrewFalling[s]) continue;
    bayScrewAnimating[s] = false;
    if (Bitmap* b = engineBay ? engineBay->GetScrewBitmap(s) : nullptr) b->SetVisible(false);
  }
}

// The removed part goes to the career's spares before the car loses it. When the car uses a spec
// class (value ≥ 0), a fresh part of the same kind or type and make is built instead of copying
// the fitted one.
void Garage::MoveBayPartToSpares(int part) {
  const std::shared_ptr<Car> car = CurrentCar();
  Career* career = GetCareer();
  if (!car || !career) return;
  const int make = car->GetModelRef().make;
  if (part >= 2) {
    const int slot = part - 2;
    if (!car->HasCarburetor(slot)) return;
    career->AddSpareCarburetor(car->GetCarburetorAt(slot));
    car->RemoveCarburetor(slot);
  } else if (part == 1) {
    if (!car->IsManifoldFitted()) return;
    career->AddSpareManifold(car->GetSpecManifoldClass() < 0
                                 ? car->GetManifold()
                                 : MakeManifoldPart(car->GetManifoldKind(), make));
    car->RemoveManifold();
  } else {
    if (!car->IsEngineFitted()) return;
    if (car->GetSpecEngineClass() < 0) {
      career->AddSpareEngine(car->GetEngine());
    } else {
      const int type = car->GetEngineType();
      career->AddSpareEngine(EnginePart(type, 0, 0, make, BayEngineSprite(type)));
    }
    car->RemoveEngine();
  }
}

// The Install functions only remember the chosen spare and start lowering it. The spare stays in
// the career's list until FitBayPart takes it after the last screw is in.
void Garage::InstallEngine(const EnginePart& engine) {
  bayPendingEngine = engine;
  StartBayPartLowering(0);
}

void Garage::InstallManifold(const Part& manifold) {
  bayPendingManifold = manifold;
  StartBayPartLowering(1);
}

void Garage::InstallCarburetor(int slot, const Part& carburetor) {
  if (slot < 0 || slot > 2) return;
  bayPendingCarburetors[slot] = carburetor;
  StartBayPartLowering(slot + 2);
}

void Garage::StartBayPartLowering(int part) {
  bayPartState[part] = BAY_PART_LOWERING;
  bayPartAnimTime[part] = 0;
  if (!engineBay) return;
  // The part lands at its layout rectangle and starts exactly one part-height above the bay
  // picture, so the clip rectangle hides it at first.
  const BayPartPlacement p = engineBay->ComputeLayout().placements[part];
  bayPartTo[part] = SDL_Point{p.rect.x, p.rect.y};
  // Just above the top of the bay picture.
  bayPartFrom[part] = SDL_Point{p.rect.x, BayBackgroundRect().y - p.rect.h};
  engineBay->SetBodySprite(part, p.pictureId);
  engineBay->SetBodyVisible(part, true);
  engineBay->RefreshZoneRects();
  // A new engine needs the wire redrawn in its current placement.
  if (part == 0) UpdateBayWire();
  PlaceBayPart(part, bayPartFrom[part].y, p.rect);
}

// Only the vertical position changes during lowering. The width and height come from r, and
// everything is clipped to the bay view.
void Garage::PlaceBayPart(int part, int y, const SDL_Rect& r) {
  Dialog* d = engineBay ? engineBay->GetCurrentDialog() : nullptr;
  DialogDrawable* body = d ? d->GetDrawable(EngineBay::BodyDrawableName(part)) : nullptr;
  if (body) body->PlaceClipped(BayViewClipRect(), SDL_Rect{r.x, y, r.w, r.h});
}

// Screws are animated every frame. Lowering parts move along a linear path clamped at
// kLowerSeconds, then land at kLandSeconds, where a rejected spare is turned back or the part
// switches to screwing in.
void Garage::UpdateEngineBay(double dt) {
  AnimateBayScrews(dt);
  Dialog* d = engineBay ? engineBay->GetCurrentDialog() : nullptr;
  if (!d) return;
  for (int part = 0; part < kBayPartCount; ++part) {
    if (bayPartState[part] != BAY_PART_LOWERING) continue;
    DialogDrawable* body = d->GetDrawable(EngineBay::BodyDrawableName(part));
    auto* picture = body ? dynamic_cast<Bitmap*>(body->drawable) : nullptr;
    if (!picture) continue;
    bayPartAnimTime[part] += static_cast<float>(dt);
    const SDL_Rect size = picture->GetSurfaceRect();
    const SDL_Point from = bayPartFrom[part];
    const SDL_Point to = bayPartTo[part];
    const float t = std::clamp(bayPartAnimTime[part] / kLowerSeconds, 0.0f, 1.0f);
    // For example, starting at y = -40, landing at 100, at t = 0.5 gives y = 30.
    const int y = static_cast<int>(static_cast<float>(from.y) + static_cast<float>(to.y - from.y) * t);
    PlaceBayPart(part, y, SDL_Rect{to.x, 0, size.w, size.h});
    if (bayPartAnimTime[part] < kLandSeconds) continue;
    PlaceBayPart(part, to.y, SDL_Rect{to.x, 0, size.w, size.h});
    // On rejection the place returns to out and the "does not fit" bubble is shown. Because the
    // spare was never taken from the list, nothing else has to be undone.
    if (bayPartRejected[part]) {
      bayPartRejected[part] = false;
      engineBay->SetBodyVisible(part, false);
      bayPartState[part] = BAY_PART_OUT;
      engineBay->RefreshZoneRects();
      ShowBubble(BUBBLE_DOES_NOT_FIT);
      AddTicks(BayPartClockCost(part) * 4 / 3);
      continue;
    }
    PlayMountSound(true);
    AddTicks(BayPartClockCost(part));
    bayPartState[part] = BAY_PART_SCREWING_IN;
    for (int i = 0; i < ScrewCountOfPart(part); ++i) {
      const int s = ScrewOfPart(part, i);
      // Landed screws start at state 2 and drop in one after another, each waiting
      // kScrewMoveSeconds longer than the last.
      bayScrewState[s] = 2;
      StartBayScrewAnimation(s, false, kScrewMoveSeconds * static_cast<float>(i));
    }
    if (part == 0) {
      // A newly landed engine starts with its wire detached, so attaching it is part of screwing
      // the engine in.
      bayWireAttached = false;
      UpdateBayWire();
    }
  }
}

bool Garage::FitBayPart(int part) {
  const std::shared_ptr<Car> car = CurrentCar();
  Career* career = GetCareer();
  // With no car or career there is nothing to take, and the part counts as fitted.
  if (!car || !career) return true;
  bool taken = false;
  if (part == 0) {
    // TakeChosenSpare must find the remembered spare still in the career's list. Only then does
    // the car receive it.
    taken = TakeChosenSpare(career->GetSpareEngines(), bayPendingEngine);
    if (taken) car->SetEngine(bayPendingEngine);
  } else if (part == 1) {
    taken = TakeChosenSpare(career->GetSpareManifolds(), bayPendingManifold);
    if (taken) {
      car->SetManifold(bayPendingManifold);
      // A new manifold clears every carburetor slot on the car.
      for (int slot = 0; slot < 3; ++slot) car->RemoveCarburetor(slot);
    }
  } else {
    const Part& carburetor = bayPendingCarburetors[part - 2];
    taken = TakeChosenSpare(career->GetSpareCarburetors(), carburetor);
    if (taken) car->SetCarburetor(part - 2, carburetor);
  }
  if (!taken) {
    // The chosen spare was sold or changed while it was screwed on: nothing is fitted.
    ClearBayPlace(part);
    ShowBubble(NoSpareBubble(part));
    return false;
  }
  // RefreshEngineBay runs with the same car, so other places with work under way keep their state.
  RandomizeTuneLevel();
  RefreshEngineBay();
  return true;
}

// The place goes back to empty with its screws out and hidden. For the engine, the wire is
// detached as well.
void Garage::ClearBayPlace(int part) {
  bayPartState[part] = BAY_PART_OUT;
  bayPartRejected[part] = false;
  if (engineBay) engineBay->SetBodyVisible(part, false);
  for (int i = 0; i < ScrewCountOfPart(part); ++i) {
    const int s = ScrewOfPart(part, i);
    bayScrewState[s] = 2;
    bayScrewAnimating[s] = false;
    bayScrewDelay[s] = 0;
    if (Bitmap* b = engineBay ? engineBay->GetScrewBitmap(s) : nullptr) b->SetVisible(false);
  }
  if (part == 0) {
    bayWireAttached = false;
    UpdateBayWire();
  }
}

void Garage::RandomizeTuneLevel() {
  const std::shared_ptr<Car> car = CurrentCar();
  std::mt19937* random = GetContext().random;
  if (!car || !random) return;
  // The new tune level is uniform over 0 to 12 inclusive. It goes to both the car and the bay's
  // display.
  const int level = std::uniform_int_distribution<int>(0, 12)(*random);
  car->SetTuneLevel(level);
  if (engineBay) engineBay->SetTuneLevel(level);
}

void Garage::RefreshEngineBay() {
  if (!engineBay) return;
  const std::shared_ptr<Car> car = CurrentCar();
  // The car is compared before bayWorkCar is replaced, so ResetBayStates knows whether the whole
  // bay must be reset.
  const bool otherCar = bayWorkCar.lock() != car;
  bayWorkCar = car;
  engineBay->RefreshFromCar();
  ResetBayStates(otherCar);
  UpdateBayScrews();
}

// Each place and its screws are reset from what the bay says is fitted: fitted parts get screws at
// 0, empty places get screws at 2. With wholeBay, rejections, animations and delays are cleared
// too.
void Garage::ResetBayStates(bool wholeBay) {
  const std::shared_ptr<Car> car = CurrentCar();
  if (!car || !engineBay) return;
  for (int part = 0; part < kBayPartCount; ++part) {
    const int state = bayPartState[part];
    // Work under way stays, unless it was begun on another car: its spare never left the list.
    if (!wholeBay && state != BAY_PART_FITTED && state != BAY_PART_OUT) continue;
    const bool fitted = engineBay->IsPartFitted(part);
    bayPartState[part] = fitted ? BAY_PART_FITTED : BAY_PART_OUT;
    if (wholeBay) {
      bayPartRejected[part] = false;
    }
    for (int i = 0; i < ScrewCountOfPart(part); ++i) {
      const int s = ScrewOfPart(part, i);
      bayScrewState[s] = fitted ? 0 : 2;
      if (wholeBay) {
        bayScrewAnimating[s] = false;
        bayScrewDelay[s] = 0;
      }
    }
    // The wire follows the engine: attached when the engine is fitted, detached when it is not.
    if (part == 0) bayWireAttached = fitted;
  }
}

void Garage::UpdateBayScrews() {
  if (!engineBay) return;
  UpdateBayWire();
  for (int part = 0; part < kBayPartCount; ++part)
    engineBay->SetBodyVisible(part, bayPartState[part] != BAY_PART_OUT);
  for (int s = 0; s < kBayScrewCount; ++s) {
    const int part = PartOfScrew(s);
    const int state = bayPartState[part];
    Bitmap* b = engineBay->GetScrewBitmap(s);
    if (state == BAY_PART_SCREWING_IN) {
      // A screw of a landed spare shows once its movement has begun.
      if (b) b->SetVisible(bayScrewAnimating[s] || bayScrewDelay[s] <= 0);
      continue;
    }
    // Otherwise a screw shows only if it is used, its part is neither out nor lowering, and it is
    // not fully out. It also needs its slot to be available.
    const bool shown =
        IsScrewUsed(s) && state != BAY_PART_OUT && state != BAY_PART_LOWERING && bayScrewState[s] <= 1;
    if (b) b->SetVisible(shown && engineBay->IsPartSlotAvailable(part));
    if (shown) DrawBayScrewAtRest(s);
  }
}

void Garage::UpdateBayWire() {
  Dialog* d = engineBay ? engineBay->GetCurrentDialog() : nullptr;
  DialogDrawable* wire = d ? d->GetDrawable("engine_wire") : nullptr;
  if (!wire) return;
  // The wire's picture, rectangle and click zone all follow the attached or detached placement, so
  // the clickable area moves with the drawing.
  const BayPartPlacement p =
      engineBay->ComputeLayout().placements[bayWireAttached ? kBayWireAttached : kBayWireDetached];
  AssetManager* assets = GetContext().assets;
  wire->drawable = assets ? assets->GetBitmap(Asset{0, 1, p.pictureId, 0}) : nullptr;
  wire->rect = p.rect;
  if (Zone* z = d->GetZone("wire_0")) z->SetRect(p.rect);
}

void Garage::DrawBayScrew(int screw, int bottomY) {
  Dialog* d = engineBay ? engineBay->GetCurrentDialog() : nullptr;
  DialogDrawable* entry = d ? d->GetDrawable("screw_" + std::to_string(screw)) : nullptr;
  if (!entry) return;
  Bitmap* b = engineBay->GetScrewBitmap(screw);
  AssetManager* assets = GetContext().assets;
  // Copying the picture replaces the bitmap's visibility, so the old visibility is saved and
  // restored around the copy.
  if (IsFirstGameDosArt() && b && assets) {
    // The DOS screw has a picture per state: 89 in, 88 loosened, 87 out.
    if (Bitmap* picture = assets->GetDosPaletteVariant(89 - bayScrewState[screw], {}, false)) {
      const bool visible = b->IsVisible();
      b->CopyFrom(picture);
      b->SetVisible(visible);
    }
  }
  const std::pair<int, int> size = engineBay->GetScrewPictureSize(screw);
  const SDL_Point frame = BayScrewFrameSize(SDL_Point{size.first, size.second}, bayScrewState[screw]);
  const int x = engineBay->GetScrewPoint(screw).x;
  // bottomY is the screw's lower edge, and the frame grows upward from it as the screw comes out.
  entry->PlaceClipped(BayViewClipRect(), SDL_Rect{x, bottomY - frame.y, frame.x, frame.y});
}

void Garage::DrawBayScrewAtRest(int screw) {
  if (engineBay) DrawBayScrew(screw, engineBay->GetScrewPoint(screw).y);
}

void Garage::StartBayScrewAnimation(int screw, bool falling, float delay) {
  Bitmap* b = engineBay ? engineBay->GetScrewBitmap(screw) : nullptr;
  if (!b) return;
  bayScrewFalling[screw] = falling;
  // A delayed start only arms the timer. A rising screw is hidden while it waits, and a falling
  // one stays where it is.
  if (delay > 0) {
    bayScrewAnimating[screw] = false;
    bayScrewDelay[screw] = delay;
    if (!falling) b->SetVisible(false);
    return;
  }
  bayScrewDelay[screw] = 0;
  bayScrewAnimating[screw] = true;
  bayScrewAnimTime[screw] = 0;
  const SDL_Rect bay = BayBackgroundRect();
  const int anchorY = engineBay->GetScrewPoint(screw).y;
  if (falling) {
    const std::pair<int, int> size = engineBay->GetScrewPictureSize(screw);
    const int fh = BayScrewFrameSize(SDL_Point{size.first, size.second}, bayScrewState[screw]).y;
    bayScrewFromY[screw] = anchorY;
    // The fall ends one frame height below the bay's bottom, so the screw's top reaches the bay
    // edge and the clip hides it entirely.
    bayScrewToY[screw] = bay.y + bay.h + fh;
  } else {
    // A rising screw starts with its bottom at the bay's top edge, which places it just out of
    // view, and drops to its anchor point.
    bayScrewFromY[screw] = bay.y;
    bayScrewToY[screw] = anchorY;
    b->SetVisible(true);
    DrawBayScrew(screw, bayScrewFromY[screw]);
  }
}

void Garage::AnimateBayScrews(double dt) {
  if (!engineBay) return;
  for (int s = 0; s < kBayScrewCount; ++s) {
    if (bayScrewAnimating[s]) {
      bayScrewAnimTime[s] += static_cast<float>(dt);
      const float t = std::min(bayScrewAnimTime[s] / kScrewMoveSeconds, 1.0f);
      const float from = static_cast<float>(bayScrewFromY[s]);
      DrawBayScrew(s, static_cast<int>(from + (static_cast<float>(bayScrewToY[s]) - from) * t));
      if (t >= 1.0f) {
        bayScrewAnimating[s] = false;
        Bitmap* b = engineBay->GetScrewBitmap(s);
        if (bayScrewFalling[s] && b) b->SetVisible(false);
      }
    } else if (bayScrewDelay[s] > 0) {
      bayScrewDelay[s] -= static_cast<float>(dt);
      // When a delay runs out, the animation starts with the direction stored earlier in
      // bayScrewFalling.
      if (bayScrewDelay[s] <= 0) StartBayScrewAnimation(s, bayScrewFalling[s], 0.0f);
    }
  }
}

void Garage::PlayMountSound(bool mounted) {
  SoundService* sound = GetContext().sound;
  if (!sound) return;
  std::mt19937* random = GetContext().random;
  // The jitter is 0 to 49. For example, a fitted part plays at a divisor of 620 to 669, louder
  // (60/64) than a screw click (40/64, base 820).
  const int jitter = random ? static_cast<int>((*random)() % 50) : 0;
  const int base = mounted ? 620 : 820;
  sound->PlaySound(11, kTimerClock / (base + jitter), mounted ? 60.0f / 64.0f : 40.0f / 64.0f);
}

BayParts Garage::GetBayParts() {
  BayParts parts;
  if (const std::shared_ptr<Car> car = CurrentCar()) parts = BayPartsFromCar(*car);
  // While a spare is lowering or being screwed in, the bay reports that spare's type or kind in
  // place of what the car holds.
  auto pending = [this](int part) {
    return bayPartState[part] == BAY_PART_LOWERING || bayPartState[part] == BAY_PART_SCREWING_IN;
  };
  if (pending(0)) parts.engineCode = bayPendingEngine.type;
  if (pending(1)) parts.manifoldKind = bayPendingManifold.kind;
  for (int k = 0; k < 3; ++k) {
    if (pending(k + 2)) parts.carburetorKinds[k] = bayPendingCarburetors[k].kind;
  }
  return parts;
}
