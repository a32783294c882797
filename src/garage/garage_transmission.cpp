// The transmission view of both games: the transmission held by two screws, taken out into the spare
// transmissions, and a chosen spare that rises from below, slides into place and is screwed in.
#include <SDL.h>

#include <algorithm>
#include <map>
#include <utility>

#include "career/car.h"
#include "career/career.h"
#include "data/asset_manager.h"
#include "data/formats/art_source.h"
#include "garage/garage.h"
#include "garage/list_panel.h"
#include "garage/spare_take.h"
#include "gfx/bitmap.h"
#include "ui/bubble.h"

namespace {

// Ticks charged for taking the transmission out, and again for screwing a spare in.
constexpr int kUnscrewTicks = 900;
// Ticks charged when a refused spare lands.
constexpr int kRefusedTicks = 1200;
// The spare rises for 1.1 s and then slides for 0.4 s, so it lands at kLandSeconds, when the slide
// ends.
constexpr float kRiseSeconds = 1.1f;
constexpr float kLandSeconds = 1.5f;
constexpr float kSlideSeconds = 0.4f;
// Seconds a screw takes to fall out or drop in; also the wait between the two screws going in.
constexpr float kScrewMoveSeconds = 0.35f;
// Area of the whole view dialog, including the buttons below the view rectangle.
constexpr SDL_Rect kViewArea{32, 10, 200, 175};

}  // namespace

SDL_Rect TransmissionViewRect() {
  return IsDosArt() ? SDL_Rect{32, 14, 200, 134} : SDL_Rect{36, 14, 192, 135};
}

SDL_Point TransmissionScrewPosition(int screw) {
  if (IsDosArt()) return screw == 0 ? SDL_Point{184, 88} : SDL_Point{184, 103};
  return screw == 0 ? SDL_Point{203, 88} : SDL_Point{203, 106};
}

// Places the picture so its bottom-right corner sits at (200, 125) in DOS art or (207, 130)
// otherwise. Example: a 60x40 picture in other art rests at (147, 90), or at (123, 90) when
// refused.
SDL_Point TransmissionRestPosition(SDL_Point size, bool refused) {
  SDL_Point p = IsDosArt() ? SDL_Point{200 - size.x, 125 - size.y} : SDL_Point{207 - size.x, 130 - size.y};
  // A refused spare stops short of its place.
  if (refused) p.x -= IsSecondGameDosArt() ? 16 : 24;
  return p;
}

// The screw grows four pixels wider per step out: state 0 is 4 wide, 1 is 8, 2 is 12; other states
// are clamped to this range.
SDL_Rect TransmissionScrewFrame(int screwState) {
  return SDL_Rect{0, 0, 4 * (std::clamp(screwState, 0, 2) + 1), 7};
}

// Gearbox kinds 3..5, 6..8 plus 12, and 9..11 each share one picture; any other kind uses 284.
int TransmissionSprite(int kind) {
  switch (kind) {
    case 3:
    case 4:
    case 5:
      return 283;
    case 6:
    case 7:
    case 8:
    case 12:
      return 285;
    case 9:
    case 10:
    case 11:
      return 282;
    default:
      return 284;
  }
}

SDL_Point TransmissionSpriteSize(AssetManager& assets, int pictureId) {
  // Measured once per picture and picture set, for the rest of the run.
  static std::map<std::pair<int, bool>, SDL_Point> sizes;
  const std::pair<int, bool> key{pictureId, IsDosArt()};
  auto it = sizes.find(key);
  if (it != sizes.end()) return it->second;
  const Bitmap* b = assets.GetBitmap(Asset{0, 1, pictureId, 0});
  const SDL_Rect r = b ? b->GetSurfaceRect() : SDL_Rect{0, 0, 0, 0};
  // A picture the game data lacks is not remembered, so a later load can still measure it.
  if (!b) return SDL_Point{0, 0};
  return sizes[key] = SDL_Point{r.w, r.h};
}

SDL_Rect TransmissionRestRect(AssetManager& assets, int pictureId) {
  const SDL_Point size = TransmissionSpriteSize(assets, pictureId);
  const SDL_Point at = TransmissionRestPosition(size, false);
  return SDL_Rect{at.x, at.y, size.x, size.y};
}

