/*
 * Tests the MZ reader and writer and the EXEPACK unpacker as one chain. A program body is built or
 * read, written with WriteMz or packed with PackExepack, run through Unpack, and the image is
 * parsed again with ParseMz so bodies, relocations and entry registers can be compared. Damaged
 * inputs are made by parsing a packed file, editing its header fields or body, and writing it
 * back, so each case reaches one error string. The backward decompressor is also driven alone
 * through Decompress on hand-built buffers.
 */
#include "data/formats/exepack.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "data/formats/mz_exe.h"
#include "support/pure/exepack_packer.h"
#include "support/pure/refdata.h"

namespace {

using Bytes = std::vector<uint8_t>;
using exepack::MzExe;
using exepack::MzRelocation;

// Reads the whole file as bytes. A file that cannot be opened gives an empty vector, which the
// reference test asserts against.
Bytes ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A parse failure is recorded as a test failure, but a default MzExe is still returned so the
// calling test carries on and reports its own mismatches.
MzExe Parse(const Bytes& file) {
  std::string error;
  std::optional<MzExe> exe = exepack::ParseMz(file.data(), file.size(), &error);
  EXPECT_TRUE(exe.has_value()) << error;
  return exe.value_or(MzExe{});
}

// As with Parse, a write failure is recorded and whatever reached the output is returned.
Bytes Write(const MzExe& exe) {
  Bytes out;
  std::string error;
  EXPECT_TRUE(exepack::WriteMz(exe, out, &error)) << error;
  return out;
}

uint16_t FileWord(const Bytes& file, size_t offset) {
  // Little-endian 16-bit word; the caller must keep offset + 1 inside the file.
  return static_cast<uint16_t>(file[offset] | file[offset + 1] << 8);
}

// A program body with runs for fills and varied bytes for copies.
// A `shift` above 180 starts it with varied bytes, which the packer has to leave unpacked.
MzExe SampleProgram(size_t size, size_t shift = 0) {
  MzExe exe;
  exe.body.resize(size);
  for (size_t i = 0; i < size; ++i) {
    // With shift 0, each 300-byte period is 120 zeros then 180 varied bytes. With shift 200, the
    // first 100 bytes are varied before the first zero run.
    exe.body[i] = (i + shift) % 300 < 120 ? 0 : static_cast<uint8_t>(i * 37 >> 3);
  }
  exe.e_cs = 0x12;
  exe.e_ip = 0x34;
  exe.e_ss = 0x56;
  exe.e_sp = 0x200;
  exe.e_minalloc = 0x40;
  exe.e_maxalloc = 0xFFFF;
  // The relocations are listed out of segment order, with a second segment-0 entry last, so the
  // unpacked order shows the regrouping.
  exe.relocs = {{0x0000, 0x0049}, {0x1000, 0x0002}, {0x3000, 0xFFFE}, {0x0000, 0x0100}};
  return exe;
}

TEST(Exepack, ReferenceFilesUnpackToTheOriginalProgram) {
  // Skips the test when the reference directory is absent; otherwise `dir` names it.
  QW_REFDATA_OR_SKIP(dir, "exepack");
  const MzExe original = Parse(ReadFile(dir / "hello.exe"));
  ASSERT_EQ(original.body.size(), 374u);
  Bytes expected_body = original.body;
  // 374 is not a paragraph multiple, so the unpacked body comes back zero-padded to 384 bytes, 24
  // paragraphs.
  expected_body.resize(384, 0);
  const std::vector<MzRelocation> expected_relocs = {{0x0000, 0x0049}, {0x0000, 0x004B}};
  EXPECT_EQ(original.relocs, expected_relocs);

  // Both packed reference files must yield the same body, relocations and entry registers.
  for (const char* name : {"hello-masm4.00-exepack.exe", "hello-masm4.00-link.exe"}) {
    SCOPED_TRACE(name);
    const Bytes packed = ReadFile(dir / name);
    ASSERT_FALSE(packed.empty());
    const exepack::UnpackResult result = exepack::Unpack(packed.data(), packed.size());
    ASSERT_TRUE(result.ok()) << result.error;
    const MzExe unpacked = Parse(result.image);
    EXPECT_EQ(unpacked.body, expected_body);
    EXPECT_EQ(unpacked.relocs, expected_relocs);
    EXPECT_EQ(unpacked.e_cs, 0x0000);
    EXPECT_EQ(unpacked.e_ip, 0x0000);
    EXPECT_EQ(unpacked.e_ss, 0x0018);
    EXPECT_EQ(unpacked.e_sp, 0x0080);
  }
}

TEST(Exepack, PackedProgramsUnpackToTheSameProgram) {
  struct Case {
    const char* what;
    size_t size;
    size_t shift;
    ExepackPackOptions options;
  };
  // Going by the case names, an option second field of 1 skips nothing and 3 skips two paragraphs.
  // The 150000-byte case needs more than one copy command.
  const std::vector<Case> cases = {
      {"short header", 5000, 0, {}},
      {"odd size, padded to a paragraph", 1001, 0, {}},
      {"unpacked start", 5000, 200, {}},
      {"long header, no skip", 3000, 0, {true, 1}},
      {"long header, two paragraphs skipped", 3000, 250, {true, 3}},
      {"beyond one copy length", 150000, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const MzExe exe = SampleProgram(c.size, c.shift);
    const Bytes packed = PackExepack(exe, c.options);
    // Packing must actually shrink the sample below the size of the plain written MZ file.
    ASSERT_LT(packed.size(), Write(exe).size());
    const exepack::UnpackResult result = exepack::Unpack(packed.data(), packed.size());
    ASSERT_TRUE(result.ok()) << result.error;
    const MzExe unpacked = Parse(result.image);
    Bytes padded = exe.body;
    // Rounds up to a paragraph: 1001 becomes 1008 and 5000 becomes 5008, while 150000 is already a
    // multiple of 16.
    padded.resize((padded.size() + 15) / 16 * 16, 0);
    EXPECT_EQ(unpacked.body, padded);
    // Relocations come back as 64 KiB groups, in group order.
    const std::vector<MzRelocation> relocs = {
        {0x0000, 0x0049}, {0x0000, 0x0100}, {0x1000, 0x0002}, {0x3000, 0xFFFE}};
    EXPECT_EQ(unpacked.relocs, relocs);
    EXPECT_EQ(unpacked.e_cs, exe.e_cs);
    EXPECT_EQ(unpacked.e_ip, exe.e_ip);
    EXPECT_EQ(unpacked.e_ss, exe.e_ss);
    EXPECT_EQ(unpacked.e_sp, exe.e_sp);
    EXPECT_EQ(unpacked.e_minalloc, exe.e_minalloc);
    EXPECT_EQ(unpacked.e_maxalloc, exe.e_maxalloc);
  }
}

// Unpacks a packed sample after `change` edited its parsed form.
std::string UnpackError(const std::function<void(MzExe&)>& change, ExepackPackOptions options = {}) {
  // Packs a 2000-byte sample with the given options and parses the packed file, so `change` can
  // edit its header fields or body.
  MzExe packed = Parse(PackExepack(SampleProgram(2000), options));
  change(packed);
  const Bytes file = Write(packed);
  const exepack::UnpackResult result = exepack::Unpack(file.data(), file.size());
  // A failed unpack must leave no image; a non-empty image may only come with success.
  EXPECT_TRUE(result.image.empty() || result.ok());
  // The result is an empty string when the edited file still unpacks.
  return result.error;
}

TEST(Exepack, DamagedPackedFilesReportTheirFault) {
  // Offsets in the packed body: the stream up to the entry segment, then header, stub, relocations.
  auto header_at = [](const MzExe& exe) { return size_t{exe.e_cs} * 16; };
  // Stores the word little-endian into the body, the same byte order the header fields are read
  // in.
  auto set_word = [](MzExe& exe, size_t at, uint16_t value) {
    exe.body[at] = static_cast<uint8_t>(value);
    exe.body[at + 1] = static_cast<uint8_t>(value >> 8);
  };
  struct Case {
    const char* what;
    std::function<void(MzExe&)> change;
    const char* error;
  };
  // Offsets from the header start, as the cases use them: +6 is the block size, +12 the
  // destination length, +14 the signature with a short header or skip_len with a long one, and +16
  // the stub.
  const std::vector<Case> cases = {
      {"relocations in the MZ header",
       [](MzExe& e) {
         e.relocs.push_back({0, 0});
       },
       "relocations before decompression are not supported"},
      {"entry IP neither 16 nor 18", [](MzExe& e) { e.e_ip = 0; }, "unknown EXEPACK header length"},
      {"no signature", [&](MzExe& e) { e.body[header_at(e) + 14] = 'X'; }, "bad EXEPACK signature"},
      {"header past the end", [](MzExe& e) { e.e_cs = 0xF000; }, "EXEPACK header past end of file"},
      {"block cut short", [&](MzExe& e) { e.body.resize(e.body.size() - 1); }, "EXEPACK block too short"},
      {"exepack_size below the header", [&](MzExe& e) { set_word(e, header_at(e) + 6, 10); },
       "EXEPACK block too short"},
      {"no stub exit", [&](MzExe& e) { e.body[header_at(e) + 16 + 32] = 0x90; },
       "unknown EXEPACK decompression stub"},
      {"relocation count too large", [&](MzExe& e) { set_word(e, header_at(e) + 16 + 61, 500); },
       "EXEPACK relocation table truncated"},
      {"relocation table longer than its groups",
       [&](MzExe& e) {
         e.body.push_back(0);
         e.body.push_back(0);
         // The two extra bytes are counted into exepack_size, so the block now runs beyond the
         // stub and its relocation groups.
         set_word(e, header_at(e) + 6, static_cast<uint16_t>(e.body.size() - header_at(e)));
       },
       "EXEPACK stub/relocs size mismatch"},
      {"destination shorter than the data", [&](MzExe& e) { set_word(e, header_at(e) + 12, 4); },
       "EXEPACK copy overflow"},
      {"unknown command", [&](MzExe& e) { e.body[header_at(e) - 1] = 0xB4; }, "unknown EXEPACK command"},
      {"truncated stream",
       [&](MzExe& e) {
         // Only the last command's bytes remain: its length reaches below the start.
         const size_t at = header_at(e);
         std::vector<uint8_t> tail(e.body.begin() + static_cast<std::ptrdiff_t>(at - 16), e.body.end());
         // 0xB2 is a copy command, and its length word in bytes 13 and 14 far exceeds the 13 bytes
         // left below it.
         tail[15] = 0xB2;
         tail[14] = 0x40;
         tail[13] = 0;
         e.body = tail;
         // In the shortened body, the header now starts at byte 16, one paragraph in.
         e.e_cs = 1;
       },
       "EXEPACK read overflow"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(UnpackError(c.change), c.error);
  }
  // With a long header, the word at +14 is skip_len, and 0 is refused.
  EXPECT_EQ(UnpackError([&](MzExe& e) { set_word(e, header_at(e) + 14, 0); }, {true, 1}),
            "invalid EXEPACK skip_len");
  // A plain program has no EXEPACK header at its entry point.
  const Bytes plain = Write(SampleProgram(600));
  EXPECT_EQ(exepack::Unpack(plain.data(), plain.size()).error,
            "relocations before decompression are not supported");
  MzExe no_relocs = SampleProgram(600);
  no_relocs.relocs.clear();
  const Bytes plain_no_relocs = Write(no_relocs);
  // Without relocations, the check moves on to the entry IP; 0x34 is neither 16 nor 18.
  EXPECT_EQ(exepack::Unpack(plain_no_relocs.data(), plain_no_relocs.size()).error,
            "unknown EXEPACK header length");
  // Ten bytes are fewer than the 28-byte MZ header.
  EXPECT_EQ(exepack::Unpack(plain.data(), 10).error, "EXE too short for header");
}

TEST(Exepack, DecompressEdgeCases) {
  struct Case {
    const char* what;
    Bytes buffer;
    size_t dst_len;
    Bytes expected;  // when empty, `error` is expected
    const char* error;
  };
  Bytes fill_then_pad = {7, 4, 0, 0xB1};
  // The 15 0xFF bytes after the command are padding, which is skipped before the first command is
  // read.
  fill_then_pad.resize(fill_then_pad.size() + 15, 0xFF);
  Bytes fill_then_16 = fill_then_pad;
  fill_then_16.push_back(0xFF);
  // Decompress reads from the end backward. The last byte is a command (0xB0 or 0xB1 fills, 0xB3
  // copies; 0xB0 is not final), then the two bytes below form a little-endian length, then, for a
  // fill, the fill byte. Output is written backward from dst_len, and bytes no command writes keep
  // their values. For {9, 3, 0, 0xB1}, a fill of 3 writes 9 at positions 3 to 1, and position 0
  // already holds 9.
  const std::vector<Case> cases = {
      {"a fill", {9, 3, 0, 0xB1}, 4, {9, 9, 9, 9}, ""},
      {"15 pad bytes skipped", fill_then_pad, 4, {7, 7, 7, 7}, ""},
      {"a 16th pad byte is a command", fill_then_16, 4, {}, "unknown EXEPACK command"},
      // The copy moves its 4 bytes up by 3 over themselves: done from the end, they arrive whole.
      {"overlapping copy", {1, 2, 3, 4, 4, 0, 0xB3}, 7, {1, 2, 3, 1, 2, 3, 4}, ""},
      {"literal prefix kept", {5, 6, 2, 2, 0, 0xB1}, 6, {5, 6, 2, 2, 2, 2}, ""},
      {"gap before the output", {2, 2, 0, 0xB1}, 8, {}, "EXEPACK decompression gap"},
      {"fill longer than the output", {2, 9, 0, 0xB1}, 4, {}, "EXEPACK fill overflow"},
      {"copy longer than the output", {1, 2, 3, 3, 0, 0xB3}, 2, {}, "EXEPACK copy overflow"},
      {"copy longer than the input", {1, 3, 0, 0xB3}, 8, {}, "EXEPACK read overflow"},
      {"command without length", {0xB1}, 4, {}, "EXEPACK read overflow"},
      {"fill without its byte", {3, 0, 0xB1}, 4, {}, "EXEPACK read overflow"},
      {"no final command", {2, 2, 0, 0xB0}, 4, {}, "EXEPACK read overflow"},
      {"only padding", Bytes(4, 0xFF), 4, {}, "EXEPACK read overflow"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes buffer = c.buffer;
    std::string error;
    // Decompresses in place, with the buffer's own size as the source length.
    const bool ok = exepack::Decompress(buffer, c.buffer.size(), c.dst_len, &error);
    EXPECT_EQ(error, c.error);
    // Success must coincide exactly with the cases that list expected bytes.
    EXPECT_EQ(ok, c.expected.size() > 0);
    if (ok) {
      EXPECT_EQ(buffer, c.expected);
    }
  }
}

TEST(MzExe, WriterLaysOutHeaderAndChecksum) {
  MzExe exe;
  exe.body.resize(1000);
  for (size_t i = 0; i < exe.body.size(); ++i) exe.body[i] = static_cast<uint8_t>(i * 13 + 5);
  exe.relocs = {{1, 2}, {3, 4}, {5, 6}};
  exe.e_ovno = 7;
  const Bytes file = Write(exe);
  // The 28-byte header plus 3 four-byte relocations is padded to 512 bytes, so 512 + 1000 = 1512.
  ASSERT_EQ(file.size(), 1512u);
  // 1512 bytes span 3 pages of 512, with 1512 - 1024 = 488 bytes in the last.
  EXPECT_EQ(FileWord(file, 2), 488);  // e_cblp
  EXPECT_EQ(FileWord(file, 4), 3);    // e_cp
  EXPECT_EQ(FileWord(file, 6), 3);    // e_crlc
  EXPECT_EQ(FileWord(file, 8), 32);   // e_cparhdr
  EXPECT_EQ(FileWord(file, 24), 28);  // e_lfarlc
  EXPECT_EQ(FileWord(file, 28), 2);   // first relocation: offset, then segment
  EXPECT_EQ(FileWord(file, 30), 1);
  uint16_t sum = 0;
  // Summing every word, checksum field included, must give 0xFFFF, so the writer sets that field
  // to balance the rest.
  for (size_t i = 0; i < file.size(); i += 2) sum = static_cast<uint16_t>(sum + FileWord(file, i));
  EXPECT_EQ(sum, 0xFFFF);

  const MzExe back = Parse(file);
  EXPECT_EQ(back.body, exe.body);
  EXPECT_EQ(back.relocs, exe.relocs);
  EXPECT_EQ(back.e_ovno, 7);

  // An odd body: its last byte is the low half of the last word.
  exe.body.resize(999);
  const Bytes odd = Write(exe);
  sum = 0;
  for (size_t i = 0; i + 1 < odd.size(); i += 2) sum = static_cast<uint16_t>(sum + FileWord(odd, i));
  // 999 bytes make a 1511-byte file, and its trailing byte is added alone.
  sum = static_cast<uint16_t>(sum + odd.back());
  EXPECT_EQ(sum, 0xFFFF);

  std::string error;
  Bytes out;
  MzExe many;
  // 65536 relocations do not fit the 16-bit count field.
  many.relocs.resize(65536);
  EXPECT_FALSE(exepack::WriteMz(many, out, &error));
  EXPECT_EQ(error, "too many relocations");
  MzExe huge;
  // 65535 pages of body plus the header need more pages than e_cp can hold.
  huge.body.resize(size_t{65535} * 512);
  EXPECT_FALSE(exepack::WriteMz(huge, out, &error));
  EXPECT_EQ(error, "EXE size too large to represent");
}

TEST(MzExe, ReaderChecksEveryField) {
  MzExe exe;
  exe.body = Bytes(700, 0x11);
  exe.relocs = {{0, 4}};
  const Bytes good = Write(exe);  // 512-byte header, 1212 bytes in all: e_cp 3, e_cblp 188
  auto with_word = [&](size_t at, uint16_t value) {
    Bytes file = good;
    file[at] = static_cast<uint8_t>(value);
    file[at + 1] = static_cast<uint8_t>(value >> 8);
    return file;
  };
  struct Case {
    const char* what;
    Bytes file;
    const char* error;
  };
  const std::vector<Case> cases = {
      {"too short", Bytes(good.begin(), good.begin() + 27), "EXE too short for header"},
      {"bad magic", with_word(0, 0x4D5A), "bad EXE magic"},
      {"last page of 512", with_word(2, 512), "invalid EXE size encoding"},
      {"bytes in no page", with_word(4, 0), "invalid EXE size encoding"},
      {"table in the header", with_word(24, 27), "relocation table overlaps header"},
      {"table past the end", with_word(24, 2000), "unexpected EOF before relocations"},
      {"table runs off the end", with_word(6, 400), "unexpected EOF reading relocations"},
      {"header ends inside the table", with_word(8, 1), "EXE header too short"},
      {"header past the data", with_word(8, 100), "unexpected EOF before end of header"},
      {"image inside the header", with_word(4, 1), "EXE too short to contain header"},
      {"image past the data", with_word(4, 4), "unexpected EOF reading EXE body"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    EXPECT_FALSE(exepack::ParseMz(c.file.data(), c.file.size(), &error).has_value());
    EXPECT_EQ(error, c.error);
  }
  // A null error pointer is accepted; the failure shows only as an empty result.
  EXPECT_FALSE(exepack::ParseMz(good.data(), 3, nullptr).has_value());

  // e_cblp 0 takes the whole last page; bytes after the image (an overlay) are ignored.
  Bytes whole_page = with_word(2, 0);
  whole_page.resize(1536 + 40, 0x22);
  const MzExe parsed = Parse(whole_page);
  // Three full pages are 1536 bytes, which leaves 1024 after the 512-byte header. body[700] is
  // file byte 1212, the first 0x22 of the fill.
  EXPECT_EQ(parsed.body.size(), 1024u);
  EXPECT_EQ(parsed.body[699], 0x11);
  EXPECT_EQ(parsed.body[700], 0x22);
}

}  // namespace
