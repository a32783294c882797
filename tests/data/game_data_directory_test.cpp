/*
 * Tests how AssetManager recognises game folders, with files loose or zipped and named in any
 * case, and how FindGameDataDirectory picks a folder from a saved path and ordered search places.
 * Each test works in its own folder under HOME. The current directory, HOLLOWMERE_DATA and the
 * config file are reset around each test, because FindGameDataDirectory reads all three and saves
 * the folder it finds under game_path.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/asset_manager.h"
#include "support/pure/zip_writer.h"

namespace fs = std::filesystem;

namespace {

// A fresh folder under HOME (which the test main points at a temporary folder), the process's
// current directory restored and HOLLOWMERE_DATA unset afterwards.
class GameDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    oldCwd_ = fs::current_path();
    // The folder is named after the running test, so tests never share one. It is removed first so
    // files from an earlier run cannot count.
    root_ = fs::path(std::getenv("HOME")) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(root_);
    fs::create_directories(root_);
    unsetenv("HOLLOWMERE_DATA");
    // Removing the config drops any game_path an earlier test saved, which the search would
    // otherwise use.
    fs::remove(AssetManager::GetConfigFilePath());
  }
  void TearDown() override {
    fs::current_path(oldCwd_);
    unsetenv("HOLLOWMERE_DATA");
    fs::remove(AssetManager::GetConfigFilePath());
  }
  // Creates the first game's two Amiga disk images, which the first layout case shows is enough
  // for HasAmigaGameFiles(dir, 0).
  void AddFirstGameImages(const fs::path& dir) {
    TouchFile(dir / "HM1AMIGA_DISK1.adf");
    TouchFile(dir / "HM1AMIGA_DISK2.adf");
  }

  fs::path oldCwd_;
  fs::path root_;
};

// One folder layout: loose file names, zip archives with their member names, and whether the Amiga
// and DOS versions of each game should be recognised.
struct LayoutCase {
  const char* name;
  std::vector<std::string> loose;
  std::vector<std::pair<std::string, std::vector<std::string>>> zips;
  bool amiga1, dos1, amiga2, dos2;
};

TEST_F(GameDirTest, RecognisesGamesAndVersionsLooseAndZipped) {
  const std::vector<std::string> hm1 = {"HM1AMIGA_DISK1.adf", "HM1AMIGA_DISK2.adf"};
  const std::vector<std::string> hm2 = {"HM2AMIGA_DISK1.adf", "HM2AMIGA_DISK2.adf"};
  // Both disk images must come from one place, loose or in the same zip. DOS files count only
  // beside the Amiga images. In hm1pc.zip, HOT_DATA counts only under HM1/; in hm2pc.zip, HM2_DATA
  // counts only at the top level.
  const std::vector<LayoutCase> cases = {
      {"first game loose", hm1, {}, true, false, false, false},
      {"first game zipped, names in another case",
       {},
       {{"hm1amiga.zip", {"hm1amiga_disk1.adf", "HM1AMIGA_Disk2.ADF"}}},
       true,
       false,
       false,
       false},
      {"first game loose and the second's zip, names in another case",
       {"hm1amiga_disk1.adf", "Hm1Amiga_Disk2.ADF"},
       {{"HM2AMIGA.ZIP", hm2}},
       true,
       false,
       true,
       false},
      {"second game DOS files in another case",
       {hm2[0], hm2[1], "lib1", "Hm2_Data"},
       {},
       false,
       false,
       true,
       true},
      {"one image loose, the other zipped",
       {"HM1AMIGA_DISK1.adf"},
       {{"hm1amiga.zip", {"HM1AMIGA_DISK2.adf"}}},
       false,
       false,
       false,
       false},
      {"DOS files without the Amiga files",
       {"LIB1", "HOT_DATA"},
       {{"hm1pc.zip", {"HM1/HOT_DATA"}}},
       false,
       false,
       false,
       false},
      {"first game DOS loose", {hm1[0], hm1[1], "LIB1", "HOT_DATA"}, {}, true, true, false, false},
      {"first game DOS data in the zip folder",
       {hm1[0], hm1[1], "LIB1"},
       {{"hm1pc.zip", {"HM1/HOT_DATA"}}},
       true,
       true,
       false,
       false},
      {"first game DOS data at the zip's top level",
       {hm1[0], hm1[1], "LIB1"},
       {{"hm1pc.zip", {"HOT_DATA"}}},
       true,
       false,
       false,
       false},
      {"second game DOS zip, top level",
       {},
       {{"hm2amiga.zip", hm2}, {"hm2pc.zip", {"HM2_DATA"}}},
       false,
       false,
       true,
       true},
      {"second game DOS zip with a folder",
       hm2,
       {{"hm2pc.zip", {"HM2/HM2_DATA"}}},
       false,
       false,
       true,
       false},
      {"both games, every version",
       {hm1[0], hm1[1], hm2[0], hm2[1], "LIB1", "HOT_DATA", "HM2_DATA"},
       {},
       true,
       true,
       true,
       true},
  };
  int n = 0;
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own numbered folder, so one layout's files never reach the next.
    const fs::path dir = root_ / std::to_string(n++);
    fs::create_directories(dir);
    for (const std::string& f : c.loose) TouchFile(dir / f);
    for (const auto& [zip, members] : c.zips) WriteZipOfNames(dir / zip, members);
    EXPECT_EQ(AssetManager::HasAmigaGameFiles(dir, 0), c.amiga1);
    EXPECT_EQ(AssetManager::HasDosGameFiles(dir, 0), c.dos1);
    EXPECT_EQ(AssetManager::HasAmigaGameFiles(dir, 1), c.amiga2);
    EXPECT_EQ(AssetManager::HasDosGameFiles(dir, 1), c.dos2);
    // ValidateGamePath accepts a folder when either game's Amiga files are present, whatever the
    // DOS files.
    EXPECT_EQ(AssetManager::ValidateGamePath(dir), c.amiga1 || c.amiga2);
  }
}

TEST_F(GameDirTest, DamagedZipOrMissingFolderHoldsNothing) {
  // An empty file with the zip's name does not count as the images. A missing folder gives false
  // rather than an exception.
  TouchFile(root_ / "hm1amiga.zip");  // not a zip archive
  EXPECT_FALSE(AssetManager::HasAmigaGameFiles(root_, 0));
  EXPECT_FALSE(AssetManager::ValidateGamePath(root_ / "does-not-exist"));
  EXPECT_FALSE(AssetManager::HasDosGameFiles(root_ / "does-not-exist", 1));
}

TEST_F(GameDirTest, SearchPlacesInOrder) {
  const fs::path cwd = root_ / "a" / "b";
  fs::create_directories(cwd);
  // With the current directory at root/a/b, its parent and grandparent both lie inside the test
  // folder.
  fs::current_path(cwd);
  // Even an empty HOLLOWMERE_DATA still yields the last place, with an empty path.
  setenv("HOLLOWMERE_DATA", "", 1);
  const std::vector<AssetManager::GameSearchPath> paths = AssetManager::GetGameSearchPaths();
  ASSERT_EQ(paths.size(), 8u);
  const std::vector<std::string> labels = {
      "current directory", "parent directory",       "grandparent directory", "executable directory",
      "executable parent", "executable grandparent", "beside the app bundle", "HOLLOWMERE_DATA env var"};
  for (size_t i = 0; i < paths.size(); ++i) EXPECT_EQ(paths[i].label, labels[i]);
  // The places relative to the current directory stay unnormalised as cwd/.. and cwd/../.., while
  // the executable's parent is normalised.
  EXPECT_EQ(paths[1].path, fs::current_path() / "..");
  EXPECT_EQ(paths[2].path, fs::current_path() / ".." / "..");
  EXPECT_EQ(paths[4].path, (paths[3].path / "..").lexically_normal());
  EXPECT_EQ(paths[7].path, fs::path());
}

TEST_F(GameDirTest, CurrentDirectoryWinsAndIsRemembered) {
  const fs::path cwd = root_ / "a" / "b" / "c";
  const fs::path env = root_ / "env";
  fs::create_directories(cwd);
  AddFirstGameImages(cwd);
  AddFirstGameImages(env);
  fs::current_path(cwd);
  setenv("HOLLOWMERE_DATA", env.c_str(), 1);
  // Paths are compared after weakly_canonical, so two spellings of the same folder count as equal.
  // Both folders hold a game, and the current directory is chosen.
  EXPECT_EQ(fs::weakly_canonical(AssetManager::FindGameDataDirectory()), fs::weakly_canonical(cwd));
  // The folder found is saved, so LoadSavedGamePath returns it.
  EXPECT_EQ(fs::weakly_canonical(AssetManager::LoadSavedGamePath()), fs::weakly_canonical(cwd));
}

TEST_F(GameDirTest, EnvironmentVariableIsTheLastResort) {
  const fs::path cwd = root_ / "a" / "b" / "c";
  const fs::path env = root_ / "env";
  fs::create_directories(cwd);
  // Neither the current directory nor its parents hold a game; only the folder named by
  // HOLLOWMERE_DATA does.
  AddFirstGameImages(env);
  fs::current_path(cwd);
  setenv("HOLLOWMERE_DATA", env.c_str(), 1);
  // The folder from the variable is chosen and written to the config as game_path.
  EXPECT_EQ(AssetManager::FindGameDataDirectory(), env);
  EXPECT_EQ(AssetManager::GetConfigValue("game_path"), env.string());

  // A remembered folder that no longer holds a game is replaced by the one found.
  AssetManager::SaveGamePath(cwd);
  EXPECT_EQ(AssetManager::FindGameDataDirectory(), env);
  EXPECT_EQ(AssetManager::GetConfigValue("game_path"), env.string());
}

TEST_F(GameDirTest, SavedPathWinsWithoutRewritingTheConfig) {
  const fs::path cwd = root_ / "a" / "b" / "c";
  const fs::path saved = root_ / "saved";
  fs::create_directories(cwd);
  AddFirstGameImages(cwd);
  AddFirstGameImages(saved);
  fs::current_path(cwd);
  AssetManager::SaveGamePath(saved);
  struct stat before {};
  struct stat after {};
  ASSERT_EQ(stat(AssetManager::GetConfigFilePath().c_str(), &before), 0);
  // The saved folder is chosen over the current directory, though both hold a game. The unchanged
  // inode shows the config was not written.
  EXPECT_EQ(AssetManager::FindGameDataDirectory(), saved);
  ASSERT_EQ(stat(AssetManager::GetConfigFilePath().c_str(), &after), 0);
  EXPECT_EQ(before.st_ino, after.st_ino);  // every write replaces the file
}

TEST_F(GameDirTest, NothingFoundThrows) {
  const fs::path cwd = root_ / "a" / "b" / "c";
  fs::create_directories(cwd);
  fs::current_path(cwd);
  // HOLLOWMERE_DATA names a folder that does not exist, so no search place holds a game.
  setenv("HOLLOWMERE_DATA", (root_ / "missing").c_str(), 1);
  try {
    AssetManager::FindGameDataDirectory();
    // This line runs only if no exception was thrown.
    FAIL() << "no game anywhere, yet a directory was found";
  } catch (const AssetLoadError& e) {
    EXPECT_STREQ(e.what(),
                 "Could not find game data directory. Please set HOLLOWMERE_DATA environment variable.");
  }
  // A failed search saves nothing to the config.
  EXPECT_EQ(AssetManager::GetConfigValue("game_path"), "");
}

}  // namespace
