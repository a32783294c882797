/*
 * Builds and animates the Amiga-art cockpit overlay for the driving view: a dashboard, hood and
 * crash picture recoloured with the car's paint ramp, the first or second game's picture set, a
 * gear shifter, steering-hand poses, swinging plush dice and a steering mark. Builders register
 * bitmaps as named drawables, and the later builders read the "dashboard" drawable to place
 * themselves, so BuildPaintedCockpit should run before them; without it their positions fall back
 * to the origin. Per frame, UpdateShifter and UpdatePlushDice advance in fixed 130 ms steps, and
 * SetHandPose reads shiftPhase to hide hands that would overlap the shifting hand. When dosCockpit
 * is set, hand pose, steering mark and crash view hand off to the DOS routines.
 */
#include <SDL.h>

#include <cstdlib>

#include "career/car.h"
#include "career/paint_ramps.h"
#include "data/asset_manager.h"
#include "gfx/bitmap.h"
#include "gfx/sdl_globals.h"
#include "race/racing.h"
#include "race/view/driving.h"

namespace {

// One cockpit picture: the name it is registered under, its library id, its position and whether
// it starts visible. For a negative y, BuildFirstGameCockpit ignores the value, stacks the picture
// above the last stacked picture and keeps only x.
struct NamedPicture {
  const char* name;
  int id;
  int x, y;
  bool visible;
};

// The first game's cockpit pictures after the dashboard and hood, in drawing order; the twelve hand
// pictures are the last twelve. y -1 stands above the dashboard, -2 above the pillar.
constexpr NamedPicture kFirstGamePictures[] = {
    {"pillar", 18, 0, -1, true},
    {"roof", 20, 0, -2, true},
    {"mirror", 42, 240, 19, true},
    {"clock", 78, 120, 115, false},
    {"plush_dice1", 73, 259, 45, true},
    {"plush_dice2", 74, 253, 45, false},
    {"plush_dice3", 75, 250, 45, false},
    {"plush_dice4", 76, 267, 45, false},
    {"plush_dice5", 77, 274, 45, false},
    {"wheel_left_hand_1", 57, 72, 144, true},
    {"wheel_left_hand_2", 64, 72, 120, false},
    {"wheel_left_hand_3", 65, 24, 144, false},
    {"wheel_left_hand_4", 66, 72, 144, false},
    {"wheel_right_hand_1", 58, 216, 144, true},
    {"wheel_right_hand_2", 59, 216, 120, false},
    {"wheel_right_hand_3", 62, 216, 144, false},
    {"wheel_right_hand_4", 63, 272, 144, false},
    {"wheel_turning_left", 61, 120, 144, false},
    {"wheel_turning_right", 67, 120, 144, false},
    {"wheel_turning_left_opposite", 60, 72, 144, false},
    {"wheel_turning_right_opposite", 68, 216, 144, false},
};
// Index of the first hand picture in kFirstGamePictures; entries from here fill hands[0..11] in
// table order, so hands[0] is wheel_left_hand_1, hands[4] is wheel_right_hand_1 and hands[11] is
// wheel_turning_right_opposite.
constexpr int kFirstHand = 9;

// The second game's dashboards by style: dashboard, wheel left, neutral, right, clock, clock x and y.
constexpr int kHm2Dashboards[3][7] = {
    {70, 84, 83, 85, 86, 104, 36}, {77, 89, 87, 88, 90, 200, 29}, {78, 92, 91, 93, 94, 184, 15}};
// The door-mirror glass cut into the first game's dashboard.
constexpr int kGlassSpans[16][2] = {{7, 34}, {7, 35}, {7, 35}, {7, 35}, {7, 35}, {7, 34}, {7, 34}, {7, 34},
                                    {7, 34}, {7, 34}, {7, 34}, {7, 33}, {7, 33}, {7, 33}, {7, 33}, {7, 32}};
// The knob's gate positions: manual gearboxes 0..8, automatic 0..2.
constexpr SDL_Point kManualGate[9] = {{22, 19}, {22, 11}, {22, 19}, {22, 29}, {22, 19},
                                      {31, 19}, {31, 11}, {31, 19}, {31, 29}};
// Gate points are walked one index at a time, so the in-between entries are the path through the
// gate: a shift from gear 1 to gear 2 goes from index 1 to 3, through (22,11), (22,19), (22,29).
constexpr SDL_Point kAutomaticGate[3] = {{28, 21}, {28, 27}, {28, 34}};
// Maps the player's gear 0..4 to an index in kManualGate, e.g. gear 3 gives index 6, the point
// (31,11).
constexpr int kGearPosition[5] = {0, 1, 3, 6, 8};
// Pixels the steering mark drops, indexed by the absolute steering 0..24; steering of -12 or 12
// lowers it by 3.
constexpr int kSteerDrop[25] = {0, 0, 0, 0, 0, 1, 1, 1, 1,  2,  2,  2, 3,
                                4, 4, 5, 6, 6, 7, 8, 8, 10, 11, 11, 13};
// Both the shifter and the dice add dt * 1000 to a timer and take one animation step per 130 ms,
// so a 300 ms frame takes two steps and carries 40 ms over.
constexpr float kAnimationStepMs = 130;

}  // namespace

