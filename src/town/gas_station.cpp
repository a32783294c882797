/*
 * Runs the filling-station scene. The current car drives in after the fade, the player picks a
 * pump, opens the gas cap and buys fuel in steps. The car leaves when filling ends or the player
 * sends it away. Init loads the game's click layout, binds its zones and builds one of three
 * picture setups: pump overlays, foreground masks, hose, attendant and road strip. Each frame,
 * Render runs UpdateCarAnimation to place the car-relative zones and UpdateFill, a state machine
 * over fillState_ that also sends the attendant. RenderCarOverlay draws the masks over the car,
 * and OnSceneLeave resets everything for the next visit.
 */
#include "town/gas_station.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <random>

#include "audio/audio_manager.h"
#include "car/car_bitmap.h"
#include "career/car.h"
#include "career/career.h"
#include "career/fuel_steps.h"
#include "career/paint_ramps.h"
#include "core/scene_ids.h"
#include "core/scene_layout.h"
#include "core/scene_layout_texts.h"
#include "data/asset_manager.h"
#include "data/formats/car_data_records.h"
#include "data/formats/car_sprites.h"
#include "data/formats/game_text.h"
#include "gfx/animated_bitmap.h"
#include "gfx/sdl_globals.h"
#include "ui/bubble.h"
#include "ui/hud.h"

namespace {

// One pump tick: the display bits change every tick and fuel moves every fourth tick, that is
// every 1.44 s.
constexpr double kFillTick = 0.36;
// Seconds between the end of filling and the engine start as the car leaves.
constexpr double kLeaveDelay = 1.0;
// The attendant comes after 40 fill ticks in the first game, 15 in the second.
constexpr double kAttendantWaitFirst = 0.36 * 40;
// That is 14.4 s in the first game and 5.4 s in the second.
constexpr double kAttendantWaitSecond = 0.36 * 15;
// Fuel limits in tenths: the first game's tank is full above 169, while the second leaves room for
// less than one dollar's worth under 200.
constexpr int kFirstGameLimit = 170;
constexpr int kSecondGameLimit = 200;
constexpr int kFirstGameStep = 30;
// The car may drive home only with more than 4 tenths of fuel.
constexpr int kBackToGarageFuel = 4;
constexpr float kEngineLoopVolume = 0.8f;
// Counted from the end of the fade-in, not from entering the scene.
constexpr uint64_t kArrivalDelayMs = 1999;

// Game messages.
constexpr int kTankFull = 38;
constexpr int kTooPoor = 39;
constexpr int kGreeting = 68;
constexpr int kStoppedEarly = 69;
constexpr int kAttendantTalk = 71;
constexpr int kDeadPump = 104;
constexpr int kNoFuelToLeave = 105;
constexpr int kSign = 106;

const Asset kFirstBackground{0, 1, 340, 0};
const Asset kSecondBackground{0, 1, 142, 1};
// The first game's Amiga pictures.
const Asset kFirstAttendant{2, 1, 337, 0};
const Asset kForecourtFront{1, 1, 341, 0};
const Asset kHose{0, 1, 338, 0};
const Asset kPumpWithoutNozzle{0, 1, 339, 0};
// The second game's Amiga pictures.
const Asset kSecondAttendant{2, 1, 141, 1};
const Asset kSecondOverlay{0, 1, 151, 1};
const Asset kSecondMask{1, 1, 143, 1};

// Copies src (part, or all) onto dst at the corner of at, replacing the pixels instead of blending.
void BlitReplacing(SDL_Surface* src, const SDL_Rect* part, SDL_Surface* dst, SDL_Rect at) {
  if (!src || !dst) return;
  // The source's blend mode is saved and restored, so the surface blends as before everywhere
  // else.
  SDL_BlendMode mode = SDL_BLENDMODE_NONE;
  SDL_GetSurfaceBlendMode(src, &mode);
  SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
  SDL_BlitSurface(src, part, dst, &at);
  SDL_SetSurfaceBlendMode(src, mode);
}

// A copy of part r of src in src's pixel format.
SDL_Surface* CopyRegion(SDL_Surface* src, const SDL_Rect& r) {
  if (!src) return nullptr;
  // The copy has r's size; the result is null when src is null or the surface cannot be made.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, r.w, r.h, 32, src->format->format);
  if (s) CopySurfacePixels(src, &r, s);
  return s;
}

// A picture of w x h whose texture copies without blending.
void MakeOpaqueStrip(Bitmap& strip, SDL_Surface* background, const SDL_Rect& src) {
  if (!strip.GetSurface() || !background) return;
  CopySurfacePixels(background, &src, strip.GetSurface());
  strip.UpdateTexture();
  // With blending off, the strip covers whatever is below it, the car included.
  if (strip.GetTexture()) SDL_SetTextureBlendMode(strip.GetTexture(), SDL_BLENDMODE_NONE);
}

SDL_Rect ZoneFrom(int x, int y, const ClickBox& b) {
  // Turns a click box relative to the car into screen coordinates; car at (100, 80) with box {12,
  // 20, 10, 8} gives {112, 100, 10, 8}.
  return {x + b.x, y + b.y, b.w, b.h};
}

}  // namespace

GasStation::GasStation() : CarScene(kFirstBackground, 1) {}

GasStation::~GasStation() {
  // carBitmap may point at ownedCar_'s drawing, which is destroyed with the members.
  carBitmap = nullptr;
}

int GasStation::Game() const {
  const AssetManager* assets = GetContext().assets;
  return assets ? assets->GetGame() : 0;
}

bool GasStation::DosVersion() const {
  const AssetManager* assets = GetContext().assets;
  return assets && assets->IsDos();
}

AudioManager* GasStation::Audio() const {
  const AssetManager* assets = GetContext().assets;
  return assets ? assets->GetAudioManager() : nullptr;
}

std::shared_ptr<Car> GasStation::CurrentCar() const {
  Career* career = GetContext().career;
  return career ? career->GetCurrentCarRef() : nullptr;
}

void GasStation::Bind(const char* id, void (GasStation::*action)()) {
  Zone* zone = FindZone(id);
  if (!zone) {
    SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "GasStation: no zone '%s' in the layout", id);
    return;
  }
  // Each action runs only while the scene is interactive; a zone missing from the layout is logged
  // and left unbound.
  zone->onClick = [this, action] {
    if (IsInteractive()) (this->*action)();
  };
}

