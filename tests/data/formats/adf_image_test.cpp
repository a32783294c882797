/*
 * Tests the reader that lists and extracts files from Amiga disk images held in memory. The images
 * come from three places: reference images with expected listings, images built by the test
 * writer, and copies damaged on purpose. List and Extract wrap the C-style calls, copy every
 * result into vectors and free the returned structures, so no test handles that ownership itself.
 * Failures are seen through the returned flags and through the lines LibraryLogOf captures from
 * the library log. CollidingNames makes names that share a hash slot, so chain order and looping
 * chains can be exercised.
 */
#include "data/formats/adf_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "data/formats/adf_layout.h"
#include "support/pure/adf_writer.h"
#include "support/pure/hash_forge.h"
#include "support/pure/library_log_capture.h"
#include "support/pure/refdata.h"
#include "support/pure/sha256.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // Reads the whole file as raw bytes; a file that cannot be opened yields an empty vector.
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every root file name, in the reader's order; `ok` false when the listing failed.
std::vector<std::string> List(const Bytes& image, const char* suffix = "", bool* ok = nullptr) {
  std::vector<std::string> names;
  // A null list means the listing failed; a non-null one is owned here and must go back through
  // free_adf_file_list.
  AdfFileList* list = list_adf_files_from_buffer(image.data(), image.size(), suffix);
  // Set before the early return, so a caller can tell a failed listing from a root with no files.
  if (ok != nullptr) *ok = list != nullptr;
  if (list == nullptr) return names;
  // Names are copied into std::string before the list is freed, so nothing points into freed
  // memory.
  for (size_t i = 0; i < list->count; ++i) names.emplace_back(list->names[i]);
  free_adf_file_list(list);
  return names;
}

// The file's bytes; `found` false when extraction failed.
Bytes Extract(const Bytes& image, const std::string& name, bool* found = nullptr) {
  AdfFileData* file = extract_adf_file_from_buffer(image.data(), image.size(), name.c_str());
  if (found != nullptr) *found = file != nullptr;
  if (file == nullptr) return {};
  // The bytes are copied before free_adf_file. An empty file comes back non-null with size 0, so
  // only `found` tells it apart from a failure.
  Bytes bytes(file->data, file->data + file->size);
  free_adf_file(file);
  return bytes;
}

// Turns each byte into two lower-case hex digits, high nibble first. 'A' (0x41) gives "41" and
// 0xC7 gives "c7"; unsigned char keeps bytes above 0x7F from shifting as negative values.
std::string Hex(const std::string& s) {
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char c : s) {
    hex += kDigits[c >> 4];
    hex += kDigits[c & 15];
  }
  return hex;
}

Bytes Pattern(size_t size, uint8_t seed) {
  Bytes bytes(size);
  // Gives deterministic filler. The i / 251 term adds one every 251 bytes so the sequence does not
  // simply repeat every 256. With seed 3, bytes 0..2 are 3, 10, 17, and byte 251 is (1757 + 3 + 1)
  // mod 256 = 225.
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + seed + i / 251);
  return bytes;
}

// Two names of the given prefix that fall into the same hash slot.
std::pair<std::string, std::string> CollidingNames(const std::string& prefix, bool international) {
  // One entry per hash slot, indexed by the slot adf_name_hash returns; the slot is used as an
  // index, so it must stay below 72.
  std::vector<std::string> by_slot(72);
  // No bound is needed: 73 names cannot fill 72 slots without a repeat, so the loop ends by the
  // 73rd name at the latest.
  for (int i = 0;; ++i) {
    const std::string name = prefix + std::to_string(i);
    const uint32_t slot =
        adf_name_hash(reinterpret_cast<const uint8_t*>(name.data()), name.size(), international);
    // The earlier name comes first, so a caller that adds the pair in order puts `first` ahead of
    // `second` in the chain.
    if (!by_slot[slot].empty()) return {by_slot[slot], name};
    by_slot[slot] = name;
  }
}

