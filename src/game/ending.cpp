/*
 * Plays the first game's ending. The phase runs TITLE, DRIVE_IN, FIGURE, OVERLAY, MESSAGE and
 * LEAVING. A press leaves the title and the message, the end of the car animation closes DRIVE_IN,
 * and Advance, called from Render, steps the frames on the game clock. Static frame tables give
 * each sheet's source rectangles and offsets, and FigureFrame swaps in the DOS frames for the
 * first game's DOS art. Without a King who has a car, the drive-in is skipped.
 */
#include "game/ending.h"

#include <algorithm>
#include <iterator>

#include "car/car_bitmap.h"
#include "career/career.h"
#include "core/game_cursor.h"
#include "core/scene_ids.h"
#include "data/formats/car_sprites.h"
#include "data/formats/game_data_reader.h"
#include "data/formats/game_text.h"
#include "garage/paint_can.h"
#include "gfx/sdl_globals.h"
#include "ui/hud.h"

namespace {

constexpr Asset kGarage{0, 1, 365, 0};
constexpr Asset kFigureSheet{0, 1, 297, 0};
constexpr Asset kOverlaySheet{0, 1, 298, 0};
constexpr Asset kTitle{0, 1, 299, 0};
// A GameText index; kKingFace becomes the King driver's face sprite.
constexpr int kClosingMessage = 67;
constexpr int kKingFace = 363;
constexpr int kCanPaint = 13;
constexpr int kLastFigureFrame = 19;
constexpr int kLastOverlayFrame = 8;
// Every figure and overlay frame lasts 200 ms, except figure frame 13, which lasts 600 ms.
constexpr uint64_t kFrameMs = 200;
// The figure's frame 13 stays three times as long.
constexpr int kLongFigureFrame = 13;
constexpr uint64_t kLongFrameMs = 600;
// Both durations count from the start of PHASE_MESSAGE: the last overlay frame stays drawn for
// 1600 ms, and the bubble appears after 2600 ms.
constexpr uint64_t kOverlayHoldMs = 1600;
constexpr uint64_t kMessageDelayMs = 2600;

// Holds 20 entries, indexes 0 to kLastFigureFrame, as {sx, sy, w, h, dx, dy}; dy is unused because
// FigureDestination takes y from the height.
constexpr Ending::Frame kFigureAmiga[] = {
    {0, 0, 48, 24, 0, 0},    {48, 0, 32, 24, 8, 0},    {80, 0, 32, 24, 16, 0},   {112, 0, 48, 24, 8, 0},
    {0, 25, 40, 43, 16, 0},  {40, 25, 40, 43, 16, 0},  {80, 24, 40, 44, 16, 0},  {120, 24, 40, 44, 16, 0},
    {0, 68, 40, 44, 16, 0},  {40, 68, 40, 44, 16, 0},  {80, 68, 40, 44, 16, 0},  {120, 68, 40, 44, 16, 0},
    {0, 112, 40, 44, 16, 0}, {40, 112, 40, 44, 16, 0}, {80, 112, 40, 44, 16, 0}, {120, 112, 40, 44, 16, 0},
    {0, 156, 48, 44, 8, 0},  {48, 156, 56, 44, 0, 0},  {104, 156, 56, 44, 0, 0}, {160, 156, 40, 44, 16, 0},
};
// The first game's DOS sheet differs in frames 3 to 5 only.
constexpr int kFirstDosFrame = 3;
// Entry i replaces figure frame kFirstDosFrame + i.
constexpr Ending::Frame kFigureDos[] = {
    {112, 0, 64, 24, 8, 0},
    {0, 24, 40, 44, 16, 0},
    {40, 24, 40, 44, 16, 0},
};
// Holds nine entries, 0 to kLastOverlayFrame, each with its own destination.
constexpr Ending::Frame kOverlay[] = {
    {208, 54, 8, 2, 128, 84},    {200, 54, 8, 3, 112, 88},    {184, 54, 16, 4, 96, 94},
    {160, 54, 24, 10, 112, 113}, {160, 86, 40, 10, 128, 113}, {160, 65, 48, 20, 136, 104},
    {160, 1, 112, 52, 128, 70},  {0, 1, 160, 97, 112, 52},    {0, 99, 224, 101, 80, 51},
};

// Releases, motion and other events are not presses; HandleEvent passes them on to Scene.
bool IsCountingPress(const SDL_Event& e) {
  return e.type == SDL_KEYDOWN || e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_CONTROLLERBUTTONDOWN;
}

SDL_Rect SourceOf(const Ending::Frame& f) {
  return {f.sx, f.sy, f.w, f.h};
}

}  // namespace