// Clamped to 0..2 because it indexes the three-row style tables; with no car, style 0 is used.
int Driving::DashboardStyle() const {
  return car ? hmrace::Clamp(car->GetModelRef().dashboard, 0, 2) : 0;
}

// A name with no registered drawable is ignored.
void Driving::ShowDrawable(const std::string& name, bool visible) {
  if (IDrawable* d = GetDrawable(name)) d->SetVisible(visible);
}

// Runs only with Amiga art and the current game loaded. The ramp is a copy, and when it has more
// than six entries entries 5 and 6 take the colours of entries 2 and 3 before every picture here
// is recoloured with it.
void Driving::BuildPaintedCockpit() {
  AssetManager* assets = GetContext().assets;
  if (!assets || GetContext().Art() != ART_AMIGA) return;
  const int game = assets->GetGame();
  if (!assets->IsGameLoaded(game)) return;
  const int paint = car ? car->GetColor() : 0;
  const int style = DashboardStyle();
  const int body = car ? car->GetModelRef().pictureFamily : 0;
  std::vector<uint16_t> ramp = GetPaintRamp(paint);
  if (ramp.size() > 6) {
    ramp[5] = ramp[2];
    ramp[6] = ramp[3];
  }
  // Loads a picture from the current game's library 1, recoloured through the adjusted ramp.
  const auto painted = [&](int id) {
    return assets->GetPaletteVariant(assets->GetLibP(game), Asset{0, 1, id, game}, ramp);
  };
  // The second game picks its dashboard by style from kHm2Dashboards; the first game always uses
  // picture 11 and then has its door-mirror glass cleared.
  Bitmap* dashboard = painted(game == 1 ? kHm2Dashboards[style][0] : 11);
  if (dashboard) {
    if (game == 0) CutMirrorGlass(dashboard);
    dashboard->AlignVertically(2, true);
    dashboard->SetVisible(true);
    SetDrawable("dashboard", dashboard);
  }
  // The second game's hood sits directly on the dashboard: with the dashboard top at 100 and a
  // hood 20 high, it lands at y 80. Without a dashboard, the top is 0 and the hood goes above the
  // screen.
  Bitmap* hood = painted(game == 1 ? (body == 3 ? 95 : 97) : 19);
  if (hood) {
    if (game == 1) {
      const int top = dashboard ? dashboard->GetRect().y : 0;
      hood->SetPosition(72, top - hood->GetRect().h);
    } else {
      hood->SetPosition(72, 83);
    }
    hood->SetVisible(true);
    SetDrawable("hood", hood);
  }
  // Cleared first so that a rebuild in which the crash picture fails to load leaves no picture
  // from the previous paint. The copy stays hidden until DrawCrashView shows it.
  crashPicture.reset();
  if (Bitmap* crash = painted(3)) {
    crashPicture = std::make_unique<Bitmap>(*crash);
    crashPicture->SetPosition(game == 1 ? 48 : 0, 18);
    crashPicture->SetVisible(false);
  }
}