void GasStation::Init(bool debug) {
  const int game = Game();
  // Game 1 is the second game throughout this file; it has its own background and layout.
  background = game == 1 ? kSecondBackground : kFirstBackground;
  CarScene::Init(debug);

  zones = SceneLayout::Load(GasStationLayoutFor(game));
  if (game == 1) {
    Bind("dead_left", &GasStation::ClickDeadStrip);
    Bind("dead_right", &GasStation::ClickDeadStrip);
    Bind("premium_sign", &GasStation::ClickSign);
    Bind("regular_sign", &GasStation::ClickSign);
    Bind("pump", &GasStation::ChooseHighOctane);
    Bind("pump_regular", &GasStation::ChooseRegular);
    Bind("back_to_garage", &GasStation::BackToGarage);
  } else {
    Bind("pump", &GasStation::OpenPump);
  }
  Bind("gas_cap", &GasStation::ClickGasCap);
  Bind("rag", &GasStation::ClickRag);
  Bind("car_window_rear", &GasStation::ClickRearWindow);
  Bind("car_window_front", &GasStation::ClickFrontWindow);
  // The first game's layout may lack an attendant zone; checking first avoids the missing-zone
  // warning.
  if (game == 0 && FindZone("attendant")) Bind("attendant", &GasStation::ClickAttendant);

  const std::shared_ptr<Car> car = CurrentCar();
  if (car) carY = GetCarPositionY(SCENE_GAS_STATION, car->GetModelRef().bodyHeight, game);
  greeting_ = std::make_unique<Bubble>(GameText::Get(kGreeting), 0, true);
  message_ = std::make_unique<Bubble>("", 1, true);
  message_->SetVisible(false);
  // bubbles is what DrawBubbles walks; the message bubble stays hidden until ShowMessage.
  bubbles = {greeting_.get(), message_.get()};

  const ArtSource art = GetContext().Art();
  if (game == 1) {
    InitSecondGame();
  } else if (art == ART_DOS_FIRST) {
    InitFirstGameDos();
  } else {
    InitFirstGameAmiga();
  }
  if (hud) hud->SetVisible(true);
}

void GasStation::InitSecondGame() {
  AssetManager* assets = GetContext().assets;
  if (!assets) return;
  const bool dosArt = GetContext().Art() == ART_DOS_SECOND;
  // DOS pictures are fetched by number as palette variants, Amiga pictures by asset.
  Bitmap* attendant =
      dosArt ? assets->GetDosPaletteVariant(150, {}, false) : assets->GetBitmap(kSecondAttendant);
  if (attendant) {
    attendant_ = std::make_unique<AnimatedBitmap>(
        *attendant, dosArt ? SDL_Rect{192, 89, 24, 20} : SDL_Rect{160, 108, 32, 32});
    if (dosArt) {
      attendant_->SetFramesFromGrid(24, 20, 6, 1);
      // 4 ticks of the PC's 18.2 Hz timer.
      attendant_->SetFrameTime(4.0f / 18.2f);
    } else {
      attendant_->SetFramesFromGrid(32, 32, 7, 1);
      attendant_->SetFrameTime(0.2f);
    }
    // Plays once each time UpdateFill restarts it at frame 0; the fill waits until it stops.
    attendant_->SetLoop(false);
    attendant_->SetVisible(true);
  }
  Bitmap* overlay = dosArt ? assets->GetDosPaletteVariant(0, {}, false) : assets->GetBitmap(kSecondOverlay);
  // The two pumps' screen rectangles: pump 0 on the left, pump 1 on the right.
  pumpRects_ = dosArt ? std::array<SDL_Rect, 2>{SDL_Rect{56, 123, 8, 58}, SDL_Rect{176, 123, 16, 58}}
                      : std::array<SDL_Rect, 2>{SDL_Rect{56, 128, 16, 60}, SDL_Rect{176, 128, 16, 60}};
  SDL_Surface* bg = backgroundBitmap ? backgroundBitmap->GetSurface() : nullptr;
  if (bg) {
    // Copies taken before the overlay is blitted hold the pumps as the bare background shows them;
    // these are the in-use look.
    for (int p = 0; p < 2; ++p) pumpInUse_[p].reset(CopyRegion(bg, pumpRects_[p]));
    if (overlay && overlay->GetSurface()) {
      if (dosArt) {
        // Four 58-high strips of the overlay go to the pump columns at y 123. The second and third
        // land exactly on pumpRects_; for example, source x 24, 16 wide, goes to x 176.
        const int srcX[] = {0, 8, 24, 40};
        const int widths[] = {8, 8, 16, 8};
        const int dstX[] = {8, 56, 176, 224};
        for (int i = 0; i < 4; ++i) {
          SDL_Rect src{srcX[i], 0, widths[i], 58};
          SDL_Rect dst{dstX[i], 123, widths[i], 58};
          SDL_BlitSurface(overlay->GetSurface(), &src, bg, &dst);
        }
      } else {
        for (int i = 0; i < 2; ++i) {
          SDL_Rect src{16 * i, 0, 16, 60};
          SDL_Rect dst = pumpRects_[i];
          SDL_BlitSurface(overlay->GetSurface(), &src, bg, &dst);
        }
      }
    }
    // Copies taken after the overlay hold the idle look, which the background now shows, so both
    // pumps start unlit.
    for (int p = 0; p < 2; ++p) pumpIdle_[p].reset(CopyRegion(bg, pumpRects_[p]));
    pumpLit_ = {0, 0};
    backgroundBitmap->UpdateTexture();
  }
  if (!dosArt) maskPicture_ = assets->GetBitmap(kSecondMask);
  // Cuts the foreground mask from the updated background.
  RebuildHm2Overlays();
}

