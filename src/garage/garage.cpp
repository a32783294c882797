/*
 * Runs the garage scene of the career. Init loads the zones of the game's layout and attaches an
 * action to each one. It also builds the bubbles from game texts, the dialogs, the first game's
 * engine bay, the jack animation and the sign surface. Each action checks the car, fuel, money or
 * day in turn and shows a refusal bubble, opens a dialog, or spends travel ticks and switches
 * scene. Render runs once per frame: it checks for bankruptcy, runs pending rebuilds and reopens
 * the spare list. It then advances every animation by the frame time and draws the scene, car,
 * sign, paint can, dialogs and bubbles in that order. OnSceneLeave sets carPending, so the first
 * Render after returning either parks the car that was left or drives the current one in.
 */
#include "garage/garage.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

#include "audio/audio_manager.h"
#include "audio/sound_service.h"
#include "car/car_bitmap.h"
#include "career/calendar.h"
#include "career/car.h"
#include "career/career.h"
#include "core/scene_ids.h"
#include "core/scene_layout.h"
#include "core/scene_layout_texts.h"
#include "data/asset_manager.h"
#include "data/formats/art_source.h"
#include "data/formats/car_data_records.h"
#include "data/formats/car_sprites.h"
#include "data/formats/game_text.h"
#include "garage/bay/engine_bay.h"
#include "garage/buyer.h"
#include "gfx/sdl_globals.h"
#include "gfx/sfont.h"
#include "ui/bubble.h"
#include "ui/dialog.h"
#include "ui/hud.h"
#include "ui/list_dialog.h"
#include "ui/number_entry_dialog.h"

namespace {

// The garage picture: lib.p 365 in the first game, 144 of the second game's set.
Asset GarageBackgroundAsset(int game) {
  // Any other value gets the first game's picture, including the 0 that Game() returns without an
  // asset manager.
  return game == 1 ? Asset{0, 1, 144, 1} : Asset{0, 1, 365, 0};
}

// Game text and balloon style of each bubble, by index.
struct BubbleText {
  int text;
  int style;
};
// Indexed by GarageBubble, so the order must match the enum: BUBBLE_NO_CAR (7) is text 9 in style
// 0, and BUBBLE_OUT_OF_DOUGH (15) is text 21 in style 2.
constexpr BubbleText kBubbleTexts[Garage::kBubbleCount] = {
    {3, 0},  {5, 0},  {31, 0}, {26, 1}, {34, 1}, {32, 0}, {33, 0}, {9, 0},  {23, 2}, {28, 0},  {29, 0},
    {30, 0}, {25, 0}, {40, 0}, {13, 1}, {21, 2}, {37, 2}, {38, 1}, {39, 1}, {96, 1}, {120, 1}, {123, 0},
};

// The five car zones, in the order of the car's click boxes.
struct CarZone {
  const char* id;
  int box;
};
// Each id must name a zone of the layout, and each box indexes the model's clickBoxes read in
// PlaceCarZones.
constexpr CarZone kCarZones[] = {
    {"rear_bumper", CLICK_REAR_BUMPER},
    {"front_bumper", CLICK_FRONT_BUMPER},
    {"roof", CLICK_ROOF},
    {"transmission", CLICK_TRANSMISSION},
    {"engine", CLICK_ENGINE},
};

// Bubble 14's text when the last spare part has been sold.
constexpr int kNoSparesLeftText = 4;
// OnGotoDiner refuses at this level or below, so leaving for the diner needs at least 9 tenths.
constexpr int kLeaveFuelTenths = 8;
// Grudge night needs more than 23 tenths, that is at least 24.
constexpr int kGrudgeFuelTenths = 23;
// A bankroll of exactly 30 passes the check, and 29 is refused.
constexpr int kGrudgeEntryFee = 30;

// Each text names what the next click does: this one is shown while music plays, the other while
// it is muted.
const char* const kMusicOnText = "Squelsh it !";
const char* const kMusicOffText = "Catch some tunes";

}  // namespace

