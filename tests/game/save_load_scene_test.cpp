/*
 * Tests the save and load scene and the helpers it relies on. The name helpers trim, normalise and
 * cap typed save names. ListSaveEntries builds the list from the game's own TOML saves, loose
 * saves, the data folder's Amiga ".sav" files and disk samples. ListDiskSampleSaves reads ".sav"
 * files off a second-disk image. The scene itself is driven by keys, typed text and clicks inside
 * a started game. Configure must be called before the switch to SCENE_SAVE_LOAD, and a failed save
 * or load only marks the list for a rebuild, which the next Update carries out.
 */
#include "game/save_load_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/scene_ids.h"
#include "game/save_game.h"
#include "game/save_names.h"
#include "game_state_fixture.h"
#include "gfx/sfont.h"
#include "scene_events.h"
#include "support/log_capture.h"
#include "support/pure/adf_writer.h"
#include "support/pure/sav_writer.h"
#include "support/text_file.h"
#include "ui/list_dialog.h"

namespace fs = std::filesystem;

namespace {

// A save document of a small career of the game under that save name.
std::string SaveText(const std::string& saveName, int game) {
  // The game index passed to SaveTomlText decides which game's list shows the save: in the listing
  // test, a save written for game 1 is left out of game 0's list.
  Career career;
  career.SetPlayerName("Driver");
  career.SetSaveName(saveName);
  return SaveTomlText(career, game, {});
}

// Reduces entries to their labels so whole lists can be compared as strings.
std::vector<std::string> Labels(const std::vector<SaveLoadScene::Entry>& entries) {
  std::vector<std::string> labels;
  for (const SaveLoadScene::Entry& e : entries) labels.push_back(e.label);
  return labels;
}

TEST(SaveNameHelpersTest, TrimCaseAndFallback) {
  // Only trailing spaces go, so leading spaces stay and an all-space name becomes empty.
  EXPECT_EQ(TrimTrailingSpaces("  Ada  "), "  Ada");
  EXPECT_EQ(TrimTrailingSpaces("   "), "");
  // Spaces are trimmed at both ends, but the tab is kept.
  EXPECT_EQ(TrimSaveName(" \tAda "), "\tAda") << "only the space counts";
  // Trims the spaces, then lower-cases ASCII letters only, so "  My CAR 2 " becomes "my car 2".
  EXPECT_EQ(NormaliseSaveName("  My CAR 2 "), "my car 2");
  EXPECT_EQ(NormaliseSaveName("\xC3\x89T\xC3\x89"), "\xC3\x89t\xC3\x89") << "plain ASCII lower-casing";
  // The trimmed stored name is used, and the file name stands in only when the trimmed name is
  // empty.
  EXPECT_EQ(NameOrFallback("game.sav", "Ada   "), "Ada");
  EXPECT_EQ(NameOrFallback("game.sav", "   "), "game.sav");

  std::string name = "abc";
  // Starting from "abc" with a limit of 5, only "d" and "e" get in: 0x01, 0x7F and the two UTF-8
  // bytes are dropped, and "f" would make six.
  AppendTypedText(name,
                  "d\x01\x7F\xC3\xA9"
                  "ef",
                  5);
  EXPECT_EQ(name, "abcde") << "control bytes, 127 and UTF-8 bytes dropped; the limit holds";
  // Once the name is at the limit, further text is ignored rather than replacing anything.
  AppendTypedText(name, "g", 5);
  EXPECT_EQ(name, "abcde");
}

class SaveListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The root is named after the running test, but the saves and data paths are fixed under HOME.
    root = fs::path(std::getenv("HOME")) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(root);
    fs::create_directories(saves / "hm1");
    fs::create_directories(data);
  }
  fs::path root;
  fs::path saves = fs::path(std::getenv("HOME")) / "save-list" / "saves";
  fs::path data = fs::path(std::getenv("HOME")) / "save-list" / "data";
};