void GasStation::InitFirstGameDos() {
  AssetManager* assets = GetContext().assets;
  if (!assets) return;
  // Idle and in-use pump pictures, chosen by fill state in RenderCarOverlay and drawn over the
  // car.
  dosPumpIdle_ = assets->GetDosMaskedBitmap(224, 226);
  dosPumpInUse_ = assets->GetDosMaskedBitmap(97, 98);
  // Drawn in Render once the attendant has served and been paid.
  dosAttendantDone_ = assets->GetDosPaletteVariant(233, {}, false);
  const std::vector<bool> mask = assets->GetDosPictureMask(96);
  SDL_Surface* bg = backgroundBitmap ? backgroundBitmap->GetSurface() : nullptr;
  if (!bg) return;
  fgMask_ = Bitmap(320, 80, 32);
  if (!fgMask_.GetSurface()) return;
  // The mask covers screen rows 90..169. A pixel joins only inside x < 80, or x 88..135 below the
  // mask's row 64, and only when the picture mask has all 320 × 80 = 25600 entries.
  backgroundBitmap->CreateMaskFromTest(
      [&mask](int x, int y) {
        const bool area = x < 80 || (x > 87 && x <= 135 && y > 64);
        return area && mask.size() == 25600 && mask[x + 320 * y];
      },
      fgMask_.GetSurface(), {0, 90, 320, 80});
  fgMask_.UpdateTexture();
  fgMask_.SetPosition(0, 90);
  fgMask_.SetSize(320, 80);
}

void GasStation::InitFirstGameAmiga() {
  AssetManager* assets = GetContext().assets;
  if (!assets) return;
  SDL_Surface* bg = backgroundBitmap ? backgroundBitmap->GetSurface() : nullptr;
  Bitmap* front = assets->GetBitmap(kForecourtFront);
  pumpNoNozzle_ = assets->GetBitmap(kPumpWithoutNozzle);
  // Without the forecourt's front picture there is nothing to cut the mask from: the car is drawn
  // over the whole forecourt instead.
  if (front && front->GetSurface() && bg) {
    front->SetPosition(0, 107);
    fgMask_ = Bitmap(312, 69, 32);
    if (fgMask_.GetSurface()) {
      backgroundBitmap->CreateMask(front->GetSurface(), fgMask_.GetSurface(), {0, 107, 312, 69});
      fgMask_.UpdateTexture();
      fgMask_.SetPosition(0, 107);
      fgMask_.SetSize(312, 69);
      // The same mask with the nozzle-less pump pasted at (56, 7), screen (56, 114), where the
      // hose is drawn; used while the hose is out.
      fgMaskHose_ = Bitmap(312, 69, 32);
      if (fgMaskHose_.GetSurface()) {
        BlitReplacing(fgMask_.GetSurface(), nullptr, fgMaskHose_.GetSurface(), {0, 0, 312, 69});
        if (pumpNoNozzle_ && pumpNoNozzle_->GetSurface()) {
          BlitReplacing(pumpNoNozzle_->GetSurface(), nullptr, fgMaskHose_.GetSurface(), {56, 7, 24, 62});
        }
        fgMaskHose_.UpdateTexture();
        fgMaskHose_.SetPosition(0, 107);
        fgMaskHose_.SetSize(312, 69);
      }
    }
  }
  if (bg) {
    // The strip copies background rows from roadSrc_ and is refreshed and drawn over the car every
    // frame in RenderCarOverlay.
    roadStrip_ = Bitmap(320, 15, 32);
    if (!roadStrip_.GetSurface()) {
      SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Failed to create road mask surface");
    } else {
      MakeOpaqueStrip(roadStrip_, bg, roadSrc_);
      SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Created road mask: src={%d,%d,%d,%d} dst={%d,%d,%d,%d}",
                  roadSrc_.x, roadSrc_.y, roadSrc_.w, roadSrc_.h, roadDst_.x, roadDst_.y, roadDst_.w,
                  roadDst_.h);
    }
  }
  hose_ = assets->GetBitmap(kHose);
  if (hose_) hose_->SetPosition(56, 114);
  hoseShown_ = false;
  if (Bitmap* attendant = assets->GetBitmap(kFirstAttendant)) {
    attendant_ = std::make_unique<AnimatedBitmap>(*attendant, SDL_Rect{200, 90, 47, 47});
    // Four 47x47 frames at 0.5 s each, played once when the attendant serves.
    attendant_->SetFramesFromGrid(47, 47, 4, 1);
    attendant_->SetFrameTime(0.5f);
    attendant_->SetLoop(false);
    attendant_->SetVisible(true);
  }
}

// Called again after each pump change, since the mask is cut from the background pixels that
// SetPumpLit has just changed.
void GasStation::RebuildHm2Overlays() {
  SDL_Surface* bg = backgroundBitmap ? backgroundBitmap->GetSurface() : nullptr;
  if (!bg) return;
  if (GetContext().Art() == ART_DOS_SECOND) {
    fgMask_ = Bitmap(320, 190, 32);
    if (!fgMask_.GetSurface()) return;
    backgroundBitmap->CreateMaskFromTest(
        [](int x, int y) {
          // Always masked: columns 16..55 and 192..223 at any height, and everything below row
          // 180.
          if ((x > 15 && x < 56) || (x >= 192 && x < 224) || y > 180) return true;
          if (y <= 122) return false;
          // Below row 122 the four strips that the DOS overlay covers are masked too.
          return (x >= 8 && x < 16) || (x >= 56 && x < 64) || (x >= 176 && x < 192) || (x >= 224 && x < 232);
        },
        fgMask_.GetSurface(), {0, 0, 320, 190});
    fgMask_.UpdateTexture();
    fgMask_.SetPosition(0, 0);
    fgMask_.SetSize(320, 190);
    return;
  }
  if (maskPicture_ && maskPicture_->GetSurface()) {
    fgMask_ = Bitmap(240, 87, 32);
    if (fgMask_.GetSurface()) {
      backgroundBitmap->CreateMask(maskPicture_->GetSurface(), fgMask_.GetSurface(), {0, 94, 240, 87});
      fgMask_.UpdateTexture();
      fgMask_.SetPosition(0, 94);
      fgMask_.SetSize(240, 87);
    }
  }
  // Second-game road strip: background rows 180..189, kept opaque over the car.
  roadSrc_ = {0, 180, 320, 10};
  roadDst_ = {0, 0, 320, 10};
  roadStrip_ = Bitmap(320, 10, 32);
  MakeOpaqueStrip(roadStrip_, bg, roadSrc_);
  roadStrip_.SetPosition(roadSrc_.x, roadSrc_.y);
  roadStrip_.SetSize(roadSrc_.w, roadSrc_.h);
}