bool IsGrudgeNightDay(int day) {
  return day >= 0 && day % 7 == 3;
}

// Starts with the first game's picture; Init replaces it with the running game's before
// CarScene::Init runs.
Garage::Garage() : CarScene(GarageBackgroundAsset(0), 0) {
  cursorType = 0;
}

// carBitmap points into carBitmaps, so it is cleared before the map is emptied.
Garage::~Garage() {
  FreeCarListSwatches();
  carBitmap = nullptr;
  carBitmaps.clear();
}

int Garage::Game() const {
  const AssetManager* assets = GetContext().assets;
  return assets ? assets->GetGame() : 0;
}

bool Garage::DosArt() const {
  return GetContext().Art() != ART_AMIGA;
}

std::shared_ptr<Car> Garage::CurrentCar() const {
  Career* career = GetCareer();
  return career ? career->GetCurrentCarRef() : nullptr;
}

// zones must be loaded before the Attach calls. The optional ones (drink, stickers, grudge_night,
// under_car) are looked up with FindZone, so a layout may lack them.
void Garage::Init(bool debug) {
  background = GarageBackgroundAsset(Game());
  CarScene::Init(debug);
  const bool firstDos = GetContext().Art() == ART_DOS_FIRST;
  // The first game's DOS pictures have a smaller sign, so the name is centred in a narrower band.
  signRect = firstDos ? SDL_Rect{75, 36, 189, 8} : SDL_Rect{72, 44, 195, 12};

  zones = SceneLayout::Load(GarageLayoutFor(Game(), DosArt()));
  Attach("drink", &Garage::OnDrink, true);
  Attach("newspaper", &Garage::OnNewspaper, false);
  Attach("tires", &Garage::OnTires, false);
  Attach("paint_job", &Garage::OnPaintJob, false);
  Attach("gas_can", &Garage::OnGasCan, false);
  Attach("car_info", &Garage::OnCarInfo, false);
  Attach("calendar", &Garage::OnCalendar, false);
  Attach("music", &Garage::OnMusic, false);
  Attach("stickers", &Garage::OnStickers, true);
  Attach("sell_parts", &Garage::OnSellParts, false);
  Attach("menu", &Garage::OnMenu, false);
  Attach("select_car", &Garage::OnSelectCar, false);
  Attach("goto_diner", &Garage::OnGotoDiner, false);
  Attach("grudge_night", &Garage::OnGrudgeNight, true);
  Attach("under_car", &Garage::OnUnderCar, true);
  Attach("rear_bumper", &Garage::OnRearBumper, false);
  Attach("front_bumper", &Garage::OnFrontBumper, false);
  Attach("roof", &Garage::OnRoof, false);
  Attach("transmission", &Garage::OnTransmission, false);
  Attach("engine", &Garage::OnEngine, false);

  // The music zone says what a click would do from the start, whatever was stored last time.
  AssetManager* assets = GetContext().assets;
  AudioManager* audioManager = assets ? assets->GetAudioManager() : nullptr;
  if (audioManager && audioManager->IsMusicMuted()) SetZoneText("music", kMusicOffText);

  // bubbles holds the raw pointers of ownedBubbles in the same order, so both are rebuilt together
  // and an index into bubbles is a GarageBubble value.
  ownedBubbles.clear();
  messageBubble = nullptr;
  bubbles.clear();
  for (const BubbleText& b : kBubbleTexts) {
    ownedBubbles.push_back(std::make_unique<Bubble>(GameText::Get(b.text), b.style, false));
    bubbles.push_back(ownedBubbles.back().get());
  }

  InitPaintCan();
  InitCarListDialog();
  InitGameMenuDialog();
  InitOptionsDialog();
  // Only the first game (Game() == 0) gets an EngineBay, built from the current car's tune level
  // or kInTune without a car; bayWorkCar records which car its work belongs to.
  if (Game() == 0) {
    const std::shared_ptr<Car> car = CurrentCar();
    engineBay = std::make_unique<EngineBay>(
        car ? car->GetTuneLevel() : EngineBay::kInTune, GetContext(), [this](int id) { OnBayButton(id); },
        [this](Zone& z) { ShowZoneText(z); }, [this](Zone& z) { OnBayZoneClicked(z); },
        [this] { return GetBayParts(); });
    bayWorkCar = car;
  }
  LoadJackAnimation();

  // A 320x200 transparent surface, copied over the whole render target with no destination
  // rectangle; UpdateSign fills it.
  signSurface.reset(SDL_CreateRGBSurfaceWithFormat(0, 320, 200, 32, SDL_PIXELFORMAT_ABGR8888));
  if (signSurface) SDL_SetSurfaceBlendMode(signSurface.get(), SDL_BLENDMODE_BLEND);
  UpdateSign();
}

