// The garage's paid jobs on the body: bumpers, roof and paint, with the paint can that previews the
// paint.
#include <SDL.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "car/car_bitmap.h"
#include "career/car.h"
#include "career/career.h"
#include "career/paint_ramps.h"
#include "data/asset_manager.h"
#include "data/formats/amiga_palette.h"
#include "garage/garage.h"
#include "garage/paint_can.h"

namespace {

// Sound effect numbers for PlayEffect: the bash plays for bumper and roof jobs, the paint effect
// after a paid repaint.
constexpr int kSfxCarBash = 7;
constexpr int kSfxPaint = 18;

// Prices are bankroll dollars and times are added to the career's elapsed ticks. Bumper prices are
// chosen in ShowBumperDialog, so there is no bumper price constant.
constexpr int kRoofPrice = 70;
constexpr int kBumperTicks = 1200;
constexpr int kRoofTicks = 4800;
constexpr int kPaintPrice = 20;
constexpr int kPaintTicks = 1200;

// The colour index of the can's pixels in the DOS garage picture.
constexpr uint8_t kDosCanIndex = 12;

// Black text on grey with a black outline, the buttons' own colours.
ButtonConfig GreyButton(const char* label, int id, SDL_Rect rect) {
  ButtonConfig b;
  b.rect = rect;
  b.label = label;
  b.id = id;
  return b;
}

}  // namespace

// --- Bumpers and roof ---

void Garage::ShowModificationDialog(const char* title, int price, std::function<void()> job,
                                    OwnedDialog& slot) {
  // Builds the confirm box shared by paid body jobs: OK charges price and then runs job, while
  // Forget it just closes. The slot keeps the dialog alive while it is shown, and reset below
  // destroys any dialog the slot held before.
  DialogConfig c;
  c.font = Font();
  // A press outside the box closes nothing: the dialog has no close callback.
  c.rect = SDL_Rect{82, 50, 156, 36};
  c.fillColor = SDL_Color{0, 208, 0, 255};
  c.outlineColor = SDL_Color{0, 111, 239, 255};
  c.colorScheme = -1;
  c.boxes.push_back(c.rect);
  DialogTextConfig t;
  t.rect = SDL_Rect{85, 53, 156, 10};
  t.text = title;
  t.centered = true;
  c.texts.push_back(t);
  c.lines.push_back(SDL_Rect{85, 64, 150, 1});
  c.buttons.push_back(GreyButton("OK", 0, SDL_Rect{86, 68, 70, 14}));
  c.buttons.back().isDefault = true;
  c.buttons.push_back(GreyButton("Forget it", 1, SDL_Rect{160, 68, 70, 14}));
  c.buttons.back().isCancel = true;
  // Each button also gets a hover zone that uses its label as both id and text, so hovering puts
  // the label in the HUD through ShowZoneText.
  for (const ButtonConfig& b : c.buttons) c.zones.emplace_back(b.label, b.label, b.rect, true);
  c.onZoneHover = [this](Zone& z) { ShowZoneText(z); };
  // The callback keeps a pointer to the caller's member slot, so a press hides whatever dialog
  // that slot owns.
  OwnedDialog* slotPtr = &slot;
  c.onButtonPressed = [this, price, job = std::move(job), slotPtr](int id) {
    // Ids other than OK (0) and Forget it (1) leave the dialog as it is.
    if (id != 0 && id != 1) return;
    Career* career = GetCareer();
    if (id == 0) {
      // Money is checked before anything changes. With a bankroll of 15 and a price of 20, the
      // no-money bubble shows and the dialog stays open for Forget it. Without a career the job is
      // refused the same way.
      if (!career || career->GetBankroll() < price) {
        SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Not enough money! Need $%d", price);
        ShowBubble(BUBBLE_JOB_NO_MONEY);
        return;
      }
      // The charge is taken before job runs, so the job itself never touches the bankroll.
      career->SetBankroll(career->GetBankroll() - price);
      job();
    }
    // Both a paid OK and Forget it end here, clearing any earlier no-money bubble and closing the
    // box.
    HideBubble(BUBBLE_JOB_NO_MONEY);
    if (*slotPtr) (*slotPtr)->Hide();
    SetDialog(nullptr);
  };
  slot.reset(new Dialog(c));
  SetDialog(slot.get());
}