// Sets to zero every pixel word (alpha included) in sixteen rows that start 89 rows above the
// bitmap's bottom edge, over the inclusive column spans of kGlassSpans. With a bitmap 100 high,
// rows 11..26 are cleared. Only 32-bit surfaces are handled. The surface is locked for direct
// pixel access, and the texture is refreshed afterwards so the change shows on screen.
void Driving::CutMirrorGlass(Bitmap* dashboard) {
  SDL_Surface* s = dashboard ? dashboard->GetSurface() : nullptr;
  if (!s || s->format->BytesPerPixel != 4) return;
  if (SDL_LockSurface(s) != 0) return;
  for (int i = 0; i < 16; ++i) {
    const int y = s->h - 89 + i;
    // On the first row out of bounds the loop stops, and rows already cleared stay cleared.
    if (y < 0 || y >= s->h || kGlassSpans[i][1] >= s->w) {
      SDL_LogError(SDL_LOG_CATEGORY_APPLICATION,
                   "Driving: door mirror glass row %d falls outside the interior bitmap", i);
      break;
    }
    // Rows are addressed through pitch, which can be wider than w * 4.
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = kGlassSpans[i][0]; x <= kGlassSpans[i][1]; ++x) row[x] = 0;
  }
  SDL_UnlockSurface(s);
  dashboard->UpdateTexture();
}

// Loads the first game's pictures in drawing order and chains the negative-y ones upward from the
// dashboard: the pillar sits above the dashboard and the roof above the pillar. A negative-y
// picture with nothing to stack on keeps its own loaded position. Then it builds the shifter and
// shows pose 0.
void Driving::BuildFirstGameCockpit() {
  AssetManager* assets = GetContext().assets;
  if (!assets || !assets->IsGameLoaded(0)) return;
  const auto* dashboard = dynamic_cast<Bitmap*>(GetDrawable("dashboard"));
  const Bitmap* previous = dashboard;
  int handIndex = 0;
  for (const NamedPicture& p : kFirstGamePictures) {
    Bitmap* b = assets->GetBitmap(Asset{0, 1, p.id, 0});
    if (b) {
      if (p.y < 0 && previous) {
        b->PlaceAbove(*previous);
        b->SetPosition(p.x, b->GetRect().y);
      } else if (p.y >= 0) {
        b->SetPosition(p.x, p.y);
      }
      b->SetVisible(p.visible);
      AddDrawable(p.name, b);
      // Only stacked pictures become the new base, so the mirror and later pictures never move the
      // chain.
      if (p.y < 0) previous = b;
    }
    // Slots are filled even when the picture is missing, so hands[] indices always match table
    // positions.
    if (&p - kFirstGamePictures >= kFirstHand) hands[handIndex++] = b;
  }
  BuildShifter();
  SetHandPose(0);
  crashPictureFast.reset();
  // The fast-crash picture is an owned copy at (104,27), drawn over the crash picture only after a
  // crash at speed.
  if (Bitmap* fast = assets->GetBitmap(Asset{0, 1, 4, 0})) {
    crashPictureFast = std::make_unique<Bitmap>(*fast);
    crashPictureFast->SetPosition(104, 27);
    crashPictureFast->SetVisible(false);
  }
}

// Positions the second game's pictures relative to the dashboard's top edge d.y, taking ids from
// the racing object's library and the clock and wheel ids from the style row. Setting
// hm2CockpitBuilt routes every later SetHandPose call to SetHm2HandPose.
void Driving::BuildHm2Cockpit() {
  if (!racing || GetContext().Art() != ART_AMIGA) return;
  const auto* dashboard = dynamic_cast<Bitmap*>(GetDrawable("dashboard"));
  const SDL_Rect d = dashboard ? dashboard->GetRect() : SDL_Rect{0, 0, 0, 0};
  const int style = DashboardStyle();
  const int body = car ? car->GetModelRef().pictureFamily : 0;
  const int* dash = kHm2Dashboards[style];
  // slot is the picture's index in hm2Cockpit, or -1 for pictures that take no part in hand poses.
  struct Entry {
    const char* name;
    int id, x, y;
    bool visible;
    int slot;
  };
  const Entry entries[] = {{"roof", 47, 0, 0, true, -1},
                           {"pillar_left", body == 3 ? 46 : 45, 0, 18, true, -1},
                           {"mirror", 67, 240, 19, true, -1},
                           {"clock", dash[4], dash[5], d.y + dash[6], false, -1},
                           {"wheel_left", dash[1], 72, d.y + 60, false, 0},
                           {"wheel_neutral", dash[2], 72, d.y + 60, true, 1},
                           {"wheel_right", dash[3], 72, d.y + 60, false, 2},
                           {"arm_left", 81, 29, d.y + 31, false, 5},
                           {"arm_right", 82, 229, d.y + 30, false, 6},
                           {"grip_left", 79, 67, d.y + 51, true, 3},
                           {"grip_right", 80, 241, d.y + 51, true, 4}};
  for (const Entry& e : entries) {
    Bitmap* b = racing->GetHm2LibPicture(e.id);
    if (b) {
      b->SetPosition(e.x, e.y);
      b->SetVisible(e.visible);
    }
    // Registered even when null, which replaces any earlier drawable of that name.
    SetDrawable(e.name, b);
    if (e.slot >= 0) hm2Cockpit[e.slot] = b;
  }
  hm2CockpitBuilt = true;
}

