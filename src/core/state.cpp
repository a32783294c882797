/*
 * Owns one run of the game: Init loads the chosen game's data into the asset manager, rebuilds the
 * career from it (race tables, merged car and driver tables, roster, owned and classified cars),
 * hands the widgets their services and finally makes and initialises every scene from the kScenes
 * table. SetScene then moves between scenes, adding fuel cost and a cruise detour and making the
 * hall of fame anew on each visit, while Update advances the career clock only in some scenes.
 * Amiga save import and hall-of-fame file reading and writing also go through here. Scene contexts
 * and UI services capture this, which holds because the one State lives in GetState's static until
 * process exit.
 */
#include "core/state.h"

#include <SDL.h>

#include <algorithm>
#include <exception>
#include <fstream>
#include <functional>
#include <iterator>
#include <system_error>
#include <utility>

#include "audio/audio_manager.h"
#include "career/car_set_def.h"
#include "career/career_log.h"
#include "career/challenge_tables.h"
#include "career/paint_ramps.h"
#include "core/game_clock.h"
#include "core/random_engine.h"
#include "data/formats/game_data_reader.h"
#include "data/picture_folder.h"
#include "data/safe_write.h"
#include "game/ending.h"
#include "game/game_over_menu.h"
#include "game/hm2_ending.h"
#include "game/intro.h"
#include "game/king_of_county.h"
#include "game/name_entry.h"
#include "game/sav_import.h"
#include "game/save_load_scene.h"
#include "game/save_loader.h"
#include "garage/garage.h"
#include "race/sim/aqueduct_tables.h"
#include "race/sim/car_performance.h"
#include "race/sim/course_pieces.h"
#include "race/sim/fixed_rotation.h"
#include "race/view/driving.h"
#include "town/diner.h"
#include "town/gas_station.h"
#include "town/grudge_night.h"
#include "town/newspaper.h"
#include "ui/ui_services.h"

namespace {

// Both endings are made in every run; id 11 shows the running game's, the other one sits here.
constexpr int kOtherEndingSlot = kSceneIdCount;

// Every scene of the game, in the order they are made; Init runs in initRank order. Adding a scene
// means adding a row here.
struct SceneSlot {
  // The slot index in scenes_, except for the ending of the game not being played, which SlotOf
  // moves to kOtherEndingSlot.
  SceneId id;
  int endingOf;  // the game (0, 1) whose ending this is; -1 for the other scenes
  // CreateScenes calls Init for rank 0, then 1, and so on up to the row count minus one; a rank
  // outside that range would leave its scene made but never initialised, and two rows with the
  // same rank are both initialised, in row order.
  int initRank;
  // A plain function pointer, so the table can stay constexpr; Make<T> supplies one per scene
  // type.
  std::unique_ptr<Scene> (*make)();
};

template <typename T>
std::unique_ptr<Scene> Make() {
  return std::make_unique<T>();
}

// Row order is creation order only; driving (rank 4) is initialised after the newspaper (rank 3).
// The two SCENE_ENDING rows share an id and are told apart by endingOf.
constexpr SceneSlot kScenes[] = {
    {SCENE_GARAGE, -1, 0, Make<Garage>},
    {SCENE_DINER, -1, 1, Make<Diner>},
    {SCENE_GAS_STATION, -1, 2, Make<GasStation>},
    {SCENE_DRIVING, -1, 4, Make<Driving>},
    {SCENE_NEWSPAPER, -1, 3, Make<Newspaper>},
    {SCENE_NAME_ENTRY, -1, 5, Make<NameEntry>},
    {SCENE_SAVE_LOAD, -1, 6, Make<SaveLoadScene>},
    {SCENE_GAME_OVER_MENU, -1, 7, Make<GameOverMenu>},
    {SCENE_ENDING, 0, 8, Make<Ending>},
    {SCENE_ENDING, 1, 9, Make<Hm2Ending>},
    {SCENE_INTRO, -1, 10, Make<Intro>},
    {SCENE_GRUDGE_NIGHT, -1, 11, Make<GrudgeNight>},
};

// Example: with game 1, the row with endingOf 0 goes to kOtherEndingSlot, the row with endingOf 1
// goes to SCENE_ENDING, and every row with -1 goes to its own id.
int SlotOf(const SceneSlot& scene, int game) {
  return scene.endingOf >= 0 && scene.endingOf != game ? kOtherEndingSlot : scene.id;
}

}  // namespace

// The asset manager exists from construction on; Init fills it with a game's data.
State::State() : assets_(std::make_unique<AssetManager>()) {}