void GasStation::SetPumpLit(int pump, bool inUse) {
  // A pump other than 0 or 1 is ignored, such as the -1 left after a leave, and so is a pump that
  // already has the asked look.
  if (pump < 0 || pump > 1 || pumpLit_[pump] == static_cast<uint8_t>(inUse)) return;
  SDL_Surface* copy = inUse ? pumpInUse_[pump].get() : pumpIdle_[pump].get();
  SDL_Surface* bg = backgroundBitmap ? backgroundBitmap->GetSurface() : nullptr;
  if (!copy || !bg) return;
  // pumpLit_ changes only when a copy exists, so a pump without copies keeps its look.
  pumpLit_[pump] = static_cast<uint8_t>(inUse);
  BlitReplacing(copy, nullptr, bg, pumpRects_[pump]);
  backgroundBitmap->UpdateTexture();
  RebuildHm2Overlays();
}

CarBitmap* GasStation::MakeCarDrawing() {
  const std::shared_ptr<Car> car = CurrentCar();
  // A drawing made for another car is dropped; carBitmap is cleared first if it points at it, so
  // it is not left on the freed drawing.
  if (ownedCar_ && ownedCar_->GetCar() != car.get()) {
    if (carBitmap == ownedCar_.get()) carBitmap = nullptr;
    ownedCar_.reset();
  }
  if (!ownedCar_ && car) {
    ownedCar_ = std::make_unique<CarBitmap>(GetContext(), car, nullptr, car->GetColor());
    const bool firstDos = GetContext().Art() == ART_DOS_FIRST;
    // Only DOS first-game art draws a shadow, in its DOS form.
    ownedCar_->ShowShadow(firstDos);
    if (firstDos) ownedCar_->UseDosShadow();
    ownedCar_->UpdateLayout();
  }
  if (car) {
    AssetManager* assets = GetContext().assets;
    // The cap flap is recoloured with the car's paint ramp to match the body.
    const std::vector<uint16_t> ramp = GetPaintRamp(car->GetColor());
    Bitmap* flap = nullptr;
    if (assets) {
      if (GetContext().Art() != ART_AMIGA) {
        flap = assets->GetDosPaletteVariant(GetContext().Art() == ART_DOS_FIRST ? 137 : 110, ramp, false);
      } else {
        const int game = Game();
        flap = assets->GetPaletteVariant(assets->GetLibP(game),
                                         game == 1 ? Asset{0, 1, 122, 1} : Asset{0, 1, 307, 0}, ramp);
      }
    }
    capFlap_ = flap ? *flap : Bitmap();
    // Hidden until filling runs; UpdateCarAnimation places it at the gas cap.
    capFlap_.SetSize(24, 12);
    capFlap_.SetVisible(false);
  }
  return ownedCar_.get();
}

std::pair<int, int> GasStation::GetCarParkPosition() {
  const std::shared_ptr<Car> car = CurrentCar();
  // {0, 0} when there is no current car.
  if (!car) return {0, 0};
  const CarModel& m = car->GetModelRef();
  return {GetCarPositionX(SCENE_GAS_STATION, m.bodyWidth),
          GetCarPositionY(SCENE_GAS_STATION, m.bodyHeight, Game())};
}

void GasStation::StartAnimateCar(const std::shared_ptr<Car>& car, const DriverProfile* driver, int newMode) {
  // One drive-in per visit: once carBitmap is set, further calls do nothing until OnSceneLeave
  // clears it.
  if (!car || carBitmap) return;
  CarBitmap* drawing = MakeCarDrawing();
  if (!drawing) return;
  carBitmap = drawing;
  CarScene::StartAnimateCar(car, driver, newMode);
}

void GasStation::StartFadeOut() {
  // Scene state is reset before the base fade starts.
  OnSceneLeave();
  Scene::StartFadeOut();
}

void GasStation::OnFadeDone() {
  CarScene::OnFadeDone();
  if (arrivalPending_) {
    // The drive-in delay starts only once the fade has finished.
    arrivalStartMs_ = GetContext().Now();
    arrivalStamped_ = true;
  }
}

void GasStation::OnSceneLeave() {
  fillState_ = FILL_IDLE;
  // The lit pump is turned back before selectedPump_ is forgotten.
  SetPumpLit(selectedPump_, false);
  selectedPump_ = -1;
  carBitmap = nullptr;
  ownedCar_.reset();
  attendantWait_ = 0;
  leaveTimer_ = -1;
  stepPrice_ = 1;
  paid_ = 0;
  SetPumpSound(false);
  stepCounter_ = 0;
  displayA_ = 0;
  displayB_ = 0;
  greetingDue_ = 0;
  hoseShown_ = false;
  capFlap_.SetVisible(false);
  if (attendant_) {
    attendant_->Stop();
    attendant_->SetFrame(0);
  }
  if (greeting_) greeting_->SetVisible(false);
  if (message_) message_->SetVisible(false);
  CarScene::OnSceneLeave();
  // Arms the delayed drive-in for the next visit; OnFadeDone stamps its start time.
  arrivalPending_ = true;
  arrivalStamped_ = false;
}

void GasStation::UpdateCarAnimation(double dt) {
  const int game = Game();
  if (game == 1) {
    const AssetManager* assets = GetContext().assets;
    // Runs every frame, so a change of better_clickboxes takes effect at once.
    if (assets && assets->better_clickboxes) {
      SetZoneRect("pump", {21, 124, 44, 62});
      SetZoneText("pump", "High octane gasoline");
      SetZoneRect("pump_regular", {177, 124, 45, 62});
      SetZoneText("pump_regular", "Regular gasoline");
    } else {
      SetZoneRect("pump", {52, 124, 12, 34});
      SetZoneText("pump", "The pump");
      SetZoneRect("pump_regular", {177, 124, 9, 34});
      SetZoneText("pump_regular", "The pump");
    }
  }
  CarScene::UpdateCarAnimation(dt);
  const std::shared_ptr<Car> car = CurrentCar();
  if (!carBitmap || !car) return;
  Career* career = GetContext().career;
  if (!career) return;
  const CarMetadata_t meta = career->GetCarModelRegistry().GetCarMetadata(car->GetModelRef().modelId);
  const ClickBox& cap = meta.clickBoxes[CLICK_GAS_CAP];
  const ClickBox& rear = meta.clickBoxes[CLICK_REAR_WINDOW];
  const ClickBox& front = meta.clickBoxes[CLICK_FRONT_WINDOW];
  const SDL_Rect capRect = ZoneFrom(carX, carY, cap);
  SetZoneRect("gas_cap", capRect);
  // The flap hangs 28 px left of the cap box's right edge and 5 px above it; a box at x 100, 10
  // wide, gives flap x 82.
  capFlap_.SetPosition(capRect.x + capRect.w - 28, capRect.y - 5);
  // The window boxes stand from the model's first placement byte, not from the car's x.
  SetZoneRect("car_window_rear", ZoneFrom(meta.layout[0], carY, rear));
  SetZoneRect("car_window_front", ZoneFrom(meta.layout[0], carY, front));
  // DOS first-game art then overrides all of these zones by state.
  if (GetContext().Art() == ART_DOS_FIRST) PlaceDosZones();
}

