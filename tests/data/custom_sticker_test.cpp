/*
 * Tests the custom-sticker helpers: which names count as sticker names, how a stored path is cut
 * down to its file name, and how a name resolves to a file in the data folder's stickers
 * subfolder. The resolve test writes real PNGs under HOME, checks what is accepted and what is
 * refused, then removes the folder.
 */
#include "data/custom_sticker.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/png_file.h"

namespace {

namespace fs = std::filesystem;

TEST(CustomStickerTest, OnlyPlainPngFileNamesAreStickerNames) {
  for (const char* name : {"flag.png", "FLAG.PNG", "hot rod.png", "a.png"})
    EXPECT_TRUE(IsCustomStickerName(name)) << name;
  // Upper and lower case are both accepted, but "flag.Png" is refused, so the extension must be
  // all one case; separators of either kind, a drive prefix and a control character all refuse a
  // name.
  for (const char* name : {"", ".png", "flag.Png", "flag.png.txt", "dir/flag.png", "..\\flag.png",
                           "C:flag.png", "..", ".", "/etc/passwd", "tab\t.png"}) {
    EXPECT_FALSE(IsCustomStickerName(name)) << name;
  }
}

TEST(CustomStickerTest, AStoredPathKeepsItsFileName) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"flag.png", "flag.png"},
      {"/home/ada/hollowmere/stickers/flag.png", "flag.png"},
      {"C:\\GAMES\\HM\\STICKERS\\ACE.PNG", "ACE.PNG"},
      {"/etc/passwd", ""},
      {"stickers/", ""},
      {"../../x.PNG", "x.PNG"},
  };
  // Only the last component is kept, and only when it is itself a sticker name: "/etc/passwd" and
  // a trailing slash both give an empty name.
  for (const auto& [stored, name] : cases) EXPECT_EQ(CustomStickerNameOf(stored), name) << stored;
}

TEST(CustomStickerTest, AStickerResolvesOnlyInTheFolderWithinItsLimits) {
  const fs::path data = fs::path(std::getenv("HOME")) / "custom-sticker-data";
  const fs::path folder = data / "stickers";
  ASSERT_TRUE(WriteSolidPng(folder / "fits.png", 72, 25));
  // tall.png is narrower than fits.png but one row taller, and its size reads back as 10 by 26, so
  // what refuses it below is a limit on its size, not a failure to read it.
  ASSERT_TRUE(WriteSolidPng(folder / "tall.png", 10, 26));
  fs::create_directories(folder / "dir.png");
  { std::ofstream(folder / "short.png") << "\x89PNG"; }
  EXPECT_EQ(ResolveCustomSticker(data, "fits.png"), folder / "fits.png");
  EXPECT_EQ(ReadPngSize(folder / "tall.png"), std::make_pair(10, 26));
  // dir.png is a folder, short.png has too few bytes for a size, gone.png is absent, and a
  // relative path back into the same folder is refused because it is not a plain name.
  for (const char* name : {"tall.png", "dir.png", "short.png", "gone.png", "../stickers/fits.png"}) {
    EXPECT_FALSE(ResolveCustomSticker(data, name)) << name;
  }
  EXPECT_FALSE(ReadPngSize(folder / "short.png"));
  fs::remove_all(data);
}

}  // namespace