TEST_F(SaveListTest, OwnSavesThenAmigaSavesThenSamples) {
  // Clears the whole save-list tree so files from earlier runs add no rows.
  fs::remove_all(saves.parent_path());
  fs::create_directories(saves / "hm1");
  fs::create_directories(data);
  // b.toml is written before a.toml, yet "First" (a.toml) is listed first because own saves are
  // sorted by path.
  WriteText(saves / "hm1" / "b.toml", SaveText("Second", 0));
  WriteText(saves / "hm1" / "a.toml", SaveText("First", 0));
  WriteText(saves / "hm1" / "other.toml", SaveText("Other game", 1));
  // Invalid TOML: it is still listed, labelled from its file stem with "  (unreadable)".
  WriteText(saves / "hm1" / "broken.toml", "name = [");
  // A save placed directly in the saves folder rather than the game folder; it comes after the
  // game folder's saves.
  WriteText(saves / "loose.toml", SaveText("Loose", 0));
  // The stored name "Ada   " is shown trimmed as "Ada".
  WriteFileBytes(data / "ada.sav", SavWriter().Name("Ada   ").Bankroll(100).Finish());
  // Ten zero bytes are too short to hold a name, so the row falls back to the file name and a
  // warning is logged.
  WriteFileBytes(data / "short.sav", std::vector<uint8_t>(10, 0));
  // Only the exact lower-case ".sav" extension is taken from the data folder, so this file never
  // appears.
  WriteFileBytes(data / "upper.SAV", SavWriter().Name("Upper").Bankroll(100).Finish());
  SaveLoadScene::Entry sample;
  sample.kind = SaveLoadScene::DiskSample;
  sample.label = "[adf] Sample";

  LogCapture log;
  const std::vector<SaveLoadScene::Entry> load =
      ListSaveEntries(SaveLoadScene::Load, 0, saves, data, {sample}, "typed");
  std::vector<std::string> labels = Labels(load);
  // 4 own saves + 2 ".sav" files + 1 sample = 7.
  ASSERT_EQ(labels.size(), 7u) << ::testing::PrintToString(labels);
  // The own saves sorted by path, the other game's left out, the unreadable one kept and marked.
  EXPECT_EQ(std::vector<std::string>(labels.begin(), labels.begin() + 4),
            (std::vector<std::string>{"First", "Second", "broken  (unreadable)", "Loose"}));
  EXPECT_EQ(log.Count("SaveLoadScene: couldn't read " + (saves / "hm1" / "broken.toml").string()), 1);
  // The unreadable row keeps its path, so it can still be selected and tried.
  EXPECT_EQ(load[2].file, saves / "hm1" / "broken.toml");
  // The data folder's ".sav" files in directory order (exactly ".sav"), then the samples.
  std::vector<std::string> savs(labels.begin() + 4, labels.begin() + 6);
  // Directory iteration order is not fixed, so the two ".sav" labels are sorted before they are
  // compared.
  std::sort(savs.begin(), savs.end());
  EXPECT_EQ(savs, (std::vector<std::string>{"Ada", "short.sav"}));
  EXPECT_EQ(load[4].kind, SaveLoadScene::Sav);
  EXPECT_EQ(log.Count("SaveLoadScene: couldn't read name from"), 1);
  EXPECT_EQ(labels[6], "[adf] Sample");

  const std::vector<SaveLoadScene::Entry> save =
      ListSaveEntries(SaveLoadScene::Save, 0, saves, data, {sample}, "typed");
  labels = Labels(save);
  EXPECT_EQ(labels, (std::vector<std::string>{"First", "Second", "broken  (unreadable)", "Loose", "typed"}));
  EXPECT_EQ(save.back().kind, SaveLoadScene::NewSave);

  // The second game sees only its own folder's saves and the loose one of its game; the Amiga saves
  // and samples, careers of the first game, are not offered to it.
  EXPECT_EQ(Labels(ListSaveEntries(SaveLoadScene::Save, 1, saves, data, {}, "x")),
            (std::vector<std::string>{"x"}));
  // Game 1's saves live in their own "hm2" folder. Loose.toml belongs to game 0, so it stays
  // hidden from game 1.
  WriteText(saves / "hm2" / "own.toml", SaveText("Own", 1));
  EXPECT_EQ(Labels(ListSaveEntries(SaveLoadScene::Load, 1, saves, data, {sample}, "x")),
            (std::vector<std::string>{"Own"}));
}

