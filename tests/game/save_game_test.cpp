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

TEST(SaveNamesTest, FileBaseKeepsLettersDigitsAndDashes) {
  const std::pair<const char*, const char*> cases[] = {{"My Car #1", "My_Car_1"},
                                                       {"???", "save"},
                                                       {"", "save"},
                                                       {"a-b_c", "a-b_c"},
                                                       {"caf\xC3\xA9 2", "caf_2"}};
  for (const auto& [name, base] : cases) EXPECT_EQ(SaveFileBase(name), base) << name;
  EXPECT_EQ(TrimSaveName("  My Car  "), "My Car");
  EXPECT_EQ(NumberedSavePath("f", "b", 1), fs::path("f/b.toml"));
  EXPECT_EQ(NumberedSavePath("f", "b", 7), fs::path("f/b-7.toml"));
}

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
    state.SetBankroll(1);
    state.RestoreKnownOpponents({});
    LogCapture log;
    ASSERT_TRUE(LoadGameToml(state, first)) << (log.Lines().empty() ? "" : log.Lines().back());
    EXPECT_EQ(log.Count("LoadGameToml: loaded 'Player', bankroll=777"), 1);
    EXPECT_EQ(state.GetCurrentCar(), state.GetOwnedCars()[2].get());
    EXPECT_EQ(state.GetKnownOpponents().size(), 1u);
    ASSERT_TRUE(SaveGameToml(state, second));
    EXPECT_EQ(ReadText(first), ReadText(second));
  }
}

TEST_F(SaveGameTest, AFailedLoadChangesNothing) {
  Start();
  const size_t cars = state.GetOwnedCars().size();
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
    if (c.text) WriteText(file, c.text);
    LogCapture log;
    EXPECT_FALSE(LoadGameToml(state, file));
    EXPECT_EQ(log.Count(c.line), 1);
    EXPECT_EQ(state.GetOwnedCars().size(), cars);
    EXPECT_EQ(SaveTomlText(state.GetCareer(), 0, {"amiga"}), before);
  }
}

TEST_F(SaveGameTest, AMinimalDocumentLoadsAnEmptyCareerAndCarsTakeTheirDefaults) {
  Start();
  const int model = SyntheticCarModelIds(0).front();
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
  WriteText(dir / "cars.toml", "version = 1\ncurrent_car = 5\n" + carTable + "custom_decal_path = \"" +
                                   sticker.string() + "\"\n" + carTable + "custom_decal_path = \"" +
                                   dir.string() + "\"\n" + carTable + "custom_sticker = \"/etc/passwd\"\n" +
                                   carTable +
                                   "custom_sticker = \"..\\\\up.png\"\n[[car]]\nmodel_index = 998\n");
  LogCapture log;
  ASSERT_TRUE(LoadGameToml(state, dir / "cars.toml"));
  ASSERT_EQ(state.GetOwnedCars().size(), 4u) << "the car of an unknown model is left out";
  EXPECT_EQ(log.Count("car 5 is of model 998"), 1);
  EXPECT_EQ(state.GetCurrentCar(), state.GetOwnedCars()[0].get());
  const Car& car = *state.GetOwnedCars()[0];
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
  SetAtomicWriteLimitForTest(100);
  LogCapture log;
  EXPECT_FALSE(SaveGameToml(state, file));
  SetAtomicWriteLimitForTest(std::nullopt);
  EXPECT_EQ(log.Count("SaveGameToml: write failed for " + file.string()), 1);
  EXPECT_EQ(ReadText(file), old);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1)
      << "no temporary file stays";
}

TEST_F(SaveGameTest, NewSavesAreNumberedAndNeverReplaceAFile) {
  Start();
  std::string error;
  EXPECT_EQ(SaveNewGameToml(state, dir, " My Car #1 ", &error), dir / "My_Car_1.toml");
  EXPECT_EQ(state.GetSaveName(), "My Car #1");
  EXPECT_EQ(SaveNewGameToml(state, dir, "My Car #1", &error), dir / "My_Car_1-2.toml");
  EXPECT_EQ(SaveNewGameToml(state, dir, "My Car #1", &error), dir / "My_Car_1-3.toml");
  EXPECT_EQ(ReadSaveTomlHeader(dir / "My_Car_1-3.toml").save_name, "My Car #1");
  for (int k = 4; k <= kLastSaveNumber; ++k) WriteText(NumberedSavePath(dir, "My_Car_1", k), "taken");
  state.SetSaveName("Before");
  EXPECT_FALSE(SaveNewGameToml(state, dir, "My Car #1", &error));
  EXPECT_EQ(error, "There is no free file name left for this save");
  EXPECT_EQ(state.GetSaveName(), "Before");
  EXPECT_EQ(ReadText(NumberedSavePath(dir, "My_Car_1", 99)), "taken");
}

TEST_F(SaveGameTest, HeaderGivesTheListsFieldsAndCarSetsSwitchWithTheSave) {
  Start();
  WriteText(dir / "h.toml", "version = 1\nname = \"Ann\"\nbankroll = 12\nelapsed_ticks = 4294967297\n");
  const SaveHeader h = ReadSaveTomlHeader(dir / "h.toml");
  EXPECT_EQ(h.save_name, "Ann");
  EXPECT_EQ(h.bankroll, 12);
  EXPECT_EQ(h.elapsed_ticks, 1u);
  EXPECT_THROW(ReadSaveTomlHeader(dir / "missing.toml"), SaveLoadError);

  WriteText(dir / "sets.toml", "version = 1\ncar_sets = [\"amiga\", \"hmse\"]\n");
  LogCapture log;
  ASSERT_TRUE(LoadGameToml(state, dir / "sets.toml"));
  EXPECT_EQ(log.Count("Save wants car set 'hmse' but its data is not installed; its cars will not load"), 1);
  EXPECT_TRUE(state.GetAssetManager().IsCarSetEnabled(1));
}

}  // namespace
