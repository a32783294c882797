/*
 * Turns an EXEPACK-packed DOS executable back into a plain MZ image. Unpack parses the packed file
 * and reads the EXEPACK header found at CS:IP. It locates the end of the stub by its error-exit
 * bytes, reads the packed relocations that follow, and decompresses the body in place. It then
 * writes a new MZ with the header's real entry and stack registers. Every failure returns an empty
 * image with an error text.
 */
#include "data/formats/exepack.h"

#include <cstring>

#include "data/formats/mz_internal.h"

namespace exepack {
namespace {

size_t Ceil16(size_t n) {
  return (n + 15) / 16;
}

UnpackResult Failed(std::string error) {
  return UnpackResult{{}, std::move(error)};
}

// The stub's error exit: int 21h (print the message), mov ax,4CFFh, int 21h.
constexpr uint8_t kStubExit[] = {0xCD, 0x21, 0xB8, 0xFF, 0x4C, 0xCD, 0x21};
constexpr size_t kStubMessageLength = 22;

}  // namespace

bool ReadExepackHeader(const uint8_t* bytes, size_t length, ExepackHeader* header, std::string* error) {
  // The header is 16 bytes, or 18 with a skip_len word. Its last word is always the signature, and
  // a 16-byte header means skip_len 1.
  if (length != 16 && length != 18) return Fail(error, "unknown EXEPACK header length");
  header->real_ip = Word(bytes);
  header->real_cs = Word(bytes + 2);
  header->exepack_size = Word(bytes + 6);
  header->real_sp = Word(bytes + 8);
  header->real_ss = Word(bytes + 10);
  header->dest_len = Word(bytes + 12);
  header->skip_len = length == 18 ? Word(bytes + 14) : 1;
  if (Word(bytes + length - 2) != 0x4252) return Fail(error, "bad EXEPACK signature");
  return true;
}

std::optional<size_t> FindStubEnd(const uint8_t* bytes, size_t length) {
  // The block must hold the exit sequence plus its message. The returned end lies just past the
  // message, and Unpack still checks it against the block length.
  if (length <= sizeof kStubExit + kStubMessageLength - 1) return std::nullopt;
  for (size_t p = 0; p + sizeof kStubExit <= length; ++p) {
    if (memcmp(bytes + p, kStubExit, sizeof kStubExit) == 0) return p + sizeof kStubExit + kStubMessageLength;
  }
  return std::nullopt;
}

bool ReadPackedRelocations(const uint8_t* bytes, size_t length, std::vector<MzRelocation>* relocs,
                           std::string* error) {
  size_t pos = 0;
  // There are sixteen groups, each a count word followed by that many offset words. Every offset
  // is recorded with segment group * 0x1000, so group 2 gives segment 0x2000.
  for (uint32_t group = 0; group < 16; ++group) {
    if (length - pos < 2) return Fail(error, "EXEPACK relocation table truncated");
    const size_t count = Word(bytes + pos);
    pos += 2;
    if ((length - pos) / 2 < count) return Fail(error, "EXEPACK relocation table truncated");
    for (size_t i = 0; i < count; ++i, pos += 2) {
      relocs->push_back({static_cast<uint16_t>(group * 0x1000), Word(bytes + pos)});
    }
  }
  if (pos != length) return Fail(error, "EXEPACK stub/relocs size mismatch");
  return true;
}

bool Decompress(std::vector<uint8_t>& buffer, size_t src_len, size_t dst_len, std::string* error) {
  if (src_len > buffer.size()) return Fail(error, "EXEPACK read overflow");
  if (buffer.size() < dst_len) buffer.resize(dst_len);
  size_t src = src_len;
  // The packer pads the compressed stream to a paragraph with 0xFF.
  for (int i = 0; i < 15 && src > 0 && buffer[src - 1] == 0xFF; ++i) --src;
  // Decoding runs backwards: output grows downward from dst_len while input is read downward from
  // src_len.
  size_t dst = dst_len;
  for (;;) {
    if (src == 0) return Fail(error, "EXEPACK read overflow");
    // Each command is read from its end: a command byte, below it a length word, and for a fill
    // one more byte holding the value. Bit 0 set marks the last command.
    const uint8_t command = buffer[--src];
    if (src < 2) return Fail(error, "EXEPACK read overflow");
    const size_t length = Word(buffer.data() + src - 2);
    src -= 2;
    switch (command & 0xFE) {
      case 0xB0: {
        if (src < 1) return Fail(error, "EXEPACK read overflow");
        const uint8_t fill = buffer[--src];
        if (dst < length) return Fail(error, "EXEPACK fill overflow");
        dst -= length;
        memset(buffer.data() + dst, fill, length);
        break;
      }
      case 0xB2:
        if (src < length) return Fail(error, "EXEPACK read overflow");
        src -= length;
        if (dst < length) return Fail(error, "EXEPACK copy overflow");
        dst -= length;
        // Source and destination may overlap with the destination higher: copy from the end.
        for (size_t i = length; i-- > 0;) buffer[dst + i] = buffer[src + i];
        break;
      default:
        return Fail(error, "unknown EXEPACK command");
    }
    if ((command & 1) != 0) break;
  }
  // Bytes below dst keep their original contents, which is only allowed up to src_len, where
  // packed data began. A larger gap would leave bytes neither copied nor decoded.
  if (src_len < dst) return Fail(error, "EXEPACK decompression gap");
  buffer.resize(dst_len);
  return true;
}

UnpackResult Unpack(const uint8_t* data, size_t size) {
  std::string error;
  std::optional<MzExe> packed = ParseMz(data, size, &error);
  if (!packed) return Failed(error);
  if (!packed->relocs.empty()) return Failed("relocations before decompression are not supported");

  const std::vector<uint8_t>& body = packed->body;
  // The header sits e_cs paragraphs into the body, and e_ip is its length. For example, e_cs 0x100
  // and e_ip 18 give 18 bytes at offset 4096.
  const size_t header_pos = size_t{packed->e_cs} * 16;
  const size_t header_length = packed->e_ip;
  if (body.size() < header_pos || body.size() - header_pos < header_length) {
    return Failed("EXEPACK header past end of file");
  }
  ExepackHeader header;
  if (!ReadExepackHeader(body.data() + header_pos, header_length, &header, &error)) return Failed(error);

  const uint8_t* block = body.data() + header_pos + header_length;
  const size_t block_available = body.size() - header_pos - header_length;
  if (header.exepack_size < header_length || block_available < header.exepack_size - header_length) {
    return Failed("EXEPACK block too short");
  }
  const size_t block_length = header.exepack_size - header_length;
  const std::optional<size_t> stub_end = FindStubEnd(block, block_length);
  if (!stub_end || *stub_end > block_length) return Failed("unknown EXEPACK decompression stub");

  MzExe unpacked;
  if (!ReadPackedRelocations(block + *stub_end, block_length - *stub_end, &unpacked.relocs, &error)) {
    return Failed(error);
  }
  const size_t skip = size_t{header.skip_len} * 16;
  // skip_len counts paragraphs, the first of which is not skipped. With skip_len 1, skip - 16 is
  // zero and both lengths are used as they are.
  if (header.skip_len == 0 || header_pos < skip - 16 || size_t{header.dest_len} * 16 < skip - 16) {
    return Failed("invalid EXEPACK skip_len");
  }
  // Only the bytes before the header are packed data; Decompress grows the buffer to the unpacked
  // size.
  std::vector<uint8_t> buffer(body.begin(), body.begin() + static_cast<std::ptrdiff_t>(header_pos));
  if (!Decompress(buffer, header_pos - (skip - 16), size_t{header.dest_len} * 16 - (skip - 16), &error)) {
    return Failed(error);
  }

  // Keeps the program's memory need the same: the packed file's paragraphs plus its extra
  // allocation, less what the unpacked body now fills, clamped at zero.
  const long long minalloc = static_cast<long long>(Ceil16(body.size())) + packed->e_minalloc -
                             static_cast<long long>(Ceil16(buffer.size()));
  if (minalloc >= 65536) return Failed("e_minalloc too large");
  unpacked.e_minalloc = static_cast<uint16_t>(minalloc < 0 ? 0 : minalloc);
  unpacked.e_maxalloc = packed->e_maxalloc;
  unpacked.e_ovno = packed->e_ovno;
  unpacked.e_ss = header.real_ss;
  unpacked.e_sp = header.real_sp;
  unpacked.e_ip = header.real_ip;
  unpacked.e_cs = header.real_cs;
  unpacked.body = std::move(buffer);
  UnpackResult result;
  if (!WriteMz(unpacked, result.image, &result.error)) result.image.clear();
  return result;
}

}  // namespace exepack
