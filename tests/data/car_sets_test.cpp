/*
 * Checks which car sets an AssetManager offers and uses, depending on the game files in the data
 * folder and on the active art source. DosTest's Start, AddAmiga and AddDos build synthetic
 * folders and start a game from them. Across these tests, a set is active only when it is
 * available, usable in the current art mode and either the running game's own set or enabled.
 * Indexes outside GetCarSetDefs, -1 and 3, answer every query with empty data or false.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "career/car_set_def.h"
#include "data/asset_manager.h"
#include "data/missing_pictures.h"
#include "gfx/bitmap.h"
#include "support/dos_fixture.h"
#include "support/log_capture.h"

namespace {

using namespace dostest;

// The indexes follow the order of GetCarSetDefs, which CarSetDefs.UsableInTheArtMode checks by
// position.
constexpr int kAmigaSet = 0;
constexpr int kSpecialEditionSet = 1;
constexpr int kSecondAmigaSet = 2;

class CarSetsTest : public DosTest {};

TEST_F(CarSetsTest, TheRunningGamesOwnSetIsAlwaysOnAndTheSecondGamesNeverJoinsTheFirst) {
  AssetManager assets;
  Start(assets, CachedSyntheticGameDir(0, true), 0, false);
  EXPECT_TRUE(assets.IsCarSetAvailable(kAmigaSet));
  EXPECT_FALSE(assets.IsCarSetAvailable(kSpecialEditionSet));
  EXPECT_FALSE(assets.IsCarSetAvailable(kSecondAmigaSet));
  EXPECT_FALSE(assets.IsGameLoaded(1));
  // Disabling the running game's own set is ignored: it stays enabled and active.
  assets.SetCarSetEnabled(kAmigaSet, false);
  EXPECT_TRUE(assets.IsCarSetEnabled(kAmigaSet));
  EXPECT_TRUE(assets.IsCarSetActive(kAmigaSet));
  // Game 1's set is unavailable in game 0, so enabling it does not make it active.
  assets.SetCarSetEnabled(kSecondAmigaSet, true);
  EXPECT_FALSE(assets.IsCarSetActive(kSecondAmigaSet));
}

TEST_F(CarSetsTest, TheSecondGameLoadsTheFirstGamesAmigaFilesForItsSet) {
  const fs::path dir = FreshDir("sets-both");
  AddAmiga(dir, 0);
  AddAmiga(dir, 1);
  AssetManager assets;
  // Starting game 1 with both games' files also loads game 0. Set 0 becomes available but stays
  // off until enabled, while game 1's own set is active without being enabled.
  Start(assets, dir, 1, false);
  EXPECT_TRUE(assets.IsGameLoaded(0));
  EXPECT_TRUE(assets.IsCarSetAvailable(kAmigaSet));
  EXPECT_FALSE(assets.IsCarSetActive(kAmigaSet));
  assets.SetCarSetEnabled(kAmigaSet, true);
  EXPECT_TRUE(assets.IsCarSetActive(kAmigaSet));
  EXPECT_TRUE(assets.IsCarSetActive(kSecondAmigaSet));
}

TEST_F(CarSetsTest, WithoutTheFirstGamesFilesTheSecondGameSaysOnceWhichScreensStayDark) {
  // The first game's pictures that the second game's scenes ask for as they are made: the speech
  // balloons, the name entry, the save and load screens and the first game's garage.
  const int lent[] = {0, 1, 2, 318, 300, 365};
  const struct {
    bool dos;
    const char* screens;
  } cases[] = {
      {false,
       "the name entry, the save and load screens, the hall of fame and the transmission view stay dark, the "
       "speech balloons show their text alone and the calendar does not open"},
      // The second game's DOS pictures stand in for all but the name entry.
      {true, "the name entry stays dark"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dos ? "DOS" : "Amiga");
    const fs::path dir = FreshDir("sets-second-alone");
    AddAmiga(dir, 1);
    if (c.dos) AddDos(dir, 1, true);
    AssetManager assets;
    LogCapture log;
    Start(assets, dir, 1, c.dos);
    // Three frames of requests for the game 0 pictures that game 1 borrows yield one warning
    // naming the folder and the affected screens, and no per-picture "Asset not found" lines.
    for (int frame = 0; frame < 3; ++frame) {
      for (int id : lent) assets.GetBitmap(Asset{0, 1, id, 0});
    }
    EXPECT_FALSE(assets.IsCarSetAvailable(kAmigaSet));
    const std::string warning =
        "Hollowmere 2 draws some screens with pictures from the files of Hollowmere (HM1AMIGA_DISK1.adf and "
        "HM1AMIGA_DISK2.adf, or hm1amiga.zip), which are not in " +
        dir.string() + ": " + c.screens;
    // std::count over the lines demands an exact whole-line match. Count("which are not in") rules
    // out a second warning worded differently.
    EXPECT_EQ(std::count(log.Lines().begin(), log.Lines().end(), warning), 1);
    EXPECT_EQ(log.Count("which are not in"), 1);
    EXPECT_EQ(log.Count("Asset not found"), 0);
    // A picture missing from the second game's own files is still named.
    EXPECT_EQ(assets.GetBitmap(Asset{0, 1, 999, 1}), nullptr);
    EXPECT_EQ(log.Count("Asset not found (wrong type of asset?): 999"), 1);
    // Start with DOS art changes the global art source, so it is reset before the next case.
    SetArtSource(ART_AMIGA);
  }
}

TEST_F(CarSetsTest, TheSpecialEditionNeedsBothOfItsFiles) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> files;
    bool available;
    const char* line;
  };
  const std::vector<SyntheticDiskFile> se = MakeSyntheticSpecialEditionFiles();
  // Only the first 100 bytes of the library are kept, so the file is found but reading it runs
  // past its end.
  std::vector<uint8_t> cutLib = se[0].second;
  cutLib.resize(100);
  const std::vector<Case> cases = {
      {"zipped", [](const fs::path& d) { WriteSyntheticSpecialEdition(d, true); }, true,
       "Car set 'hmse': 224 sprites, 4096 bytes of car data"},
      {"loose", [](const fs::path& d) { WriteSyntheticSpecialEdition(d, false); }, true,
       "Car set 'hmse': 224 sprites, 4096 bytes of car data"},
      {"the archive without its car data",
       [&](const fs::path& d) {
         WriteZip(d / "hmsepc.zip", {{se[0].first, se[0].second}});
       },
       false, "hmsepc.zip found but HMSE/HOT_DATA not inside, Hollowmere SE unavailable"},
      {"nothing", [](const fs::path&) {}, false, "No LIB2 or hmsepc.zip found, Hollowmere SE unavailable"},
      {"a damaged library",
       [&](const fs::path& d) {
         WriteZip(d / "hmsepc.zip", {{se[0].first, cutLib}, {se[1].first, se[1].second}});
       },
       false, "Car set 'hmse': Read beyond vector bounds"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = FreshDir("sets-se");
    // The first game's files are always present, so Start succeeds and only the special-edition
    // files vary between cases.
    AddAmiga(dir, 0);
    c.files(dir);
    AssetManager assets;
    LogCapture log;
    Start(assets, dir, 0, false);
    EXPECT_EQ(log.Count(c.line), 1);
    EXPECT_EQ(assets.IsCarSetAvailable(kSpecialEditionSet), c.available);
    // An unavailable set exposes empty car data and a zero-count sprite table, and enabling it
    // still leaves it inactive.
    EXPECT_EQ(assets.GetCarSetData(kSpecialEditionSet).size(), c.available ? 4096u : 0u);
    EXPECT_EQ(assets.GetCarSetSpriteTable(kSpecialEditionSet).count, c.available ? 224 : 0);
    assets.SetCarSetEnabled(kSpecialEditionSet, true);
    EXPECT_EQ(assets.IsCarSetActive(kSpecialEditionSet), c.available);
  }
}

TEST_F(CarSetsTest, UnderTheSecondGamesDosArtTheFirstGamesAmigaCarsNeedItsDosCars) {
  const fs::path dir = FreshDir("sets-art");
  AddAmiga(dir, 0);
  AddAmiga(dir, 1);
  AddDos(dir, 1, true);
  WriteSyntheticSpecialEdition(dir, true);
  AssetManager assets;
  Start(assets, dir, 1, true);
  // Start under DOS art for game 1 sets ART_DOS_SECOND. Without the first game's DOS files, set 0
  // is available and enabled, but unusable in this mode and so inactive.
  ASSERT_EQ(GetArtSource(), ART_DOS_SECOND);
  ASSERT_FALSE(assets.HasFirstGameDosCars());
  assets.SetCarSetEnabled(kAmigaSet, true);
  assets.SetCarSetEnabled(kSpecialEditionSet, true);
  EXPECT_TRUE(assets.IsCarSetAvailable(kAmigaSet));
  EXPECT_FALSE(assets.IsCarSetUsableInArtMode(kAmigaSet));
  EXPECT_FALSE(assets.IsCarSetActive(kAmigaSet));
  // The special edition brings its own DOS pictures.
  EXPECT_TRUE(assets.IsCarSetActive(kSpecialEditionSet));
  EXPECT_FALSE(assets.IsCarSetUsableInArtMode(-1));
  EXPECT_FALSE(assets.IsCarSetUsableInArtMode(3));

  // With the first game's DOS files beside it, its Amiga cars can be drawn.
  AddDos(dir, 0, true);
  // The art source set by the first Start is cleared before a second manager starts with the first
  // game's DOS files added.
  SetArtSource(ART_AMIGA);
  AssetManager withCars;
  Start(withCars, dir, 1, true);
  ASSERT_TRUE(withCars.HasFirstGameDosCars());
  withCars.SetCarSetEnabled(kAmigaSet, true);
  EXPECT_TRUE(withCars.IsCarSetActive(kAmigaSet));
}

TEST_F(CarSetsTest, ASetsPicturesPlainAndRepainted) {
  AssetManager assets;
  Start(assets, CachedSyntheticDosGameDir(0, true), 0, false);
  Bitmap* plain = assets.GetCarSetBitmap(kSpecialEditionSet, 4);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->GetRect().w, 40);
  EXPECT_EQ(plain->GetRect().h, 16);
  EXPECT_EQ(assets.GetCarSetBitmap(kSpecialEditionSet, 4), plain);
  // An empty ramp returns the plain bitmap itself, not a repainted copy.
  EXPECT_EQ(assets.GetCarSetPaletteVariant(kSpecialEditionSet, 4, {}), plain);
  const std::vector<uint16_t> ramp = {0, 1, 0xF00, 3, 4, 5, 0x0F0, 7, 8};
  Bitmap* painted = assets.GetCarSetPaletteVariant(kSpecialEditionSet, 4, ramp);
  ASSERT_NE(painted, nullptr);
  EXPECT_NE(painted, plain);
  // The same ramp asked for again returns the cached painted bitmap.
  EXPECT_EQ(assets.GetCarSetPaletteVariant(kSpecialEditionSet, 4, ramp), painted);

  LogCapture log;
  // The missing-picture list is global, so it is cleared before each out-of-range request to show
  // only that request.
  ClearMissingPictures();
  // 224 is one past the last of the 224 sprites, the first index out of range.
  EXPECT_EQ(assets.GetCarSetBitmap(kSpecialEditionSet, 224), nullptr);
  EXPECT_EQ(log.Count("Car set 'hmse': sprite 224 out of range (224 entries)"), 1);
  // Noted missing, so that a run that asks for it fails its script.
  EXPECT_EQ(MissingPictures(), std::vector<std::string>{"car set 'hmse' sprite 224"});
  ClearMissingPictures();
  // In this folder, set 0 has no sprites in game 0, so even sprite 0 is out of range.
  EXPECT_EQ(assets.GetCarSetBitmap(kAmigaSet, 0), nullptr);
  EXPECT_EQ(log.Count("Car set 'amiga': sprite 0 out of range (0 entries)"), 1);
  for (int set : {-1, 3}) {
    EXPECT_EQ(assets.GetCarSetBitmap(set, 0), nullptr);
    EXPECT_EQ(assets.GetCarSetPaletteVariant(set, 0, ramp), nullptr);
    EXPECT_TRUE(assets.GetCarSetData(set).empty());
    EXPECT_EQ(assets.GetCarSetSpriteTable(set).count, 0);
    EXPECT_FALSE(assets.IsCarSetAvailable(set));
    EXPECT_FALSE(assets.IsCarSetActive(set));
  }
}

TEST(CarSetDefs, UsableInTheArtMode) {
  const std::vector<CarSetDef>& defs = GetCarSetDefs();
  ASSERT_EQ(defs.size(), 3u);
  EXPECT_EQ(FindCarSetDef(3), nullptr);
  EXPECT_EQ(FindCarSetDef(-1), nullptr);
  EXPECT_EQ(FindCarSetDef(1), &defs[1]);
  // The loose name drops the folder part of the zip path: "HMSE/HOT_DATA" gives "HOT_DATA", and a
  // name without a folder stays as it is.
  EXPECT_EQ(CarSetLooseName("HMSE/HOT_DATA"), "HOT_DATA");
  EXPECT_EQ(CarSetLooseName("LIB2"), "LIB2");
  for (ArtSource art : {ART_AMIGA, ART_DOS_FIRST, ART_DOS_SECOND}) {
    for (bool cars : {false, true}) {
      // Set 0 is usable in every mode except the second game's DOS art, where it needs the first
      // game's DOS cars. Sets 1 and 2 are usable everywhere.
      EXPECT_EQ(defs[0].IsUsableInArtMode(art, cars), art != ART_DOS_SECOND || cars);
      EXPECT_TRUE(defs[1].IsUsableInArtMode(art, cars));
      EXPECT_TRUE(defs[2].IsUsableInArtMode(art, cars));
    }
  }
}

}  // namespace