void Garage::ShowBumperDialog(bool front) {
  HideBubble(BUBBLE_JOB_NO_MONEY);
  const std::shared_ptr<Car> car = CurrentCar();
  // Without a view the car's own flags tell the state of the end.
  const auto stripped = [this, front, &car] {
    if (carBitmap) return front ? carBitmap->IsFrontBumperStripped() : carBitmap->IsRearBumperStripped();
    return car && (front ? car->IsFrontBumperStripped() : car->IsRearBumperStripped());
  };
  if (car) {
    const CarModel& model = car->GetModelRef();
    // A negative sprite index means the model draws no bumper at that end.
    const bool hasBumper = (front ? model.frontBumperSprite : model.rearBumperSprite) >= 0;
    // An end that is neither stripped nor has a bumper can't be worked on: the cannot-strip bubble
    // shows and no dialog opens. An already stripped end can still be restored.
    if (!stripped() && !hasBumper) return ShowBubble(BUBBLE_CANNOT_STRIP);
  }
  // The state is read once here, so the title and the job agree: the job restores or strips
  // according to what the title offered.
  const bool wasStripped = stripped();
  // Bumper work costs 15 when Game() returns 1 and 20 otherwise, e.g. "Strip bumper - $20".
  const int price = Game() == 1 ? 15 : 20;
  const std::string title =
      std::string(wasStripped ? "Restore bumper - $" : "Strip bumper - $") + std::to_string(price);
  OwnedDialog& slot = front ? frontBumperDialog : rearBumperDialog;
  // The lambda captures slot by reference, and slot names a member, so it stays valid after this
  // method returns. Without a car bitmap only the time is charged and the dialog closes, leaving
  // the car's look untouched.
  auto job = [this, front, wasStripped, &slot] {
    if (carBitmap) {
      PlayEffect(kSfxCarBash);
      if (wasStripped) {
        if (front) {
          carBitmap->RestoreFrontBumper();
        } else {
          carBitmap->RestoreRearBumper();
        }
      } else if (front) {
        carBitmap->StripFrontBumper();
      } else {
        carBitmap->StripRearBumper();
      }
      SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "%s bumper %s", front ? "Front" : "Rear",
                  wasStripped ? "restored" : "stripped");
    }
    if (Career* career = GetCareer()) career->AddElapsedTicks(kBumperTicks);
    if (slot) slot->Hide();
    SetDialog(nullptr);
  };
  ShowModificationDialog(title.c_str(), price, job, slot);
}

void Garage::ShowRoofDialog() {
  HideBubble(BUBBLE_JOB_NO_MONEY);
  const std::shared_ptr<Car> car = CurrentCar();
  const auto chopped = [this, &car] {
    // The conditional binds looser than &&, so without a bitmap the result is car &&
    // car->IsRoofChopped(), which is false when there is no car.
    return carBitmap ? carBitmap->IsRoofChopped() : car && car->IsRoofChopped();
  };
  // A model that can't be chopped gets the cannot-chop bubble, unless its roof is already chopped,
  // in which case it can still be restored.
  if (car && !chopped() && !car->GetModelRef().CanChopRoof()) return ShowBubble(BUBBLE_CANNOT_CHOP);
  const bool wasChopped = chopped();
  auto job = [this, wasChopped] {
    if (carBitmap) {
      PlayEffect(kSfxCarBash);
      if (wasChopped) {
        carBitmap->RestoreRoof();
        SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Roof restored for $70");
      } else {
        carBitmap->ChopRoof();
        SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Roof chopped for $70");
      }
    }
    if (Career* career = GetCareer()) career->AddElapsedTicks(kRoofTicks);
    if (roofDialog) roofDialog->Hide();
    SetDialog(nullptr);
  };
  ShowModificationDialog(wasChopped ? "Restore roof - $70" : "Chop roof - $70", kRoofPrice, job, roofDialog);
}

// --- Paint ---

