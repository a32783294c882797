/*
 * Checks that ListPictureFolder keeps only files or working links ending in ".png" or ".PNG", as
 * full paths in name order, and that a career's roster adds one opponent for each such face
 * picture. Each test works in a fresh folder under HOME.
 */
#include "data/picture_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "career/career.h"

namespace {

namespace fs = std::filesystem;

class PictureFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::path(std::getenv("HOME")) / "picture-folder-test";
    // Clearing first keeps files from an earlier run out of the listing.
    fs::remove_all(root);
    fs::create_directories(root / "drivers");
  }
  void TearDown() override { fs::remove_all(root); }
  void Touch(const std::string& name) { std::ofstream(root / "drivers" / name) << "dummy"; }
  fs::path root;
};

TEST_F(PictureFolderTest, OnlyPngFilesInEitherSpelling) {
  // "odd.Png", the JPEG, the bare "png" and "b.png.txt" must all be left out.
  for (const char* name : {"zed.png", "Amy.PNG", "odd.Png", "photo.jpg", "png", "b.png.txt"}) Touch(name);
  fs::create_directories(root / "drivers" / "folder.png");
  fs::create_symlink(root / "drivers" / "zed.png", root / "drivers" / "link.png");
  // A link whose target is missing is dropped, while "link.png" to an existing file stays.
  fs::create_symlink(root / "drivers" / "gone.png", root / "drivers" / "dangling.png");
  const PictureFolder folder = ListPictureFolder(root / "drivers");
  EXPECT_TRUE(folder.found);
  EXPECT_EQ(folder.path, (root / "drivers").string());
  const std::string d = (root / "drivers").string() + "/";
  // Byte order puts "Amy.PNG" before the lowercase names.
  EXPECT_EQ(folder.files, (std::vector<std::string>{d + "Amy.PNG", d + "link.png", d + "zed.png"}));

  EXPECT_FALSE(ListPictureFolder(root / "missing").found);
  Touch("plain.png");
  // A path naming a file, not a folder, is not found and lists nothing.
  const PictureFolder file = ListPictureFolder(root / "drivers" / "plain.png");
  EXPECT_FALSE(file.found);
  EXPECT_TRUE(file.files.empty());
}

// 22 driver records give 21 stock opponents (the King's entry apart) plus one per face picture.
TEST_F(PictureFolderTest, TheRosterTakesItsFacesFromTheFolder) {
  Touch("rED_devil.png");
  Touch("Ace.PNG");
  Touch("ignored.Png");
  Career career;
  OpponentRoster& roster = career.GetRoster();
  // The lister maps each folder name onto the test root, so "drivers" resolves there and no
  // stickers folder exists.
  roster.SetPictureFolderLister([this](const std::string& name) { return ListPictureFolder(root / name); });
  std::vector<HmDriverData> records(22);
  std::vector<std::string> names;
  for (int i = 0; i < 22; ++i) names.push_back("Stock " + std::to_string(i));
  roster.SetDriverTables(records, names, std::vector<int32_t>(22, 0));
  std::mt19937 rng(3);
  career.BuildRoster(rng);
  // 21 stock opponents plus the two face pictures, "ignored.Png" not counting.
  EXPECT_EQ(roster.GetOpponentCount(), 23);
  EXPECT_EQ(roster.GetCustomFaces().size(), 2u);
  EXPECT_TRUE(roster.GetCustomStickers().empty()) << "no stickers folder";
  int own = 0;
  for (int i = 0; i < roster.GetOpponentCount(); ++i) {
    const DriverProfile& p = roster.GetOpponent(i)->profile;
    if (p.stockIndex >= 0) continue;
    ++own;
    // The name is the file stem with its first letter raised and the rest lowered.
    EXPECT_TRUE(p.name == "Red_devil" || p.name == "Ace") << p.name;
  }
  EXPECT_EQ(own, 2);
}

}  // namespace