DialogDrawable MakeTransmissionDrawable(AssetManager& assets, int kind) {
  const int id = TransmissionSprite(kind);
  DialogDrawable d;
  d.drawable = assets.GetBitmap(Asset{0, 1, id, 0});
  d.z = 1;
  // z 1 puts the transmission above the background at 0 and below the screws at 2.
  d.PlaceClipped(TransmissionViewRect(), TransmissionRestRect(assets, id));
  return d;
}

void Garage::ShowTransmissionInstallDialog() {
  const std::shared_ptr<Car> car = CurrentCar();
  AssetManager* assets = GetContext().assets;
  if (!car || !assets) return;
  const bool dos = IsDosArt();
  DialogConfig c;
  c.font = Font();
  c.rect = kViewArea;
  c.fillColor = {0, 0, 0, 255};
  c.outlineColor = {0, 0, 0, 0};
  c.boxes = {kViewArea};
  for (int i = 0; i < 2; ++i) {
    const SDL_Point p = TransmissionScrewPosition(i);
    // DOS art has a fixed 17x7 hit box per screw; other art pads around the screw position.
    const SDL_Rect zone = dos ? SDL_Rect{184, i == 0 ? 89 : 104, 17, 7} : SDL_Rect{p.x - 4, p.y - 4, 24, 16};
    c.zones.emplace_back(i == 0 ? "trans_screw_0" : "trans_screw_1", "Screw", zone, true);
  }
  c.buttons = {
      InvisibleButton(dos ? SDL_Rect{49, 159, 48, 12} : SDL_Rect{43, 153, 61, 25}, "Select", 0, true, false),
      InvisibleButton(dos ? SDL_Rect{168, 159, 48, 12} : SDL_Rect{161, 152, 61, 25}, "Done", 1, false, true)};
  c.drawables["background"] = {assets->GetBitmap(Asset{0, 1, 281, 0}), kViewArea, 0, {0, 0, 0, 0}};
  c.drawables["transmission"] = MakeTransmissionDrawable(*assets, car->GetGearbox().kind);
  Bitmap* screw = dos ? assets->GetDosPaletteVariant(Game() == 1 ? 81 : 103, {}, false)
                      : assets->GetBitmap(Asset{0, 1, 286, 0});
  for (int i = 0; i < 2; ++i) {
    // Each screw gets its own copy of the picture so the two can differ in visibility and
    // placement.
    transmissionScrewBitmaps[i].reset(screw ? new Bitmap(*screw) : nullptr);
    if (transmissionScrewBitmaps[i]) transmissionScrewBitmaps[i]->SetVisible(true);
    const SDL_Point p = TransmissionScrewPosition(i);
    c.drawables[i == 0 ? "screw_0" : "screw_1"] = {transmissionScrewBitmaps[i].get(),
                                                   SDL_Rect{p.x - 4, p.y, 4, 7}, 2, SDL_Rect{0, 0, 4, 7}};
  }
  c.onZoneHover = [this](Zone& z) { ShowZoneText(z); };
  c.onZoneClick = [this](Zone& z) {
    if (z.GetId() == "trans_screw_0") OnTransmissionScrewClicked(0);
    if (z.GetId() == "trans_screw_1") OnTransmissionScrewClicked(1);
  };
  c.onButtonPressed = [this](int id) { OnTransmissionButton(id); };
  transmissionView.reset(new Dialog(c));
  SetDialog(transmissionView.get());
  ResetTransmissionView();
}

// Select opens the spare list. Done during unscrewing puts the screws back, since nothing has left
// the car yet. Done closes the view only when the transmission is fitted or out, and does nothing
// in any other state.
void Garage::OnTransmissionButton(int id) {
  if (id == 0) return ShowTransmissionDialog();
  if (id != 1) return;
  if (transmissionViewState == TRANSMISSION_UNSCREWING) return ResetTransmissionView();
  if (transmissionViewState == TRANSMISSION_FITTED || transmissionViewState == TRANSMISSION_OUT) {
    transmissionView->Hide();
    SetDialog(nullptr);
  }
}