void Garage::InitPaintCan() {
  const std::shared_ptr<Car> car = CurrentCar();
  // paintCanColor is what the can shows and paintSelection is the colour Forget it returns to.
  // Both start at the current car's colour, or 0 without a car.
  paintCanColor = paintSelection = car ? car->GetColor() : 0;
  SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION,
              "Garage constructor: Initializing paint can to current car color %d", paintCanColor);
  const bool second = Game() == 1;
  // The can is 10 wide: 9 high at its own spot when Game() returns 1, and 12 high otherwise.
  // RefreshPaintCan moves and resizes it to the full 320x190 area when DOS art is used.
  paintCan = std::make_unique<Bitmap>(10, second ? 9 : 12, 32);
  if (second) {
    paintCan->SetPosition(208, 174);
  } else {
    paintCan->SetPosition(233, 166);
  }
  paintCan->SetVisible(true);
  // -2 matches neither a colour nor the -1 DrawPaintCan uses for a hidden can. The next DOS-art
  // draw therefore compares unequal and refreshes, unless RefreshPaintCan below records the shown
  // colour first.
  paintCanShownColor = -2;
  RefreshPaintCan();
}

int Garage::PaintCount() const {
  const AssetManager* assets = GetContext().assets;
  // There are 6 colours with DOS assets and 13 otherwise; this count bounds the cycling in
  // NextPaintColor and PreviousPaintColor.
  return assets && assets->IsDos() ? 6 : 13;
}

void Garage::NextPaintColor() {
  // Wraps forward: with 13 colours, 12 becomes 0.
  paintCanColor = (paintCanColor + 1) % PaintCount();
  RefreshPaintCan();
  HideBubble(BUBBLE_PAINT_NO_MONEY);
}

void Garage::PreviousPaintColor() {
  const int n = PaintCount();
  // Adding n keeps the operand non-negative, since % of a negative number stays negative in C++.
  // With 13 colours, 0 becomes (13 + 0 - 1) % 13 = 12.
  paintCanColor = (n + paintCanColor - 1) % n;
  RefreshPaintCan();
  HideBubble(BUBBLE_PAINT_NO_MONEY);
}

void Garage::ApplyPaintPreview() {
  if (!carBitmap) return;
  carBitmap->Repaint(paintCanColor);
  RefreshPaintCan();
}

void Garage::ShowPaintDialog() {
  // The dialog starts from the bitmap's current paint, which also becomes the colour Forget it
  // restores.
  if (carBitmap) paintCanColor = paintSelection = carBitmap->GetPaint();
  HideBubble(BUBBLE_PAINT_NO_MONEY);
  RefreshPaintCan();
  DialogConfig c;
  c.font = Font();
  c.rect = SDL_Rect{0, 0, 320, 200};
  c.fillColor = SDL_Color{0, 0, 0, 0};
  c.outlineColor = SDL_Color{0, 111, 239, 255};
  // Next and Previous only move the can through the colours; the car changes only when Go ahead is
  // paid for.
  c.buttons.push_back(GreyButton("Next color", 0, SDL_Rect{149, 127, 78, 16}));
  c.buttons.push_back(GreyButton("Previous color", 1, SDL_Rect{233, 127, 78, 16}));
  c.buttons.push_back(GreyButton("Go ahead", 2, SDL_Rect{149, 145, 78, 16}));
  c.buttons.back().isDefault = true;
  c.buttons.push_back(GreyButton("Forget it", 3, SDL_Rect{233, 145, 78, 16}));
  c.buttons.back().isCancel = true;
  for (const ButtonConfig& b : c.buttons) c.zones.emplace_back(b.label, b.label, b.rect, true);
  c.onZoneHover = [this](Zone& z) { ShowZoneText(z); };
  c.onButtonPressed = [this](int id) { OnPaintButton(id); };
  paintDialog.reset(new Dialog(c));
  SetDialog(paintDialog.get());
}

