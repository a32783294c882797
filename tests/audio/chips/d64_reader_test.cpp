/*
 * Tests ExtractD64File and D64SectorOffset on 1541 disk images. Reference images are checked
 * against listings that give each entry's name, type, size and SHA-256. Images built with
 * D64Writer cover name and type matching, directory entries in a later sector, and a sector 20
 * stored past the normal layout. Images with broken links must extract to nothing or stop at a
 * fixed sector count.
 */
#include "audio/chips/d64_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "support/pure/d64_writer.h"
#include "support/pure/refdata.h"
#include "support/pure/sha256.h"

namespace {

// Reads the whole file as bytes. A file that cannot be opened gives an empty vector.
std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<uint8_t> Extract(const std::vector<uint8_t>& image, const std::string& name) {
  return ExtractD64File(image.data(), image.size(), name);
}

// The seed shifts the pattern (seed 1 gives 1, 8, 15, ...), so swapped or wrong files never
// compare equal.
std::vector<uint8_t> Bytes(size_t n, uint8_t seed) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(seed + i * 7);
  return v;
}

TEST(D64Reader, ExtractsEveryProgramOfTheReferenceImages) {
  QW_REFDATA_OR_SKIP(dir, "d64");
  // 1    "TEST.PRG" prg   start 17/0 bytes 46 sha256 8233...
  const std::regex line(R"re(^\d+\s+"([^"]*)"\s+(\S+)\s+start \d+/\d+ bytes (\d+) sha256 ([0-9a-f]{64}))re");
  int images = 0;
  int programs = 0;
  for (const auto& file : std::filesystem::directory_iterator(dir)) {
    if (file.path().extension() != ".d64") continue;
    ++images;
    const std::vector<uint8_t> image = ReadFile(file.path());
    std::ifstream listing(dir / "expected" / (file.path().stem().string() + ".contents.txt"));
    ASSERT_TRUE(listing) << file.path();
    std::string text;
    while (std::getline(listing, text)) {
      std::smatch m;
      if (!std::regex_search(text, m, line)) continue;
      std::string name = m[1];
      // Lower-cases names because the extractor only matches lower-case requests, as the next test
      // shows.
      std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
      const std::vector<uint8_t> got = Extract(image, name);
      // Entries that are not programs must extract to nothing.
      if (m[2].str().find("prg") == std::string::npos) {
        EXPECT_TRUE(got.empty()) << name << " is no program";
        continue;
      }
      ++programs;
      EXPECT_EQ(got.size(), std::stoul(m[3])) << file.path().filename() << " " << name;
      EXPECT_EQ(Sha256Hex(got.data(), got.size()), m[4].str()) << file.path().filename() << " " << name;
    }
  }
  // The counts stop the test from passing silently when the reference directory is empty.
  EXPECT_EQ(images, 2);
  EXPECT_EQ(programs, 7);
}

TEST(D64Reader, ComputesSectorOffsetsAcrossTheZones) {
  EXPECT_EQ(D64SectorOffset(1, 0), 0u);
  // Tracks 1 to 17 hold 21 sectors each, so track 18 sector 1 is sector 17*21+1 of the image, at
  // 256 bytes per sector.
  EXPECT_EQ(D64SectorOffset(18, 1), (17 * 21 + 1) * 256u);
  // Tracks 18 to 24 hold 19 sectors each.
  EXPECT_EQ(D64SectorOffset(25, 0), (17 * 21 + 7 * 19) * 256u);
  // 174848 bytes is 683 sectors, the size of a 35-track image.
  EXPECT_EQ(D64SectorOffset(36, 0), 174848u);
}

TEST(D64Reader, FindsProgramsByTypeAndFullName) {
  D64Writer w;
  // Type 0x82 is a closed program, 0x02 an unclosed one and 0x81 a sequential file. Only the two
  // program types are extracted.
  w.AddFile("CLOSED", Bytes(300, 1), 0x82);
  w.AddFile("OPEN", Bytes(10, 2), 0x02);
  w.AddFile("SEQFILE", Bytes(10, 3), 0x81);
  w.AddFile("SIXTEEN CHARS XY", Bytes(5, 4));
  // The four earlier files and nine fillers fill the first directory sector's eight entries, which
  // pushes LAST into the next sector.
  for (int i = 0; i < 9; ++i) w.AddFile("FILLER" + std::to_string(i), Bytes(3, 5));
  w.AddFile("LAST", Bytes(254, 6));  // in the second directory sector
  w.AddFile("CLOSED", Bytes(4, 7));  // a later entry of the same name is not taken
  const std::vector<uint8_t>& image = w.Image();

  EXPECT_EQ(Extract(image, "closed"), Bytes(300, 1));
  EXPECT_EQ(Extract(image, "open"), Bytes(10, 2));
  EXPECT_TRUE(Extract(image, "seqfile").empty());
  EXPECT_EQ(Extract(image, "sixteen chars xy"), Bytes(5, 4));
  EXPECT_EQ(Extract(image, "last"), Bytes(254, 6));
  EXPECT_TRUE(Extract(image, "CLOSED").empty());  // callers pass lower-case names
  EXPECT_TRUE(Extract(image, "missing").empty());
}

TEST(D64Reader, AcceptsSectorTwentyOnEveryTrackWhenTheImageHoldsIt) {
  D64Writer w;
  const D64Writer::Location at = w.AddFile("FAR", Bytes(20, 9));
  std::vector<uint8_t> image = w.Image();
  // The standard layout has no sector 20 on track 35. The file's sector is copied there, and the
  // image is grown just enough to hold it.
  const size_t far = D64SectorOffset(35, 20);
  image.resize(far + 256);
  std::copy_n(image.begin() + static_cast<std::ptrdiff_t>(D64SectorOffset(at.track, at.sector)), 256,
              image.begin() + static_cast<std::ptrdiff_t>(far));
  uint8_t* entry = image.data() + D64SectorOffset(18, 1);
  // Bytes 3 and 4 of the first directory entry give the file's first track and sector.
  entry[3] = 35;
  entry[4] = 20;
  EXPECT_EQ(Extract(image, "far"), Bytes(20, 9));
  image.pop_back();
  EXPECT_TRUE(Extract(image, "far").empty());
}

TEST(D64Reader, DamagedImagesGiveEmptyOrBoundedResults) {
  D64Writer w;
  const D64Writer::Location at = w.AddFile("PROG", Bytes(600, 3));
  const std::vector<uint8_t> good = w.Image();
  const size_t first = D64SectorOffset(at.track, at.sector);
  const size_t directory = D64SectorOffset(18, 1);

  // A bad link after the first sector spoils the whole file, not just its tail.
  struct Link {
    const char* what;
    int track;
    int sector;
  };
  // Track 41 and sector 21 lie outside any track. Track 40 is valid in form but past the end of
  // this image.
  const Link links[] = {
      {"next track out of range", 41, at.sector + 1},
      {"next sector out of range", at.track, 21},
      {"next sector lies past the 35-track image", 40, 0},
  };
  ASSERT_EQ(good.size(), D64SectorOffset(36, 0));
  ASSERT_GT(D64SectorOffset(40, 0), good.size());
  std::vector<uint8_t> image;
  for (const Link& link : links) {
    image = good;
    // The first two bytes of every file sector link to the next track and sector.
    image[first] = static_cast<uint8_t>(link.track);
    image[first + 1] = static_cast<uint8_t>(link.sector);
    EXPECT_TRUE(Extract(image, "prog").empty()) << link.what;
  }

  image = good;
  // A first track of 0 means a file with no sectors.
  image[directory + 3] = 0;  // first track 0: a file with no sectors
  EXPECT_TRUE(Extract(image, "prog").empty());

  image = good;
  // The directory sector is one byte short, so nothing can be found.
  image.resize(D64SectorOffset(18, 1) + 255);  // directory sector cut short
  EXPECT_TRUE(Extract(image, "prog").empty());
  EXPECT_TRUE(ExtractD64File(nullptr, 0, "prog").empty());

  // A file chain that links to itself stops after 800 sectors with what it gathered.
  image = good;
  image[first] = static_cast<uint8_t>(at.track);
  image[first + 1] = static_cast<uint8_t>(at.sector);
  // A self-linked chain stops after 800 sectors of 254 data bytes each, 203200 bytes in all.
  EXPECT_EQ(Extract(image, "prog").size(), 800u * 254u);

  // A directory chain that links to itself ends the search.
  image = good;
  // The directory sector links to itself. The search ends instead of looping, and a name inside
  // that sector is still found.
  image[directory] = 18;
  image[directory + 1] = 1;
  EXPECT_TRUE(Extract(image, "nothere").empty());
  EXPECT_EQ(Extract(image, "prog"), Bytes(600, 3));
}

}  // namespace