// Loads three plates and knobs, indexed like shifterPlate (0 automatic, 1 three-gear manual, 2
// other manual), plus the shifting hand, all hidden until a shift. The origin is offset from the
// dashboard's corner; plates sit at the origin, while knobs and hand are placed each frame by
// UpdateShifter.
void Driving::BuildShifter() {
  AssetManager* assets = GetContext().assets;
  if (!assets || GetContext().Art() != ART_AMIGA) return;
  const int game = assets->GetGame();
  if (!assets->IsGameLoaded(game)) return;
  const auto* dashboard = dynamic_cast<Bitmap*>(GetDrawable("dashboard"));
  const SDL_Rect d = dashboard ? dashboard->GetRect() : SDL_Rect{0, 0, 0, 0};
  const int plates[3] = {game == 1 ? 71 : 46, game == 1 ? 72 : 47, game == 1 ? 73 : 48};
  const int knobs[3] = {game == 1 ? 76 : 51, game == 1 ? 74 : 49, game == 1 ? 75 : 50};
  shifterOriginX = d.x + (game == 1 ? 274 : 272);
  shifterOriginY = d.y + (game == 1 ? 51 : 44);
  for (int i = 0; i < 3; ++i) {
    shifterPlates[i] = assets->GetBitmap(Asset{0, 1, plates[i], game});
    shifterKnobs[i] = assets->GetBitmap(Asset{0, 1, knobs[i], game});
    if (shifterPlates[i]) {
      shifterPlates[i]->SetPosition(shifterOriginX, shifterOriginY);
      shifterPlates[i]->SetVisible(false);
      AddDrawable("shifter_plate_" + std::to_string(i), shifterPlates[i]);
    }
    if (shifterKnobs[i]) {
      shifterKnobs[i]->SetVisible(false);
      AddDrawable("shifter_knob_" + std::to_string(i), shifterKnobs[i]);
    }
  }
  shifterHand = assets->GetBitmap(Asset{0, 1, game == 1 ? 96 : 71, game});
  if (shifterHand) {
    shifterHand->SetVisible(false);
    AddDrawable("shifter_hand", shifterHand);
  }
}

// Returns the animation to idle at gate position 0 and picks the plate: 2 with no racing object, 0
// for automatic, 1 for a three-gear box, otherwise 2. The pictures are hidden only when the hand
// picture loaded.
void Driving::ResetShifter() {
  shiftPhase = 0;
  shiftTimer = 0;
  shiftPosition = 0;
  shiftPathPosition = 0;
  shifterPlate = !racing ? 2 : racing->IsAutomatic() ? 0 : racing->GetGearCount() == 3 ? 1 : 2;
  if (!shifterHand) return;
  for (int i = 0; i < 3; ++i) {
    if (shifterPlates[i]) shifterPlates[i]->SetVisible(false);
    if (shifterKnobs[i]) shifterKnobs[i]->SetVisible(false);
  }
  shifterHand->SetVisible(false);
}

