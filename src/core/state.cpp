#include "core/state.h"

#include <SDL.h>

#include <algorithm>
#include <exception>
#include <initializer_list>

#include "car/calendar.h"
#include "game/ending.h"
#include "game/game_over_menu.h"
#include "game/hm2_ending.h"
#include "game/intro.h"
#include "game/king_of_county.h"
#include "game/name_entry.h"
#include "game/save_load_scene.h"
#include "garage/garage.h"
#include "race/view/driving.h"
#include "town/diner.h"
#include "town/gas_station.h"
#include "town/grudge_night.h"
#include "town/newspaper.h"

State::State() : assets_(std::make_unique<AssetManager>()) {}

State::~State() = default;

void State::Init(bool debug, const std::filesystem::path& dataDir, bool mute, int game, bool dos) {
  try {
    debug_ = debug;
    assets_->Init(dataDir, mute, game, dos);
    assets_->ReadAssets();
    CreateScenes();
  } catch (const std::exception& e) {
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Failed to initialize game state: %s", e.what());
    throw;
  }
}

void State::CreateScenes() {
  // The scenes made by an earlier call go now; none of them may stay current.
  currentScene_ = nullptr;
  garage_ = std::make_unique<Garage>();
  diner_ = std::make_unique<Diner>();
  gasStation_ = std::make_unique<GasStation>();
  driving_ = std::make_unique<Driving>();
  newspaper_ = std::make_unique<Newspaper>();
  nameEntry_ = std::make_unique<NameEntry>();
  saveLoad_ = std::make_unique<SaveLoadScene>();
  gameOverMenu_ = std::make_unique<GameOverMenu>();
  ending_ = std::make_unique<Ending>();
  hm2Ending_ = std::make_unique<Hm2Ending>();
  intro_ = std::make_unique<Intro>();
  grudgeNight_ = std::make_unique<GrudgeNight>();
  for (Scene* scene :
       std::initializer_list<Scene*>{garage_.get(), diner_.get(), gasStation_.get(), newspaper_.get(),
                                     driving_.get(), nameEntry_.get(), saveLoad_.get(), gameOverMenu_.get(),
                                     ending_.get(), hm2Ending_.get(), intro_.get(), grudgeNight_.get()}) {
    scene->Init(debug_);
  }
}

void State::Shutdown() {
  currentScene_ = nullptr;
  grudgeNight_.reset();
  intro_.reset();
  hm2Ending_.reset();
  ending_.reset();
  gameOverMenu_.reset();
  saveLoad_.reset();
  nameEntry_.reset();
  retiredKingOfCounty_.reset();
  kingOfCounty_.reset();
  newspaper_.reset();
  driving_.reset();
  gasStation_.reset();
  diner_.reset();
  garage_.reset();
  assets_ = std::make_unique<AssetManager>();
}

void State::Update(uint64_t dtMs) {
  const bool dos = assets_->IsDos();
  switch (sceneId_) {
    case SCENE_GARAGE:
    case SCENE_DINER:
    case SCENE_GAS_STATION:
    case SCENE_NEWSPAPER:
    case SCENE_GRUDGE_NIGHT:
      break;
    case SCENE_CRUISE:
    case SCENE_DRIVING:
      // The Amiga game's clock stands still on the road; the DOS game's runs on.
      if (!dos) return;
      break;
    default:
      return;
  }
  // One tick every 120 ms (Amiga) or 100 ms (DOS).
  tickAccumulator_ += dtMs * (dos ? 30 : 25);
  elapsed_ticks_ += static_cast<uint32_t>(tickAccumulator_ / 3000);
  tickAccumulator_ %= 3000;
}

bool State::UsesCar(int id) {
  return id >= SCENE_GARAGE && id <= SCENE_DRIVING;
}

bool State::IsCruiseDestination(int id) {
  return id >= SCENE_GARAGE && id <= SCENE_GAS_STATION;
}

bool State::TakePendingDestination(int* out) {
  if (!pendingDestinationSet_) return false;
  pendingDestinationSet_ = false;
  if (out) *out = pendingDestination_;
  return true;
}

void State::ForceScene(int id) {
  forceScene_ = true;
  SetScene(id);
}