// The wrapper calls CanStartAction at click time rather than when attaching, so a click during a
// fade, car animation or tire change does nothing.
void Garage::Attach(const std::string& id, void (Garage::*action)(), bool optional) {
  Zone* zone = optional ? FindZone(id) : &GetZone(id);
  if (!zone || (optional && !zone)) return;
  zone->onClick = [this, action] {
    if (CanStartAction()) (this->*action)();
  };
}

// Any nonzero tireChangePhase means a change is running and blocks every zone action.
bool Garage::CanStartAction() {
  return IsInteractive() && tireChangePhase == 0;
}

// An index outside 0..kBubbleCount-1 reads as hidden; ShowBubble and HideBubble ignore it.
bool Garage::IsBubbleVisible(int index) const {
  return index >= 0 && index < static_cast<int>(bubbles.size()) && bubbles[index]->IsVisible();
}

void Garage::ShowBubble(int index) {
  if (index >= 0 && index < static_cast<int>(bubbles.size())) bubbles[index]->SetVisible(true);
}

void Garage::HideBubble(int index) {
  if (index >= 0 && index < static_cast<int>(bubbles.size())) bubbles[index]->SetVisible(false);
}

void Garage::PlayEffect(int id) {
  if (GetContext().sound) GetContext().sound->PlaySound(id, 0, 1.0f);
}

void Garage::SwitchScene(int id) {
  if (GetContext().setScene) GetContext().setScene(id);
}

// Game() is 0 without an asset manager, so that case also gets 140. In the second game DOS data
// gives 150 and other data 130; OnGasCan refuses once the fuel reaches this.
int Garage::FullTankTenths() const {
  if (Game() == 0) return 140;
  const AssetManager* assets = GetContext().assets;
  return assets && assets->IsDos() ? 150 : 130;
}

// The ticks of the return are added by OnSceneEnter, which then zeroes them, so a round trip costs
// 600 ticks in all.
void Garage::SpendTravelTime() {
  Career* career = GetCareer();
  if (!career) return;
  career->AddElapsedTicks(kTravelTicks);
  career->SetTripBackTicks(kTravelTicks);
}

void Garage::OnDrink() {
  ShowBubble(BUBBLE_DRINK);
}

void Garage::OnNewspaper() {
  // The newspaper adds no leaving cost, only the 300 ticks of the return.
  if (Career* career = GetCareer()) career->SetTripBackTicks(kTravelTicks);
  SwitchScene(SCENE_NEWSPAPER);
}

void Garage::OnTires() {
  // CurrentCar is null without a career, so a car being present means GetCareer() below is not
  // null.
  if (!CurrentCar()) return ShowBubble(BUBBLE_NO_CAR);
  if (GetCareer()->GetSpareTires().empty()) return ShowBubble(BUBBLE_NO_SPARE_TIRES);
  ShowTireDialog();
}