// Runs a four-phase shift: 0 idle; 1 knob shown at the old gate point; 2 hand walking one gate
// index per step; 3 knob shown at the target; then idle again. A shift from gear 1 to 2 (index 1
// to 3) takes 5 steps, 650 ms: 1 to 2, path 1 to 2, path 2 to 3, phase 3, idle. Automatic targets
// are 2 with drive engaged and 0 otherwise. The target is fixed once a shift starts, so a later
// gear change is picked up only when it returns to idle.
void Driving::UpdateShifter(float dt) {
  if (!racing) return;
  const bool automatic = shifterPlate == 0;
  const SDL_Point* table = automatic ? kAutomaticGate : kManualGate;
  const int target = automatic
                         ? (racing->IsDriveEngaged() ? 2 : 0)
                         : kGearPosition[hmrace::Clamp(static_cast<int>(racing->GetPlayerGear()), 0, 4)];
  // A flyby or crash jumps straight to the target without animating.
  if (racing->IsFlybyActive() || racing->HasCrashed()) {
    shiftPhase = 0;
    shiftPosition = target;
  } else if (shiftPhase == 0 && shiftPosition != target) {
    shiftPhase = 1;
    shiftPathPosition = shiftPosition;
    shiftTarget = target;
    shiftStep = shiftPosition < target ? 1 : -1;
    shiftTimer = 0;
    // Re-applied so that the hand pictures react to the now non-zero shiftPhase; the call at the
    // end of the shift restores them.
    SetHandPose(handPose);
  }
  if (shiftPhase != 0) {
    shiftTimer += dt * 1000;
    while (shiftPhase != 0 && shiftTimer >= kAnimationStepMs) {
      shiftTimer -= kAnimationStepMs;
      if (shiftPhase == 1) {
        shiftPhase = 2;
      } else if (shiftPhase == 2) {
        if (shiftPathPosition == shiftTarget)
          shiftPhase = 3;
        else
          shiftPathPosition += shiftStep;
      } else {
        shiftPosition = shiftTarget;
        shiftPhase = 0;
        SetHandPose(handPose);
      }
    }
  }
  // The plate shows for the whole shift, the knob only in phases 1 and 3, and the hand only in
  // phase 2.
  if (!shifterHand) return;
  Bitmap* plate = shifterPlates[shifterPlate];
  Bitmap* knob = shifterKnobs[shifterPlate];
  if (plate) plate->SetVisible(shiftPhase != 0);
  if (knob) knob->SetVisible(shiftPhase != 0 && shiftPhase != 2);
  shifterHand->SetVisible(shiftPhase == 2);
  if (shiftPhase == 2) {
    const SDL_Point p = table[shiftPathPosition];
    // The hand's corner sits 20 px left of and 10 px above the current gate point.
    shifterHand->SetPosition(shifterOriginX + p.x - 20, shifterOriginY + p.y - 10);
  } else if (shiftPhase != 0 && knob) {
    // The knob is centred on the old gate point in phase 1 and on the target in phase 3, 5 px
    // lower than the point.
    const SDL_Point p = table[shiftPhase == 1 ? shiftPosition : shiftTarget];
    const SDL_Rect r = knob->GetRect();
    knob->SetPosition(shifterOriginX + p.x - r.w / 2, shifterOriginY + p.y - r.h / 2 + 5);
  }
}

// In the first game all twelve hands are hidden first, then pose 0 shows hands 0 and 4, pose 1
// shows 5, 6, 7, 8 and 10, pose 2 shows 1, 2, 3, 9 and 11, and any other pose shows none. During a
// shift, hands 4..7 (wheel_right_hand_1..4) stay hidden.
void Driving::SetHandPose(int pose) {
  if (dosCockpit) {
    handPose = pose;
    return;
  }
  if (hm2CockpitBuilt) {
    SetHm2HandPose(pose);
    return;
  }
  for (Bitmap* h : hands)
    if (h) h->SetVisible(false);
  handPose = pose;
  const auto show = [&](std::initializer_list<int> which) {
    for (int i : which)
      if (hands[i]) hands[i]->SetVisible(true);
  };
  if (pose == 0) show({0, 4});
  if (pose == 1) show({5, 6, 7, 8, 10});
  if (pose == 2) show({1, 2, 3, 9, 11});
  if (shiftPhase != 0)
    for (int i = 4; i <= 7; ++i)
      if (hands[i]) hands[i]->SetVisible(false);
}

