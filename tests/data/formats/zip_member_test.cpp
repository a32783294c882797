/*
 * Tests ZipContainsFile and ZipExtractToMemory on reference archives and on archives the test
 * writes itself. Members are looked up by their full path in any letter case. A failed extraction
 * returns an empty vector and logs one line, which the fixture's LibraryLogCapture collects so
 * each test checks both the result and the exact messages. ZipContainsFile answers false without
 * logging.
 */
#include "data/formats/zip_member.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "support/pure/library_log_capture.h"
#include "support/pure/refdata.h"
#include "support/pure/zip_writer.h"

namespace {

using Bytes = std::vector<uint8_t>;
namespace fs = std::filesystem;

// Gives every test a new log capture and a scratch folder in the test build directory. SetUp only
// creates the folder, so files in it are overwritten rather than removed.
class ZipMember : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(QW_TEST_BINARY_DIR) / "zip_member_test";
    fs::create_directories(dir_);
  }

  LibraryLogCapture log_;
  fs::path dir_;
};

// Bitwise CRC-32 as zip archives use it: the reflected polynomial 0xEDB88320, a start value of all
// ones and an inversion at the end.
uint32_t Crc32(const Bytes& bytes) {
  uint32_t crc = 0xFFFFFFFF;
  for (uint8_t b : bytes) {
    crc ^= b;
    // 0u - (crc & 1) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // applied without a branch; >> binds tighter than ^.
    for (int k = 0; k < 8; ++k) crc = crc >> 1 ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

Bytes ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& path, const Bytes& bytes) {
  // trunc makes a shorter archive fully replace a longer earlier file of the same name.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes Text(const std::string& s) {
  return Bytes(s.begin(), s.end());
}

TEST_F(ZipMember, ReferenceArchivesGiveEveryListedMember) {
  QW_REFDATA_OR_SKIP(dir, "zip");
  for (const char* name : {"stored", "deflated"}) {
    SCOPED_TRACE(name);
    const fs::path zip = dir / (std::string(name) + ".zip");
    // The expected listing is the output of unzip -v for the same archive.
    std::ifstream listing(dir / "expected" / (std::string(name) + ".unzip-v.txt"));
    ASSERT_TRUE(listing);
    // The member lines stand between the two rules of dashes.
    std::string line;
    int rules = 0;
    int members = 0;
    // Member lines lie between the two rules; once the second rule is seen, the loop leaves at the
    // next read.
    while (std::getline(listing, line) && rules < 2) {
      if (line.rfind("--------", 0) == 0) {
        ++rules;
        continue;
      }
      if (rules != 1) continue;
      std::istringstream row(line);
      size_t length = 0;
      std::string method, size, ratio, date, time, crc, member;
      // Columns follow unzip -v: length, method, compressed size, ratio, date, time, CRC-32 and
      // name. Only the length, CRC and name are checked.
      row >> length >> method >> size >> ratio >> date >> time >> crc >> member;
      EXPECT_TRUE(ZipContainsFile(zip, member)) << member;
      ++members;
      // Directory entries end in '/' and are only checked for presence.
      if (member.back() == '/') continue;
      const Bytes bytes = ZipExtractToMemory(zip, member);
      EXPECT_EQ(bytes.size(), length) << member;
      // The listed CRC is hexadecimal, hence base 16.
      EXPECT_EQ(Crc32(bytes), std::stoul(crc, nullptr, 16)) << member;
    }
    EXPECT_GT(members, 0);
  }
  // Reading every listed member must log nothing.
  EXPECT_TRUE(log_.Take().empty());
}

TEST_F(ZipMember, NamesAreFullPathsInAnyCase) {
  const fs::path zip = dir_ / "names.zip";
  const Bytes exe = Text("packed program");
  // A folder entry, a deflated program inside it and an empty stored member at the top level.
  WriteZip(zip, {{"hm1/", {}, false}, {"hm1/hm.exe", exe, true}, {"Empty.bin", {}, false}});
  EXPECT_EQ(ZipExtractToMemory(zip, "HM1/HM.EXE"), exe);
  EXPECT_TRUE(ZipContainsFile(zip, "Hm1/Hm.Exe"));
  EXPECT_TRUE(ZipContainsFile(zip, "empty.bin"));
  // An empty member extracts to an empty vector with no log line, so only the log tells it apart
  // from a failure.
  EXPECT_TRUE(ZipExtractToMemory(zip, "empty.bin").empty());
  EXPECT_TRUE(log_.Take().empty());

  // The name without its folder does not match. ZipContainsFile stays silent, and only the
  // extraction logs.
  EXPECT_FALSE(ZipContainsFile(zip, "HM.EXE"));
  EXPECT_TRUE(ZipExtractToMemory(zip, "HM.EXE").empty());
  EXPECT_EQ(log_.Take(),
            std::vector<std::string>{"ZipExtractToMemory: 'HM.EXE' not found in " + zip.string()});
}

TEST_F(ZipMember, MissingOrForeignArchivesFailOnce) {
  const fs::path text = dir_ / "not-a-zip.txt";
  WriteFile(text, Text("just some text, no archive"));
  for (const fs::path& path : {text, dir_ / "missing.zip"}) {
    // Clears lines left by earlier steps so each path is judged on its own messages.
    log_.Take();
    EXPECT_FALSE(ZipContainsFile(path, "a"));
    EXPECT_TRUE(log_.Take().empty());
    EXPECT_TRUE(ZipExtractToMemory(path, "a").empty());
    EXPECT_EQ(log_.Take(), std::vector<std::string>{"ZipExtractToMemory: cannot open zip: " + path.string()});
  }
}

// Rewrites the uncompressed-size field of the first member in both its local and central headers.
Bytes WithDeclaredSize(Bytes zip, uint32_t size) {
  // Finds the first occurrence of the signature and writes size little-endian at field. The bound
  // keeps all four written bytes inside the archive.
  auto patch = [&](const char* signature, size_t field) {
    for (size_t i = 0; i + field + 4 <= zip.size(); ++i) {
      if (memcmp(zip.data() + i, signature, 4) != 0) continue;
      for (int k = 0; k < 4; ++k) zip[i + field + k] = static_cast<uint8_t>(size >> (8 * k));
      return;
    }
    // FAIL only leaves the lambda, so the test is marked failed and the copy is returned
    // unchanged.
    FAIL() << "no header";
  };
  // The uncompressed size sits 22 bytes into a local header and 24 bytes into a central directory
  // header.
  patch("PK\x03\x04", 22);
  patch("PK\x01\x02", 24);
  return zip;
}

TEST_F(ZipMember, DamagedMembersAreRefused) {
  Bytes data(5000);
  // Every seventh byte holds the low byte of its index, and the rest are zero.
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i % 7 == 0 ? i : 0);
  for (bool deflate : {false, true}) {
    SCOPED_TRACE(deflate ? "deflated" : "stored");
    const fs::path good = dir_ / "good.zip";
    WriteZip(good, {{"DATA.BIN", data, deflate}});
    // The undamaged archive must extract first, here by a lowercase name, so the failures below
    // come from the damage alone.
    ASSERT_EQ(ZipExtractToMemory(good, "data.bin"), data);
    const Bytes archive = ReadFile(good);

    Bytes corrupt = archive;
    corrupt[30 + 8 + 100] ^= 0x55;  // inside the member's data, after its local header and name
    const struct {
      const char* what;
      Bytes bytes;
    } cases[] = {
        {"declared shorter", WithDeclaredSize(archive, 4000)},
        {"declared longer", WithDeclaredSize(archive, 6000)},
        // The test program runs with allocations above the limit forbidden, so a reader that
        // trusted these two sizes would abort here rather than fail quietly on the short data.
        {"declared just above the limit",
         WithDeclaredSize(archive, static_cast<uint32_t>(kZipMemberSizeLimit + 1))},
        {"declared beyond any game file", WithDeclaredSize(archive, 0xFFFFFFF0u)},
        {"data changed", corrupt},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.what);
      const fs::path bad = dir_ / "bad.zip";
      WriteFile(bad, c.bytes);
      log_.Take();
      // Every damaged case must give an empty result and exactly one failure line.
      EXPECT_TRUE(ZipExtractToMemory(bad, "DATA.BIN").empty());
      EXPECT_EQ(log_.Take(),
                std::vector<std::string>{"ZipExtractToMemory: extraction failed for 'DATA.BIN'"});
    }
  }
}

}  // namespace