void Garage::OnPaintJob() {
  if (!CurrentCar()) return ShowBubble(BUBBLE_NO_CAR);
  ShowPaintDialog();
}

void Garage::OnGasCan() {
  const std::shared_ptr<Car> car = CurrentCar();
  if (!car) return ShowBubble(BUBBLE_NO_CAR);
  if (car->GetFuelTenths() >= FullTankTenths()) return ShowBubble(BUBBLE_TANK_FULL);
  // Only a bankroll of exactly zero is refused here; the gas station scene deals with smaller
  // amounts.
  if (GetCareer()->GetBankroll() == 0) return ShowBubble(BUBBLE_NO_MONEY_FOR_GAS);
  SpendTravelTime();
  SwitchScene(SCENE_GAS_STATION);
}

void Garage::OnCarInfo() {
  if (!CurrentCar()) return ShowBubble(BUBBLE_NO_CAR);
  ShowCarInfoDialog();
}

void Garage::OnCalendar() {
  ShowCalendarDialog();
}

void Garage::OnMusic() {
  AssetManager* assets = GetContext().assets;
  AudioManager* audioManager = assets ? assets->GetAudioManager() : nullptr;
  if (!audioManager) return;
  // The new state is the inverse of the old one; the zone and HUD show the text for the next
  // click, and the settings are saved on every toggle.
  const bool muted = !audioManager->IsMusicMuted();
  audioManager->SetMusicMuted(muted);
  const char* text = muted ? kMusicOffText : kMusicOnText;
  SetZoneText("music", text);
  if (hud) hud->SetMessage(text);
  assets->SaveSettings();
}

void Garage::OnStickers() {
  if (!CurrentCar()) return ShowBubble(BUBBLE_NO_CAR);
  stickerPage = 0;
  ShowStickerDialog();
}

void Garage::OnSellParts() {
  // The full list is built only to test whether it is empty.
  if (CollectSpareParts().empty()) return ShowBubble(BUBBLE_NO_SPARES);
  ShowSparePartsDialog();
}

void Garage::OnMenu() {
  SetDialog(gameMenuDialog.get());
}

void Garage::OnSelectCar() {
  OpenCarList();
}

void Garage::OnGotoDiner() {
  const std::shared_ptr<Car> car = CurrentCar();
  if (!car) return ShowBubble(BUBBLE_NO_CAR);
  if (!car->IsDrivable()) return ShowBubble(BUBBLE_CANNOT_DRIVE);
  // Fuel of 8 tenths is refused and 9 goes on.
  if (car->GetFuelTenths() <= kLeaveFuelTenths) return ShowBubble(BUBBLE_LOW_FUEL);
  SpendTravelTime();
  SwitchScene(SCENE_DINER);
}

void Garage::OnGrudgeNight() {
  const std::shared_ptr<Car> car = CurrentCar();
  if (!car) return ShowBubble(BUBBLE_NO_CAR);
  Career* career = GetCareer();
  // The day comes from the elapsed game clock, cast to int. The checks run in this order: day,
  // drivable, fuel, entry fee. The grudge-night callback runs before the travel ticks and the
  // scene switch.
  if (!IsGrudgeNightDay(DayOfClock(static_cast<int>(career->GetElapsedTicks()))))
    return ShowBubble(BUBBLE_NOT_GRUDGE_NIGHT);
  if (!car->IsDrivable()) return ShowBubble(BUBBLE_CANNOT_DRIVE);
  if (car->GetFuelTenths() <= kGrudgeFuelTenths) return ShowBubble(BUBBLE_LOW_FUEL);
  if (career->GetBankroll() < kGrudgeEntryFee) return ShowBubble(BUBBLE_NO_ENTRY_FEE);
  if (GetContext().startGrudgeNight) GetContext().startGrudgeNight();
  SpendTravelTime();
  SwitchScene(SCENE_GRUDGE_NIGHT);
}

