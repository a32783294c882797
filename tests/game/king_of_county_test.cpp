/*
 * Tests the hall-of-fame scene in two layers: the pure helpers that rank an entry and fit a typed
 * name, then the scene itself on a GameStateTest career for the first game. The fixture deletes
 * the hall_dat file in the config directory before each test, so a table exists only when a test
 * saves one. Show turns a score into elapsed ticks at 150 a point before switching scenes, and the
 * tests expect that score back in the table: Show(42) sets 6300 ticks and the saved entry reads
 * 42. Scenes are then driven by key presses, clicks and Render, and the file is read back with
 * LoadHallDat.
 */
#include "game/king_of_county.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/scene_ids.h"
#include "data/asset_manager.h"
#include "data/formats/dos_lib.h"
#include "game_state_fixture.h"
#include "scene_events.h"
#include "support/pure/intro_data_writer.h"
#include "town/frame_on_screen.h"

namespace fs = std::filesystem;

namespace {

// Reduces entries to their scores so a whole table can be compared with a case's expected list in
// one check.
std::vector<int> Scores(const std::vector<HallEntry>& entries) {
  std::vector<int> scores;
  for (const HallEntry& e : entries) scores.push_back(e.score);
  return scores;
}

// The table holds at most ten entries, sorted with the lowest score first.
TEST(HallRankingTest, LowerScoresRankHigherAndATieGoesAboveTheOlderEntry) {
  struct Case {
    std::vector<int> table;
    int score;
    int index;
    std::vector<int> after;
  };
  // In order: an empty table; a tie with 40, which goes in at 1 above the old 40; 11 worse than
  // all ten, which returns -1 and leaves the table as it was; 10 tying the last, which takes index
  // 9 and pushes the old 10 out; 0 better than all, which takes index 0 and pushes out 10.
  const Case cases[] = {
      {{}, 40, 0, {40}},
      {{5, 40, 50}, 40, 1, {5, 40, 40, 50}},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 11, -1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 10, 9, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
  };
  for (const Case& c : cases) {
    std::vector<HallEntry> entries;
    for (int s : c.table) entries.push_back({"old", s});
    // The return value is the new entry's index, or -1 when it did not get in.
    EXPECT_EQ(InsertHallEntry(entries, {"new", c.score}), c.index) << c.score;
    EXPECT_EQ(Scores(entries), c.after) << c.score;
    // Checking the name only for a real index, because -1 would read outside the vector.
    if (c.index >= 0) {
      EXPECT_EQ(entries[c.index].name, "new");
    }
  }
}

// AppendHallName drops bytes that are not printable ASCII; with ten pixels a character, the width
// limit binds first.
TEST(HallNameTest, TypedCharactersStayWithinTheWidthAndTheLengthAndRowsMakeRoomForTheScore) {
  // Ten pixels a character: the name and its cursor fit in 107 pixels up to nine characters.
  const TextWidthFn width = [](const std::string& text) { return 10 * static_cast<int>(text.size()); };
  // Twelve letters are cut to nine, the most that fit beside the cursor.
  EXPECT_EQ(AppendHallName("", "ABCDEFGHIJKL", width), "ABCDEFGHI");
  // The control byte, DEL and both bytes of the UTF-8 é are dropped, so only C and D are added.
  EXPECT_EQ(AppendHallName("AB",
                           "\x01"
                           "C\x7F\xC3\xA9"
                           "D",
                           width),
            "ABCD");
  // With zero width the length limit alone binds, at fifteen characters.
  const TextWidthFn narrow = [](const std::string&) { return 0; };
  EXPECT_EQ(AppendHallName("", "ABCDEFGHIJKLMNOPQRST", narrow), "ABCDEFGHIJKLMNO");
  // A score 30 pixels wide leaves the name below 102 pixels; a name never loses its first character.
  EXPECT_EQ(FitHallRowName("ABCDEFGHIJKL", 30, width), "ABCDEFGHIJ");
  // Ten characters at 100 pixels already fit, so nothing is cut.
  EXPECT_EQ(FitHallRowName("ABCDEFGHIJ", 30, width), "ABCDEFGHIJ");
  EXPECT_EQ(FitHallRowName("ABC", 170, width), "A");
}

// Every test here starts the first game's career and an empty hall-of-fame file.
class KingOfCountyTest : public GameStateTest {
 protected:
  void SetUp() override {
    GameStateTest::SetUp();
    Start(0);
    hallFile = AssetManager::GetConfigDirectory() / "hall_dat";
    fs::remove(hallFile);
  }
  KingOfCounty* Show(int score) {
    state.SetElapsedTicks(score * 150);
    state.SetScene(SCENE_KING_OF_COUNTY);
    return state.GetKingOfCounty();
  }
  fs::path hallFile;
};

// A twenty-character player name starts trimmed to fifteen. Twenty backspaces run past the empty
// name without harm, and Escape is ignored while editing.
TEST_F(KingOfCountyTest, AnEmptyTableTakesTheCareerWhoseNameIsEditedWithinItsWidthThenSaved) {
  state.SetPlayerName("ABCDEFGHIJKLMNOPQRST");
  KingOfCounty* hall = Show(42);
  ASSERT_TRUE(hall->IsEditing());
  EXPECT_EQ(hall->GetPlayerIndex(), 0);
  EXPECT_EQ(hall->GetName(), "ABCDEFGHIJKLMNO");
  // The cursor blinks: on first, off after 500 ms, and on again at once after typing.
  hall->Render();
  EXPECT_EQ(hall->GetShownName(0), "ABCDEFGHIJKLMNO_");
  gameNow += 500;
  hall->Render();
  EXPECT_EQ(hall->GetShownName(0), "ABCDEFGHIJKLMNO");
  for (int i = 0; i < 20; ++i) PressKey(hall, SDLK_BACKSPACE);
  EXPECT_EQ(hall->GetName(), "");
  PressKey(hall, SDLK_ESCAPE);
  EXPECT_EQ(state.GetSceneId(), SCENE_KING_OF_COUNTY) << "nothing leaves while the name is edited";

  // DEL, the control byte and the two UTF-8 bytes are dropped, and the rest is cut at fifteen
  // characters, which gives "Bob  Quite Long".
  TypeText(hall,
           "Bo\x7F\x01\xC3\xA9"
           "b  Quite Long Name");
  EXPECT_EQ(hall->GetName(), "Bob  Quite Long");
  hall->Render();
  EXPECT_EQ(hall->GetShownName(0), "Bob  Quite Long_");
  // The name is taken before Return, so the test can check that exactly what was edited is the
  // name saved.
  const std::string name = hall->GetName();

  PressKey(hall, SDLK_RETURN);
  EXPECT_FALSE(hall->IsEditing());
  const std::vector<HallEntry> saved = state.LoadHallDat();
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].name, name);
  EXPECT_EQ(saved[0].score, 42);
  // Once the name is saved, any key leaves for the game-over menu.
  PressKey(hall, SDLK_a);
  EXPECT_EQ(state.GetSceneId(), SCENE_GAME_OVER_MENU);
}

