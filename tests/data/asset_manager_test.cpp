/*
 * Exercises AssetManager's game loading, picture cache and palette variants against synthetic disk
 * images and zips built by the test support code. The failure cases each write one broken layout
 * into a fresh folder under HOME. Each then checks that LoadGame, the static FindRefusingLender
 * check and Init report the same reason text and leave nothing loaded. The success cases load each
 * game from loose images or from a zip. StartedAssets runs Init and then ReadAssets, so its tests
 * can probe the decoded cache, once-per-key warnings seen through LogCapture, stock palettes,
 * pointer bitmaps, game text and fonts.
 */
#include "data/asset_manager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/formats/art_source.h"
#include "data/formats/game_data_reader.h"
#include "data/formats/game_text.h"
#include "data/formats/pointer_image.h"
#include "data/game_files.h"
#include "gfx/animated_bitmap.h"
#include "gfx/sfont.h"
#include "support/gfx_render_fixture.h"
#include "support/log_capture.h"
#include "support/pure/zip_writer.h"
#include "support/synthetic_game_data.h"
#include "support/text_file.h"

namespace fs = std::filesystem;

namespace {

// A fresh empty folder per test under the test's temporary HOME.
fs::path FreshDir(const std::string& name) {
  // The name is joined under HOME with an "assets-" prefix, so FreshDir("fail") gives
  // HOME/assets-fail.
  const fs::path dir = fs::path(std::getenv("HOME")) / ("assets-" + name);
  // Removing first makes every call start empty, even when an earlier case left files under the
  // same name. Every failure case reuses "fail", so the folder is wiped between cases.
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

class AssetManagerTest : public gfxtest::RenderTest {};

// The first game's files and images that the failure cases are made of, built once for the file.
struct Game0Files {
  SyntheticAmigaFiles files = MakeSyntheticAmigaFiles(0);
  SyntheticDisks disks = MakeSyntheticDisks(0, files);
};
// The function-local static builds the synthetic files and disks on the first call only and shares
// them read-only across cases. A case that needs altered bytes copies them first, as damaged and
// the two lib.p lists do.
const Game0Files& Game0() {
  static const Game0Files files;
  return files;
}

TEST_F(AssetManagerTest, LoadGameFailuresNameTheReasonAndKeepNothing) {
  const Game0Files& p = Game0();
  const std::string disk1 = SyntheticDiskName(0, 1);
  const std::string disk2 = SyntheticDiskName(0, 2);
  std::vector<uint8_t> damaged = p.disks.disk2;
  // Flipping one bit at byte 1000 keeps the image's size but breaks its checksum. The loose
  // checksum-mismatch case needs exactly that.
  damaged[1000] ^= 1;
  std::vector<SyntheticDiskFile> noLibP = SyntheticDisk2Files(0, p.files);
  // The case built from this list expects lib.p to be absent from the disk, so the erased first
  // entry is lib.p.
  noLibP.erase(noLibP.begin());
  // A directory of 256 pictures that stops after its count.
  std::vector<SyntheticDiskFile> shortLibP = SyntheticDisk2Files(0, p.files);
  shortLibP[0].second = {0x01, 0x00, 0x00};

  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    std::string reason;  // after "Hollowmere: "; "{dir}" stands for the folder
    // When non-null, this text must appear on stdout followed by a space and the case folder with
    // a trailing separator. Null skips the stdout check.
    const char* stdoutLine;
    // The check before a start of the second game, which borrows the first game's pictures, finds it:
    // the disk images are there but do not load.
    bool refusesBorrower = true;
  };
  // The empty folder and the two lib.p cases set refusesBorrower to false. For them
  // FindRefusingLender returns no problem, even though LoadGame fails.
  const std::vector<Case> cases = {
      {"nothing", [](const fs::path&) {}, "no " + disk1 + " / " + disk2 + " and no hm1amiga.zip in {dir}",
       nullptr, false},
      // A copy left half done names the image it lacks.
      {"first image alone", [&](const fs::path& d) { WriteFileBytes(d / disk1, p.disks.disk1); },
       disk2 + " is missing", nullptr},
      {"second image alone", [&](const fs::path& d) { WriteFileBytes(d / disk2, p.disks.disk2); },
       disk1 + " is missing", nullptr},
      // The zip is only looked at when an image is missing.
      {"wrong checksum beside a good zip",
       [&](const fs::path& d) {
         WriteFileBytes(d / disk1, p.disks.disk1);
         WriteFileBytes(d / disk2, damaged);
         WriteZip(d / "hm1amiga.zip", {{disk1, p.disks.disk1}, {disk2, p.disks.disk2}});
       },
       disk2 + " is corrupted (checksum mismatch)", "Signature mismatch for"},
      // An image that opens is damaged, however short or empty; one that cannot be read says why.
      {"empty image",
       [&](const fs::path& d) {
         WriteFileBytes(d / disk1, {});
         WriteFileBytes(d / disk2, p.disks.disk2);
       },
       disk1 + " is corrupted (checksum mismatch)", "Signature mismatch for"},
      {"image of zeros",
       [&](const fs::path& d) {
         WriteFileBytes(d / disk1, std::vector<uint8_t>(p.disks.disk1.size()));
         WriteFileBytes(d / disk2, p.disks.disk2);
       },
       disk1 + " is corrupted (checksum mismatch)", "Signature mismatch for"},
      {"unreadable image",
       [&](const fs::path& d) {
         fs::create_directory(d / disk1);
         WriteFileBytes(d / disk2, p.disks.disk2);
       },
       disk1 + " cannot be read (Is a directory)", "Error: Could not open file"},
      {"zip lacking an image",
       [&](const fs::path& d) {
         WriteZip(d / "hm1amiga.zip", {{disk1, p.disks.disk1}});
       },
       "could not read both disk images: " + disk2 +
           " cannot be read from hm1amiga.zip (the archive lacks it or is damaged)",
       nullptr},
      {"zip cut short",
       [&](const fs::path& d) {
         WriteZip(d / "hm1amiga.zip", {{disk1, p.disks.disk1}, {disk2, p.disks.disk2}});
         fs::resize_file(d / "hm1amiga.zip", fs::file_size(d / "hm1amiga.zip") / 2);
       },
       "hm1amiga.zip is damaged: not a zip archive, or cut short", nullptr},
      // Zipped images have no checksum: their size and content tell damage.
      {"short image in the zip",
       [&](const fs::path& d) {
         WriteZip(d / "hm1amiga.zip", {{disk1, std::vector<uint8_t>(1000, 7)}, {disk2, p.disks.disk2}});
       },
       disk1 + " in hm1amiga.zip is damaged: 1000 bytes long, where a disk image has 901120 or 1802240",
       nullptr},
      {"image of zeros in the zip",
       [&](const fs::path& d) {
         WriteZip(d / "hm1amiga.zip", {{disk1, p.disks.disk1}, {disk2, std::vector<uint8_t>(901120)}});
       },
       disk2 + " in hm1amiga.zip is damaged: it holds only zeros", nullptr},
      {"image lacking lib.p",
       [&](const fs::path& d) {
         WriteZip(d / "hm1amiga.zip", {{disk1, p.disks.disk1}, {disk2, BuildSyntheticDisk(noLibP, 0)}});
       },
       disk2 + " in hm1amiga.zip: Failed to extract lib.p from ADF", nullptr, false},
      {"damaged lib.p",
       [&](const fs::path& d) {
         WriteZip(d / "hm1amiga.zip", {{disk1, p.disks.disk1}, {disk2, BuildSyntheticDisk(shortLibP, 0)}});
       },
       "lib.p: Read beyond vector bounds", nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = FreshDir("fail");
    c.make(dir);
    // Only the first "{dir}" is replaced, and 5 is its length. "no … in {dir}" becomes "no … in
    // /home/x/assets-fail".
    std::string reason = c.reason;
    const size_t at = reason.find("{dir}");
    if (at != std::string::npos) reason.replace(at, 5, dir.string());

    AssetManager assets;
    // Stdout is captured around the whole load so that the stdoutLine check can search it. The
    // LogCapture scope inside counts only what LoadGame logs.
    testing::internal::CaptureStdout();
    std::string error;
    bool loaded = true;
    {
      LogCapture log;
      // GetDataPath returns a writable reference, so this assignment points the next LoadGame at
      // the case folder.
      assets.GetDataPath() = dir;
      loaded = assets.LoadGame(0, &error);
      // Exactly one log line holds the full reason, so the failure is logged once within LoadGame
      // and not repeated by its inner steps.
      EXPECT_EQ(log.Count("Hollowmere: " + reason), 1);
      // Said once: the zip reader does not say the image it could not read as well.
      EXPECT_EQ(log.Count("ZipExtractToMemory"), 0);
    }
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(loaded);
    EXPECT_EQ(error, "Hollowmere: " + reason);
    if (c.stdoutLine) {
      // (dir / "") appends a separator, so the search is for, for example, "Signature mismatch for
      // /home/x/assets-fail/" anywhere in the output.
      EXPECT_NE(out.find(c.stdoutLine + std::string(" ") + (dir / "").string()), std::string::npos) << out;
    }
    // After a failure, neither the loaded flag nor any disk1 bytes are kept for game 0.
    EXPECT_FALSE(assets.IsGameLoaded(0));
    EXPECT_TRUE(assets.FindGameFiles(0).disk1.empty());

    // The check names the same reason, and says nothing itself: the start that follows says it.
    testing::internal::CaptureStdout();
    {
      LogCapture log;
      // The static check asks, on behalf of game 1, whether game 0's files in dir would fail. When
      // it returns a value, game is 0 and problem is the same prefixed reason LoadGame gave.
      const std::optional<AssetManager::RefusingLender> lender = AssetManager::FindRefusingLender(dir, 1);
      // An absent lender maps to "", so one comparison covers both the refusing and the silent
      // outcome.
      EXPECT_EQ(lender ? lender->problem : "", c.refusesBorrower ? "Hollowmere: " + reason : "");
      EXPECT_EQ(lender ? lender->game : 0, 0);
      EXPECT_EQ(log.Lines(), std::vector<std::string>{});
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    // Init turns the failure into the exception start-up reports.
    AssetManager started;
    testing::internal::CaptureStdout();
    try {
      // Init must throw AssetLoadError for every failing layout; reaching the next line records a
      // test failure instead.
      started.Init(dir, true, 0, false);
      ADD_FAILURE() << "Init did not throw";
    } catch (const AssetLoadError& e) {
      EXPECT_EQ(std::string(e.what()), "Hollowmere: " + reason);
    }
    // Init's stdout is captured only to keep it out of the test output; the text is discarded.
    testing::internal::GetCapturedStdout();
    // The built-in fonts are there even though the game is not.
    EXPECT_NE(started.GetNewspaperFont(), nullptr);
    EXPECT_NE(started.GetDebugFont(), nullptr);
  }
}

TEST_F(AssetManagerTest, LoadsEachGameLooseOrZipped) {
  for (int game : {0, 1}) {
    for (bool zipped : {false, true}) {
      // Four runs cover both games, each from loose images and from its zip, and each run uses a
      // new AssetManager.
      SCOPED_TRACE(std::to_string(game) + (zipped ? " zipped" : " loose"));
      AssetManager assets;
      assets.GetDataPath() = CachedSyntheticGameDir(game, zipped);
      std::string error;
      ASSERT_TRUE(assets.LoadGame(game, &error)) << error;
      EXPECT_TRUE(error.empty());
      const AssetManager::GameFiles& files = assets.FindGameFiles(game);
      // The lib.p table count matches what the synthetic builder wrote, and every part ad is read
      // back. Together they show that the executable, lib.p and the data file were all extracted
      // whole.
      EXPECT_EQ(files.libTable.count, SyntheticPictureCount(game));
      EXPECT_FALSE(files.exe.empty());
      EXPECT_FALSE(files.libStart.empty());
      // Whole, up to the parts' ads at its end.
      EXPECT_EQ(GameDataReader().ReadPartClassifieds(files.dataFile, game == 1).size(),
                static_cast<size_t>(SyntheticPartAdCount(game)));
      // Only game 1 has an ending, and only game 1 has palettes in its executable, nine of them.
      EXPECT_EQ(files.ending.empty(), game == 0);
      EXPECT_EQ(files.exePalettes.size(), game == 1 ? 9u : 0u);
      EXPECT_FALSE(assets.IsGameLoaded(1 - game));
      // Loaded once: a second call reads nothing.
      assets.GetDataPath() = FreshDir("gone");
      EXPECT_TRUE(assets.LoadGame(game, nullptr));
    }
  }
}

TEST_F(AssetManagerTest, LoadsFilesNamedInAnotherLetterCase) {
  const fs::path loose = FreshDir("case-loose");
  // The copied names differ from the synthetic ones only in letter case: one all lower case, one
  // mixed, and an upper-case zip. Both HasAmigaGameFiles and LoadGame must still find them.
  fs::copy_file(CachedSyntheticGameDir(0, false) / SyntheticDiskName(0, 1), loose / "hm1amiga_disk1.adf");
  fs::copy_file(CachedSyntheticGameDir(0, false) / SyntheticDiskName(0, 2), loose / "Hm1Amiga_Disk2.ADF");
  const fs::path zipped = FreshDir("case-zip");
  fs::copy_file(CachedSyntheticGameDir(1, true) / SyntheticZipName(1), zipped / "HM2AMIGA.ZIP");
  for (const auto& [dir, game] : {std::pair{loose, 0}, std::pair{zipped, 1}}) {
    SCOPED_TRACE(dir.filename().string());
    EXPECT_TRUE(AssetManager::HasAmigaGameFiles(dir, game));
    AssetManager assets;
    assets.GetDataPath() = dir;
    std::string error;
    EXPECT_TRUE(assets.LoadGame(game, &error)) << error;
  }
}

TEST_F(AssetManagerTest, SecondGameWithoutEndingStillLoads) {
  SyntheticAmigaFiles files = MakeSyntheticAmigaFiles(1);
  std::vector<SyntheticDiskFile> disk1 = SyntheticDisk1Files(1, files);
  // Dropping the first disk's last file removes the ending, as the expected log line shows. Game 1
  // still loads, with an empty ending and one line saying so.
  disk1.pop_back();
  const fs::path dir = FreshDir("noending");
  WriteZip(dir / SyntheticZipName(1),
           {{SyntheticDiskName(1, 1), BuildSyntheticDisk(disk1, 0)},
            {SyntheticDiskName(1, 2), BuildSyntheticDisk(SyntheticDisk2Files(1, files), 0)}});
  AssetManager assets;
  assets.GetDataPath() = dir;
  LogCapture log;
  EXPECT_TRUE(assets.LoadGame(1, nullptr));
  EXPECT_TRUE(assets.FindGameFiles(1).ending.empty());
  EXPECT_EQ(log.Count("Hollowmere 2: Failed to extract HM2_end from ADF, no ending"), 1);
}

TEST_F(AssetManagerTest, GameFilesLookupsInsertOnlyThroughGet) {
  AssetManager assets;
  // FindGameFiles on a game never asked for returns empty files and does not mark it loaded.
  // GetGameFiles creates the entry, yet the game still counts as unloaded.
  EXPECT_TRUE(assets.FindGameFiles(1).libP.empty());
  EXPECT_FALSE(assets.IsGameLoaded(1));
  assets.GetGameFiles(1);
  EXPECT_FALSE(assets.IsGameLoaded(1));
}

class StartedAssets : public AssetManagerTest {
 protected:
  // Init from the loose cached folder, then ReadAssets. The tests below rely on every picture
  // being decoded at this point.
  void Start(int game) {
    assets.Init(CachedSyntheticGameDir(game, false), true, game, false);
    assets.ReadAssets();
  }
  AssetManager assets;
};

TEST_F(StartedAssets, EveryPictureIsDecodedAtStartWithItsOwnKind) {
  Start(0);
  // The strip's key differs from a plain page's key only in its first field. The miss loop below
  // asks for index 280 under other first fields and gets nullptr, so the cache is keyed by that
  // field too.
  const Asset strip{2, 1, 280, 0};
  Bitmap* decals = assets.GetBitmap(strip);
  ASSERT_NE(decals, nullptr);
  EXPECT_NE(dynamic_cast<AnimatedBitmap*>(decals), nullptr);
  // The decal sheet is that picture cropped in place.
  EXPECT_EQ(assets.GetCarDecals(), decals);
  EXPECT_EQ(decals->GetSurface()->w, 222);
  EXPECT_EQ(decals->GetSurface()->h, 51);

  Bitmap* page = assets.GetBitmap(Asset{0, 1, 5, 0});
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetSurface()->w, 320);
  EXPECT_EQ(page->GetSurface()->h, 200);
  EXPECT_EQ(assets.GetBitmap(Asset{0, 1, 5, 0}), page);

  // Every picture once.
  const size_t cached = assets.GetCachedPictureCount();
  EXPECT_EQ(cached, static_cast<size_t>(SyntheticPictureCount(0)));
  // A wrong kind misses, every time, without decoding another copy; asked for on every frame, each
  // key that misses is logged once.
  LogCapture log;
  // Three frames of three misses each. Index 280 under two wrong kinds yields two warnings in all,
  // not six. Index 380, one past the 380 entries, is logged once by UpdateAsset and once as not
  // found.
  for (int frame = 0; frame < 3; ++frame) {
    EXPECT_EQ(assets.GetBitmap(Asset{0, 1, 280, 0}), nullptr);
    EXPECT_EQ(assets.GetBitmap(Asset{1, 1, 280, 0}), nullptr);
    // Outside lib.p.
    EXPECT_EQ(assets.GetBitmap(Asset{0, 1, SyntheticPictureCount(0), 0}), nullptr);
  }
  EXPECT_EQ(log.Count("Warning: Asset not found (wrong type of asset?): 280"), 2);
  // Misses decode nothing new, so the cache size is unchanged and the strip still returns the same
  // pointer.
  EXPECT_EQ(assets.GetCachedPictureCount(), cached);
  EXPECT_EQ(assets.GetBitmap(strip), decals);
  EXPECT_EQ(log.Count("UpdateAsset: index 380 outside lib.p (380 entries)"), 1);
  EXPECT_EQ(log.Count("Warning: Asset not found (wrong type of asset?): 380"), 1);
}

TEST_F(StartedAssets, DosArtReportsEachAmigaPictureOnce) {
  Start(0);
  LogCapture log;
  // The art source is global state. Under DOS art, asking twice for a picture that has only an
  // Amiga version still reports it once.
  SetArtSource(ART_DOS_FIRST);
  for (int i = 0; i < 2; ++i) EXPECT_NE(assets.GetBitmap(Asset{0, 1, 12, 0}), nullptr);
  EXPECT_NE(assets.GetPaletteVariant(assets.GetLibP(0), Asset{0, 1, 12, 0}, {0x123}), nullptr);
  // Resetting keeps the DOS source from leaking into later tests.
  SetArtSource(ART_AMIGA);
  EXPECT_EQ(log.Count("DOS mode, Amiga picture: game 0 id 12 (plain)"), 1);
  EXPECT_EQ(log.Count("DOS mode, Amiga picture: game 0 id 12"), 1);
}

TEST_F(StartedAssets, OtherGamesPicturesComeOnceThatGameIsLoaded) {
  Start(0);
  const Asset other{0, 1, 32, 1};
  // Game 1's picture misses while only game 0 is loaded. It resolves, and is then cached, once
  // LoadGame(1) adds that game's files at run time.
  EXPECT_EQ(assets.GetBitmap(other), nullptr);
  assets.GetDataPath() = CachedSyntheticGameDir(1, true);
  ASSERT_TRUE(assets.LoadGame(1, nullptr));
  Bitmap* page = assets.GetBitmap(other);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetSurface()->w, 320);
  EXPECT_EQ(assets.GetBitmap(other), page);
}

TEST_F(StartedAssets, ADamagedPictureIsReportedOnceAndNeverEndsThePlay) {
  Start(0);
  assets.GetDataPath() = CachedSyntheticGameDir(1, true);
  ASSERT_TRUE(assets.LoadGame(1, nullptr));
  // Cut lib.p after its directory: every picture's data now lies outside it.
  std::vector<uint8_t>& lib = assets.GetLibP(1);
  // lib.p holds a 2-byte count followed by 28 bytes per directory entry. For a count of 100, this
  // keeps 2 + 28 × 100 = 2802 bytes, and every picture's data falls past the end.
  lib.resize(2 + 28 * static_cast<size_t>(SyntheticPictureCount(1)));
  LogCapture log;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(assets.GetBitmap(Asset{0, 1, 7, 1}), nullptr);
  EXPECT_EQ(assets.GetPaletteVariant(lib, Asset{0, 1, 8, 1}, {0x111, 0x222}), nullptr);
  // The three failed lookups of picture 7 and the one failed variant of picture 8 are each
  // reported once, and none of them throws.
  EXPECT_EQ(log.Count("picture 7 of game 1 cannot be decoded"), 1);
  EXPECT_EQ(log.Count("picture 8 of game 1 cannot be decoded"), 1);
}

TEST_F(StartedAssets, PaletteVariantsAreKeyedByPictureRampAndGame) {
  Start(0);
  assets.GetDataPath() = CachedSyntheticGameDir(1, true);
  ASSERT_TRUE(assets.LoadGame(1, nullptr));
  const std::vector<uint16_t> red = {0x100, 0x200, 0x300, 0x400, 0x500, 0x600, 0x700, 0x800, 0x900};
  const std::vector<uint16_t> blue = {0x001, 0x002, 0x003, 0x004, 0x005, 0x006, 0x007, 0x008, 0x009};
  // An empty ramp hashes to 0.
  EXPECT_EQ(AssetManager::HashPaintRamp({}), 0u);
  EXPECT_NE(AssetManager::HashPaintRamp(red), AssetManager::HashPaintRamp(blue));

  Bitmap* a = assets.GetPaletteVariant(assets.GetLibP(0), Asset{0, 1, 50, 0}, red);
  ASSERT_NE(a, nullptr);
  // A fresh copy of the same ramp returns the same pointer, so variants are found by the ramp's
  // content, not by which vector was passed.
  EXPECT_EQ(assets.GetPaletteVariant(assets.GetLibP(0), Asset{0, 1, 50, 0}, std::vector<uint16_t>(red)), a);
  Bitmap* b = assets.GetPaletteVariant(assets.GetLibP(0), Asset{0, 1, 50, 0}, blue);
  // The same index and ramp taken from game 1's lib.p give a different variant, so the game is
  // part of the key.
  Bitmap* c = assets.GetPaletteVariant(assets.GetLibP(1), Asset{0, 1, 50, 1}, red);
  ASSERT_NE(b, nullptr);
  ASSERT_NE(c, nullptr);
  EXPECT_NE(a, b);
  EXPECT_NE(a, c);
  // A variant of an animated strip is a plain picture.
  Bitmap* strip = assets.GetPaletteVariant(assets.GetLibP(0), Asset{2, 1, 315, 0}, red);
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(dynamic_cast<AnimatedBitmap*>(strip), nullptr);
  LogCapture log;
  // Index 999 lies outside the 380 entries. It returns nullptr on every frame but is logged only
  // once.
  for (int frame = 0; frame < 3; ++frame)
    EXPECT_EQ(assets.GetPaletteVariant(assets.GetLibP(0), Asset{0, 1, 999, 0}, red), nullptr);
  EXPECT_EQ(log.Count("CreateAndCachePaletteVariant: index 999 outside lib.p (380 entries)"), 1);
}

TEST_F(StartedAssets, StockPalettesAndPointers) {
  Start(1);
  const std::vector<HmLibColor> zero = assets.GetStockPalette(0);
  // Stock palettes hold 64 colours each.
  EXPECT_EQ(zero.size(), 64u);
  EXPECT_NE(assets.GetStockPalette(1), zero);
  EXPECT_EQ(assets.GetStockPalette(4).size(), 64u);
  {
    LogCapture log;
    // The error category is set to ERROR priority only around the call so that its line reaches
    // LogCapture. Missing palette 2 falls back to palette 0's colours.
    SDL_LogSetPriority(SDL_LOG_CATEGORY_ERROR, SDL_LOG_PRIORITY_ERROR);
    EXPECT_EQ(assets.GetStockPalette(2), zero);
    SDL_LogResetPriorities();
    EXPECT_EQ(log.Count("GetStockPalette: palette 2 not found"), 1);
  }

  // The second game's pointer 2 is its entry 1: 16x12 rather than 11x16.
  auto& pointers = assets.GetCursorBitmaps();
  ASSERT_EQ(pointers.size(), 6u);
  for (int i = 0; i < 6; ++i) {
    const PointerImageEntry& e = PointerImageTable[i == 2 ? 1 : i];
    ASSERT_NE(pointers[i], nullptr);
    EXPECT_EQ(pointers[i]->GetSurface()->w, e.width) << i;
    EXPECT_EQ(pointers[i]->GetSurface()->h, e.height) << i;
  }
  // The second game has no decal sheet.
  EXPECT_EQ(assets.GetCarDecals(), nullptr);
}

TEST_F(StartedAssets, TheGamesTextAndFontAreLoaded) {
  for (int game : {0, 1}) {
    // GameText is global and each Init fills it for its own game, so the checks follow each Init
    // directly.
    AssetManager started;
    started.Init(CachedSyntheticGameDir(game, false), true, game, false);
    EXPECT_EQ(GameText::GetFixedString(3), "Average speed %d mph");
    // Every message the game has reads from the executable: none is left empty in play.
    for (int id = 1; id < 128; ++id) {
      // Only ids whose IndexFor is positive for this game have to carry text.
      if (GameText::IndexFor(id, game == 1) > 0) {
        EXPECT_NE(GameText::Get(id), "") << game << " " << id;
      }
    }
    // The synthetic executable builds message 93 from its index and the game's title, with a
    // second line after a newline.
    EXPECT_EQ(GameText::Get(93), "Synthetic message " + std::to_string(GameText::IndexFor(93, game == 1)) +
                                     " of " + GetGameDef(game).title + "\nSecond line of message 93");
    SFont_Font* font = started.GetMainFont();
    ASSERT_NE(font, nullptr);
    EXPECT_NE(font, started.GetNewspaperFont());
    // The synthetic font's glyphs are as wide as their ink plus one column.
    EXPECT_EQ(SFont_TextWidth(font, "H"), 6);
    EXPECT_EQ(SFont_TextWidth(font, "i"), 4);
    EXPECT_EQ(SFont_TextHeight(font), 8);
  }
}

TEST(ReadWholeFile, OnlyARegularFileIsRead) {
  // Uses the system temp folder rather than a FreshDir, and removes it at the end.
  const fs::path dir = fs::temp_directory_path() / "qw_read_whole_file";
  fs::create_directories(dir / "folder");
  WriteText(dir / "file.bin", "abc");
  EXPECT_EQ(ReadWholeFile(dir / "file.bin"), (std::vector<uint8_t>{'a', 'b', 'c'}));
  // A directory and a missing path both read as empty, so an empty result cannot be told apart
  // from an empty file.
  EXPECT_TRUE(ReadWholeFile(dir / "folder").empty());
  EXPECT_TRUE(ReadWholeFile(dir / "missing").empty());
  fs::remove_all(dir);
}

}  // namespace
