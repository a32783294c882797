/*
 * Converts between a DOS MZ file image and MzExe. ParseMz reads the fixed header and the
 * relocation table and cuts out the load module that the size fields declare. WriteMz lays out a
 * new header, relocation table and body, then fills in the checksum. Both give a reason through
 * Fail only when the caller passes an error string.
 */
#include "data/formats/mz_exe.h"

#include <algorithm>

#include "data/formats/mz_internal.h"

namespace exepack {
namespace {

constexpr size_t kHeaderBytes = 28;
constexpr size_t kPage = 512;

void PutWord(uint8_t* p, uint16_t value) {
  p[0] = static_cast<uint8_t>(value);
  p[1] = static_cast<uint8_t>(value >> 8);
}

std::nullopt_t NoExe(std::string* error, const char* text) {
  Fail(error, text);
  return std::nullopt;
}

// Sums little-endian words across blocks that may end on an odd byte: the byte after an odd end
// is the high half of the word the previous block began.
class WordSum {
 public:
  // Every second byte overall goes into the high half, so splitting a buffer into two Add calls at
  // an odd length gives the same sum as one call.
  void Add(const uint8_t* bytes, size_t size) {
    for (size_t i = 0; i < size; ++i) {
      sum_ = static_cast<uint16_t>(sum_ + (odd_ ? bytes[i] << 8 : bytes[i]));
      odd_ = !odd_;
    }
  }
  uint16_t sum() const { return sum_; }

 private:
  uint16_t sum_ = 0;
  bool odd_ = false;
};

}  // namespace

std::optional<MzExe> ParseMz(const uint8_t* data, size_t size, std::string* error) {
  if (size < kHeaderBytes) return NoExe(error, "EXE too short for header");
  if (Word(data) != 0x5A4D) return NoExe(error, "bad EXE magic");
  const size_t e_cblp = Word(data + 2);
  const size_t e_cp = Word(data + 4);
  if (e_cblp >= kPage || (e_cblp != 0 && e_cp == 0)) {
    return NoExe(error, "invalid EXE size encoding");
  }
  // A zero e_cblp means the last page is full: 3 pages with e_cblp 100 give 2 * 512 + 100 = 1124
  // bytes, and 3 pages with 0 give 1536.
  const size_t image_size = e_cblp == 0 ? e_cp * kPage : (e_cp - 1) * kPage + e_cblp;
  const size_t e_crlc = Word(data + 6);
  const size_t header_size = size_t{Word(data + 8)} * 16;
  MzExe exe;
  exe.e_minalloc = Word(data + 10);
  exe.e_maxalloc = Word(data + 12);
  exe.e_ss = Word(data + 14);
  exe.e_sp = Word(data + 16);
  exe.e_ip = Word(data + 20);
  exe.e_cs = Word(data + 22);
  const size_t e_lfarlc = Word(data + 24);
  exe.e_ovno = Word(data + 26);

  size_t header_end = kHeaderBytes;
  if (e_crlc != 0) {
    if (e_lfarlc < kHeaderBytes) return NoExe(error, "relocation table overlaps header");
    if (size < e_lfarlc) return NoExe(error, "unexpected EOF before relocations");
    if (size < e_lfarlc + 4 * e_crlc) return NoExe(error, "unexpected EOF reading relocations");
    exe.relocs.reserve(e_crlc);
    for (size_t i = 0; i < e_crlc; ++i) {
      const uint8_t* entry = data + e_lfarlc + 4 * i;
      // Each file entry holds the offset word before the segment word.
      exe.relocs.push_back({Word(entry + 2), Word(entry)});
    }
    header_end = e_lfarlc + 4 * e_crlc;
  }
  if (header_size < header_end) return NoExe(error, "EXE header too short");
  if (size < header_size) return NoExe(error, "unexpected EOF before end of header");
  if (image_size < header_size) return NoExe(error, "EXE too short to contain header");
  // Both sides are non-negative after the checks above, so this is size < image_size without a
  // subtraction that could wrap.
  if (size - header_size < image_size - header_size) {
    return NoExe(error, "unexpected EOF reading EXE body");
  }
  exe.body.assign(data + header_size, data + image_size);
  return exe;
}

bool WriteMz(const MzExe& exe, std::vector<uint8_t>& out, std::string* error) {
  if (exe.relocs.size() >= 65536) return Fail(error, "too many relocations");
  // The header is rounded up to whole 512-byte pages: 10 relocations need 28 + 40 = 68 bytes and
  // get a 512-byte header.
  const size_t header_size = (kHeaderBytes + 4 * exe.relocs.size() + kPage - 1) / kPage * kPage;
  const size_t total = header_size + exe.body.size();
  const size_t pages = (total + kPage - 1) / kPage;
  if (pages > 65535) return Fail(error, "EXE size too large to represent");

  out.assign(total, 0);
  // The checksum slot (word 9, at byte 18) stays zero while the sum is taken. The relocation table
  // always starts at byte 28.
  const uint16_t header_words[] = {0x5A4D,
                                   static_cast<uint16_t>(total % kPage),
                                   static_cast<uint16_t>(pages),
                                   static_cast<uint16_t>(exe.relocs.size()),
                                   static_cast<uint16_t>(header_size / 16),
                                   exe.e_minalloc,
                                   exe.e_maxalloc,
                                   exe.e_ss,
                                   exe.e_sp,
                                   0,
                                   exe.e_ip,
                                   exe.e_cs,
                                   kHeaderBytes,
                                   exe.e_ovno};
  for (size_t i = 0; i < 14; ++i) PutWord(out.data() + 2 * i, header_words[i]);
  for (size_t i = 0; i < exe.relocs.size(); ++i) {
    PutWord(out.data() + kHeaderBytes + 4 * i, exe.relocs[i].offset);
    PutWord(out.data() + kHeaderBytes + 4 * i + 2, exe.relocs[i].segment);
  }
  std::copy(exe.body.begin(), exe.body.end(), out.begin() + static_cast<std::ptrdiff_t>(header_size));

  WordSum sum;
  // out already holds the body after the header, so summing the header here and then exe.body
  // covers the same bytes as the whole file.
  sum.Add(out.data(), header_size);
  sum.Add(exe.body.data(), exe.body.size());
  PutWord(out.data() + 18, static_cast<uint16_t>(~sum.sum()));
  return true;
}

}  // namespace exepack