Ending::Ending() : CarScene(kGarage, 0) {}
Ending::~Ending() = default;

const Ending::Frame& Ending::FigureFrame(int n, bool firstGameDos) {
  // For example, with DOS art, n = 4 gives dos = 1 and kFigureDos[1]; n = 6 gives dos = 3, which
  // is out of range, so Amiga frame 6 is used.
  n = std::clamp(n, 0, kLastFigureFrame);
  const int dos = n - kFirstDosFrame;
  if (firstGameDos && dos >= 0 && dos < static_cast<int>(std::size(kFigureDos))) return kFigureDos[dos];
  return kFigureAmiga[n];
}

const Ending::Frame& Ending::OverlayFrame(int n) {
  return kOverlay[std::clamp(n, 0, kLastOverlayFrame)];
}

SDL_Rect Ending::FigureDestination(int n, bool firstGameDos) {
  const Frame& f = FigureFrame(n, firstGameDos);
  // The frame's feet sit on a fixed line, so y is that line minus the height. For example, Amiga
  // frame 4 (h 43, dx 16) lands at {119, 68, 40, 43}.
  return firstGameDos ? SDL_Rect{f.dx + 120, 113 - f.h, f.w, f.h} : SDL_Rect{f.dx + 103, 111 - f.h, f.w, f.h};
}

bool Ending::FirstGameDos() const {
  return GetContext().Art() == ART_DOS_FIRST;
}

void Ending::OnSceneEnter() {
  CarScene::OnSceneEnter();
  phase = PHASE_TITLE;
  frame = 1;
  heldFrame = 1;
  phaseTime = GetContext().Now();
  // Starting from now means the first Render gives the car animation almost no elapsed time.
  lastRenderSeconds = static_cast<double>(phaseTime) / 1000.0;
  bubble.reset();
  SetCursorType(4);
  GameCursor::SetVisible(true);
  if (hud) hud->SetMessage("");
  SetAudioManager(GetContext().sound);
  AssetManager* assets = GetContext().assets;
  figurePicture = assets ? assets->GetBitmap(kFigureSheet) : nullptr;
  overlayPicture = assets ? assets->GetBitmap(kOverlaySheet) : nullptr;
  titlePicture = assets ? assets->GetBitmap(kTitle) : nullptr;
  titleColour = SDL_Color{0, 0, 0, 255};
  if (assets) {
    const std::vector<HmLibColor> table =
        GameDataReader().MakeAmigaPalette(assets->GetAssetColors(kTitle), true);
    // Stays black when there are no assets or the palette has 45 entries or fewer.
    if (table.size() > 44) titleColour = SDL_Color{table[44].r, table[44].g, table[44].b, 255};
  }
  // Drawn only with the Amiga art; see Render.
  paintCan = std::make_unique<Bitmap>(10, 12, 32);
  CreatePaintCanSurface(paintCan.get(), kCanPaint, false);
  paintCan->SetPosition(233, 166);
  paintCan->SetVisible(true);
}

int Ending::HandleEvent(SDL_Event& e) {
  if (!IsCountingPress(e)) return Scene::HandleEvent(e);
  const uint64_t now = GetContext().Now();
  if (phase == PHASE_TITLE) {
    // Without a King who has a car, the fallback below enters PHASE_FIGURE with the frame left at
    // 1 and phaseTime set to now.
    phase = PHASE_DRIVE_IN;
    phaseTime = now;
    SetCursorType(1);
    std::shared_ptr<Opponent> king = GetContext().career ? GetContext().career->GetKing() : nullptr;
    if (king && king->car) {
      kingCar = king->car;
      kingDriver = king->profile;
      // The scene's kingDriver is drawn with kKingFace and never with a custom face file.
      kingDriver.faceSprite = kKingFace;
      kingDriver.customFacePath.clear();
      kingCarBitmap = std::make_unique<CarBitmap>(GetContext(), kingCar, &kingDriver, kingCar->GetColor());
      // Borrowed from kingCarBitmap, which owns the car picture.
      carBitmap = kingCarBitmap.get();
      StartAnimateCar(kingCar, &kingDriver, MODE_STAYS);
      carY = GetCarParkPosition().second;
      if (carBitmap) carBitmap->SetPosition(carX, carY);
    } else {
      phase = PHASE_FIGURE;
    }
  } else if (phase == PHASE_MESSAGE && bubble) {
    phase = PHASE_LEAVING;
    StartFadeOut();
  }
  return 1;
}