TEST(AdfImage, ReferenceImagesListAndExtractEveryRootFile) {
  QW_REFDATA_OR_SKIP(dir, "adf");
  for (const char* image_name : {"testofs", "testffs", "blank", "links"}) {
    SCOPED_TRACE(image_name);
    const Bytes image = ReadFile(dir / (std::string(image_name) + ".adf"));
    std::ifstream expected(dir / "expected" / (std::string(image_name) + ".root-files.tsv"));
    ASSERT_TRUE(expected) << "missing expected listing";
    std::string line;
    // The header row is read and dropped before the data rows.
    std::getline(expected, line);  // column titles
    std::vector<std::string> rows;
    while (std::getline(expected, line)) {
      // Blank lines are skipped so a trailing newline adds no row.
      if (!line.empty()) rows.push_back(line);
    }

    bool ok = false;
    std::vector<std::string> names = List(image, "", &ok);
    ASSERT_TRUE(ok);
    // The reader's order follows its own walk of the root, so names are sorted before being
    // matched row by row against the sorted expected file.
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
      std::istringstream row(rows[i]);
      std::string name_hex, sha;
      size_t size = 0;
      // Each row holds the name as hex, the byte size and the SHA-256 as hex, separated by
      // whitespace.
      row >> name_hex >> size >> sha;
      // Names are compared as hex so that non-ASCII bytes match exactly.
      EXPECT_EQ(Hex(names[i]), name_hex);
      bool found = false;
      const Bytes bytes = Extract(image, names[i], &found);
      ASSERT_TRUE(found) << names[i];
      EXPECT_EQ(bytes.size(), size) << names[i];
      EXPECT_EQ(Sha256Hex(bytes.data(), bytes.size()), sha) << names[i];
    }
  }
}

TEST(AdfImage, ReferenceNamesCompareWithoutCase) {
  QW_REFDATA_OR_SKIP(dir, "adf");
  const Bytes ofs = ReadFile(dir / "testofs.adf");
  bool found = false;
  // The lower-case request still finds the file, which shows that lookup ignores case.
  EXPECT_EQ(Extract(ofs, "moon.gif", &found).size(), 173847u);
  EXPECT_TRUE(found);
  // The international disk upper-cases Latin-1 letters: 0xE7 matches 0xC7.
  EXPECT_EQ(Extract(ofs,
                    "FRAN\xC7"
                    "AIS",
                    &found)
                .size(),
            1u);
  EXPECT_TRUE(found);
  // Directories and links of the reference disks are no files to extract.
  const Bytes links = ReadFile(dir / "links.adf");
  // The empty default suffix lists every root file.
  const std::vector<std::string> files = List(links);
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0], "file1");
}

// One disk variant: file system kind, international name hashing and density, passed in that order
// to the writer.
struct Layout {
  bool ffs;
  bool international;
  bool high_density;
};

class AdfRoundTrip : public testing::TestWithParam<Layout> {};

// Builds a root holding a large file, an empty file, two names that collide in the hash table, a
// subdirectory with a file, a hard link and a soft link. It then checks that only the root's plain
// files are listed and extracted.
TEST_P(AdfRoundTrip, WriterImagesReadBack) {
  const Layout layout = GetParam();
  AdfWriter writer({layout.ffs, layout.international, layout.high_density, "QW"});
  // Large enough for several extension blocks (72 data blocks per table).
  const Bytes big = Pattern(layout.high_density ? 400000 : 120000, 3);
  const Bytes small = Pattern(1000, 9);
  // The colliding pair is chosen with the same international flag as the disk, because the hash
  // depends on it.
  const auto [first, second] = CollidingNames("C", layout.international);
  // The returned header block is kept as the hard link's target.
  const uint32_t big_header = writer.AddFile("Big.bin", big);
  writer.AddFile("empty", {});
  writer.AddFile(first, small);
  writer.AddFile(second, Pattern(489, 1));
  const uint32_t sub = writer.AddDirectory("Sub");
  writer.AddFile("inner", small, sub);
  writer.AddHardLink("hard", big_header);
  writer.AddSoftLink("soft", "Sub/inner");
  const Bytes image = writer.Build();
  // A double-density image is 1760 blocks of 512 bytes (901120); high density doubles that to
  // 1802240.
  ASSERT_EQ(image.size(), layout.high_density ? 1802240u : 901120u);

  std::vector<std::string> names = List(image);
  // Colliding names come in chain order, the order they were added in.
  const auto at_first = std::find(names.begin(), names.end(), first);
  ASSERT_NE(at_first, names.end());
  // Guards the dereference of the next element below.
  ASSERT_NE(at_first + 1, names.end());
  EXPECT_EQ(*(at_first + 1), second);
  // Apart from the colliding pair, the listing order is not fixed, so the whole list is compared
  // after sorting.
  std::sort(names.begin(), names.end());
  std::vector<std::string> expected = {"Big.bin", "empty", first, second};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names, expected);

  bool found = false;
  // An upper-case request finds "Big.bin".
  EXPECT_EQ(Extract(image, "BIG.BIN", &found), big);
  EXPECT_TRUE(found);
  EXPECT_EQ(Extract(image, second), Pattern(489, 1));
  EXPECT_EQ(Extract(image, first), small);
  // Called directly to see the raw result: an empty file must be a non-null entry of size 0, not a
  // failure.
  AdfFileData* empty = extract_adf_file_from_buffer(image.data(), image.size(), "empty");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->size, 0u);
  free_adf_file(empty);
  // Only the root's plain files are reachable.
  for (const char* absent : {"inner", "Sub", "hard", "soft", "Sub/inner"}) {
    // Each failed lookup must log exactly one line naming the requested file.
    EXPECT_EQ(LibraryLogOf([&] { Extract(image, absent, &found); }),
              std::vector<std::string>{"Cannot find file '" + std::string(absent) + "' in ADF"});
    EXPECT_FALSE(found) << absent;
  }
}