State::~State() = default;

void State::Init(bool debug, const std::filesystem::path& dataDir, bool mute, int game, bool dos) {
  try {
    // The scenes of an earlier start hold pointers into the loaded game and its sound facade.
    currentScene_ = nullptr;
    // Releases the scenes from the last slot down before the assets below are reloaded under them.
    for (auto it = scenes_.rbegin(); it != scenes_.rend(); ++it) it->reset();
    debug_ = debug;
    // A fresh Career drops everything from an earlier start, so nothing below merges with old
    // state.
    career_ = Career();
    InstallCareerLog();
    assets_->Init(dataDir, mute, game, dos);
    // Everything from here on reads GetGame and the data files, so the manager must be initialised
    // and read first.
    assets_->ReadAssets();
    career_.SetGame(
        assets_->GetGame(),
        IsDosArt() ? KingDosData{&assets_->GetDosDataFile(), &assets_->GetDosLib2Entries()} : KingDosData{});
    const bool second = assets_->GetGame() == 1;
    const std::vector<uint8_t>& data = assets_->GetCurrentDataFile();
    const GameDataReader reader;
    // The first and second games store car specs in different layouts, so the reader is chosen by
    // game.
    career_.GetOwnCarSpecs() = second ? reader.ReadHm2CarSpecs(data) : reader.ReadHm1CarSpecs(data);
    if (!LoadChallengeTables(data)) {
      SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION,
                  "Challenge tables not found in the data file, leaving them at zero");
    }
    // Order matters: the racer pool needs the merged tables, the roster is built from the pool,
    // opponents' cars need the roster, and the classified cars come after the player's cars.
    LoadRaceTables();
    InstallCareerServices();
    BuildRacerPool();
    career_.BuildRoster(GetRandomEngine());
    career_.PrepareAllOpponentCars();
    // Until a career starts the player owns a car of every model.
    career_.AddCarOfEveryModel(GetRandomEngine());
    GenerateClassifiedCars();
    // With no owned car the current car stays unset and nothing is logged.
    if (!career_.GetOwnedCars().empty()) {
      career_.SetCurrentCar(career_.GetOwnedCars().front());
      SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Current car tires: %d",
                  career_.GetCurrentCar()->GetTires().code);
    }
    InstallUiServices();
    // Last, because each scene's Init receives a context pointing at the finished career and
    // assets.
    CreateScenes();
  } catch (const std::exception& e) {
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Failed to initialize game state: %s", e.what());
    // Rethrown unchanged after logging, so the caller still sees the failure.
    throw;
  }
}

void State::LoadRaceTables() {
  const std::vector<uint8_t>& exe = assets_->GetCurrentExeData();
  const bool second = assets_->GetGame() == 1;
  // Each loader returns false when its table is absent; only then is the warning logged.
  const auto check = [](bool loaded, const char* warning) {
    if (!loaded) SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "%s", warning);
  };
  check(hmrace::LoadPhysicsTables(exe, second),
        "Physics tables not found in the executable, using built-in fallbacks");
  check(hmrace::LoadScoringTables(exe, second),
        "Scoring tables not found in the executable, using built-in fallbacks");
  check(hmrace::LoadTrackVariantTable(exe, second),
        "Track variant table not found in the executable, using built-in fallbacks");
  // The first game loads only the three tables above; the sine and Aqueduct tables are read for
  // the second game alone.
  if (!second) return;
  check(hmrace::LoadSineTable(exe), "Sine table not found in the executable, using computed values");
  check(hmrace::LoadAqueductShapeTable(exe),
        "Aqueduct shape table not found in the executable, using built-in copy");
  check(hmrace::LoadAqueductStarTable(exe),
        "Aqueduct star table not found in the executable, using built-in copy");
}