TEST(DiskSampleTest, SavesOfTheSecondDiskAreListedWithTheirStoredNames) {
  AdfWriter writer(AdfWriter::Options{});
  // A readable sample whose label becomes "[adf] " plus the stored name.
  writer.AddFile("one.sav", SavWriter().Name("Sample One").Bankroll(500).Finish());
  // Not a ".sav" file, so it is not listed.
  writer.AddFile("notes.txt", {1, 2, 3});
  // Unlike the data folder, the disk listing takes the upper-case extension. The file is too
  // small, so its label falls back to the disk file name.
  writer.AddFile("TWO.SAV", std::vector<uint8_t>(20, 0));
  LogCapture log;
  const std::vector<SaveLoadScene::Entry> samples = ListDiskSampleSaves(writer.Build());
  std::vector<std::string> labels = Labels(samples);
  std::sort(labels.begin(), labels.end());
  EXPECT_EQ(labels, (std::vector<std::string>{"[adf] Sample One", "[adf] TWO.SAV"}));
  EXPECT_EQ(log.Count("SaveLoadScene: couldn't read name from TWO.SAV: file too small to be a valid save"),
            1);
  for (const SaveLoadScene::Entry& s : samples) {
    EXPECT_EQ(s.kind, SaveLoadScene::DiskSample);
    // Every listed sample carries its file bytes, including the one whose name couldn't be read.
    EXPECT_FALSE(s.bytes.empty()) << s.diskName;
  }
  // Neither an empty image nor 1000 bytes of 7 yields any entry; across both calls, the listing
  // failure is logged exactly once.
  EXPECT_TRUE(ListDiskSampleSaves({}).empty());
  EXPECT_TRUE(ListDiskSampleSaves(std::vector<uint8_t>(1000, 7)).empty());
  EXPECT_EQ(log.Count("SaveLoadScene: failed to list .sav files on disk2"), 1);
}

// The save and load scene of the synthetic first game, with its saves folder emptied.
class SaveLoadSceneTest : public GameStateTest {
 protected:
  void SetUp() override {
    // Starts game 0, then empties the whole saves directory and recreates only game 0's folder, so
    // each test begins with no saves.
    GameStateTest::SetUp();
    Start(0);
    folder = GameSaveFolder(AssetManager::GetSavesDirectory(), 0);
    fs::remove_all(AssetManager::GetSavesDirectory());
    fs::create_directories(folder);
    // The garage is the scene the tests open the save/load scene from and expect to return to.
    state.ForceScene(SCENE_GARAGE);
    scene = state.GetSaveLoadScene();
  }

  // Configure sets the mode and the return scene, and it has to run before SetScene so the scene
  // opens with them.
  void Open(int mode, int returnScene) {
    scene->Configure(mode, returnScene);
    state.SetScene(SCENE_SAVE_LOAD);
  }
  // Events go to whichever scene is current, so after the scene leaves they reach the new scene
  // instead.
  void Key(SDL_Keycode key) { PressKey(state.GetCurrentScene(), key); }
  void Type(const char* text) { TypeText(state.GetCurrentScene(), text); }
  void Click(int x, int y) { ClickAt(state.GetCurrentScene(), x, y); }
  // -2 marks "no list dialog", kept apart from -1, which a dialog may report for no selection.
  int Selected() const { return scene->GetListDialog() ? scene->GetListDialog()->GetSelectedIndex() : -2; }

  fs::path folder;
  SaveLoadScene* scene = nullptr;
};