// Runs the round trip on four variants; the name generator turns them into "OfsDd", "FfsDd",
// "OfsIntlHd" and "FfsIntlHd".
INSTANTIATE_TEST_SUITE_P(Layouts, AdfRoundTrip,
                         testing::Values(Layout{false, false, false}, Layout{true, false, false},
                                         Layout{false, true, true}, Layout{true, true, true}),
                         [](const testing::TestParamInfo<Layout>& info) {
                           return std::string(info.param.ffs ? "Ffs" : "Ofs") +
                                  (info.param.international ? "Intl" : "") +
                                  (info.param.high_density ? "Hd" : "Dd");
                         });

TEST(AdfImage, ListingFiltersBySuffixInAnyCase) {
  // Default options give the image the test below relies on.
  AdfWriter writer({});
  writer.AddFile("GAME.SAV", {1});
  writer.AddFile("game.sav", {2});
  writer.AddFile("game.sav.bak", {3});
  writer.AddFile("s", {4});
  for (int i = 0; i < 20; ++i) writer.AddFile("slot" + std::to_string(i) + ".Sav", {5});
  const Bytes image = writer.Build();
  std::vector<std::string> saves = List(image, ".sav");
  // The 22 are "GAME.SAV", "game.sav" and the twenty "slotN.Sav". "game.sav.bak" does not end in
  // the suffix, and "s" is shorter than it.
  EXPECT_EQ(saves.size(), 22u);
  EXPECT_NE(std::find(saves.begin(), saves.end(), "GAME.SAV"), saves.end());
  EXPECT_EQ(std::find(saves.begin(), saves.end(), "game.sav.bak"), saves.end());
  // A null suffix filters nothing, so all 24 files are listed.
  EXPECT_EQ(List(image, nullptr).size(), 24u);
  EXPECT_TRUE(List(image, "nothing").empty());
  // An empty suffix matches any name; a name shorter than the suffix never does.
  EXPECT_TRUE(has_suffix_nocase("a", ""));
  EXPECT_FALSE(has_suffix_nocase("v", ".sav"));
}

