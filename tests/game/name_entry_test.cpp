/*
 * Tests the scene where a new career's name is typed, together with StartingBankroll, which gives
 * the career's first money. NameEntryTest switches the fixture's state to the scene and casts the
 * current scene. The first test starts the first game from Amiga files, which have no extra car
 * set, so the scene shows no rows and writes no config. The second test builds a DOS install of
 * the second game with the special edition's cars, so a car-set row appears, can be toggled by a
 * click and is stored in the config file when the career starts.
 */
#include "game/name_entry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "career/car_set_def.h"
#include "core/scene_ids.h"
#include "data/asset_manager.h"
#include "game/save_load_scene.h"
#include "game_state_fixture.h"
#include "scene_events.h"
#include "support/dos_fixture.h"
#include "support/text_file.h"
#include "town/frame_on_screen.h"
#include "town/newspaper.h"

namespace fs = std::filesystem;

namespace {

class NameEntryTest : public GameStateTest {
 protected:
  NameEntry* Show() {
    state.SetScene(SCENE_NAME_ENTRY);
    return static_cast<NameEntry*>(state.GetCurrentScene());
  }
};

// Only game 1 together with DOS gives 1200; the other three combinations give 750.
TEST(StartingBankrollTest, OnlyTheSecondGamesDosVersionStartsRicher) {
  struct Case {
    int game;
    bool dos;
    int dollars;
  };
  for (const Case& c : {Case{0, false, 750}, Case{0, true, 750}, Case{1, false, 750}, Case{1, true, 1200}})
    EXPECT_EQ(StartingBankroll(c.game, c.dos), c.dollars) << c.game << " " << c.dos;
}

TEST_F(NameEntryTest, TypedNameKeepsSixteenPrintableCharactersAndAnEmptyOneStartsAsPlayer) {
  Start(0);
  NameEntry* entry = Show();
  ASSERT_NE(entry, nullptr);
  // The control byte and both bytes of the UTF-8 é are dropped, and the rest is cut at sixteen
  // characters, "abcdefghijklmnop".
  TypeText(entry, "abcdefghij\x01\xC3\xA9klmnopqrst");
  EXPECT_EQ(entry->GetName(), "abcdefghijklmnop");
  for (int i = 0; i < 20; ++i) PressKey(entry, SDLK_BACKSPACE);
  EXPECT_EQ(entry->GetName(), "");

  // The config file is removed first, so its absence afterwards shows that starting the career
  // wrote nothing.
  const fs::path config = AssetManager::GetConfigFilePath();
  fs::remove(config);
  EXPECT_TRUE(entry->GetRows().empty()) << "no extra car set in the first game's Amiga files";
  const int generation = state.GetClassifiedGeneration();
  // A bankroll of 3 shows that Return replaces the old money with the starting 750.
  state.SetBankroll(3);
  PressKey(entry, SDLK_RETURN);
  EXPECT_EQ(state.GetPlayerName(), "Player");
  EXPECT_EQ(state.GetBankroll(), 750);
  EXPECT_EQ(state.GetClassifiedGeneration(), generation + 1) << "a new career";
  EXPECT_TRUE(state.GetOwnedCars().empty());
  EXPECT_EQ(state.GetSceneId(), SCENE_NEWSPAPER);
  EXPECT_FALSE(fs::exists(config)) << "no car-set choice to store";

  // Back again later: the name typed before is still there; "Old Game" opens the load list.
  entry = Show();
  // Leaving for the garage and coming back checks that the typed name survives the scene switch.
  TypeText(entry, "Ada");
  state.SetScene(SCENE_GARAGE);
  entry = Show();
  EXPECT_EQ(entry->GetName(), "Ada");
  // The click lands on "Old Game", which opens the load list set to return here.
  ClickAt(entry, 180, 170);
  EXPECT_EQ(state.GetSceneId(), SCENE_SAVE_LOAD);
  EXPECT_EQ(state.GetSaveLoadScene()->GetMode(), SaveLoadScene::Load);
  EXPECT_EQ(state.GetSaveLoadScene()->GetReturnScene(), SCENE_NAME_ENTRY);
}

TEST_F(NameEntryTest, TheSecondGamesDosVersionOffersItsExtraCarSetAndStartsWith1200) {
  // With the special edition's cars and the first game's files, whose name entry picture the scene
  // starts from.
  const fs::path dir = dostest::FreshDir("name-entry-hm2-dos");
  // Both games' Amiga files go in, because the scene starts from the first game's name entry
  // picture.
  dostest::AddAmiga(dir, 0);
  dostest::AddAmiga(dir, 1);
  dostest::AddDos(dir, 1, false);
  WriteSyntheticSpecialEdition(dir, false);
  state.Shutdown();
  state.Init(false, dir, true, 1, true);
  NameEntry* entry = Show();
  // Its own background, the second game's picture 132, at (16, 6) down to the name's line.
  entry->Render();
  const Bitmap* background = state.GetAssetManager().GetBitmap(Asset{0, 1, 132, 1});
  ASSERT_NE(background, nullptr);
  // The 304x56 part of picture 132 is expected on screen from offset (16, 6), with zero mismatched
  // pixels.
  EXPECT_EQ(framecheck::Mismatches(screen_, background->GetSurface(), {0, 0, 304, 56}, {16, 6}), 0);
  ASSERT_FALSE(entry->GetRows().empty());
  const NameEntry::SetRow& row = *entry->GetRows().front();
  // The row's index selects its car-set definition, which must not be built in for game 1.
  const CarSetDef& def = GetCarSetDefs()[row.index];
  EXPECT_FALSE(def.IsBuiltInFor(1));
  const bool before = row.enabled;
  // A click on the row flips its enabled flag, whatever its starting value.
  ClickAt(entry, 120, 118);
  EXPECT_NE(row.enabled, before);
  TypeText(entry, "Bo");
  // This click starts the career with the typed name.
  ClickAt(entry, 250, 170);
  EXPECT_EQ(state.GetPlayerName(), "Bo");
  EXPECT_EQ(state.GetBankroll(), 1200);
  EXPECT_EQ(state.GetAssetManager().IsCarSetActive(row.index), row.enabled);
  // The choice is written as car_set_<key>=1 or =0, matching the row.
  EXPECT_NE(ReadText(AssetManager::GetConfigFilePath())
                .find("car_set_" + def.key + "=" + (row.enabled ? "1" : "0")),
            std::string::npos);
}

}  // namespace