void State::InstallCareerServices() {
  OpponentRoster& roster = career_.GetRoster();
  roster.SetPictureFolderLister(
      [this](const std::string& name) { return ListPictureFolder(assets_->GetDataPath() / name); });
  // The drawn car asks for the painted body; making it now spares the first frame that shows it.
  roster.SetPaintedBodyHook([this](const CarModel& model, int paint) {
    const CarSetDef* set = FindCarSetDef(model.carSet);
    // Does nothing for an unknown set, a model without a body sprite, or a set whose game is not
    // loaded.
    if (!set || model.bodySprite < 0 || !assets_->IsGameLoaded(set->game)) return;
    assets_->GetPaletteVariant(assets_->GetLibP(set->game), Asset{0, 1, model.bodySprite, set->game},
                               GetPaintRamp(paint));
  });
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

void State::BuildRacerPool() {
  const int game = assets_->GetGame();
  const std::vector<CarSetDef>& defs = GetCarSetDefs();
  // The own set is always first and is added without checking IsCarSetActive.
  const int own = FindBuiltinCarSet(game);
  // The game's own set first, then every other active set in list order.
  std::vector<int> sets = {own};
  // Example: own set 1 of three, set 2 active, set 0 inactive, gives sets = {1, 2}.
  for (int s = 0; s < static_cast<int>(defs.size()); ++s) {
    if (s != own && assets_->IsCarSetActive(s)) sets.push_back(s);
  }
  const GameDataReader reader;
  CarModelRegistry& registry = career_.GetCarModelRegistry();
  MergedCarTables& tables = career_.GetMergedTables();
  // Cleared because NewGame calls this again; without it the tables would be appended twice.
  tables.Clear();
  for (int s : sets) {
    const CarSetDef& def = defs[s];
    int count = 0;
    std::vector<HmCarSpecEntry> specs;
    std::vector<CarSpriteRefs> refs;
    // An empty archive means the set lives in a game's own data file; otherwise its cars and
    // sprites come from the set's own data.
    if (def.archive.empty()) {
      const std::vector<uint8_t>& data = assets_->GetDataFile(def.game);
      // A set's cars take their DOS pictures when the DOS art of their game is shown: the first
      // game's may come from the first game's DOS files loaded beside the second game.
      const bool firstGameBeside = s == 0 && IsSecondGameDosArt() && assets_->HasFirstGameDosCars();
      const bool dos =
          (s == 0 && IsFirstGameDosArt()) || (def.game == 1 && IsSecondGameDosArt()) || firstGameBeside;
      const std::vector<uint8_t>& dosData =
          firstGameBeside ? assets_->GetFirstGameDosDataFile() : assets_->GetDosDataFile();
      const DosLibDirectory& dosLib =
          firstGameBeside ? assets_->GetFirstGameDosLib2Entries() : assets_->GetDosLib2Entries();
      // The DOS data and directory are passed only when dos holds; otherwise the registry gets
      // nulls.
      count = registry.AddCarSet(s, data, assets_->GetLibTable(def.game), dos ? &dosData : nullptr,
                                 dos ? &dosLib : nullptr);
      specs = def.game == 1 ? reader.ReadHm2CarSpecs(data) : reader.ReadHm1CarSpecs(data);
      refs = reader.ReadCarSpriteRefs(data, def.game);
    } else {
      const std::vector<uint8_t>& data = assets_->GetCarSetData(s);
      count = registry.AddSpecialEditionCars(s, data, assets_->GetCarSetSpriteTable(s));
      specs = reader.ReadDosCarSpecs(data);
      refs = reader.ReadDosCarSpriteRefs(data);
    }
    // Specs are merged only for sets marked as having cars whose registry add produced at least
    // one model.
    if (def.hasCars && count > 0) AppendSetSpecs(tables, s, specs, refs);
    // Drivers come only from sets read from a game's data file; the own set is flagged so the
    // merge can tell it apart.
    if (def.hasDrivers && def.archive.empty()) {
      const std::vector<uint8_t>& data = assets_->GetDataFile(def.game);
      AppendSetDrivers(tables, s, s == own, reader.ReadDriverData(data),
                       def.game == 1 ? reader.ReadHm2DriverNames(data) : reader.ReadHm1DriverNames(data));
    }
  }
  // The merged tables are applied with the number of sets merged.
  career_.ApplyMergedTables(sets.size());
}

void State::GenerateClassifiedCars() {
  career_.GenerateClassifiedCars(GetRandomEngine());
}

void State::InstallUiServices() {
  UiServices services;
  services.mainFont = assets_->GetMainFont();
  // Reads the bankroll at each call, so widgets always see the current value.
  services.bankroll = [this] { return career_.GetBankroll(); };
  services.clock = &GetGameTicks;
  services.assets = assets_.get();
  services.sound = assets_->GetAudioManager();
  services.rerateOwnedCars = [this] { RerateOwnedCars(); };
  // Shutdown replaces these with empty services, so the lambdas capturing this stop being
  // reachable.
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
  // Returns the live scene id at call time, not the one current when the context was made.
  context.sceneId = [this] { return sceneId_; };
  context.setScene = [this](int id) { SetScene(id); };
  context.configureSaveLoad = [this](int mode, int returnScene) {
    // Does nothing when the save-load slot is empty.
    if (SaveLoadScene* saves = GetSaveLoadScene()) saves->Configure(mode, returnScene);
  };
  context.startGrudgeNight = [this] {
    if (GrudgeNight* night = GetGrudgeNight()) night->Start();
  };
  return context;
}

void State::CreateScenes() {
  // The scenes made by an earlier call go now; none of them may stay current.
  currentScene_ = nullptr;
  for (std::unique_ptr<Scene>& scene : scenes_) scene.reset();
  const int game = assets_->GetGame();
  // The hall of fame has no row, so its slot stays empty until SetScene first enters it.
  for (const SceneSlot& slot : kScenes) scenes_[SlotOf(slot, game)] = slot.make();
  for (int rank = 0; rank < static_cast<int>(std::size(kScenes)); ++rank) {
    for (const SceneSlot& slot : kScenes) {
      // Each Init gets its own newly made context.
      if (slot.initRank == rank) scenes_[SlotOf(slot, game)]->Init(MakeSceneContext(), debug_);
    }
  }
}

void State::Shutdown() {
  currentScene_ = nullptr;
  // The retired hall of fame goes first, so no scene outlives the assets released below.
  retiredKingOfCounty_.reset();
  for (auto it = scenes_.rbegin(); it != scenes_.rend(); ++it) it->reset();
  SetUiServices({});
  // Replacing the manager destroys the loaded data; the career is left as it is.
  assets_ = std::make_unique<AssetManager>();
}

Scene* State::GetSceneById(int id) const {
  // The cruise has no slot of its own and shares the driving scene; the range check means
  // kOtherEndingSlot is never returned here.
  if (id == SCENE_CRUISE) id = SCENE_DRIVING;
  if (id < 0 || id >= kSceneIdCount) return nullptr;
  return scenes_[id].get();
}

Driving* State::GetDriving() const {
  // Unchecked cast: kScenes fixes which type sits in each slot. Null before CreateScenes.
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

Ending* State::GetEnding() const {
  // Mirrors SlotOf: in game 0 the first game's ending sits at SCENE_ENDING, otherwise in the extra
  // slot.
  return static_cast<Ending*>(scenes_[assets_->GetGame() == 0 ? SCENE_ENDING : kOtherEndingSlot].get());
}

Hm2Ending* State::GetHm2Ending() const {
  return static_cast<Hm2Ending*>(scenes_[assets_->GetGame() == 1 ? SCENE_ENDING : kOtherEndingSlot].get());
}

KingOfCounty* State::GetKingOfCounty() const {
  // Null until the first visit makes it in SetScene.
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
  // Relies on the id numbering: 0..4 covers the three places and the two driving modes.
  return id >= SCENE_GARAGE && id <= SCENE_DRIVING;
}

bool State::IsCruiseDestination(int id) {
  return id >= SCENE_GARAGE && id <= SCENE_GAS_STATION;
}

bool State::TakePendingDestination(int* out) {
  if (!pendingDestinationSet_) return false;
  pendingDestinationSet_ = false;
  // A null out still clears the pending destination.
  if (out) *out = pendingDestination_;
  return true;
}

void State::ForceScene(int id) {
  // One-shot flag: SetScene reads and clears it at once.
  forceScene_ = true;
  SetScene(id);
}

void State::SetScene(int id) {
  const int old = sceneId_;
  const bool forced = forceScene_;
  // Cleared before any early return, so a failed switch cannot leave the next SetScene forced.
  forceScene_ = false;

  // Example: from garage to diner, unforced and with a driving scene present, target becomes
  // SCENE_CRUISE and diner is kept pending. Staying on the same id never detours.
  const bool detour =
      !forced && GetDriving() && id != old && IsCruiseDestination(old) && IsCruiseDestination(id);
  const int target = detour ? static_cast<int>(SCENE_CRUISE) : id;
  const bool debugOnly = target == SCENE_CAR_DEBUG || target == SCENE_SFX_DEBUG;

  // The hall of fame is looked up as null here and made further down.
  Scene* next = target == SCENE_KING_OF_COUNTY ? nullptr : GetSceneById(target);
  // The hall of fame is made on the way in; the other ids must already have their scene.
  if (!next && target != SCENE_KING_OF_COUNTY && !debugOnly) {
    SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "State::SetScene - no scene for id %d", target);
    return;
  }

  // Tested on the requested id, not the detour target, so garage to diner via the cruise burns 2
  // tenths once.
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
    // The id goes back to the old one and currentScene_ is not changed.
    sceneId_ = old;
    return;
  }
  // The issue is chosen before the scene is entered.
  if (target == SCENE_NEWSPAPER) GetNewspaper()->ChooseIssue();
  if (target == SCENE_KING_OF_COUNTY) {
    // Whichever scene was retired before is destroyed here, one visit later than its replacement.
    retiredKingOfCounty_ = std::move(scenes_[SCENE_KING_OF_COUNTY]);
    // A new hall of fame each visit, made with !IsJailed and initialised here, since CreateScenes
    // never made one.
    scenes_[SCENE_KING_OF_COUNTY] = std::make_unique<KingOfCounty>(!career_.IsJailed());
    next = scenes_[SCENE_KING_OF_COUNTY].get();
    next->Init(MakeSceneContext(), debug_);
  }

  currentScene_ = next;
  // Enter runs before the fade-in starts.
  currentScene_->OnSceneEnter();
  currentScene_->StartFadeIn();
}