void Garage::OnUnderCar() {
  if (!CurrentCar()) return ShowBubble(BUBBLE_NO_CAR);
  // A click while the creeper slides or while the view is open is ignored; only state 0 (closed)
  // starts it.
  if (underCarState != 0) return;
  StartUnderCarView();
}

// Without a car the zones still lie where the last car stood: they refuse rather than reach a view
// that is gone.
bool Garage::RefuseWithoutCarView() {
  // carBitmap becomes null when PruneCarBitmaps drops the shown car's view.
  if (CurrentCar() && carBitmap) return false;
  ShowBubble(BUBBLE_NO_CAR);
  return true;
}

void Garage::OnRearBumper() {
  if (!RefuseWithoutCarView()) ShowBumperDialog(false);
}

void Garage::OnFrontBumper() {
  if (!RefuseWithoutCarView()) ShowBumperDialog(true);
}

void Garage::OnRoof() {
  if (!RefuseWithoutCarView()) ShowRoofDialog();
}

void Garage::OnEngine() {
  if (!RefuseWithoutCarView()) OpenEngineBay();
}

void Garage::OnTransmission() {
  if (RefuseWithoutCarView()) return;
  ShowTransmissionInstallDialog();
}

std::pair<int, int> Garage::GetCarParkPosition() {
  const std::shared_ptr<Car> car = CurrentCar();
  if (!car) return {0, 0};
  const CarModel& model = car->GetModelRef();
  // X depends on the model's body width, and Y on its body height and the game.
  return {GetCarPositionX(SCENE_GARAGE, model.bodyWidth),
          GetCarPositionY(SCENE_GARAGE, model.bodyHeight, Game())};
}

// The map key is a shared_ptr, so every car with a view stays alive until PruneCarBitmaps erases
// its entry. The view takes the car's colour at creation.
CarBitmap* Garage::GetCarBitmap(const std::shared_ptr<Car>& car) {
  auto it = carBitmaps.find(car);
  if (it == carBitmaps.end())
    it = carBitmaps.emplace(car, std::make_unique<CarBitmap>(GetContext(), car, nullptr, car->GetColor()))
             .first;
  return it->second.get();
}

void Garage::PruneCarBitmaps() {
  Career* career = GetCareer();
  // Each view is kept only if its car is still in the owned list (a linear search per entry);
  // without a career every view is dropped.
  for (auto it = carBitmaps.begin(); it != carBitmaps.end();) {
    const bool owned = career && std::find(career->GetOwnedCars().begin(), career->GetOwnedCars().end(),
                                           it->first) != career->GetOwnedCars().end();
    if (owned) {
      ++it;
      continue;
    }
    // The current view is cleared when it is erased, so it never points at a freed CarBitmap.
    if (carBitmap == it->second.get()) carBitmap = nullptr;
    it = carBitmaps.erase(it);
  }
  // The car list's cached cars and swatches are dropped as well, so they hold no car that was
  // sold.
  FreeCarListSwatches();
  carListCars.clear();
}

void Garage::UpdateSign() {
  if (!signSurface) return;
  const std::shared_ptr<Car> car = CurrentCar();
  char text[50] = "";
  // snprintf cuts the name to 49 characters; without a car the text stays empty and the sign is
  // only cleared.
  if (car) std::snprintf(text, sizeof text, "%s", car->GetModelRef().name.c_str());
  SDL_FillRect(signSurface.get(), nullptr, SDL_MapRGBA(signSurface->format, 0, 0, 0, 0));
  const AssetManager* assets = GetContext().assets;
  SFont_Font* font = assets ? assets->GetMainFont() : nullptr;
  if (text[0] && font) {
    const int w = SFont_TextWidth(font, text);
    const int y = signRect.y + (GetContext().Art() == ART_DOS_FIRST ? 0 : 1);
    // Centred in signRect: with the first DOS rect (x 75, w 189), a text 89 pixels wide starts at
    // 75 + 50 = 125. Other art draws it one pixel lower.
    SFont_Write(signSurface.get(), font, signRect.x + (signRect.w - w) / 2, y, text);
  }
  signTexture.reset();
  // Without a renderer the surface is still redrawn, but no texture is made, so Render draws no
  // sign.
  if (!gRenderer) return;
  signTexture.reset(SDL_CreateTextureFromSurface(gRenderer, signSurface.get()));
  if (signTexture) {
    SDL_SetTextureBlendMode(signTexture.get(), SDL_BLENDMODE_BLEND);
    // The colour mod of 0,0,0 draws the font's pixels black, whatever their own colour.
    SDL_SetTextureColorMod(signTexture.get(), 0, 0, 0);
  }
}