void GasStation::PlaceDosZones() {
  const std::shared_ptr<Car> car = CurrentCar();
  Career* career = GetContext().career;
  if (!car || !career) return;
  const CarMetadata_t meta = career->GetCarModelRegistry().GetCarMetadata(car->GetModelRef().modelId);
  const ClickBox& cap = meta.clickBoxes[CLICK_GAS_CAP];
  const ClickBox& rear = meta.clickBoxes[CLICK_REAR_WINDOW];
  const ClickBox& front = meta.clickBoxes[CLICK_FRONT_WINDOW];
  // Zones unused in the current state are given zero size rather than removed.
  SDL_Rect pump{0, 0, 0, 0};
  SDL_Rect gasCap{0, 0, 0, 0};
  SDL_Rect rag{0, 0, 0, 0};
  SDL_Rect rearWindow{0, 0, 0, 0};
  SDL_Rect frontWindow{0, 0, 0, 0};
  SDL_Rect attendant{0, 0, 0, 0};
  const int cx = carX + cap.x;
  const int cy = carY + cap.y;
  // Cursor 3 is the rag from ClickRag. The rag, attendant and windows become clickable, the rear
  // window only when the model has a rear box.
  if (cursorType == 3 && fillState_ == FILL_IDLE) {
    rag = {62, 165, 53, 18};
    attendant = {196, 90, 16, 14};
    frontWindow = {carX + front.x, carY + front.y, 22, 19};
    if (rear.x != 0 || rear.y != 0) rearWindow = {carX + rear.x, carY + rear.y, 20, 19};
  } else if (fillState_ == FILL_IDLE) {
    pump = {63, 100, 12, 23};
    rag = {84, 168, 31, 15};
  } else if (fillState_ == FILL_PUMP_CHOSEN) {
    pump = {52, 100, 16, 23};
    // Pump chosen: a tight box around the cap.
    gasCap = {cx - 1, cy - 1, 10, 9};
  } else {
    // Filling: a wider box; a cap at (150, 100) gives {140, 95, 18, 12}.
    gasCap = {cx - 10, cy - 5, 18, 12};
  }
  SetZoneRect("pump", pump);
  SetZoneRect("gas_cap", gasCap);
  SetZoneRect("rag", rag);
  SetZoneRect("car_window_rear", rearWindow);
  SetZoneRect("car_window_front", frontWindow);
  SetZoneRect("attendant", attendant);
}

void GasStation::Render() {
  const double now = static_cast<double>(GetContext().Now()) / 1000.0;
  // dt is measured here from the context clock, in seconds, and drives every timer of the frame.
  const double dt = now - previousFrameSeconds_;
  previousFrameSeconds_ = now;
  frameDt_ = dt;
  UpdateCarAnimation(dt);
  // Cleared first, so a frame that returns early leaves no figures due for RenderCarOverlay.
  frontFiguresDue_ = false;
  // After a scene change during this frame, nothing more is done here.
  if (GetContext().SceneIdNow() != SCENE_GAS_STATION) return;
  if (attendant_) attendant_->Update(static_cast<float>(dt));
  Scene::Render();
  // Until the car has driven in, no fill logic runs and nothing past the scene itself is drawn.
  if (arrivalPending_) {
    if (arrivalStamped_ && fadeState == FADE_SHOWN &&
        GetContext().Now() - arrivalStartMs_ > kArrivalDelayMs) {
      arrivalPending_ = false;
      StartAnimateCar(CurrentCar(), nullptr, MODE_STAYS);
    }
    return;
  }
  UpdateFill(dt);
  DrawDrawables();
  // The second game's DOS foreground mask is a copy of the forecourt that covers the band where the
  // attendant stands and crosses the bubbles at the top of the screen; there he and the bubbles are
  // drawn after it (RenderCarOverlay), so that the pumps' fronts hide only the car and the hose.
  const bool figuresOverMask = Game() == 1 && GetContext().Art() == ART_DOS_SECOND;
  frontFiguresDue_ = figuresOverMask;
  if (attendant_ && !figuresOverMask) attendant_->Draw();
  if (hoseShown_ && hose_) hose_->Draw();
  if (carBitmap) {
    if (GetContext().Art() == ART_DOS_FIRST) carBitmap->ShowGasCap(true);
    carBitmap->Draw();
  }
  // DOS first-game art: after the attendant has served (stepPrice_ doubled) and been paid, his
  // finished pose is drawn from the 48x64 cell at x 96 of that sheet.
  if (GetContext().Art() == ART_DOS_FIRST && stepPrice_ > 1 && paid_ && fillState_ == FILL_IDLE &&
      dosAttendantDone_) {
    SDL_Rect dst{200, 81, 48, 64};
    dosAttendantDone_->DrawRegion({96, 0, 48, 64}, &dst);
  }
  DrawTwinkle(dt);
  if (!figuresOverMask) DrawBubbles();
}

void GasStation::DrawBubbles() {
  for (Bubble* b : bubbles) {
    if (b) b->Draw();
  }
}

void GasStation::DrawDisplayBits(int x, int y) {
  if (!gRenderer) return;
  // A display bit is lit grey 153 or black.
  const auto bit = [](uint8_t on) { return on ? 153 : 0; };
  SDL_Rect a{x, y, 2, 1};
  const int ca = bit(displayA_);
  SDL_SetRenderDrawColor(gRenderer, ca, ca, ca, 255);
  SDL_RenderFillRect(gRenderer, &a);
  // Bit b sits 3 px left of bit a.
  SDL_Rect b{x - 3, y, 2, 1};
  const int cb = bit(displayB_);
  SDL_SetRenderDrawColor(gRenderer, cb, cb, cb, 255);
  SDL_RenderFillRect(gRenderer, &b);
}