void State::SetScene(int id) {
  const int old = sceneId_;
  const bool forced = forceScene_;
  forceScene_ = false;

  const bool detour = !forced && driving_ && id != old && IsCruiseDestination(old) && IsCruiseDestination(id);
  const int target = detour ? static_cast<int>(SCENE_CRUISE) : id;
  const bool debugOnly = target == SCENE_CAR_DEBUG || target == SCENE_SFX_DEBUG;

  Scene* next = nullptr;
  switch (target) {
    case SCENE_GARAGE:
      next = garage_.get();
      break;
    case SCENE_DINER:
      next = diner_.get();
      break;
    case SCENE_GAS_STATION:
      next = gasStation_.get();
      break;
    case SCENE_CRUISE:
    case SCENE_DRIVING:
      next = driving_.get();
      break;
    case SCENE_NEWSPAPER:
      next = newspaper_.get();
      break;
    case SCENE_NAME_ENTRY:
      next = nameEntry_.get();
      break;
    case SCENE_SAVE_LOAD:
      next = saveLoad_.get();
      break;
    case SCENE_GAME_OVER_MENU:
      next = gameOverMenu_.get();
      break;
    case SCENE_ENDING:
      next = assets_->GetGame() == 1 ? static_cast<Scene*>(hm2Ending_.get())
                                     : static_cast<Scene*>(ending_.get());
      break;
    case SCENE_INTRO:
      next = intro_.get();
      break;
    case SCENE_GRUDGE_NIGHT:
      next = grudgeNight_.get();
      break;
    default:
      break;
  }
  // The hall of fame is made on the way in; the other ids must already have their scene.
  if (!next && target != SCENE_KING_OF_COUNTY && !debugOnly) {
    SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "State::SetScene - no scene for id %d", target);
    return;
  }

  if (!forced && id != old && UsesCar(old) && UsesCar(id)) BurnFuel(2);
  if (detour) {
    pendingDestinationSet_ = true;
    pendingDestination_ = id;
  }

  if (currentScene_) currentScene_->OnSceneLeave();
  sceneId_ = target;

  if (target == SCENE_CAR_DEBUG || target == SCENE_SFX_DEBUG) {
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "%s is only available in debug_ui builds",
                target == SCENE_CAR_DEBUG ? "SCENE_CAR_DEBUG" : "SCENE_SFX_DEBUG");
    sceneId_ = old;
    return;
  }
  if (target == SCENE_NEWSPAPER) newspaper_->ChooseIssue();
  if (target == SCENE_KING_OF_COUNTY) {
    retiredKingOfCounty_ = std::move(kingOfCounty_);
    kingOfCounty_ = std::make_unique<KingOfCounty>(!jailed_);
    kingOfCounty_->Init(debug_);
    next = kingOfCounty_.get();
  }

  currentScene_ = next;
  currentScene_->OnSceneEnter();
  currentScene_->StartFadeIn();
}

void State::SetPlayerName(const std::string& name) {
  name_ = name.empty() ? "Player" : name;
}

void State::SetPendingRace(RaceType type, int bet, bool pinkSlip) {
  pendingRaceType_ = type;
  pendingBet_ = bet;
  pendingPinkSlip_ = pinkSlip;
}

int State::GetHours() const {
  return ClockToHalfHours(static_cast<int>(elapsed_ticks_));
}

std::string State::GetDateText() {
  return FormatDate(static_cast<int>(elapsed_ticks_), assets_->GetGame() == 1 ? 1969 : 1963);
}

void State::SetTrackVariant(int v) {
  track_variant_ = ((v % 10) + 10) % 10;
}

void State::RemoveOwnedCar(const std::shared_ptr<Car>& car) {
  auto it = std::find(ownedCars_.begin(), ownedCars_.end(), car);
  if (it != ownedCars_.end()) ownedCars_.erase(it);
}

int State::GetCarValue(const Car* car) {
  return car ? car->GetValue() : 0;
}

int State::GetCarBodyValue(const Car* car) {
  return car ? car->GetBodyValue() : 0;
}

void State::BurnFuel(int tenths) {
  if (!currentCar_) return;
  currentCar_->SetFuelTenths(std::max(0, currentCar_->GetFuelTenths() - tenths));
}

bool State::IsBroke() const {
  return !currentCar_ && ownedCars_.empty() && tires_.empty() && transmissions_.empty() &&
         manifolds_.empty() && carburetors_.empty() && engines_.empty() && bankroll_ < 400;
}

std::vector<Part>& State::GetSpareList(PartCategory c) {
  if (c == PART_MUFFLER) return mufflers_;
  if (c == PART_DIFFERENTIAL) return differentials_;
  return exhausts_;
}

namespace {

template <typename T, typename Key>
bool EraseFirst(std::vector<T>& list, Key key) {
  auto it = std::find_if(list.begin(), list.end(), key);
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}

template <typename T>
bool EraseAt(std::vector<T>& list, size_t i) {
  if (i >= list.size()) return false;
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
  return true;
}

}  // namespace

bool State::RemoveSpareTransmission(int kind) {
  return EraseFirst(transmissions_, [kind](const Part& p) { return p.kind == kind; });
}

bool State::RemoveSpareManifold(int kind) {
  return EraseFirst(manifolds_, [kind](const Part& p) { return p.kind == kind; });
}

bool State::RemoveSpareCarburetor(int kind) {
  return EraseFirst(carburetors_, [kind](const Part& p) { return p.kind == kind; });
}

bool State::RemoveSpareEngine(int type) {
  return EraseFirst(engines_, [type](const EnginePart& p) { return p.type == type; });
}

bool State::RemoveSparePart(PartCategory c, size_t i) {
  switch (c) {
    case PART_ENGINE:
      return EraseAt(engines_, i);
    case PART_TRANSMISSION:
      return EraseAt(transmissions_, i);
    case PART_CARBURETOR:
      return EraseAt(carburetors_, i);
    case PART_MANIFOLD:
      return EraseAt(manifolds_, i);
    case PART_TIRES:
      return EraseAt(tires_, i);
    case PART_EXHAUST:
    case PART_MUFFLER:
    case PART_DIFFERENTIAL:
      return EraseAt(GetSpareList(c), i);
  }
  return false;
}

void State::ClearSpareParts() {
  tires_.clear();
  transmissions_.clear();
  manifolds_.clear();
  carburetors_.clear();
  engines_.clear();
  exhausts_.clear();
  mufflers_.clear();
  differentials_.clear();
}

State& GetState() {
  static State state;
  return state;
}

int MapDosPaintIndex(int paint) {
  static const int kDosPaints[13] = {0, 1, 2, 3, 4, 5, 3, 1, 0, 0, 0, 2, 1};
  if (paint < 0 || paint > 12) return paint;
  return kDosPaints[paint];
}