void Garage::StartAnimateCar(const std::shared_ptr<Car>& car, const DriverProfile* driver, int newMode) {
  const std::shared_ptr<Car> current = CurrentCar();
  // Does nothing while a shown car is still moving, or without a current car. The view is that of
  // the current car, not of the car argument.
  if ((moving && carBitmap) || !current) return;
  SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Garage::StartAnimateCar - car=%p, type=%d",
              static_cast<void*>(current.get()), newMode);
  carBitmap = GetCarBitmap(current);
  carY = GetCarPositionY(GetContext().SceneIdNow(), current->GetModelRef().bodyHeight, Game());
  // Driving out starts from the park position; every other mode starts 320 pixels to the left, off
  // screen.
  carX = newMode == MODE_DRIVES_OUT ? GetCarParkPosition().first : -320;
  carBitmap->SetPosition(carX, carY);
  // The car comes in from its start again, even after an earlier one has parked.
  if (newMode != MODE_DRIVES_OUT) readyForNextCar = true;
  CarScene::StartAnimateCar(car, driver, newMode);
  UpdateSign();
}

void Garage::OnCarAnimationComplete() {
  CarScene::OnCarAnimationComplete();
  // A car chosen while another was parked waits in pendingCar. Once the old one has driven out, it
  // becomes current, the sign and bay follow it, and it drives in.
  if (pendingCar) {
    std::shared_ptr<Car> next = std::move(pendingCar);
    pendingCar.reset();
    GetCareer()->SetCurrentCar(next);
    UpdateSign();
    RefreshEngineBay();
    StartAnimateCar(next, nullptr, MODE_STAYS);
  }
  if (carBitmap) {
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION,
                "OnCarAnimationComplete: carBitmap color is %d, updating paint can", carBitmap->GetPaint());
    // The can and its selection take the paint of the car now shown.
    paintCanColor = paintSelection = carBitmap->GetPaint();
    RefreshPaintCan();
  }
  PlaceCarZones();
}

void Garage::PlaceCarZones() {
  if (!carBitmap) return;
  const std::shared_ptr<Car> car = CurrentCar();
  if (!car) return;
  carBitmap->SetPosition(carX, carY - carLift);
  const CarMetadata_t meta = GetCareer()->GetCarModelRegistry().GetCarMetadata(car->GetModelRef().modelId);
  for (const CarZone& z : kCarZones) {
    // Zones sit on the unlifted car position; only the view is raised by carLift. Example: carX 40
    // with a box at x 10 gives a zone at x 50.
    const ClickBox& b = meta.clickBoxes[z.box];
    SetZoneRect(z.id, SDL_Rect{carX + b.x, carY + b.y, b.w, b.h});
  }
}

void Garage::OnFadeDone() {
  // Views of cars sold or lost while away are dropped before the bay follows the current car.
  PruneCarBitmaps();
  RefreshEngineBay();
  CarScene::OnFadeDone();
}

