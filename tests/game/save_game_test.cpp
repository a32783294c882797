/*
 * Tests the TOML save format end to end. The pure tests cover the save-name helpers, the text
 * SaveTomlText writes against a golden file, the rebuilding of parts by their spare list, and
 * ParseSaveRecord's refusal of malformed documents with a reason. ListTomlSaves is checked against
 * a directory of files, folders and links. The fixture tests cover the state-level calls:
 * SaveGameToml followed by LoadGameToml must give the same bytes again, and a failed load or write
 * must leave the career and the old file as they were. SaveNewGameToml must number files so that
 * it never replaces one, and ReadSaveTomlHeader must read only the listing fields.
 */
#include "game/save_game.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "career/car_builders.h"
#include "data/safe_write.h"
#include "game/save_names.h"
#include "game_state_fixture.h"
#include "support/log_capture.h"
#include "support/text_file.h"

namespace fs = std::filesystem;

namespace {

// Spaces become underscores and any other character outside letters, digits, dashes and
// underscores is dropped; a name that ends up empty becomes "save". For example, "My Car #1" gives
// "My_Car_1", and the UTF-8 é in "café 2" is dropped, giving "caf_2".
TEST(SaveNamesTest, FileBaseKeepsLettersDigitsAndDashes) {
  const std::pair<const char*, const char*> cases[] = {{"My Car #1", "My_Car_1"},
                                                       {"???", "save"},
                                                       {"", "save"},
                                                       {"a-b_c", "a-b_c"},
                                                       {"caf\xC3\xA9 2", "caf_2"}};
  for (const auto& [name, base] : cases) EXPECT_EQ(SaveFileBase(name), base) << name;
  EXPECT_EQ(TrimSaveName("  My Car  "), "My Car");
  // An empty game string matches only game 0, and "HM2" in capitals does not match game 1.
  EXPECT_TRUE(SaveMatchesGame("", 0));
  EXPECT_FALSE(SaveMatchesGame("", 1));
  EXPECT_FALSE(SaveMatchesGame("HM2", 1));
  // Number 1 gets no suffix; any other number is added as "-N".
  EXPECT_EQ(NumberedSavePath("f", "b", 1), fs::path("f/b.toml"));
  EXPECT_EQ(NumberedSavePath("f", "b", 7), fs::path("f/b-7.toml"));
}

// A small career of one car and a spare part each, without racers: its document is kept as a file.
TEST(SaveTomlTest, ASmallCareerWritesTheGoldenDocument) {
  Career career;
  career.SetPlayerName("Ada");
  career.SetBankroll(1234);
  career.SetElapsedTicks(7300);
  career.SetTrackVariant(4);
  career.GetReputation().drag_rep = 3;
  career.GetReputation().aqueduct_rep = -1;
  CarModel model;
  model.modelId = 179;
  model.price = 900;
  model.make = MAKE_GM;
  const std::shared_ptr<Car> car = MakeStockCar(model);
  car->SetColor(5);
  car->SetRoofChopped(true);
  car->SetCustomDecalPath("sticker.png");
  career.AddOwnedCar(car);
  career.SetCurrentCar(car);
  Part tires(100, 60, MAKE_GM, TireCodeForKind(1), 1);
  tires.name = "Brand tires";
  career.AddSpareTires(tires);
  career.AddSpareEngine(EnginePart(4, 250, 700, MAKE_GM, 290));
  career.GetSpareList(PART_MUFFLER).push_back(Part(PART_MUFFLER, 1, MAKE_ANY));
  const std::string text = SaveTomlText(career, 0, {"amiga"});

  const fs::path golden = fs::path(QW_TEST_SOURCE_DIR) / "game/golden/save_game/small_career.toml";
  // Setting QW_UPDATE_GOLDENS rewrites the golden file from this run, which makes the comparison
  // below pass by construction.
  if (std::getenv("QW_UPDATE_GOLDENS")) WriteText(golden, text);
  EXPECT_EQ(text, ReadText(golden));
  // Keys in byte order: the plain values first.
  EXPECT_LT(text.find("bankroll"), text.find("car_sets"));
  EXPECT_LT(text.find("track_variant"), text.find("version"));
  EXPECT_LT(text.find("aqueduct_rep"), text.find("road_wins"));

  // The document is parsed back to confirm that the golden text carries the career's name, car,
  // colour, current car and spare names.
  const SaveRecord record = ParseSaveRecord(text, 0);
  EXPECT_EQ(record.name, "Ada");
  ASSERT_EQ(record.cars.size(), 1u);
  EXPECT_EQ(record.cars[0].color, 5);
  EXPECT_EQ(record.current_car, 0);
  EXPECT_EQ(record.spares[kSpareTires][0].name, "Brand tires");
}

TEST(SaveTomlTest, PartsAreBuiltByTheRuleOfTheirList) {
  PartFields f;
  f.type = 7;
  f.vendor = 2;
  f.wear = 30;
  // For engines the make is derived from the type, so vendor 2 is ignored and type 7 gives Ford
  // with code 290.
  EXPECT_EQ(EnginePartFor(f).vendor, MAKE_FORD) << "the make follows from the engine";
  EXPECT_EQ(EnginePartFor(f).code, 290);
  f.type = 1;
  // Tires keep the stored vendor and take their code from the kind.
  const Part tires = PartForList(f, kSpareTires);
  EXPECT_EQ(tires.vendor, 2);
  EXPECT_EQ(tires.code, TireCodeForKind(1));
  // Carburettors always come out as MAKE_ANY, whatever the vendor.
  EXPECT_EQ(PartForList(f, kSpareCarburetors).vendor, MAKE_ANY);
  const Part diff = PartForList(f, kSpareDifferentials);
  EXPECT_EQ(diff.kind, 1);
  EXPECT_EQ(diff.code, 290);
  EXPECT_EQ(diff.wear, 30);
}

// Every malformed document is refused with its reason, before anything is applied.
TEST(SaveTomlTest, MalformedDocumentsAreRefusedWithTheirReason) {
  // Each message is matched as a substring, so an entry only needs to hold the stable start of the
  // reason.
  const std::pair<std::string, const char*> cases[] = {
      {"version = [", "not valid TOML: "},
      // Found by fuzzing: the TOML parser read past its buffer on a bad byte in a literal string.
      {"version = 1\nname = '\xe7'", "not valid TOML: not UTF-8 at byte 20"},
      // Found by fuzzing: the TOML parser recursed once per nested array until the stack ran out.
      {"version = 1\nname = " + std::string(100000, '['), "not valid TOML: nested deeper than 32 levels"},
      {"game = \"hm1\"", "unsupported save version 0"},
      {"version = \"1\"", "unsupported save version 0"},
      {"version = 2", "unsupported save version 2"},
      {"version = 1\ngame = \"hm2\"", "this is a hm2 save and hm1 is running; start that game to load it"},
      {"version = 1\ngame = 7", "\"game\" should be a string"},
      {"version = 1\nbankroll = \"lots\"", "\"bankroll\" should be an integer"},
      {"version = 1\nbankroll = 3000000000", "\"bankroll\" is 3000000000, outside"},
      {"version = 1\ncar_sets = [1]", "\"car_sets\" should hold only strings"},
      {"version = 1\nreputation = 3", "\"reputation\" should be a table"},
      {"version = 1\n[reputation]\nking_qualified = 1",
       "reputation: \"king_qualified\" should be true or false"},
      {"version = 1\ncar = 5", "\"car\" should be an array"},
      {"version = 1\ncar = [1]", "car 1: should be a table"},
      {"version = 1\n[[car]]\ncolor = 40", "car 1: \"color\" is 40, outside 0..13"},
      {"version = 1\n[[car]]\ndecal = 19", "car 1: \"decal\" is 19, not a decal of the game"},
      {"version = 1\n[[car]]\nweight_class = 9", "\"weight_class\" is 9"},
      {"version = 1\n[[car]]\nmodel_index = -4", "\"model_index\" is -4"},
      {"version = 1\n[[car]]\ncarburetor_mounts = [\"x\"]",
       "\"carburetor_mounts\" should hold only integers"},
      {"version = 1\n[[car]]\ngearbox = 3", "car 1: \"gearbox\" should be a table"},
      {"version = 1\n[[car]]\n[car.engine]\ntype = 9",
       "car 1: \"engine\" \"type\" is 9, not a kind of this part"},
      {"version = 1\nspares = []", "\"spares\" should be a table"},
      {"version = 1\n[spares]\ntires = 1", "spares: \"tires\" should be an array"},
      {"version = 1\n[[spares.tires]]\ntype = 13", "spares: tires 1: \"type\" is 13, outside 0..12"},
      {"version = 1\n[[spares.manifolds]]\nvendor = 5", "spares: manifolds 1: \"vendor\" is 5"},
      {"version = 1\n[racer_pool]\nracers = [[1, \"a\"]]", "\"racers 0\" should hold only integers"},
      {"version = 1\n[racer_pool]\nracers = [[25, 1, 0, 0, 0, 0, 0, 0]]", "racer 0: driver 25 out of range"},
      {"version = 1\n[racer_pool]\nracers = [[2, 1, 7, 0, 0, 0, 0, 0]]", "racer 0: state 7"},
      {"version = 1\n[racer_pool]\nlast_challenger = 22", "\"last_challenger\" is 22"},
      {"version = 1\nknown_opponents = \"Bob\"", "\"known_opponents\" should be an array"},
  };
  for (const auto& [text, message] : cases) {
    SCOPED_TRACE(text);
    try {
      ParseSaveRecord(text, 0);
      // Reaching this line means the document was accepted, which the case forbids.
      ADD_FAILURE() << "accepted";
    } catch (const SaveLoadError& e) {
      EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
    }
  }
}

// Only names ending in lowercase .toml are listed, in sorted order. The folder named d.toml and
// a.TOML are left out, a dangling link is skipped with a log line, and a link to a real file is
// kept.
TEST(SaveTomlTest, ListingKeepsTomlFilesAndSkipsBrokenLinks) {
  const fs::path dir = fs::path(std::getenv("HOME")) / "list-saves";
  fs::remove_all(dir);
  EXPECT_TRUE(ListTomlSaves(dir).empty());
  for (const char* name : {"c.toml", "b.toml", "a.TOML", "notes.txt"}) WriteText(dir / name, "x");
  fs::create_directories(dir / "d.toml");
  fs::create_symlink(dir / "gone.toml", dir / "dangling.toml");
  fs::create_symlink(dir / "b.toml", dir / "link.toml");
  LogCapture log;
  EXPECT_EQ(ListTomlSaves(dir), (std::vector<fs::path>{dir / "b.toml", dir / "c.toml", dir / "link.toml"}));
  EXPECT_EQ(log.Count("ListTomlSaves: skipping " + (dir / "dangling.toml").string()), 1);
}

class SaveGameTest : public GameStateTest {};

// For each game, the career is changed in ways the format must carry: a known opponent, a car
// without an engine, a removed carburettor, a spare manifold and the third car as current.
TEST_F(SaveGameTest, SaveLoadAndSaveAgainGiveTheSameBytes) {
  for (int game : {0, 1}) {
    SCOPED_TRACE(game);
    Start(game);
    state.SetBankroll(777);
    state.GetReputation().road_wins = 4;
    state.AddKnownOpponent(state.PrepareOpponentCar(*state.GetRacerPool().GetEntry(1)).get());
    state.GetOwnedCars()[1]->RemoveEngine();
    state.GetOwnedCars()[0]->RemoveCarburetor(0);
    state.AddSpareManifold(MakeManifoldPart(3, MAKE_FORD));
    state.SetCurrentCar(state.GetOwnedCars()[2]);
    const fs::path first = dir / "first.toml";
    const fs::path second = dir / "second.toml";
    ASSERT_TRUE(SaveGameToml(state, first));
    // Changing the bankroll and known opponents after saving proves that the load restores them
    // from the file.
    state.SetBankroll(1);
    state.RestoreKnownOpponents({});
    LogCapture log;
    ASSERT_TRUE(LoadGameToml(state, first)) << (log.Lines().empty() ? "" : log.Lines().back());
    EXPECT_EQ(log.Count("LoadGameToml: loaded 'Player', bankroll=777"), 1);
    EXPECT_EQ(state.GetCurrentCar(), state.GetOwnedCars()[2].get());
    EXPECT_EQ(state.GetKnownOpponents().size(), 1u);
    ASSERT_TRUE(SaveGameToml(state, second));
    // Saving again after the load must give byte-for-byte the same text, so nothing is lost or
    // reordered on the round trip.
    EXPECT_EQ(ReadText(first), ReadText(second));
  }
}

TEST_F(SaveGameTest, AFailedLoadChangesNothing) {
  Start();
  const size_t cars = state.GetOwnedCars().size();
  // The serialized career serves as a fingerprint, so any field changed by a failed load would
  // show up as a difference.
  const std::string before = SaveTomlText(state.GetCareer(), 0, {"amiga"});
  struct Case {
    const char* text;
    const char* line;
  } cases[] = {
      {nullptr, "LoadGameToml failed: cannot open "},
      {"version = 1\nname = \"X\"\nbankroll = 5\n[[car]]\ncolor = \"red\"",
       "LoadGameToml failed reading cars: "},
      {"version = 1\nname = \"X\"\ncar_sets = []\n[[spares.tires]]\nwear = \"old\"", "LoadGameToml failed: "},
      // The racer's car record is checked against the tables the save's car sets give.
      {"version = 1\nname = \"X\"\ncar_sets = []\n[racer_pool]\nracers = [[1, 400, 0, 0, 0, 0, 0, 0]]",
       "which the car sets of this save lack"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const fs::path file = dir / "bad.toml";
    fs::remove(file);
    // A null text leaves the file missing, which checks the "cannot open" path.
    if (c.text) WriteText(file, c.text);
    LogCapture log;
    EXPECT_FALSE(LoadGameToml(state, file));
    EXPECT_EQ(log.Count(c.line), 1);
    EXPECT_EQ(state.GetOwnedCars().size(), cars);
    // Whichever stage fails, whether reading, cars, spares or racers, the career's text is
    // unchanged.
    EXPECT_EQ(SaveTomlText(state.GetCareer(), 0, {"amiga"}), before);
  }
}

TEST_F(SaveGameTest, AMinimalDocumentLoadsAnEmptyCareerAndCarsTakeTheirDefaults) {
  Start();
  const int model = SyntheticCarModelIds(0).front();
  // A document with only a version and a game loads with no cars, a bankroll of 0 and the default
  // name "Player".
  WriteText(dir / "min.toml", "version = 1\ngame = \"hm1\"\n");
  ASSERT_TRUE(LoadGameToml(state, dir / "min.toml"));
  EXPECT_TRUE(state.GetOwnedCars().empty());
  EXPECT_EQ(state.GetCurrentCar(), nullptr);
  EXPECT_EQ(state.GetBankroll(), 0);
  EXPECT_EQ(state.GetPlayerName(), "Player");

  // Older saves kept the sticker's full path: only its file name counts now, and a name that is no
  // PNG file name is dropped.
  const fs::path sticker = dir / "sticker.png";
  const std::string carTable = "[[car]]\nmodel_index = " + std::to_string(model) + "\n";
  // This builds five car tables: a full sticker path, a folder path, a non-PNG path, a DOS-style
  // relative path, and a model 998 that does not exist.
  WriteText(dir / "cars.toml", "version = 1\ncurrent_car = 5\n" + carTable + "custom_decal_path = \"" +
                                   sticker.string() + "\"\n" + carTable + "custom_decal_path = \"" +
                                   dir.string() + "\"\n" + carTable + "custom_sticker = \"/etc/passwd\"\n" +
                                   carTable +
                                   "custom_sticker = \"..\\\\up.png\"\n[[car]]\nmodel_index = 998\n");
  LogCapture log;
  ASSERT_TRUE(LoadGameToml(state, dir / "cars.toml"));
  // The fifth car is dropped with a log line naming it car 5, and the other four load.
  ASSERT_EQ(state.GetOwnedCars().size(), 4u) << "the car of an unknown model is left out";
  EXPECT_EQ(log.Count("car 5 is of model 998"), 1);
  EXPECT_EQ(state.GetCurrentCar(), state.GetOwnedCars()[0].get());
  const Car& car = *state.GetOwnedCars()[0];
  // Fields a car table leaves out take defaults: 160 tenths of fuel, weight class 4, tune level 8,
  // decal 0 and the model's price as value.
  EXPECT_EQ(car.GetFuelTenths(), 160);
  EXPECT_EQ(car.GetWeightClass(), 4);
  EXPECT_EQ(car.GetTuneLevel(), 8);
  EXPECT_EQ(car.GetDecal(), 0);
  EXPECT_EQ(car.GetValue(), car.GetModelRef().price);
  EXPECT_EQ(car.GetCustomDecalPath(), "sticker.png");
  EXPECT_EQ(state.GetOwnedCars()[1]->GetCustomDecalPath(), "") << "a folder is no sticker";
  EXPECT_EQ(state.GetOwnedCars()[2]->GetCustomDecalPath(), "") << "passwd is no PNG file";
  EXPECT_EQ(state.GetOwnedCars()[3]->GetCustomDecalPath(), "up.png") << "the last part of a DOS path";
}

TEST_F(SaveGameTest, AWriteThatFailsMidwayKeepsTheOldSave) {
  Start();
  const fs::path file = dir / "keep.toml";
  ASSERT_TRUE(SaveGameToml(state, file));
  const std::string old = ReadText(file);
  state.SetBankroll(1);
  // A 100-byte write limit makes the save fail partway; the limit is cleared right after so later
  // tests can write normally.
  SetAtomicWriteLimitForTest(100);
  LogCapture log;
  EXPECT_FALSE(SaveGameToml(state, file));
  SetAtomicWriteLimitForTest(std::nullopt);
  EXPECT_EQ(log.Count("SaveGameToml: write failed for " + file.string()), 1);
  EXPECT_EQ(ReadText(file), old);
  // The directory must hold only keep.toml, so the partial temporary write is removed.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1)
      << "no temporary file stays";
}

TEST_F(SaveGameTest, NewSavesAreNumberedAndNeverReplaceAFile) {
  Start();
  std::string error;
  // The name is trimmed before it is stored as the save name, and the file base comes from the
  // trimmed name.
  EXPECT_EQ(SaveNewGameToml(state, dir, " My Car #1 ", &error), dir / "My_Car_1.toml");
  EXPECT_EQ(state.GetSaveName(), "My Car #1");
  EXPECT_EQ(SaveNewGameToml(state, dir, "My Car #1", &error), dir / "My_Car_1-2.toml");
  EXPECT_EQ(SaveNewGameToml(state, dir, "My Car #1", &error), dir / "My_Car_1-3.toml");
  EXPECT_EQ(ReadSaveTomlHeader(dir / "My_Car_1-3.toml").save_name, "My Car #1");
  // Every remaining number up to kLastSaveNumber is filled, so no name is left to try.
  for (int k = 4; k <= kLastSaveNumber; ++k) WriteText(NumberedSavePath(dir, "My_Car_1", k), "taken");
  state.SetSaveName("Before");
  EXPECT_FALSE(SaveNewGameToml(state, dir, "My Car #1", &error));
  EXPECT_EQ(error, "There is no free file name left for this save");
  // On failure the save name stays as it was and the existing files are untouched.
  EXPECT_EQ(state.GetSaveName(), "Before");
  EXPECT_EQ(ReadText(NumberedSavePath(dir, "My_Car_1", 99)), "taken");
}

TEST_F(SaveGameTest, HeaderGivesTheListsFieldsAndCarSetsSwitchWithTheSave) {
  Start();
  // 4294967297 is 2^32 + 1; the header keeps only the low 32 bits, so it reads 1.
  WriteText(dir / "h.toml", "version = 1\nname = \"Ann\"\nbankroll = 12\nelapsed_ticks = 4294967297\n");
  const SaveHeader h = ReadSaveTomlHeader(dir / "h.toml");
  EXPECT_EQ(h.save_name, "Ann");
  EXPECT_EQ(h.bankroll, 12);
  EXPECT_EQ(h.elapsed_ticks, 1u);
  EXPECT_THROW(ReadSaveTomlHeader(dir / "missing.toml"), SaveLoadError);

  WriteText(dir / "sets.toml", "version = 1\ncar_sets = [\"amiga\", \"hmse\"]\n");
  LogCapture log;
  ASSERT_TRUE(LoadGameToml(state, dir / "sets.toml"));
  // A car set listed by the save whose data is missing is logged, and the load still goes ahead.
  EXPECT_EQ(log.Count("Save wants car set 'hmse' but its data is not installed; its cars will not load"), 1);
  EXPECT_TRUE(state.GetAssetManager().IsCarSetEnabled(1));
}

}  // namespace