void State::RerateOwnedCars() {
  for (const std::shared_ptr<Car>& car : career_.GetOwnedCars()) {
    // Setting the weight class to its own current value is what rates the car again; null entries
    // are skipped.
    if (car) car->SetWeightClass(car->GetWeightClass());
  }
}

std::string State::GetDateText() {
  // The base year passed is 1969 for the second game and 1963 otherwise.
  return career_.GetDateText(assets_->GetGame() == 1 ? 1969 : 1963);
}

void State::NewGame() {
  career_.SetSaveName("");
  // The tables are rebuilt before BeginNewCareer so the new career starts from a freshly merged
  // pool.
  BuildRacerPool();
  career_.BeginNewCareer(GetRandomEngine());
}

void State::PickNextOpponent() {
  career_.PickNextOpponent(GetRandomEngine());
}

bool State::OnRaceFinished(RaceType type, bool won, bool settled) {
  return career_.OnRaceFinished(type, won, settled, GetRandomEngine());
}

namespace {

// Reads, checks and applies one Amiga save; the career changes only once all of it is good.
bool ImportSav(Career& career, const std::function<LoadedSave()>& read) {
  try {
    const LoadedSave save = read();
    // Apply runs only when reading and checking have returned without throwing.
    CheckSavForCareer(save, career);
    ApplySavToCareer(save, career);
    return true;
  } catch (const std::exception& e) {
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "LoadSaveGame failed: %s", e.what());
    return false;
  }
}

}  // namespace