void Garage::OnSceneEnter() {
  CarScene::OnSceneEnter();
  Career* career = GetCareer();
  if (career) {
    // Pays the return half of the trip booked by SpendTravelTime or OnNewspaper, and zeroes it so
    // it is paid once.
    career->AddElapsedTicks(career->GetTripBackTicks());
    career->SetTripBackTicks(0);
  }
  // Without a car to drive in, the can shows what it shows for a garage made without one, not the
  // paint of a car that is gone (sold, lost, or left behind by a loaded game).
  if (!CurrentCar() && paintCanColor != 0) {
    paintCanColor = paintSelection = 0;
    RefreshPaintCan();
  }
  outOfDough = career && career->IsBroke();
  if (career) {
    SDL_LogInfo(
        SDL_LOG_CATEGORY_APPLICATION,
        "Garage: enter - car=%d owned=%zu spares(t/x/m/c/e)=%zu/%zu/%zu/%zu/%zu bank=%d -> outOfDough=%d",
        CurrentCar() ? 1 : 0, career->GetOwnedCars().size(), career->GetSpareTires().size(),
        career->GetSpareTransmissions().size(), career->GetSpareManifolds().size(),
        career->GetSpareCarburetors().size(), career->GetSpareEngines().size(), career->GetBankroll(),
        outOfDough ? 1 : 0);
  }
  if (outOfDough) {
    ShowBubble(BUBBLE_OUT_OF_DOUGH);
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Garage: out of dough - the run is over");
  }
}

void Garage::OnSceneLeave() {
  if (hm2Tuning && IsSecondGameDosArt()) {
    hm2Tuning = false;
    Hm2BayStopTuning();
  }
  // Remembered only when the car was shown, so the next Render can park it at once instead of
  // driving it in again.
  lastParkedCar = carBitmap ? CurrentCar() : nullptr;
  CarScene::OnSceneLeave();
  carPending = true;
}

// Each flag is cleared before its rebuild runs. When several are pending, the later SetDialog call
// is made last.
void Garage::RunPendingRebuilds() {
  if (optionsRebuildPending) {
    optionsRebuildPending = false;
    InitOptionsDialog();
    SetDialog(optionsDialog.get());
  }
  if (soundRebuildPending) {
    soundRebuildPending = false;
    InitSoundDialog();
    SetDialog(soundDialog.get());
  }
  if (videoRebuildPending) {
    videoRebuildPending = false;
    InitVideoDialog();
    SetDialog(videoDialog.get());
  }
  if (radioRefreshPending) {
    radioRefreshPending = false;
    ShowRadioDialog();
  }
  if (hm2BayRebuildPending) {
    hm2BayRebuildPending = false;
    Hm2BayRebuild();
  }
}