TEST_F(SaveLoadSceneTest, ANameOfAListedSaveInOtherCaseAsksAndOverwritesThatFile) {
  state.SetPlayerName("Ada");
  Open(SaveLoadScene::Save, SCENE_GARAGE);
  // Opening in Save mode fills the typed name from the player name.
  EXPECT_EQ(scene->GetName(), "Ada");
  ASSERT_EQ(scene->GetEntries().size(), 1u);
  EXPECT_EQ(Selected(), 0) << "the typed-name row";
  // Return on the typed-name row writes a new save named after it and goes back to the garage.
  Key(SDLK_RETURN);
  EXPECT_EQ(state.GetSceneId(), SCENE_GARAGE);
  const fs::path file = folder / "Ada.toml";
  ASSERT_TRUE(fs::exists(file));

  Open(SaveLoadScene::Save, SCENE_GARAGE);
  // Now the list holds the "Ada" save plus the typed row, and the selection follows the save whose
  // name matches the typed one.
  ASSERT_EQ(scene->GetEntries().size(), 2u);
  EXPECT_EQ(Selected(), 0) << "the save of that name";
  // Five backspaces on a three-letter name: the extra ones leave the name empty without error.
  for (int i = 0; i < 5; ++i) Key(SDLK_BACKSPACE);
  EXPECT_EQ(scene->GetName(), "");
  // With an empty name no save matches, so the typed row (index 1) is selected.
  EXPECT_EQ(Selected(), 1);
  // The row shows the raw text, but matching uses the normalised name "ada", so the existing save
  // is selected again.
  Type("  aDA ");
  EXPECT_EQ(scene->GetEntries().back().label, "  aDA ");
  EXPECT_EQ(Selected(), 0);
  // Picking an existing save asks for confirmation and hides the list behind the question.
  Key(SDLK_RETURN);
  ASSERT_NE(scene->GetConfirmDialog(), nullptr);
  EXPECT_TRUE(scene->GetConfirmDialog()->IsShown());
  EXPECT_FALSE(scene->GetListDialog()->IsShown());
  // Escape goes back to the list with typing on again; the second time the question is answered.
  Key(SDLK_ESCAPE);
  EXPECT_FALSE(scene->GetConfirmDialog()->IsShown());
  EXPECT_TRUE(scene->GetListDialog()->IsShown());
  EXPECT_EQ(state.GetSceneId(), SCENE_SAVE_LOAD);
  // Typing and deleting a character shows that typing works again after Escape; the name is back
  // to "  aDA ".
  Type("x");
  Key(SDLK_BACKSPACE);
  Key(SDLK_RETURN);
  ASSERT_TRUE(scene->GetConfirmDialog()->IsShown());
  // This click lands on the answer that accepts overwriting, as the return to the garage shows.
  Click(100, 130);
  EXPECT_EQ(state.GetSceneId(), SCENE_GARAGE);
  // The existing file is overwritten with the name stored trimmed as "aDA", and no second file
  // appears.
  EXPECT_EQ(ReadSaveTomlHeader(file).save_name, "aDA");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);

  // Beyond 20 characters nothing is taken.
  Open(SaveLoadScene::Save, SCENE_NAME_ENTRY);
  // 26 letters are typed, but the name stops at kMaxNameLength.
  Type("abcdefghijklmnopqrstuvwxyz");
  EXPECT_EQ(scene->GetName().size(), SaveLoadScene::kMaxNameLength);
  // Escape leaves for the return scene given to Open, here the name entry.
  Key(SDLK_ESCAPE);
  EXPECT_EQ(state.GetSceneId(), SCENE_NAME_ENTRY);
}

TEST_F(SaveLoadSceneTest, ANewNameWhoseFileNamesAreAllTakenOverwritesNothing) {
  // Every numbered file name for "Ada" is taken by saves named "Other", so no listed row matches
  // "Ada" and no free file name is left.
  for (int n = 1; n <= kLastSaveNumber; ++n)
    WriteText(NumberedSavePath(folder, "Ada", n), SaveText("Other", 0));
  state.SetPlayerName("Ada");
  Open(SaveLoadScene::Save, SCENE_GARAGE);
  ASSERT_EQ(scene->FindEntryByName("Ada"), -1);
  LogCapture log;
  // With no file name free, Return logs a failure and stays in the scene.
  PressKey(scene, SDLK_RETURN);
  EXPECT_EQ(log.Count("SaveLoadScene: save 'Ada' FAILED"), 1);
  EXPECT_EQ(state.GetSceneId(), SCENE_SAVE_LOAD);
  // The list is shown again only after the next Update carries out the rebuild.
  scene->Update(16);
  EXPECT_TRUE(scene->GetListDialog()->IsShown());
  // No numbered file was overwritten: the count is unchanged and Ada.toml still holds "Other".
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), kLastSaveNumber);
  EXPECT_EQ(ReadSaveTomlHeader(folder / "Ada.toml").save_name, "Other");
  EXPECT_EQ(state.GetSaveName(), "Ada") << "the player name: no save name was kept";
}