// Sets the view from the car. A fitted transmission shows with both screws in (state 0); otherwise
// both screws are out (state 2) and hidden. Pending waits and screw movements are cancelled.
void Garage::ResetTransmissionView() {
  const std::shared_ptr<Car> car = CurrentCar();
  AssetManager* assets = GetContext().assets;
  if (!car || !transmissionView || !assets) return;
  const bool fitted = car->IsGearboxFitted();
  if (DialogDrawable* d = transmissionView->GetDrawable("transmission")) {
    *d = MakeTransmissionDrawable(*assets, car->GetGearbox().kind);
    if (d->drawable) d->drawable->SetVisible(fitted);
  }
  for (int i = 0; i < 2; ++i) {
    transmissionScrewState[i] = fitted ? 0 : 2;
    transmissionScrewAnimating[i] = false;
    transmissionScrewDelay[i] = 0;
    if (transmissionScrewBitmaps[i]) transmissionScrewBitmaps[i]->SetVisible(fitted);
    if (fitted) DrawTransmissionScrewAtRest(i);
  }
  transmissionViewState = fitted ? TRANSMISSION_FITTED : TRANSMISSION_OUT;
}

// Each click moves a screw one step, so a screw needs two clicks; the first click on a fitted
// transmission starts unscrewing. When both screws are out, the car's transmission goes to the
// spares. While screwing in, clicks tighten instead, and both at 0 fits the pending spare.
void Garage::OnTransmissionScrewClicked(int screw) {
  if (screw < 0 || screw > 1) return;
  if (transmissionViewState == TRANSMISSION_FITTED) transmissionViewState = TRANSMISSION_UNSCREWING;
  if (transmissionViewState == TRANSMISSION_UNSCREWING) {
    transmissionScrewState[screw] = std::min(transmissionScrewState[screw] + 1, 2);
    DrawTransmissionScrewAtRest(screw);
    if (transmissionScrewState[screw] == 2) StartTransmissionScrewAnimation(screw, true, 0.0f);
    if (transmissionScrewState[0] != 2 || transmissionScrewState[1] != 2) return;
    if (DialogDrawable* d = transmissionView ? transmissionView->GetDrawable("transmission") : nullptr) {
      if (d->drawable) d->drawable->SetVisible(false);
    }
    const std::shared_ptr<Car> car = CurrentCar();
    // Only a fitted transmission is moved to the spares and charged.
    if (car && car->IsGearboxFitted()) {
      if (Career* career = GetCareer()) career->AddSpareTransmission(car->GetGearbox());
      car->RemoveTransmission();
      AddTicks(kUnscrewTicks);
    }
    transmissionViewState = TRANSMISSION_OUT;
  } else if (transmissionViewState == TRANSMISSION_SCREWING_IN) {
    transmissionScrewState[screw] = std::max(transmissionScrewState[screw] - 1, 0);
    DrawTransmissionScrewAtRest(screw);
    if (transmissionScrewState[0] == 0 && transmissionScrewState[1] == 0)
      transmissionViewState = FitTransmission() ? TRANSMISSION_FITTED : TRANSMISSION_OUT;
  }
}

bool Garage::FitTransmission() {
  const std::shared_ptr<Car> car = CurrentCar();
  Career* career = GetCareer();
  // Without a car or career nothing is taken or fitted, yet the result is true, so
  // OnTransmissionScrewClicked sets the fitted state.
  if (!car || !career) return true;
  if (!TakeChosenSpare(career->GetSpareTransmissions(), transmissionPending)) {
    // The chosen spare was sold or changed meanwhile: nothing is fitted.
    if (DialogDrawable* d = transmissionView ? transmissionView->GetDrawable("transmission") : nullptr) {
      if (d->drawable) d->drawable->SetVisible(false);
    }
    for (int i = 0; i < 2; ++i) {
      transmissionScrewState[i] = 2;
      if (transmissionScrewBitmaps[i]) transmissionScrewBitmaps[i]->SetVisible(false);
    }
    ShowBubble(BUBBLE_NO_SPARES);
    return false;
  }
  car->SetGearbox(transmissionPending);
  return true;
}