// Pose 1 shows wheel_left with arm_right, pose 2 shows wheel_right with arm_left, and any other
// pose shows the neutral wheel and grip_left, plus grip_right only when no shift is running.
void Driving::SetHm2HandPose(int pose) {
  handPose = pose;
  const bool straight = pose != 1 && pose != 2;
  const auto set = [&](int slot, bool on) {
    if (hm2Cockpit[slot]) hm2Cockpit[slot]->SetVisible(on);
  };
  set(0, pose == 1);
  set(6, pose == 1);
  set(2, pose == 2);
  set(5, pose == 2);
  set(1, straight);
  set(3, straight);
  set(4, straight && shiftPhase == 0);
}

// diceAngle bounces one step per 130 ms between -2 and 2; steering left raises the low limit to -1
// and steering right lowers the high limit to 1. Going straight from 0 upward it runs 1, 2, 1, 0,
// -1, -2, -1, 0. The swing stops only when the car is still and the angle is back at 0, and the
// timer is zeroed so no backlog builds up.
void Driving::UpdatePlushDice(float dt) {
  const bool moving = racing && racing->GetPlayerSpeed() > 0.1f;
  const int s = racing ? racing->GetPlayerSteering() : 0;
  const int lower = s < 0 ? -1 : -2;
  const int upper = s > 0 ? 1 : 2;
  diceTimer += dt * 1000;
  while (diceTimer >= kAnimationStepMs) {
    diceTimer -= kAnimationStepMs;
    if (!moving && diceAngle == 0) {
      diceTimer = 0;
      break;
    }
    if (diceAngle >= upper)
      diceDirection = -1;
    else if (diceAngle <= lower)
      diceDirection = 1;
    diceAngle += diceDirection;
  }
  // Maps angles -2..2 to picture frames, so angle 0 shows plush_dice1 and angle 2 shows
  // plush_dice5; only a change of frame swaps the visible picture.
  static constexpr int kFrameOfAngle[5] = {2, 1, 0, 3, 4};
  const int frame = kFrameOfAngle[hmrace::Clamp(diceAngle, -2, 2) + 2];
  if (frame != diceFrame) {
    ShowDrawable("plush_dice" + std::to_string(diceFrame + 1), false);
    ShowDrawable("plush_dice" + std::to_string(frame + 1), true);
    diceFrame = frame;
  }
}

// Draws a red mark four rows tall (2, 4, 4 and 2 pixels wide) straight to the renderer. Steering
// -10 gives x 150 and y 100 + 2 = 102, and the second game is 4 px lower. The drop is clamped at
// index 24, but x keeps following the steering.
void Driving::DrawSteeringMark() {
  if (!racing || racing->IsFlybyActive() || racing->HasCrashed() || !gRenderer) return;
  if (dosCockpit) {
    DrawDosSteeringMark();
    return;
  }
  const int s = racing->GetPlayerSteering();
  const bool second = GetContext().assets && GetContext().assets->GetGame() == 1;
  const int x = 170 + 2 * s;
  const int y = 100 + kSteerDrop[std::min(std::abs(s), 24)] + (second ? 4 : 0);
  SDL_SetRenderDrawColor(gRenderer, 220, 30, 30, 255);
  SDL_RenderDrawLine(gRenderer, x, y, x + 1, y);
  SDL_RenderDrawLine(gRenderer, x - 1, y + 1, x + 2, y + 1);
  SDL_RenderDrawLine(gRenderer, x - 1, y + 2, x + 2, y + 2);
  SDL_RenderDrawLine(gRenderer, x, y + 3, x + 1, y + 3);
}

// The fast-crash picture is drawn over the crash picture only when the crash happened at speed.
void Driving::DrawCrashView() {
  if (dosCockpit) {
    DrawDosCrashView();
    return;
  }
  if (crashPicture) {
    crashPicture->SetVisible(true);
    crashPicture->Draw();
  }
  if (crashPictureFast && racing && racing->HasCrashedAtSpeed()) {
    crashPictureFast->SetVisible(true);
    crashPictureFast->Draw();
  }
}