TEST_F(SaveLoadSceneTest, AFailedSaveKeepsTheTypedNameInItsRow) {
  state.SetPlayerName("Ada");
  state.SetSaveName("Ada");
  ASSERT_TRUE(SaveGameToml(state, folder / "Ada.toml"));
  // "Ada" is saved for real, while every file name for "Cy" is taken.
  for (int n = 1; n <= kLastSaveNumber; ++n) WriteText(NumberedSavePath(folder, "Cy", n), SaveText("Cy!", 0));
  Open(SaveLoadScene::Save, SCENE_GARAGE);
  for (int i = 0; i < 3; ++i) Key(SDLK_BACKSPACE);
  Type("Cy");
  Key(SDLK_RETURN);
  // The failed save leaves the rebuild pending until the next Update.
  ASSERT_TRUE(scene->IsRebuildPending());
  scene->Update(16);
  const std::vector<SaveLoadScene::Entry>& entries = scene->GetEntries();
  // After the rebuild, the typed name, the last row and the selection all still show "Cy".
  EXPECT_EQ(scene->GetName(), "Cy");
  EXPECT_EQ(entries.back().label, "Cy");
  EXPECT_EQ(Selected(), static_cast<int>(entries.size()) - 1);
  // Only the real save is named "Ada", because the typed row carries "Cy".
  EXPECT_EQ(std::count_if(entries.begin(), entries.end(), [](const auto& e) { return e.label == "Ada"; }), 1)
      << "the last save's name is listed once";
  EXPECT_EQ(state.GetSaveName(), "Ada") << "nothing was saved under the typed name";
}

TEST_F(SaveLoadSceneTest, AFailedLoadRebuildsTheListOnTheNextFrame) {
  WriteText(folder / "broken.toml", "name = [");
  struct Case {
    const char* how;
    bool button;
  };
  // A failed load is tried once through the list's load button and once through Return.
  for (const Case& c : {Case{"Load it button", true}, Case{"Return", false}}) {
    SCOPED_TRACE(c.how);
    Open(SaveLoadScene::Load, SCENE_GARAGE);
    ASSERT_EQ(scene->GetEntries().front().label, "broken  (unreadable)");
    // The old dialog pointer is kept to show that the rebuild makes a new list.
    const Dialog* before = scene->GetListDialog();
    // A click inside the first row selects it.
    Click(90, 40);
    ASSERT_EQ(Selected(), 0);
    LogCapture log;
    if (c.button) {
      Click(260, 110);
    } else {
      Key(SDLK_RETURN);
    }
    EXPECT_EQ(log.Count("SaveLoadScene: load 'broken  (unreadable)' FAILED"), 1);
    // The failure doesn't rebuild at once: the list is replaced only at the next Update.
    EXPECT_TRUE(scene->IsRebuildPending());
    EXPECT_EQ(state.GetSceneId(), SCENE_SAVE_LOAD);
    scene->Update(16);
    EXPECT_FALSE(scene->IsRebuildPending());
    ASSERT_NE(scene->GetListDialog(), nullptr);
    EXPECT_NE(scene->GetListDialog(), before) << "a fresh list";
    EXPECT_TRUE(scene->GetListDialog()->IsShown());
    EXPECT_EQ(scene->GetDialog(), scene->GetListDialog());
    // After the rebuild, Load mode lists the samples plus the broken save.
    EXPECT_EQ(scene->GetEntries().size(), scene->GetSamples().size() + 1);
  }
}