void GasStation::RenderCarOverlay() {
  const ArtSource art = GetContext().Art();
  const int game = Game();
  if (game == 1 && art == ART_DOS_SECOND) {
    fgMask_.Draw();
    CarScene::RenderCarOverlay();
    capFlap_.Draw();
    if (selectedPump_ >= 0 && paid_ && gRenderer) {
      // Six lamps in two rows of three show the low six bits of stepCounter_. Counter 5 (bits 0
      // and 2) whitens (44, 134) and (42, 134) and leaves the rest grey. Pump 1's lamps sit 155 px
      // further right.
      const int bits[] = {0, 2, 4, 1, 3, 5};
      const int xs[] = {44, 42, 40, 44, 42, 40};
      const int ys[] = {134, 134, 134, 139, 139, 139};
      for (int i = 0; i < 6; ++i) {
        // Entries 4 and 5 of the scene's EGA palette: white and light grey.
        const int c = (stepCounter_ >> bits[i]) & 1 ? 255 : 170;
        SDL_SetRenderDrawColor(gRenderer, c, c, c, 255);
        SDL_RenderDrawPoint(gRenderer, xs[i] + 155 * selectedPump_, ys[i]);
      }
    }
    if (frontFiguresDue_) {
      if (attendant_) attendant_->Draw();
      DrawBubbles();
    }
  } else if (game == 1) {
    // Second game, Amiga: road strip, then mask, then the car's own overlay.
    roadStrip_.Draw();
    fgMask_.Draw();
    CarScene::RenderCarOverlay();
    capFlap_.Draw();
    // The pump display shows only while filling; pump 1's display is 162 px to the right.
    if (fillState_ == FILL_FILLING && selectedPump_ >= 0) DrawDisplayBits(51 + 162 * selectedPump_, 142);
  } else if (art == ART_DOS_FIRST) {
    fgMask_.Draw();
    CarScene::RenderCarOverlay();
    capFlap_.Draw();
    AssetManager* assets = GetContext().assets;
    // While the rag cursor is active, the rag picture is drawn at (80, 170).
    if (cursorType == 3 && assets) {
      if (Bitmap* rag = assets->GetDosPaletteVariant(139, {}, false)) {
        rag->SetPosition(80, 170);
        rag->Draw();
      }
    }
    // The idle picture when no fill runs, the in-use picture otherwise.
    if (Bitmap* pump = fillState_ == FILL_IDLE ? dosPumpIdle_ : dosPumpInUse_) {
      pump->SetPosition(64, 100);
      pump->Draw();
    }
  } else {
    // The hose variant of the mask hides the pump's nozzle while the hose is out.
    if (hoseShown_ && fgMaskHose_.GetTexture()) {
      fgMaskHose_.Draw();
    } else {
      fgMask_.Draw();
    }
    SDL_Surface* bg = backgroundBitmap ? backgroundBitmap->GetSurface() : nullptr;
    if (roadStrip_.GetSurface() && bg) {
      // Refreshed from the background every frame before it is drawn.
      MakeOpaqueStrip(roadStrip_, bg, roadSrc_);
      roadStrip_.SetPosition(roadSrc_.x, roadSrc_.y);
      roadStrip_.SetSize(roadSrc_.w, roadSrc_.h);
      roadStrip_.Draw();
    }
    CarScene::RenderCarOverlay();
    capFlap_.Draw();
    // Hidden while the attendant's animation still runs after he started the fill.
    if (fillState_ == FILL_FILLING && !greetingDue_) DrawDisplayBits(51, 123);
  }
}

void GasStation::OnCarExitComplete() {
  const std::shared_ptr<Car> car = CurrentCar();
  // The second game clamps the fuel left before returning to the garage.
  if (SecondGame() && car) car->SetFuelTenths(ClampExitFuel(car->GetFuelTenths()));
  StartFadeOut();
  if (GetContext().setScene) GetContext().setScene(SCENE_GARAGE);
}

int GasStation::HandleEvent(SDL_Event& e) {
  // For any click while idle and interactive, the cursor before the reset tells whether the rag
  // was held. Then the gas cap closes, the hose goes and the first game's cursor returns to 1.
  // This runs before CarScene::HandleEvent, so anything that handler starts for this click sees
  // the new ragHeld_.
  if (e.type == SDL_MOUSEBUTTONDOWN && fillState_ == FILL_IDLE && IsInteractive()) {
    ragHeld_ = cursorType == 3;
    if (carBitmap) {
      carBitmap->ShowGasCap(false);
      hoseShown_ = false;
    }
    SetCursorFirstGame(1);
  }
  const int consumed = CarScene::HandleEvent(e);
  if (debugDraw && e.type == SDL_KEYDOWN) {
    // Debug only: the arrow keys nudge the rear window zone, by 5 px with Shift.
    const int step = (e.key.keysym.mod & KMOD_SHIFT) ? 5 : 1;
    int dx = 0;
    int dy = 0;
    switch (e.key.keysym.sym) {
      case SDLK_RIGHT:
        dx = step;
        break;
      case SDLK_LEFT:
        dx = -step;
        break;
      case SDLK_DOWN:
        dy = step;
        break;
      case SDLK_UP:
        dy = -step;
        break;
      default:
        break;
    }
    if (Zone* zone = (dx || dy) ? FindZone("car_window_rear") : nullptr) {
      SDL_Rect r = zone->GetRect();
      r.x += dx;
      r.y += dy;
      zone->SetRect(r);
    }
  }
  return consumed;
}

void GasStation::UpdateDebugOverlay() {
  if (!debugDraw) return;
  CarScene::UpdateDebugOverlay();
  const auto rect = [](const SDL_Rect& r) {
    return std::to_string(r.x) + ", " + std::to_string(r.y) + "  " + std::to_string(r.w) + "x" +
           std::to_string(r.h);
  };
  AddDebugLine("gas station");
  AddDebugRow("car pos", std::to_string(carX) + ", " + std::to_string(carY));
  if (!carBitmap) {
    AddDebugRow("car", "not on screen");
    return;
  }
  const std::shared_ptr<Car> car = CurrentCar();
  Career* career = GetContext().career;
  if (car && career) {
    const CarMetadata_t meta = career->GetCarModelRegistry().GetCarMetadata(car->GetModelRef().modelId);
    AddDebugRow("gas cap", std::to_string(meta.GetGasCapX()) + ", " + std::to_string(meta.GetGasCapY()));
  }
  AddDebugLine("click boxes");
  AddDebugRow("rear window", rect(GetZone("car_window_rear").GetRect()));
  AddDebugRow("front window", rect(GetZone("car_window_front").GetRect()));
}