bool State::LoadSaveGame(const std::string& path) {
  // The captured reference stays valid because ImportSav calls read before returning.
  return ImportSav(career_, [&path] { return ReadSavFile(path); });
}

bool State::LoadSaveGame(const std::vector<uint8_t>& bytes) {
  return ImportSav(career_, [&bytes] { return ParseSavBytes(bytes); });
}

std::vector<State::HallEntry> State::LoadHallDat() {
  // The first candidate that opens is used, even when it yields no rows; later ones are not tried.
  for (const std::filesystem::path& path :
       HallDatCandidates(AssetManager::GetConfigDirectory(), assets_->GetDataPath())) {
    std::ifstream in(path, std::ios::binary);
    if (!in) continue;
    // At most kHallDatSize bytes are read; for a shorter file only gcount bytes, the ones actually
    // read, are parsed.
    std::vector<uint8_t> bytes(kHallDatSize, 0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    const std::vector<HallEntry> rows = ParseHallDat(bytes.data(), static_cast<size_t>(in.gcount()));
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "LoadHallDat: loaded %zu entries from %s", rows.size(),
                path.string().c_str());
    return rows;
  }
  SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "LoadHallDat: hall_dat not found, starting with empty table");
  return {};
}

void State::SaveHallDat(const std::vector<HallEntry>& rows) {
  const std::filesystem::path path =
      HallDatCandidates(AssetManager::GetConfigDirectory(), assets_->GetDataPath()).front();
  std::error_code ec;
  // A failure to create the folder is ignored here; it shows up as a failed write below.
  std::filesystem::create_directories(path.parent_path(), ec);
  const AtomicWriteResult written = WriteFileAtomically(path, HallDatBytes(rows));
  if (written.ok) {
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "SaveHallDat: saved %d entries to %s",
                static_cast<int>(std::min(rows.size(), kHallRows)), path.string().c_str());
  } else {
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "SaveHallDat: failed to write %s", path.string().c_str());
  }
}

State& GetState() {
  // Made on the first call and destroyed at process exit.
  static State state;
  return state;
}