TEST_F(SaveLoadSceneTest, AmigaSavesAndDiskSamplesLoadFromTheirBytesAndLeaveForTheGarage) {
  const fs::path sav = dir / "amiga.sav";
  WriteFileBytes(sav, SavWriter().Name("Amiga Ada").Bankroll(4321).Finish());
  SaveLoadScene::Entry file;
  file.kind = SaveLoadScene::Sav;
  file.file = sav;
  SaveLoadScene::Entry sample;
  sample.kind = SaveLoadScene::DiskSample;
  sample.diskName = "s.sav";
  sample.bytes = SavWriter().Name("Disk Ada").Bankroll(777).Finish();
  // A sample with no bytes fails to load and logs the extraction failure.
  SaveLoadScene::Entry missing = sample;
  missing.bytes.clear();
  SaveLoadScene::Entry newSave;
  newSave.kind = SaveLoadScene::NewSave;

  EXPECT_TRUE(scene->LoadEntry(file));
  EXPECT_EQ(state.GetBankroll(), 4321);
  EXPECT_EQ(state.GetPlayerName(), "Amiga Ada");
  EXPECT_TRUE(scene->LoadEntry(sample));
  EXPECT_EQ(state.GetBankroll(), 777);
  LogCapture log;
  EXPECT_FALSE(scene->LoadEntry(missing));
  EXPECT_EQ(log.Count("SaveLoadScene: failed to extract s.sav from disk2"), 1);
  // A NewSave row cannot be loaded, and the bankroll from the last good load stays.
  EXPECT_FALSE(scene->LoadEntry(newSave));
  EXPECT_EQ(state.GetBankroll(), 777);
  // Loading from bytes leaves no file with this prefix in the temp directory.
  for (const auto& e : fs::directory_iterator(fs::temp_directory_path()))
    EXPECT_EQ(e.path().filename().string().rfind("quernwick_sample_", 0), std::string::npos);

  // A good load from the name entry still ends in the garage.
  state.SetBankroll(5);
  state.SetSaveName("Kept");
  ASSERT_TRUE(SaveGameToml(state, folder / "kept.toml"));
  state.SetBankroll(6);
  Open(SaveLoadScene::Load, SCENE_NAME_ENTRY);
  ASSERT_EQ(scene->GetEntries().front().label, "Kept");
  Click(90, 40);
  Click(260, 110);
  // Even when opened from the name entry, a good load goes to the garage, not to the return scene.
  EXPECT_EQ(state.GetSceneId(), SCENE_GARAGE);
  EXPECT_EQ(state.GetBankroll(), 5);
}