// The spare starts below the view at y = 185, rises 16 pixels left of its rest point, then slides
// right into place. Example: resting at (147, 90), it starts at (131, 185) and rises to (131, 90).
// transmissionRejected chooses the shorter, refused rest point.
void Garage::StartTransmissionInstall(const Part& spare) {
  AssetManager* assets = GetContext().assets;
  transmissionPending = spare;
  const int id = TransmissionSprite(spare.kind);
  Bitmap* picture = assets ? assets->GetBitmap(Asset{0, 1, id, 0}) : nullptr;
  transmissionSize = assets ? TransmissionSpriteSize(*assets, id) : SDL_Point{0, 0};
  transmissionTo = TransmissionRestPosition(transmissionSize, transmissionRejected);
  transmissionVia = SDL_Point{transmissionTo.x - 16, transmissionTo.y};
  // Below the bottom of the view.
  transmissionFrom = SDL_Point{transmissionTo.x - 16, 185};
  if (picture) picture->SetVisible(true);
  if (DialogDrawable* d = transmissionView ? transmissionView->GetDrawable("transmission") : nullptr) {
    d->drawable = picture;
    d->z = 1;
    d->PlaceClipped(TransmissionViewRect(),
                    SDL_Rect{transmissionFrom.x, transmissionFrom.y, transmissionSize.x, transmissionSize.y});
  }
  transmissionViewState = TRANSMISSION_MOVING_IN;
  transmissionAnimTime = 0;
}

void Garage::UpdateTransmissionInstall(double dt) {
  AnimateTransmissionScrews(dt);
  DialogDrawable* d = transmissionView ? transmissionView->GetDrawable("transmission") : nullptr;
  // A refused spare stays shown as long as its bubble does; once the bubble is gone it is hidden
  // and the view counts as out.
  if (transmissionViewState == TRANSMISSION_REFUSED && !IsBubbleVisible(BUBBLE_DOES_NOT_FIT)) {
    if (d && d->drawable) d->drawable->SetVisible(false);
    transmissionViewState = TRANSMISSION_OUT;
  }
  if (transmissionViewState != TRANSMISSION_MOVING_IN || !d) return;
  transmissionAnimTime += static_cast<float>(dt);
  float x = 0;
  float y = 0;
  // The rise is linear over kRiseSeconds, then the slide is linear over kSlideSeconds.
  if (transmissionAnimTime < kRiseSeconds) {
    const float t = std::clamp(transmissionAnimTime / kRiseSeconds, 0.0f, 1.0f);
    x = static_cast<float>(transmissionFrom.x);
    y = static_cast<float>(transmissionFrom.y) +
        static_cast<float>(transmissionVia.y - transmissionFrom.y) * t;
  } else {
    const float t = std::clamp((transmissionAnimTime - kRiseSeconds) / kSlideSeconds, 0.0f, 1.0f);
    x = static_cast<float>(transmissionVia.x) + static_cast<float>(transmissionTo.x - transmissionVia.x) * t;
    y = static_cast<float>(transmissionVia.y);
  }
  d->PlaceClipped(TransmissionViewRect(),
                  SDL_Rect{static_cast<int>(x), static_cast<int>(y), transmissionSize.x, transmissionSize.y});
  // After landing, the spare is placed exactly on its rest point, so truncation cannot leave it a
  // pixel off.
  if (transmissionAnimTime < kLandSeconds) return;
  d->PlaceClipped(TransmissionViewRect(),
                  SDL_Rect{transmissionTo.x, transmissionTo.y, transmissionSize.x, transmissionSize.y});
  if (transmissionRejected) {
    transmissionRejected = false;
    transmissionViewState = TRANSMISSION_REFUSED;
    ShowBubble(BUBBLE_DOES_NOT_FIT);
    AddTicks(kRefusedTicks);
    return;
  }
  // Both screws start out; screw 1 drops in now and screw 0 follows after kScrewMoveSeconds. The
  // player then clicks each one tight.
  transmissionViewState = TRANSMISSION_SCREWING_IN;
  AddTicks(kUnscrewTicks);
  transmissionScrewState = {2, 2};
  StartTransmissionScrewAnimation(1, false, 0.0f);
  StartTransmissionScrewAnimation(0, false, kScrewMoveSeconds);
}

