#include "core/state.h"

#include <SDL.h>

#include <algorithm>
#include <exception>
#include <utility>

#include "audio/audio_manager.h"
#include "career/car_set_def.h"
#include "career/career_log.h"
#include "career/challenge_tables.h"
#include "core/game_clock.h"
#include "core/random_engine.h"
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
#include "ui/ui_services.h"

namespace {

// Every scene of the game, in the order they are made and initialised; adding a scene means adding a
// row here. The ending is the running game's own.
struct SceneSlot {
  SceneId id;
  std::unique_ptr<Scene> (*make)(int game);
};

template <typename T>
std::unique_ptr<Scene> Make(int) {
  return std::make_unique<T>();
}

std::unique_ptr<Scene> MakeEnding(int game) {
  if (game == 1) return std::make_unique<Hm2Ending>();
  return std::make_unique<Ending>();
}

constexpr SceneSlot kScenes[] = {
    {SCENE_GARAGE, Make<Garage>},
    {SCENE_DINER, Make<Diner>},
    {SCENE_GAS_STATION, Make<GasStation>},
    {SCENE_NEWSPAPER, Make<Newspaper>},
    {SCENE_DRIVING, Make<Driving>},
    {SCENE_NAME_ENTRY, Make<NameEntry>},
    {SCENE_SAVE_LOAD, Make<SaveLoadScene>},
    {SCENE_GAME_OVER_MENU, Make<GameOverMenu>},
    {SCENE_ENDING, MakeEnding},
    {SCENE_INTRO, Make<Intro>},
    {SCENE_GRUDGE_NIGHT, Make<GrudgeNight>},
};

}  // namespace

State::State() : assets_(std::make_unique<AssetManager>()) {}

State::~State() = default;

void State::Init(bool debug, const std::filesystem::path& dataDir, bool mute, int game, bool dos) {
  try {
    debug_ = debug;
    InstallCareerLog();
    assets_->Init(dataDir, mute, game, dos);
    assets_->ReadAssets();
    if (!LoadChallengeTables(assets_->GetCurrentDataFile())) {
      SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION,
                  "Challenge tables not found in the data file, leaving them at zero");
    }
    FillCarModelRegistry();
    InstallUiServices();
    CreateScenes();
  } catch (const std::exception& e) {
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Failed to initialize game state: %s", e.what());
    throw;
  }
}

void State::InstallCareerLog() {
  SetCareerLogSink([](CareerLogLevel level, const std::string& line) {
    if (level == CareerLogLevel::Warning) {
      SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "%s", line.c_str());
    } else {
      SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "%s", line.c_str());
    }
  });
}

void State::FillCarModelRegistry() {
  const int game = assets_->GetGame();
  const std::vector<CarSetDef>& defs = GetCarSetDefs();
  // The game's own set first, then every other active set in list order.
  std::vector<int> sets = {FindBuiltinCarSet(game)};
  for (int s = 0; s < static_cast<int>(defs.size()); ++s) {
    if (s != sets[0] && assets_->IsCarSetActive(s)) sets.push_back(s);
  }
  CarModelRegistry& registry = career_.GetCarModelRegistry();
  for (int s : sets) {
    const CarSetDef& def = defs[s];
    if (!def.hasCars) continue;
    if (!def.archive.empty()) {
      registry.AddSpecialEditionCars(s, assets_->GetCarSetData(s), assets_->GetCarSetSpriteTable(s));
      continue;
    }
    // A set's cars take their DOS pictures when the DOS art of their game is shown: the first game's
    // may come from the first game's DOS files loaded beside the second game.
    const bool firstGameBeside = s == 0 && IsSecondGameDosArt() && assets_->HasFirstGameDosCars();
    const bool dos =
        (s == 0 && IsFirstGameDosArt()) || (def.game == 1 && IsSecondGameDosArt()) || firstGameBeside;
    const std::vector<uint8_t>& dosData =
        firstGameBeside ? assets_->GetFirstGameDosDataFile() : assets_->GetDosDataFile();
    const DosLibDirectory& dosLib =
        firstGameBeside ? assets_->GetFirstGameDosLib2Entries() : assets_->GetDosLib2Entries();
    registry.AddCarSet(s, assets_->GetDataFile(def.game), assets_->GetLibTable(def.game),
                       dos ? &dosData : nullptr, dos ? &dosLib : nullptr);
  }
}