void Ending::OnCarAnimationComplete() {
  // Car animation completions outside the drive-in are ignored.
  if (phase != PHASE_DRIVE_IN) return;
  phase = PHASE_FIGURE;
  frame = 1;
  phaseTime = GetContext().Now();
  if (carBitmap) carBitmap->SetDriverVisible(false);
}

std::pair<int, int> Ending::GetCarParkPosition() {
  // Without the King's car, width and height are 0.
  const int width = kingCar ? kingCar->GetModelRef().bodyWidth : 0;
  const int height = kingCar ? kingCar->GetModelRef().bodyHeight : 0;
  return {GetCarPositionX(SCENE_GARAGE, width), GetCarPositionY(SCENE_GARAGE, height, 0)};
}

void Ending::OnFadeDone() {
  CarScene::OnFadeDone();
  // Only a fade in the leaving phase switches scene; other fades end here.
  if (phase == PHASE_LEAVING && GetContext().setScene) GetContext().setScene(SCENE_KING_OF_COUNTY);
}

void Ending::Advance(uint64_t t) {
  if (phase == PHASE_FIGURE || phase == PHASE_OVERLAY) {
    const uint64_t frameMs = phase == PHASE_FIGURE && frame == kLongFigureFrame ? kLongFrameMs : kFrameMs;
    // At most one frame per call: phaseTime is reset to t, so a late render does not make up
    // skipped frames.
    if (t - phaseTime >= frameMs) {
      phaseTime = t;
      ++frame;
      // The figure freezes on frame 19 (heldFrame) while the overlay starts at 0. After overlay
      // frame 8, the frame stays at 8 and the message phase begins, and its timers start from this
      // phaseTime.
      if (phase == PHASE_FIGURE && frame > kLastFigureFrame) {
        heldFrame = kLastFigureFrame;
        phase = PHASE_OVERLAY;
        frame = 0;
      } else if (phase == PHASE_OVERLAY && frame > kLastOverlayFrame) {
        frame = kLastOverlayFrame;
        phase = PHASE_MESSAGE;
      }
    }
  }
  // The bubble is created only once, because the test requires none to exist yet.
  if (phase == PHASE_MESSAGE && !bubble && t - phaseTime >= kMessageDelayMs) {
    bubble = std::make_unique<Bubble>(GameText::Get(kClosingMessage), 0, false);
    bubble->SetVisible(true);
  }
}

void Ending::Render() {
  const uint64_t t = GetContext().Now();
  const double nowSeconds = static_cast<double>(t) / 1000.0;
  // The car moves by the seconds since the last Render. The title skips the update, but
  // lastRenderSeconds still advances, so the car does not jump when the title ends.
  if (phase != PHASE_TITLE) UpdateCarAnimation(nowSeconds - lastRenderSeconds);
  lastRenderSeconds = nowSeconds;
  // Without a renderer, Advance never runs and the animations stay put.
  if (!gRenderer) return;
  if (phase == PHASE_TITLE) {
    SDL_SetRenderDrawColor(gRenderer, titleColour.r, titleColour.g, titleColour.b, 255);
    SDL_RenderClear(gRenderer);
    if (titlePicture) {
      if (FirstGameDos()) {
        // With the first game's DOS art, grey replaces the palette colour before the picture is
        // drawn.
        SDL_SetRenderDrawColor(gRenderer, 85, 85, 85, 255);
        SDL_RenderClear(gRenderer);
      }
      titlePicture->SetPosition(8, 20);
      titlePicture->SetVisible(true);
      titlePicture->Draw();
    }
    if (hud) hud->Draw();
    return;
  }
  // No advancing or drawing while another scene is current.
  if (GetContext().SceneIdNow() != SCENE_ENDING) return;
  Advance(t);
  Scene::Render();
  if (paintCan && GetContext().Art() == ART_AMIGA) paintCan->Draw();
  if (figurePicture && phase != PHASE_DRIVE_IN) {
    // Frame 19 stays drawn after the figure phase, including while leaving.
    const int n = phase == PHASE_FIGURE ? frame : heldFrame;
    const SDL_Rect to = FigureDestination(n, FirstGameDos());
    figurePicture->DrawRegion(SourceOf(FigureFrame(n, FirstGameDos())), &to);
  }
  if (carBitmap) carBitmap->Draw();
  if (overlayPicture &&
      (phase == PHASE_OVERLAY || (phase == PHASE_MESSAGE && t - phaseTime < kOverlayHoldMs))) {
    const Frame& f = OverlayFrame(frame);
    const SDL_Rect to{f.dx, f.dy, f.w, f.h};
    overlayPicture->DrawRegion(SourceOf(f), &to);
  }
  if (bubble) bubble->Draw();
}