void GasStation::ShowMessage(const std::string& text) {
  messageText_ = text;
  if (!message_) return;
  message_->SetText(text);
  message_->SetVisible(true);
}

void GasStation::SetCursorFirstGame(int type) {
  // The second game keeps its cursor; only the first game changes cursor type.
  if (!SecondGame()) SetCursorType(type);
}

void GasStation::StartWindowTwinkle(const char* zoneId) {
  const SDL_Rect r = GetZone(zoneId).GetRect();
  twinkleTime_ = 0;
  twinkleX_ = r.x + r.w / 2;
  twinkleY_ = r.y + r.h / 2;
}

void GasStation::DrawTwinkle(double dt) {
  if (twinkleTime_ < 0) return;
  twinkleTime_ += dt;
  // Steps of 60 ms; after 16 steps, just under a second, the twinkle ends.
  const int step = static_cast<int>(twinkleTime_ / 0.06);
  if (step > 15) {
    twinkleTime_ = -1;
    return;
  }
  if (!gRenderer) return;
  // It grows over steps 0..7 and shrinks over 8..15; the arm length r = s + 2 runs from 2 to 9 px.
  const int s = step <= 7 ? step : 15 - step;
  const int r = s + 2;
  for (int i = -r; i <= r; ++i) {
    // Fades along each arm: with r 5 the grey is 255 at the centre, 223 at 2 px and 175 at the
    // tip.
    const int grey = 255 - (std::abs(i) * 80 / r);
    SDL_SetRenderDrawColor(gRenderer, grey, grey, grey, 255);
    SDL_RenderDrawPoint(gRenderer, twinkleX_ + i, twinkleY_);
    if (i != 0) SDL_RenderDrawPoint(gRenderer, twinkleX_, twinkleY_ + i);
  }
}

// --- Buying fuel ---

void GasStation::OpenPump() {
  // In the first game this is the pump zone's action. Opening shows the cap open and the hose, but
  // not the flap yet.
  if (carBitmap && fillState_ == FILL_IDLE) {
    fillState_ = FILL_PUMP_CHOSEN;
    carBitmap->ShowGasCap(true);
    capFlap_.SetVisible(false);
    hoseShown_ = true;
  }
  // Cursor 2 whether or not the pump opened.
  SetCursorFirstGame(2);
}

void GasStation::ChoosePump(int pump, int fuelPerDollar) {
  // A pump click while a pump is already chosen cancels instead of switching.
  if (!carBitmap || CancelPump()) return;
  if (fillState_ != FILL_IDLE) return;
  fuelPerDollar_ = fuelPerDollar;
  selectedPump_ = pump;
  SetPumpLit(pump, true);
  OpenPump();
}

void GasStation::ChooseHighOctane() {
  // Fuel tenths per dollar, lower in the DOS version.
  ChoosePump(0, DosVersion() ? 20 : 40);
}

void GasStation::ChooseRegular() {
  ChoosePump(1, DosVersion() ? 15 : 30);
}

bool GasStation::CancelPump() {
  if (fillState_ != FILL_PUMP_CHOSEN) return false;
  Career* career = GetContext().career;
  // With no money left, or after a payment, cancelling drives the car away; otherwise the pump
  // goes back to idle.
  if ((career && career->GetBankroll() <= 0) || paid_) {
    StartCarExit();
  } else {
    fillState_ = FILL_IDLE;
    if (carBitmap) carBitmap->ShowGasCap(false);
    SetPumpLit(selectedPump_, false);
    selectedPump_ = -1;
  }
  // true tells the caller that the click was used up.
  return true;
}

void GasStation::ClickDeadStrip() {
  // The message shows only when there was no chosen pump to cancel.
  if (carBitmap && !CancelPump()) ShowMessage(GameText::Get(kDeadPump));
}

void GasStation::ClickSign() {
  if (carBitmap && !CancelPump()) ShowMessage(GameText::Get(kSign));
}

void GasStation::BackToGarage() {
  const std::shared_ptr<Car> car = CurrentCar();
  if (!carBitmap || moving || fillState_ != FILL_IDLE || !car) return;
  // Needs more than 4 tenths; at exactly 4 the no-fuel message shows.
  if (car->GetFuelTenths() > kBackToGarageFuel) {
    StartCarExit();
  } else {
    ShowMessage(GameText::Get(kNoFuelToLeave));
  }
}

bool GasStation::IsTankFull(const Car& car) const {
  // Full when less than one dollar's worth still fits: fuel 170 at 40 a dollar leaves 30, so the
  // tank counts as full.
  if (SecondGame()) return kSecondGameLimit - car.GetFuelTenths() < fuelPerDollar_;
  // The first game's tank is full from 170 tenths.
  return car.GetFuelTenths() > kFirstGameLimit - 1;
}

void GasStation::ClickGasCap() {
  if (!carBitmap) return;
  const std::shared_ptr<Car> car = CurrentCar();
  Career* career = GetContext().career;
  const int bank = career ? career->GetBankroll() : 0;
  if (fillState_ == FILL_PUMP_CHOSEN) {
    const bool full = car && IsTankFull(*car);
    const bool poor = bank < stepPrice_;
    // Money is checked before the tank, so a poor player with a full tank is told he is too poor.
    if (poor) {
      ShowMessage(GameText::Get(kTooPoor));
    } else if (full) {
      ShowMessage(GameText::Get(kTankFull));
    } else {
      fillState_ = FILL_FILLING;
      ResetFillCounters();
      carBitmap->ShowGasCap(true);
      hoseShown_ = true;
    }
  } else if (fillState_ == FILL_FILLING) {
    // The early-stop message shows only when more fuel could still have been bought.
    if (car && !IsTankFull(*car) && bank >= stepPrice_) ShowMessage(GameText::Get(kStoppedEarly));
    StopFilling();
  }
  SetCursorFirstGame(1);
}

void GasStation::ClickRag() {
  SetCursorFirstGame(3);
}

void GasStation::ClickRearWindow() {
  WipeWindow("car_window_rear");
}

