#include "support/pure/exepack_packer.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

namespace {

struct Segment {
  size_t start;
  size_t length;
  bool fill;
};

void PutWord(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

std::vector<Segment> Split(const std::vector<uint8_t>& data) {
  std::vector<Segment> segments;
  size_t i = 0;
  while (i < data.size()) {
    size_t run = 1;
    while (i + run < data.size() && data[i + run] == data[i] && run < 0xFFFF) ++run;
    if (run >= 5) {
      segments.push_back({i, run, true});
      i += run;
      continue;
    }
    if (segments.empty() || segments.back().fill || segments.back().length + run > 0xFFFF) {
      segments.push_back({i, 0, false});
    }
    segments.back().length += run;
    i += run;
  }
  return segments;
}

}  // namespace

std::vector<uint8_t> PackExepack(const exepack::MzExe& exe, const ExepackPackOptions& options) {
  std::vector<uint8_t> data = exe.body;
  data.resize((data.size() + 15) / 16 * 16, 0);
  const std::vector<Segment> segments = Split(data);

  // The decoder writes from the end downwards into the same buffer it reads from, so every
  // command's output must stay above the input still unread: the commands in front of any point
  // may never take more bytes than they produce. Those in front of the worst point stay literal.
  long long balance = 0;
  long long lowest = 0;
  size_t literal = 0;  // segments kept as plain bytes at the start
  for (size_t i = 0; i < segments.size(); ++i) {
    const Segment& s = segments[i];
    balance += static_cast<long long>(s.length) - static_cast<long long>(s.fill ? 4 : s.length + 3);
    if (balance < lowest) {
      lowest = balance;
      literal = i + 1;
    }
  }
  if (literal == segments.size()) throw std::runtime_error("body does not pack in place");

  std::vector<uint8_t> stream;
  const size_t literal_bytes = literal == 0 ? 0 : segments[literal - 1].start + segments[literal - 1].length;
  stream.assign(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(literal_bytes));
  for (size_t i = literal; i < segments.size(); ++i) {
    const Segment& s = segments[i];
    const uint8_t last = i == literal ? 1 : 0;  // read last, so it ends the decoding
    if (s.fill) {
      stream.push_back(data[s.start]);
    } else {
      stream.insert(stream.end(), data.begin() + static_cast<std::ptrdiff_t>(s.start),
                    data.begin() + static_cast<std::ptrdiff_t>(s.start + s.length));
    }
    PutWord(stream, static_cast<uint32_t>(s.length));
    stream.push_back(static_cast<uint8_t>((s.fill ? 0xB0 : 0xB2) | last));
  }
  while (stream.size() % 16 != 0) stream.push_back(0xFF);
  const uint16_t skip_len = options.long_header ? options.skip_len : 1;
  if (skip_len == 0) throw std::runtime_error("skip_len 0 cannot be packed");
  stream.resize(stream.size() + (size_t{skip_len} - 1) * 16, 0);
  const size_t entry = stream.size();

  std::vector<uint8_t> block;
  // Stub code before the error exit: never looked at, so plain no-ops stand in for it.
  block.assign(32, 0x90);
  block.insert(block.end(), {0xCD, 0x21, 0xB8, 0xFF, 0x4C, 0xCD, 0x21});
  const char* message = "Packed file is corrupt";
  block.insert(block.end(), message, message + strlen(message));
  std::vector<std::vector<uint16_t>> groups(16);
  for (const exepack::MzRelocation& r : exe.relocs) {
    const uint32_t linear = uint32_t{r.segment} * 16 + r.offset;
    if (linear >= 0x100000) throw std::runtime_error("relocation beyond 1 MiB");
    groups[linear >> 16].push_back(static_cast<uint16_t>(linear & 0xFFFF));
  }
  for (const std::vector<uint16_t>& group : groups) {
    PutWord(block, static_cast<uint32_t>(group.size()));
    for (uint16_t offset : group) PutWord(block, offset);
  }

  const size_t header_length = options.long_header ? 18 : 16;
  const size_t dest_len = (data.size() + (size_t{skip_len} - 1) * 16) / 16;
  std::vector<uint8_t> header;
  PutWord(header, exe.e_ip);
  PutWord(header, exe.e_cs);
  PutWord(header, 0);  // mem_start, filled in by the stub at run time
  PutWord(header, static_cast<uint32_t>(header_length + block.size()));
  PutWord(header, exe.e_sp);
  PutWord(header, exe.e_ss);
  PutWord(header, static_cast<uint32_t>(dest_len));
  if (options.long_header) PutWord(header, skip_len);
  PutWord(header, 0x4252);

  exepack::MzExe packed;
  packed.body = stream;
  packed.body.insert(packed.body.end(), header.begin(), header.end());
  packed.body.insert(packed.body.end(), block.begin(), block.end());
  packed.e_cs = static_cast<uint16_t>(entry / 16);
  packed.e_ip = static_cast<uint16_t>(header_length);
  packed.e_ss = static_cast<uint16_t>((packed.body.size() + 15) / 16);
  packed.e_sp = 0x80;
  // Unpacking gives e_minalloc = ceil16(packed body) + packed e_minalloc - ceil16(unpacked body).
  const long long minalloc = static_cast<long long>(exe.e_minalloc) +
                             static_cast<long long>(data.size() / 16) -
                             static_cast<long long>((packed.body.size() + 15) / 16);
  packed.e_minalloc = static_cast<uint16_t>(std::clamp(minalloc, 0LL, 65535LL));
  packed.e_maxalloc = exe.e_maxalloc;
  packed.e_ovno = exe.e_ovno;
  std::vector<uint8_t> out;
  std::string error;
  if (!exepack::WriteMz(packed, out, &error)) throw std::runtime_error(error);
  return out;
}