// The synthetic games' second disks hold three sample careers of the first game. That game lists them
// after its own saves in both versions, and each loads as the career without a warning; the second
// game reads them off its disk but does not offer them.
TEST_F(SaveLoadSceneTest, TheSecondDisksSamplesAreOfferedToTheFirstGameAndLoad) {
  struct Sample {
    std::string label, name;
    int bankroll, model;
    size_t cars;
  };
  const std::vector<Sample> samples = {{"[adf] Ada Rookie", "Ada Rookie", 750, 179, 1},
                                       {"[adf] Cal Veteran", "Cal Veteran", 4200, 187, 2},
                                       {"[adf] Dee Kingpin", "Dee Kingpin", 12500, 183, 1}};
  std::vector<std::string> sampleLabels;
  for (const Sample& s : samples) sampleLabels.push_back(s.label);
  struct Case {
    int game;
    bool dos;
  };
  for (const Case& c : {Case{0, false}, Case{0, true}, Case{1, false}}) {
    SCOPED_TRACE(::testing::Message() << "game " << c.game << (c.dos ? " DOS" : " Amiga"));
    // Each case restarts the state from its own synthetic game data and version.
    state.Shutdown();
    state.Init(false,
               c.dos ? CachedSyntheticDosGameDir(c.game, false) : CachedSyntheticGameDir(c.game, false), true,
               c.game, c.dos);
    state.ForceScene(SCENE_GARAGE);
    scene = state.GetSaveLoadScene();
    // Every game and version reads the same three samples off its disk.
    std::vector<std::string> read = Labels(scene->GetSamples());
    std::sort(read.begin(), read.end());
    EXPECT_EQ(read, sampleLabels);
    Open(SaveLoadScene::Load, SCENE_GARAGE);
    // Game 1 reads the samples but its Load list stays empty.
    if (c.game == 1) {
      EXPECT_TRUE(scene->GetEntries().empty());
      continue;
    }
    read = Labels(scene->GetEntries());
    std::sort(read.begin(), read.end());
    EXPECT_EQ(read, sampleLabels);
    for (const Sample& s : samples) {
      SCOPED_TRACE(s.label);
      // The list is reopened for each sample because the previous load left the scene.
      Open(SaveLoadScene::Load, SCENE_GARAGE);
      const std::vector<std::string> rows = Labels(scene->GetEntries());
      // Rows are found by label because the order of own rows and samples is not fixed here.
      const int index = static_cast<int>(std::find(rows.begin(), rows.end(), s.label) - rows.begin());
      ASSERT_LT(index, static_cast<int>(rows.size()));
      const SDL_Rect row = scene->GetListDialog()->GetItemRect(index);
      LogCapture log;
      // A click just inside the row's left edge, halfway down, selects it.
      Click(row.x + 2, row.y + row.h / 2);
      ASSERT_EQ(Selected(), index);
      Click(260, 110);
      EXPECT_EQ(state.GetSceneId(), SCENE_GARAGE);
      EXPECT_EQ(state.GetPlayerName(), s.name);
      EXPECT_EQ(state.GetBankroll(), s.bankroll);
      EXPECT_EQ(state.GetOwnedCars().size(), s.cars);
      ASSERT_NE(state.GetCurrentCar(), nullptr);
      EXPECT_EQ(state.GetCurrentCar()->GetModelRef().modelId, s.model);
      // Each sample loads without logging any warning.
      EXPECT_EQ(log.Warnings(), std::vector<std::string>{});
    }
  }
}

TEST_F(SaveLoadSceneTest, TheCaretBlinksAtTheEndOfTheTypedNameAndHidesWhenItsRowIsOutOfView) {
  state.SetPlayerName("Ada");
  Open(SaveLoadScene::Save, SCENE_GARAGE);
  const SDL_Rect row = scene->GetListDialog()->GetItemRect(0);
  ASSERT_GT(row.h, 0);
  // The caret is checked one pixel right of the width of "Ada" in the main font, on the row's
  // second line of pixels.
  const int x = row.x + SFont_TextWidth(state.GetAssetManager().GetMainFont(), "Ada") + 1;
  // Sets the clock, updates, clears to black, renders, and tests the caret pixel for the caret's
  // colour.
  auto caretShown = [&](uint64_t now) {
    gameNow = now;
    scene->Update(16);
    SDL_SetRenderDrawColor(gRenderer, 0, 0, 0, 255);
    SDL_RenderClear(gRenderer);
    scene->Render();
    const SDL_Color c = PixelAt(x, row.y + 1);
    return c.r == 0 && c.g == 175 && c.b == 239;
  };
  // The caret shows at 4000 and is off 400 later at 4400.
  EXPECT_TRUE(caretShown(4000));
  EXPECT_FALSE(caretShown(4400));
  // Forty more saves push the typed-name row, the last one, below the view once the list is
  // scrolled to the top.
  for (int i = 0; i < 40; ++i) WriteText(folder / ("s" + std::to_string(10 + i) + ".toml"), SaveText("S", 0));
  Open(SaveLoadScene::Save, SCENE_GARAGE);
  scene->GetListDialog()->ScrollToTop();
  // A zero-height rect for the last row means it is out of view.
  EXPECT_EQ(scene->GetListDialog()->GetItemRect(static_cast<int>(scene->GetEntries().size()) - 1).h, 0);
  // With its row out of view, the caret is not drawn.
  EXPECT_FALSE(caretShown(4800));
}

}  // namespace