void GasStation::ClickFrontWindow() {
  WipeWindow("car_window_front");
}

void GasStation::WipeWindow(const char* zoneId) {
  // Needs the rag held at the moment of the click (set in HandleEvent); the cursor goes back to
  // the rag.
  if (!ragHeld_) return;
  SetCursorFirstGame(3);
  const AssetManager* assets = GetContext().assets;
  // The twinkle and chime play only with the extra animations on.
  if (!assets || !assets->extra_animations) return;
  StartWindowTwinkle(zoneId);
  if (AudioManager* audio = Audio()) audio->PlayAmigaChime(0, 150, 3);
}

void GasStation::ClickAttendant() {
  ShowMessage(GameText::Get(kAttendantTalk));
}

void GasStation::StopFilling() {
  fillState_ = FILL_IDLE;
  displayA_ = 0;
  displayB_ = 0;
  SetPumpSound(false);
  if (carBitmap) carBitmap->ShowGasCap(false);
  SetPumpLit(selectedPump_, false);
  capFlap_.SetVisible(false);
  hoseShown_ = false;
}

void GasStation::SetPumpSound(bool on) {
  AudioManager* audio = Audio();
  // Acts only on a change; without audio, pumpSoundOn_ is left as it was.
  if (static_cast<bool>(pumpSoundOn_) == on || !audio) return;
  pumpSoundOn_ = on;
  if (on) {
    audio->StartPumpSound();
  } else {
    audio->StopPumpSound();
  }
}

void GasStation::ResetFillCounters() {
  fillStepTime_ = 0;
  stepCounter_ = 0;
  displayA_ = 0;
  displayB_ = 0;
}

void GasStation::StartEngineForDeparture() {
  if (!audio) return;
  const std::shared_ptr<Car> car = CurrentCar();
  audio->SetMufflerRemoved(car && car->IsMufflerRemoved());
  std::mt19937* random = GetContext().random;
  // An idle period of 600..609, or 600 without a random engine.
  idlePeriod = 600 + (random ? std::uniform_int_distribution<int>(0, 9)(*random) : 0);
  lastPeriod = -1;
  SetEngineRevs(false, false);
  audio->StartLoop(0, kEngineLoopVolume);
}

void GasStation::UpdateFill(double dt) {
  const std::shared_ptr<Car> car = CurrentCar();
  Career* career = GetContext().career;
  if (!carBitmap || moving || !car || !career) return;
  // After filling ends: wait kLeaveDelay, then start the engine and drive out.
  if (leaveTimer_ >= 0) {
    leaveTimer_ += dt;
    if (leaveTimer_ < kLeaveDelay) return;
    leaveTimer_ = -1;
    StartEngineForDeparture();
    StartCarExit();
    return;
  }
  if (fillState_ < FILL_IDLE || fillState_ > FILL_FILLING) return;
  if (fillState_ != FILL_FILLING) {
    // lateService covers only the second game's DOS version after a payment.
    const bool lateService = paid_ && SecondGame() && DosVersion();
    // After a payment the attendant does not come, but for the second game's DOS version.
    if (paid_ && !lateService) return;
    attendantWait_ += dt;
    // The wait also runs in the idle state; the first game's attendant comes 14.4 s after the car
    // parks if the player does nothing.
    if (attendantWait_ < (SecondGame() ? kAttendantWaitSecond : kAttendantWaitFirst)) return;
    attendantWait_ = 0;
    if (lateService) {
      // With a pump chosen he charges up to 10: a bankroll of 7 goes to 0.
      if (fillState_ == FILL_PUMP_CHOSEN)
        career->SetBankroll(career->GetBankroll() - std::min(10, career->GetBankroll()));
      if (greeting_) greeting_->SetVisible(true);
      StartCarExit();
      return;
    }
    if (!SecondGame()) {
      // The first game's attendant doubles the step price; the second game's DOS attendant sets
      // his own rate, 16 on the regular pump and 12 on the other.
      stepPrice_ *= 2;
    } else if (DosVersion()) {
      fuelPerDollar_ = selectedPump_ == 1 ? 16 : 12;
    }
    fillState_ = FILL_FILLING;
    ResetFillCounters();
    carBitmap->ShowGasCap(true);
    hoseShown_ = true;
    if (attendant_) {
      attendant_->SetFrame(0);
      attendant_->Play();
    }
    // The greeting waits until his animation has finished.
    greetingDue_ = 1;
    return;
  }
  // No fuel flows while the attendant's animation plays.
  if (attendant_ && attendant_->IsPlaying()) return;
  if (greetingDue_) {
    greetingDue_ = 0;
    if (greeting_) greeting_->SetVisible(true);
  }
  capFlap_.SetVisible(true);
  SetPumpSound(true);
  fillStepTime_ += dt;
  if (fillStepTime_ < kFillTick) return;
  fillStepTime_ -= kFillTick;
  // displayA_ takes the counter's parity before it grows, and displayB_ changes every fourth tick.
  // Ticks 1..4 leave the counter at 4, set displayB_ to 1 and make a fuel step.
  displayA_ = stepCounter_ & 1;
  ++stepCounter_;
  if (stepCounter_ % 4 != 0) return;
  displayB_ = (stepCounter_ >> 2) & 1;
  // step carries the new fuel and bankroll, whether they changed and whether filling ends.
  const FuelStep step = SecondGame() ? FuelStepSecondGame(car->GetFuelTenths(), career->GetBankroll(),
                                                          fuelPerDollar_, kSecondGameLimit)
                                     : FuelStepFirstGame(car->GetFuelTenths(), career->GetBankroll(),
                                                         stepPrice_, kFirstGameStep, kFirstGameLimit);
  if (step.changed) {
    car->SetFuelTenths(step.fuel);
    career->SetBankroll(step.bankroll);
    // paid_ marks any purchase; it stops the attendant from coming and makes a cancel drive the
    // car away.
    paid_ = 1;
  }
  if (!step.done) return;
  fillState_ = FILL_IDLE;
  displayA_ = 0;
  displayB_ = 0;
  SetPumpSound(false);
  carBitmap->ShowGasCap(false);
  SetPumpLit(selectedPump_, false);
  capFlap_.SetVisible(false);
  hoseShown_ = false;
  if (greeting_) greeting_->SetVisible(false);
  // Starts the 1 s departure countdown handled at the top of this method.
  leaveTimer_ = 0;
}