TEST(AdfImage, NonImagesFailToMount) {
  struct Case {
    const char* what;
    Bytes image;
    const char* message_start;
  };
  Bytes wrong_flags = AdfWriter({}).Build();
  // Changes the flag byte that follows the disk type letters to the long-name variant named in the
  // case below.
  wrong_flags[3] = 6;
  Bytes no_root = AdfWriter({}).Build();
  // Block 880 is the root of a double-density disk; changing its secondary type leaves the reader
  // no root block.
  SetAdfLong(no_root, 880, adf::kOffSecType, 2);
  // Images that are empty or too small fail while the device is being opened. Images of the right
  // size whose contents are not valid fail while the volume is mounted. 901119 is one byte short
  // of a double-density image.
  const std::vector<Case> cases = {
      {"empty", {}, "Cannot mount ADF device: "},
      {"truncated", Bytes(901119, 0), "Cannot mount ADF device: "},
      {"zeros", Bytes(901120, 0), "Cannot mount volume from ADF: "},
      {"long-name variant", wrong_flags, "Cannot mount volume from ADF: "},
      {"no root block", no_root, "Cannot mount volume from ADF: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both the listing and the extraction entry points must fail the same way.
    for (bool listing : {false, true}) {
      // Starts true so the check shows the helper cleared it.
      bool ok = true;
      const std::vector<std::string> lines = LibraryLogOf([&] {
        if (listing) {
          List(c.image, "", &ok);
        } else {
          Extract(c.image, "x", &ok);
        }
      });
      EXPECT_FALSE(ok);
      ASSERT_EQ(lines.size(), 1u);
      // rfind at position 0 returns 0 only when the line starts with the expected prefix.
      EXPECT_EQ(lines[0].rfind(std::string(c.message_start), 0), 0u) << lines[0];
    }
  }
  // A null buffer fails at the device stage with its own message, whatever length is passed.
  EXPECT_EQ(LibraryLogOf([] { EXPECT_EQ(extract_adf_file_from_buffer(nullptr, 901120, "x"), nullptr); }),
            std::vector<std::string>{"Cannot mount ADF device: no image"});
}

// The reader ignores checksums, so they are checked here: later tests hand these images to code that
// may not.
TEST(AdfImage, WriterChecksumsAreValid) {
  AdfWriter writer({false, false, false, "Sums"});
  writer.AddFile("f", Pattern(40000, 4));
  writer.AddDirectory("d");
  const Bytes image = writer.Build();
  // Sums the 256 longs of the two boot blocks, feeding each carry back in. A valid boot checksum
  // makes the total all ones.
  uint32_t boot = 0;
  for (size_t offset = 0; offset < 1024; offset += 4) {
    const uint32_t value = AdfLong(image, 0, offset);
    boot += value;
    // An unsigned add that wrapped leaves a result smaller than the addend; the carry it lost is
    // added back.
    if (boot < value) ++boot;
  }
  EXPECT_EQ(boot, 0xFFFFFFFFu);
  size_t checked = 0;
  // Blocks 0 and 1 are the boot area checked above, so the scan starts at 2 and runs to the last
  // of the 1760 blocks.
  for (uint32_t block = 2; block < 1760; ++block) {
    const uint32_t type = AdfLong(image, block, 0);
    // 2, 8 and 16 are the ADF header, data and extension-list block types.
    const bool structure = type == 2 || type == 8 || type == 16;
    // The bitmap block at 881 has no type word, only its checksum in the first long, so it is
    // added by number.
    if (!structure && block != 881) continue;
    uint32_t sum = 0;
    // With the stored checksum included, the 128 longs of a valid block add up to zero.
    for (size_t offset = 0; offset < 512; offset += 4) sum += AdfLong(image, block, offset);
    EXPECT_EQ(sum, 0u) << "block " << block;
    ++checked;
  }
  // The 40000-byte file in OFS data blocks of 488 bytes each needs 82 of them, which is more than
  // the header's 72 table entries, hence one extension block.
  EXPECT_EQ(checked, 1 + 1 + 1 + 1 + 82 + 1u);  // root, bitmap, file, extension, data, directory
  // Used blocks are marked in the bitmap: block 2 (the file header) is taken, the last one is free.
  EXPECT_EQ(AdfLong(image, 881, 4) & 1u, 0u);
  // A set bit means free. Bit 0 of the first bitmap long is block 2, so block 1759 is bit 1757:
  // long 54 (offset 4 + 216 = 220), bit 29.
  EXPECT_NE(AdfLong(image, 881, 4 + (1757 / 32) * 4) & 1u << (1757 % 32), 0u);
}

TEST(AdfImage, DamagedChainsFailWithoutHangOrOverread) {
  for (bool ffs : {false, true}) {
    SCOPED_TRACE(ffs ? "FFS" : "OFS");
    AdfWriter writer({ffs, false, false, "D"});
    const Bytes big = Pattern(80000, 5);
    const uint32_t header = writer.AddFile("big", big);
    // Only `first` is added. A lookup of `second` lands in the same slot and must walk the chain
    // through `first` before it can give up.
    const auto [first, second] = CollidingNames("L", false);
    const uint32_t looped = writer.AddFile(first, {1, 2});
    const Bytes good = writer.Build();
    ASSERT_EQ(Extract(good, "big"), big);

    // The image is taken by value so each damage stays local, and the capture keeps the expected
    // error lines out of the log.
    auto extract_fails = [&](Bytes image, const std::string& name) {
      LibraryLogCapture quiet;
      bool found = true;
      Extract(image, name, &found);
      return !found;
    };
    const uint32_t extension = AdfLong(good, header, adf::kOffExtension);
    Bytes cut_table = good;
    // Entry 60 of the data-block table is pointed at block 5000, past the 1760 blocks of the disk.
    SetAdfLong(cut_table, header, adf::kOffTable + 60 * 4, 5000);
    Bytes no_extension = good;
    // 80000 bytes needs 164 OFS or 157 FFS data blocks, more than the header's 72 entries, so
    // dropping the extension link leaves the file short.
    SetAdfLong(no_extension, header, adf::kOffExtension, 0);
    Bytes extension_to_self = good;
    // The extension block is linked to itself, with its own count set to zero, so a reader that
    // just follows links would go round forever.
    SetAdfLong(extension_to_self, extension, adf::kOffExtension, extension);
    SetAdfLong(extension_to_self, extension, adf::kOffHighSeq, 0);
    Bytes huge_size = good;
    // Sets a byte size far beyond the disk, which the reader must reject before trying to allocate
    // it.
    SetAdfLong(huge_size, header, adf::kOffByteSize, 0xFFFFFFF0u);
    Bytes long_table = good;
    // The header claims more data blocks than its table can hold.
    SetAdfLong(long_table, header, adf::kOffHighSeq, 1000);
    EXPECT_TRUE(extract_fails(cut_table, "big"));
    EXPECT_TRUE(extract_fails(no_extension, "big"));
    EXPECT_TRUE(extract_fails(extension_to_self, "big"));
    {
      // Outside the capture: a reader that trusted this size would hit the test program's cap on
      // allocations and abort, and the report of it must reach the log.
      bool found = true;
      Extract(huge_size, "big", &found);
      EXPECT_FALSE(found);
    }
    EXPECT_TRUE(extract_fails(long_table, "big"));
    if (!ffs) {
      Bytes short_block = good;
      // Only OFS data blocks carry their own size field, so a zero-length first block can be made
      // only there.
      SetAdfLong(short_block, AdfLong(good, header, adf::kOffFirstData), adf::kOffDataSize, 0);
      EXPECT_TRUE(extract_fails(short_block, "big"));
    }

    // A hash chain that points back to itself: lookups of a colliding name end, listing reports it.
    Bytes loop = good;
    // Lookups of `first` still succeed because they match before the chain repeats; a lookup of
    // `second` needs the loop to be detected.
    SetAdfLong(loop, looped, adf::kOffHashChain, looped);
    EXPECT_TRUE(extract_fails(loop, second));
    EXPECT_EQ(Extract(loop, first), Bytes({1, 2}));
    bool ok = true;
    EXPECT_EQ(LibraryLogOf([&] { List(loop, "", &ok); }),
              std::vector<std::string>{"Cannot read root directory of ADF: hash chain loops"});
    EXPECT_FALSE(ok);
    Bytes outside = good;
    // 1760 is one past the last block of a double-density disk.
    SetAdfLong(outside, looped, adf::kOffHashChain, 1760);
    EXPECT_TRUE(extract_fails(outside, second));
    EXPECT_EQ(LibraryLogOf([&] { List(outside, "", &ok); }),
              std::vector<std::string>{"Cannot read root directory of ADF: bad block in hash chain"});
    EXPECT_FALSE(ok);
  }
}

TEST(AdfImage, ForgedHashKeepsTheImageReadable) {
  AdfWriter writer({true, false, false, "F"});
  writer.AddFile("HM.EXE", Pattern(5000, 2));
  Bytes image = writer.Build();
  for (uint32_t target : {0u, 0x12345678u, 0xFFFFFFFFu}) {
    // ForgeHash changes the image so that HashBytes gives the target, and the file inside must
    // still come back unchanged afterwards.
    ForgeHash(image, target);
    EXPECT_EQ(HashBytes(image), target);
    EXPECT_EQ(Extract(image, "HM.EXE"), Pattern(5000, 2));
  }
  // A fixed two-byte input checks HashBytes itself, apart from the forging.
  EXPECT_EQ(HashBytes({1, 2}), 33u + 2u);
}

}  // namespace