void Garage::OnPaintButton(int id) {
  Career* career = GetCareer();
  switch (id) {
    case 0:
      // Colour steps return at once, so the dialog stays open.
      return NextPaintColor();
    case 1:
      return PreviousPaintColor();
    case 2: {
      // A failed payment also returns early, keeping the dialog open with the no-money bubble
      // shown.
      if (!career || career->GetBankroll() < kPaintPrice) {
        SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Not enough money! Need $20");
        return ShowBubble(BUBBLE_PAINT_NO_MONEY);
      }
      career->SetBankroll(career->GetBankroll() - kPaintPrice);
      const std::shared_ptr<Car> car = CurrentCar();
      if (car) {
        // A repaint also removes any sticker by setting kNoSticker.
        car->SetColor(paintCanColor);
        car->SetDecal(kNoSticker);
      }
      // ApplyPaintPreview repaints the shown bitmap, and then the bitmap kept for this car is
      // reloaded with the colour just stored on it.
      ApplyPaintPreview();
      if (car) GetCarBitmap(car)->Load(car, nullptr, car->GetColor());
      career->AddElapsedTicks(kPaintTicks);
      PlayEffect(kSfxPaint);
      SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Car painted for $20");
      break;
    }
    case 3:
      // Forget it puts the can back to the colour it had when the dialog opened; the car was never
      // changed.
      paintCanColor = paintSelection;
      RefreshPaintCan();
      break;
    default:
      return;
  }
  // Only the paid and cancel cases reach here and close the dialog.
  HideBubble(BUBBLE_PAINT_NO_MONEY);
  if (paintDialog) paintDialog->Hide();
  SetDialog(nullptr);
}

void Garage::RefreshPaintCan() {
  if (!paintCan) return;
  const bool second = Game() == 1;
  // Without DOS art the can is drawn by CreatePaintCanSurface at its small size. The rest of this
  // method builds a full-area overlay from the DOS garage picture.
  if (!DosArt()) return CreatePaintCanSurface(paintCan.get(), paintCanColor, second);
  AssetManager* assets = GetContext().assets;
  if (!assets) return;
  int w = 0;
  int h = 0;
  const std::vector<uint8_t> indices = assets->GetDosPictureIndices(second ? 1018 : 1032, &w, &h);
  // An empty picture, a bad size, or fewer indices than w * h leaves the can as it was, which
  // keeps the index reads below inside the vector.
  if (indices.empty() || w <= 0 || h <= 0 || indices.size() < static_cast<size_t>(w) * static_cast<size_t>(h))
    return;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 320, 190, 32, SDL_PIXELFORMAT_RGBA8888);
  if (!s) return;
  const std::vector<uint16_t> ramp = GetPaintRamp(paintCanColor);
  // The can takes entry 2 of the colour's paint ramp, converted from its Amiga value; a ramp of
  // two entries or fewer gives Amiga colour 0.
  const HmLibColor c = AmigaColorToLibColor(ramp.size() > 2 ? ramp[2] : 0);
  const Uint32 paint = SDL_MapRGBA(s->format, c.r, c.g, c.b, 255);
  const Uint32 clear = SDL_MapRGBA(s->format, 0, 0, 0, 0);
  SDL_LockSurface(s);
  for (int y = 0; y < 190; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < 320; ++x) {
      // Indices are row-major, one byte per pixel. For example, with w = 320, pixel (5, 2) reads
      // index 2 * 320 + 5 = 645. Points outside the picture's w and h stay transparent.
      const bool can =
          y < h && x < w && indices[static_cast<size_t>(y) * static_cast<size_t>(w) + x] == kDosCanIndex;
      row[x] = can ? paint : clear;
    }
  }
  SDL_UnlockSurface(s);
  paintCan->SetSurface(s);
  // The overlay is placed at 0,0 and spans the same 320x190 area as the picture, so painted pixels
  // land over the can drawn in it.
  paintCan->SetPosition(0, 0);
  paintCan->SetSize(320, 190);
  paintCan->SetSourceRect(SDL_Rect{0, 0, 320, 190});
  paintCan->SetVisible(true);
  paintCanShownColor = paintCanColor;
}

void Garage::DrawPaintCan() {
  if (!paintCan) return;
  // With DOS art, the can follows the current car's colour whenever the paint dialog is not
  // active. While that dialog is active, the chosen preview is left alone.
  if (DosArt() && (!paintDialog || dialog != paintDialog.get())) {
    const std::shared_ptr<Car> car = CurrentCar();
    // Only ART_DOS_SECOND shows the car's colour; other art, or no car, gives -1, which hides the
    // can.
    const int c = car && GetContext().Art() == ART_DOS_SECOND ? car->GetColor() : -1;
    // The surface is rebuilt only when the wanted colour changes, not on every frame.
    if (c != paintCanShownColor) {
      paintCanShownColor = c;
      paintCan->SetVisible(c >= 0);
      if (c >= 0) {
        paintCanColor = c;
        RefreshPaintCan();
      }
    }
  }
  if (paintCan->IsVisible()) paintCan->Draw();
}