void Garage::DrawTransmissionScrew(int screw, int y) {
  DialogDrawable* d =
      transmissionView ? transmissionView->GetDrawable(screw == 0 ? "screw_0" : "screw_1") : nullptr;
  if (!d || !transmissionScrewBitmaps[screw]) return;
  const SDL_Point p = TransmissionScrewPosition(screw);
  if (IsDosArt()) {
    d->PlaceClipped(TransmissionViewRect(), SDL_Rect{p.x, y, 16, 6});
    // The DOS screw picture is a strip of 16-pixel frames: 3 in, 2 loosened, 1 out, 4 moving.
    if (d->srcRect.w >= 1)
      d->srcRect.x += 16 * (transmissionScrewAnimating[screw] ? 4 : 3 - transmissionScrewState[screw]);
    return;
  }
  // The Amiga screw keeps its right end at the position and grows to the left as it comes out.
  const SDL_Rect frame = TransmissionScrewFrame(transmissionScrewState[screw]);
  // Example: state 2 is drawn 12 wide, from x = 191 to 203 in other art.
  d->PlaceClipped(TransmissionViewRect(), SDL_Rect{p.x - frame.w, y, frame.w, 7});
}

void Garage::DrawTransmissionScrewAtRest(int screw) {
  DrawTransmissionScrew(screw, TransmissionScrewPosition(screw).y);
}

// With a delay, only the direction and the wait are recorded, and a screw going in is hidden until
// its wait ends. Without a delay it moves at once: falling from its rest y to 192, below the view,
// or going in from y = 3 down to its rest y.
void Garage::StartTransmissionScrewAnimation(int screw, bool falling, float delay) {
  Bitmap* b = transmissionScrewBitmaps[screw].get();
  if (!transmissionView || !b) return;
  transmissionScrewFalling[screw] = falling;
  if (delay > 0) {
    transmissionScrewAnimating[screw] = false;
    transmissionScrewDelay[screw] = delay;
    if (!falling) b->SetVisible(false);
    return;
  }
  transmissionScrewDelay[screw] = 0;
  transmissionScrewAnimating[screw] = true;
  transmissionScrewAnimTime[screw] = 0;
  const int py = TransmissionScrewPosition(screw).y;
  transmissionScrewFromY[screw] = falling ? py : 3;
  transmissionScrewToY[screw] = falling ? 192 : py;
  if (!falling) {
    b->SetVisible(true);
    DrawTransmissionScrew(screw, transmissionScrewFromY[screw]);
  }
}

// Moves each moving screw linearly over kScrewMoveSeconds and hides a fallen one at the end.
// Counts down each waiting screw and starts it when its wait runs out.
void Garage::AnimateTransmissionScrews(double dt) {
  if (!transmissionView) return;
  for (int i = 0; i < 2; ++i) {
    if (transmissionScrewAnimating[i]) {
      transmissionScrewAnimTime[i] += static_cast<float>(dt);
      const float t = std::min(transmissionScrewAnimTime[i] / kScrewMoveSeconds, 1.0f);
      const float from = static_cast<float>(transmissionScrewFromY[i]);
      DrawTransmissionScrew(
          i, static_cast<int>(from + (static_cast<float>(transmissionScrewToY[i]) - from) * t));
      if (t >= 1.0f) {
        transmissionScrewAnimating[i] = false;
        if (transmissionScrewFalling[i] && transmissionScrewBitmaps[i])
          transmissionScrewBitmaps[i]->SetVisible(false);
      }
    } else if (transmissionScrewDelay[i] > 0) {
      transmissionScrewDelay[i] -= static_cast<float>(dt);
      if (transmissionScrewDelay[i] <= 0)
        StartTransmissionScrewAnimation(i, transmissionScrewFalling[i], 0.0f);
    }
  }
}

// Recomputes visibility from the state. The transmission shows unless it is out. While screwing
// in, a screw shows unless it is still waiting; in other states it shows only while not fully out.
// A moving screw always shows.
void Garage::ShowTransmissionViewState() {
  if (!transmissionView) return;
  if (DialogDrawable* d = transmissionView->GetDrawable("transmission")) {
    if (d->drawable) d->drawable->SetVisible(transmissionViewState != TRANSMISSION_OUT);
  }
  for (int i = 0; i < 2; ++i) {
    Bitmap* b = transmissionScrewBitmaps[i].get();
    if (!b) continue;
    const bool waiting = transmissionScrewDelay[i] > 0;
    const bool in =
        transmissionViewState == TRANSMISSION_SCREWING_IN ? !waiting : transmissionScrewState[i] < 2;
    b->SetVisible(transmissionScrewAnimating[i] || in);
  }
}

bool Garage::IsTransmissionOut() const {
  return transmissionViewState == TRANSMISSION_OUT;
}