void State::InstallUiServices() {
  UiServices services;
  services.mainFont = assets_->GetMainFont();
  services.bankroll = [this] { return career_.GetBankroll(); };
  services.clock = &GetGameTicks;
  services.assets = assets_.get();
  services.sound = assets_->GetAudioManager();
  services.rerateOwnedCars = [this] { RerateOwnedCars(); };
  SetUiServices(std::move(services));
}

SceneContext State::MakeSceneContext() {
  SceneContext context;
  context.assets = assets_.get();
  context.clock = &GetGameTicks;
  context.random = &GetRandomEngine();
  context.sound = assets_->GetAudioManager();
  context.artSource = &GetArtSource;
  context.career = &career_;
  context.sceneId = [this] { return sceneId_; };
  return context;
}

void State::CreateScenes() {
  // The scenes made by an earlier call go now; none of them may stay current.
  currentScene_ = nullptr;
  for (std::unique_ptr<Scene>& scene : scenes_) scene.reset();
  for (const SceneSlot& slot : kScenes) scenes_[slot.id] = slot.make(assets_->GetGame());
  for (const SceneSlot& slot : kScenes) scenes_[slot.id]->Init(MakeSceneContext(), debug_);
}

void State::Shutdown() {
  currentScene_ = nullptr;
  retiredKingOfCounty_.reset();
  for (auto it = scenes_.rbegin(); it != scenes_.rend(); ++it) it->reset();
  SetUiServices({});
  assets_ = std::make_unique<AssetManager>();
}

Scene* State::GetSceneById(int id) const {
  if (id == SCENE_CRUISE) id = SCENE_DRIVING;
  if (id < 0 || id >= kSceneIdCount) return nullptr;
  return scenes_[id].get();
}

Driving* State::GetDriving() const {
  return static_cast<Driving*>(scenes_[SCENE_DRIVING].get());
}

Newspaper* State::GetNewspaper() const {
  return static_cast<Newspaper*>(scenes_[SCENE_NEWSPAPER].get());
}

GrudgeNight* State::GetGrudgeNight() const {
  return static_cast<GrudgeNight*>(scenes_[SCENE_GRUDGE_NIGHT].get());
}

SaveLoadScene* State::GetSaveLoadScene() const {
  return static_cast<SaveLoadScene*>(scenes_[SCENE_SAVE_LOAD].get());
}

KingOfCounty* State::GetKingOfCounty() const {
  return static_cast<KingOfCounty*>(scenes_[SCENE_KING_OF_COUNTY].get());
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
  career_.AdvanceClock(dtMs, dos);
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

  const bool detour =
      !forced && GetDriving() && id != old && IsCruiseDestination(old) && IsCruiseDestination(id);
  const int target = detour ? static_cast<int>(SCENE_CRUISE) : id;
  const bool debugOnly = target == SCENE_CAR_DEBUG || target == SCENE_SFX_DEBUG;

  Scene* next = target == SCENE_KING_OF_COUNTY ? nullptr : GetSceneById(target);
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
  if (target == SCENE_NEWSPAPER) GetNewspaper()->ChooseIssue();
  if (target == SCENE_KING_OF_COUNTY) {
    retiredKingOfCounty_ = std::move(scenes_[SCENE_KING_OF_COUNTY]);
    scenes_[SCENE_KING_OF_COUNTY] = std::make_unique<KingOfCounty>(!career_.IsJailed());
    next = scenes_[SCENE_KING_OF_COUNTY].get();
    next->Init(MakeSceneContext(), debug_);
  }

  currentScene_ = next;
  currentScene_->OnSceneEnter();
  currentScene_->StartFadeIn();
}

void State::RerateOwnedCars() {
  for (const std::shared_ptr<Car>& car : career_.GetOwnedCars()) {
    if (car) car->SetWeightClass(car->GetWeightClass());
  }
}

std::string State::GetDateText() {
  return career_.GetDateText(assets_->GetGame() == 1 ? 1969 : 1963);
}

State& GetState() {
  static State state;
  return state;
}