// The first pass uses a very large score for a free career; the jailed pass uses 1, which would
// top the table, so being jailed alone is what keeps the entry out.
TEST_F(KingOfCountyTest, AFullTableOfBetterCareersOrAJailedCareerEntersNothing) {
  std::vector<HallEntry> table;
  // Seven-digit scores, the widest the file keeps: a long name beside one is cut on screen.
  for (int i = 1; i <= 10; ++i) table.push_back({i == 3 ? "MMMMMMMMMMMMMMM" : "Racer", 1000000 * i});
  state.SaveHallDat(table);
  // The table is read back from the file, so the final comparison is made against what the file
  // actually keeps.
  const std::vector<HallEntry> before = state.LoadHallDat();
  for (bool jailed : {false, true}) {
    SCOPED_TRACE(jailed);
    state.SetJailed(jailed);
    KingOfCounty* hall = Show(jailed ? 1 : 9999999);
    EXPECT_FALSE(hall->IsEditing());
    EXPECT_EQ(hall->GetPlayerIndex(), -1);
    ASSERT_EQ(hall->GetRows().size(), 10u);
    // The long name gives way to its score on screen only.
    EXPECT_LT(hall->GetShownName(2).size(), table[2].name.size());
    EXPECT_EQ(hall->GetEntries()[2].name, table[2].name);
    // Because nothing is being edited, a click leaves at once.
    ClickAt(hall, 10, 10);
    EXPECT_EQ(state.GetSceneId(), SCENE_GAME_OVER_MENU);
    EXPECT_EQ(Scores(state.LoadHallDat()), Scores(before));
  }
}

// The saved 42 ranks below the new 42, so Ada takes index 1 and the old entry moves to 2.
TEST_F(KingOfCountyTest, ACareerTyingAnEntryRanksAboveIt) {
  state.SaveHallDat({{"First", 5}, {"Tied", 42}, {"Last", 50}});
  state.SetPlayerName("Ada");
  KingOfCounty* hall = Show(42);
  EXPECT_EQ(hall->GetPlayerIndex(), 1);
  PressKey(hall, SDLK_RETURN);
  const std::vector<HallEntry> saved = state.LoadHallDat();
  ASSERT_EQ(saved.size(), 4u);
  EXPECT_EQ(saved[1].name, "Ada");
  EXPECT_EQ(saved[2].name, "Tied");
}

// Deleting the whole name and pressing Return stores the entry under the player's name, cut to
// fifteen characters, both on screen and in the file.
TEST_F(KingOfCountyTest, ANameEditedAwayKeepsThePlaceUnderThePlayersName) {
  state.SaveHallDat({{"First", 5}, {"Last", 50}});
  state.SetPlayerName("ABCDEFGHIJKLMNOPQRST");
  KingOfCounty* hall = Show(42);
  for (int i = 0; i < 20; ++i) PressKey(hall, SDLK_BACKSPACE);
  ASSERT_EQ(hall->GetName(), "");
  PressKey(hall, SDLK_RETURN);
  EXPECT_EQ(hall->GetShownName(1), "ABCDEFGHIJKLMNO");
  const std::vector<HallEntry> saved = state.LoadHallDat();
  ASSERT_EQ(saved.size(), 3u);
  EXPECT_EQ(saved[1].name, "ABCDEFGHIJKLMNO");
  EXPECT_EQ(saved[1].score, 42);
}

// The first game's DOS hall of fame draws its picture (LIB1 4) in the sixteen colours of its own
// palette registers; the rows start below the part compared.
TEST_F(KingOfCountyTest, TheFirstGamesDosHallOfFameShowsItsPictureInItsOwnColours) {
  // The career is restarted on a cached synthetic DOS install of the first game, so the scene
  // loads its DOS picture and palette.
  state.Shutdown();
  state.Init(false, CachedSyntheticDosGameDir(0, false), true, 0, true);
  KingOfCounty* hall = Show(42);
  hall->Render();
  const std::unique_ptr<Bitmap> expected =
      state.GetAssetManager().MakeDosLib1Bitmap(4, MakeEgaPalette(SyntheticDosHallOfFamePalette().registers));
  ASSERT_NE(expected, nullptr);
  // Only the top 320x56 strip is compared, at the screen's origin; zero mismatched pixels are
  // expected.
  EXPECT_EQ(framecheck::Mismatches(screen_, expected->GetSurface(), {0, 0, 320, 56}, {0, 0}), 0);
}

}  // namespace