void Garage::Render() {
  const bool dialogShown = dialog && dialog->IsShown();
  Career* career = GetCareer();
  // Checked only while no dialog, car animation or pending spare list is up, so bankruptcy waits
  // until a sale or drive-in in progress has ended.
  if (!outOfDough && !dialogShown && !moving && !sparePartsPending && career && career->IsBroke()) {
    outOfDough = true;
    ShowBubble(BUBBLE_OUT_OF_DOUGH);
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Garage: out of dough - the run is over");
  }
  RunPendingRebuilds();
  if (sparePartsPending && !dialog) {
    sparePartsPending = false;
    // After a sale the list reopens once no dialog is set; when the last spare is gone, bubble 14
    // switches to style 1 and game text 4 instead.
    if (CollectSpareParts().empty()) {
      bubbles[BUBBLE_SPARE_SALE]->SetStyle(1);
      bubbles[BUBBLE_SPARE_SALE]->SetText(GameText::Get(kNoSparesLeftText));
      ShowBubble(BUBBLE_SPARE_SALE);
    } else {
      ShowSparePartsDialog();
    }
  }

  // Now() is in milliseconds; dt is the seconds since the last frame and drives every animation
  // below.
  const double now = static_cast<double>(GetContext().Now()) / 1000.0;
  const double dt = now - previousFrameSeconds;
  previousFrameSeconds = now;
  UpdateCarAnimation(dt);
  UpdateTireChange(dt);
  UpdateTransmissionInstall(dt);
  UpdateEngineBay(dt);
  UpdateUnderCarView(dt);
  Hm2BayAnimateSlide(dt);

  Scene::Render();
  DrawUnderCarView(false);
  DrawTireChangeUnderCar();

  // The first frame after entering only places the car and returns, so nothing else is drawn above
  // the scene that frame. The same car that left is set at its park position, and any other car
  // drives in.
  if (carPending) {
    carPending = false;
    UpdateSign();
    const std::shared_ptr<Car> car = CurrentCar();
    if (!car) return;
    if (car == lastParkedCar) {
      carBitmap = GetCarBitmap(car);
      const std::pair<int, int> park = GetCarParkPosition();
      carX = park.first;
      carY = park.second;
      PlaceCarZones();
      UpdateSign();
    } else {
      StartAnimateCar(car, nullptr, MODE_STAYS);
    }
    return;
  }

  FillTireChangeFloor();
  if (carBitmap) {
    carBitmap->SetPosition(carX, carY - carLift);
    if (carBitmap->IsStickerWipeActive()) carBitmap->UpdateStickerWipe(static_cast<float>(dt));
    // The jack lifts the car; its shadow stays on the floor.
    if (carLift > 0) carBitmap->OffsetShadow(carLift);
    carBitmap->Draw();
    DrawTireChange();
    DrawUnderCarView(true);
    // Zones follow the car only once it stands still.
    if (!moving) PlaceCarZones();
  }
  DrawZoneOverlays();
  if (signTexture && gRenderer) SDL_RenderCopy(gRenderer, signTexture.get(), nullptr, nullptr);
  DrawPaintCan();
  if (stickerDialogPending) {
    stickerDialogPending = false;
    if (stickerDialog) stickerDialog->Hide();
    ShowStickerDialog();
  }
  // A picker is drawn over the view it was opened from.
  if (transmissionView && transmissionView->IsShown() && dialog != transmissionView.get())
    transmissionView->Draw();
  // A bay picker is drawn over the bay dialog it came from, which stays visible beneath it.
  const bool pickerShown = (enginePicker && dialog == enginePicker.get()) ||
                           (manifoldPicker && dialog == manifoldPicker.get()) ||
                           (carburetorPicker && dialog == carburetorPicker.get());
  if (pickerShown && engineBay && engineBay->GetCurrentDialog()->IsShown())
    engineBay->GetCurrentDialog()->Draw();
  if (hm2SparesPicker && dialog == hm2SparesPicker.get() && hm2BayDialog && hm2BayDialog->IsShown())
    hm2BayDialog->Draw();
  if (dialog && dialog->IsShown()) {
    dialog->Draw();
    if (hm2Tuning && IsSecondGameDosArt() && dialog == hm2BayDialog.get()) Hm2BayRenderTuning();
  }
  // Forced visible on every frame while out of dough. Bubbles are drawn last, over the dialogs.
  if (outOfDough) bubbles[BUBBLE_OUT_OF_DOUGH]->SetVisible(true);
  for (Bubble* b : bubbles) b->Draw();
}

int Garage::HandleEvent(SDL_Event& e) {
  // While out of dough every event is consumed; only a key or mouse button press ends the run and
  // goes to SCENE_KING_OF_COUNTY.
  if (outOfDough) {
    if (e.type == SDL_KEYDOWN || e.type == SDL_MOUSEBUTTONDOWN) {
      outOfDough = false;
      bubbles[BUBBLE_OUT_OF_DOUGH]->SetVisible(false);
      SwitchScene(SCENE_KING_OF_COUNTY);
    }
    return 1;
  }
  if (dialog && dialog->IsShown()) return PassToDialog(*dialog, e);
  return CarScene::HandleEvent(e);
}
