/*
 * Writes the lib.p bitmap library back out. ColorsToPlanar turns palette-matched pixels into bit
 * planes, EncodeLibPRle packs those planes, and RebuildLibP re-reads an existing library with
 * ReadLibP, swaps in the replaced pictures and writes a new count word, directory and packed-data
 * area. The big-endian Append helpers write every multi-byte field. The FromFile wrappers load a
 * whole file through ReadWholeFile and return empty results when it cannot be read.
 */
#include "data/formats/lib_p_writer.h"

#include <lodepng.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>

#include "data/formats/game_data_reader.h"

// Only the low 16 bits are written, because the uint8_t casts drop the rest: 0x12345 gives the
// bytes 23 45.
void AppendU16BE(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(static_cast<uint8_t>(value >> 8));
  out.push_back(static_cast<uint8_t>(value));
}

void AppendU32BE(std::vector<uint8_t>& out, uint32_t value) {
  AppendU16BE(out, value >> 16);
  AppendU16BE(out, value);
}

// The field order and widths here form the directory record: 2 + 2 + 1 + 1 bytes, then the marker
// array, a 4-byte offset and a 2-byte packed size, all big-endian.
void AppendBitmapEntry(std::vector<uint8_t>& out, const BitmapEntry_t& entry) {
  AppendU16BE(out, entry.width);
  AppendU16BE(out, entry.height);
  out.push_back(entry.depth);
  out.push_back(entry.unknown1);
  out.insert(out.end(), std::begin(entry.rleMarkers), std::end(entry.rleMarkers));
  AppendU32BE(out, entry.offset);
  AppendU16BE(out, entry.sizePacked);
}

void PrintBitmapEntry(int index, const BitmapEntry_t& entry) {
  std::printf("---------\n");
  std::printf("bitmap %d\n", index);
  std::printf("width %d\n", static_cast<int>(entry.width));
  std::printf("height %d\n", static_cast<int>(entry.height));
  std::printf("depth %d\n", static_cast<int>(entry.depth));
  std::printf("unknown1 %d\n", static_cast<int>(entry.unknown1));
  std::printf("offset %d\n", static_cast<int>(entry.offset));
  std::printf("sizePacked %d\n", static_cast<int>(entry.sizePacked));
}

// A product of zero or less prints nothing, and the count is capped at the buffer size.
void HexDump(const std::vector<uint8_t>& bytes, int a, int b, int c) {
  const long long wanted = static_cast<long long>(a) * b * c;
  const size_t n = wanted <= 0 ? 0 : std::min<size_t>(bytes.size(), static_cast<size_t>(wanted));
  for (size_t i = 0; i < n; ++i) {
    std::printf("%02x", bytes[i]);
    if ((i + 1) % 32 == 0) {
      std::printf("\n");
    } else if ((i + 1) % 4 == 0) {
      std::printf(" ");
    }
  }
  // Ends a last partial line; a full 32-byte line already ended with a newline.
  if (n % 32 != 0) std::printf("\n");
}

// Each run of 0x00 or 0xFF becomes the byte followed by the run length minus one, with runs capped
// at 256. For example, 300 zero bytes give 00 FF 00 2B, and a lone 0x00 still takes two bytes (00
// 00). Every other byte is copied as it is.
std::vector<uint8_t> GameDataReader::EncodeLibPRle(const BitmapEntry_t& entry,
                                                   const std::vector<uint8_t>& planar) const {
  if (planar.size() != PlanarSize(entry))
    throw std::runtime_error("Planar data size does not match bitmap dimensions.");
  std::vector<uint8_t> out;
  size_t i = 0;
  while (i < planar.size()) {
    const uint8_t b = planar[i];
    if (b != 0x00 && b != 0xFF) {
      out.push_back(b);
      ++i;
      continue;
    }
    // n counts the run including b itself, and stopping at 256 keeps n - 1 within one byte.
    size_t n = 1;
    while (i + n < planar.size() && planar[i + n] == b && n < 256) ++n;
    out.push_back(b);
    out.push_back(static_cast<uint8_t>(n - 1));
    i += n;
  }
  return out;
}

// Offsets are recomputed for every entry from the start of the packed-data area: packed sizes 40,
// 12 and 7 give offsets 0, 40 and 52. Replacement keys are picture indices, and keys outside
// 0..count-1 are never looked up.
std::vector<uint8_t> GameDataReader::RebuildLibP(
    const std::vector<uint8_t>& lib, const std::map<int, std::vector<uint8_t>>& replacements) const {
  const LibPDirectory dir = ReadLibP(lib);
  if (dir.count <= 0 || dir.entries.empty())
    throw std::runtime_error("Cannot rebuild empty or invalid Amiga bitmap library.");
  std::vector<BitmapEntry_t> entries = dir.entries;
  std::vector<std::vector<uint8_t>> blocks;
  uint32_t running = 0;
  for (int i = 0; i < dir.count; ++i) {
    BitmapEntry_t& e = entries[static_cast<size_t>(i)];
    std::vector<uint8_t> block;
    const auto rep = replacements.find(i);
    if (rep != replacements.end()) {
      if (rep->second.size() != PlanarSize(e))
        throw std::runtime_error("Replacement planar data size does not match bitmap entry.");
      // A re-encoded picture gets all-zero rleMarkers in its record, while untouched pictures keep
      // their markers and their original packed bytes.
      for (uint8_t& m : e.rleMarkers) m = 0;
      block = EncodeLibPRle(e, rep->second);
    } else {
      // An unreplaced picture is copied still packed, without decoding.
      block = ReadLibPPackedData(lib, dir.entries[static_cast<size_t>(i)], dir.count);
    }
    // sizePacked is a 16-bit field, so it cannot describe a larger block.
    if (block.size() > 65535)
      throw std::runtime_error("Packed bitmap data is too large for Amiga bitmap record.");
    e.offset = running;
    e.sizePacked = static_cast<uint16_t>(block.size());
    running += static_cast<uint32_t>(block.size());
    blocks.push_back(std::move(block));
  }
  std::vector<uint8_t> out;
  out.reserve(kLibPHeaderSize + kLibPEntrySize * entries.size() + running);
  AppendU16BE(out, static_cast<uint32_t>(dir.count));
  for (const BitmapEntry_t& e : entries) AppendBitmapEntry(out, e);
  for (const auto& block : blocks) out.insert(out.end(), block.begin(), block.end());
  return out;
}

// The planes are stored one after another, each height * width/8 bytes, with bit 7 as the leftmost
// pixel, and bit k of a pixel's index goes into plane k. For width 16, height 2 and depth 3, index
// 5 at (9,1) sets the mask 0x40 in bytes 3 and 11. Alpha below 128 gives index 0, and otherwise
// the first exact RGB match among the first 2^depth entries is used.
std::vector<uint8_t> GameDataReader::ColorsToPlanar(const std::vector<HmLibColor>& pixels,
                                                    const std::vector<HmLibColor>& palette,
                                                    std::string* error, const BitmapEntry_t& entry) const {
  auto fail = [error](const std::string& text) {
    if (error) *error = text;
    return std::vector<uint8_t>();
  };
  if (entry.width == 0 || entry.height == 0 || entry.depth == 0 || entry.width % 8 != 0)
    return fail("Invalid bitmap dimensions or depth.");
  const size_t width = entry.width;
  const size_t height = entry.height;
  if (pixels.size() != width * height) return fail("PNG pixel count does not match bitmap dimensions.");
  // 2^depth would overflow for absurd depths; no palette is that large anyway.
  const size_t colors = entry.depth >= 32 ? SIZE_MAX : size_t{1} << entry.depth;
  if (palette.size() < colors)
    return fail("Selected palette does not contain enough colors for bitmap depth.");
  const size_t planeSize = height * (width / 8);
  std::vector<uint8_t> out(planeSize * entry.depth, 0);
  for (size_t y = 0; y < height; ++y) {
    for (size_t x = 0; x < width; ++x) {
      const HmLibColor& p = pixels[width * y + x];
      size_t index = 0;
      if (p.a >= 128) {
        index = colors;
        for (size_t i = 0; i < colors; ++i) {
          if (palette[i].r == p.r && palette[i].g == p.g && palette[i].b == p.b) {
            index = i;
            break;
          }
        }
        if (index == colors)
          return fail("Pixel at " + std::to_string(x) + "," + std::to_string(y) +
                      " is not in the selected palette.");
      }
      for (unsigned k = 0; k < entry.depth; ++k)
        if (index >> k & 1) out[k * planeSize + (width * y + x) / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    }
  }
  return out;
}

// Draws a strip 16 pixels high with one 16-pixel-wide square for each palette entry, keeping each
// colour's alpha. Failures are reported on standard error only.
void GameDataReader::SavePalettePng(const std::vector<HmLibColor>& palette, const std::string& path) const {
  const unsigned w = static_cast<unsigned>(16 * palette.size());
  const unsigned h = 16;
  std::vector<unsigned char> rgba(size_t{w} * h * 4);
  for (unsigned y = 0; y < h; ++y) {
    for (unsigned x = 0; x < w; ++x) {
      const HmLibColor& c = palette[x / 16];
      unsigned char* px = &rgba[(size_t{y} * w + x) * 4];
      px[0] = c.r;
      px[1] = c.g;
      px[2] = c.b;
      px[3] = c.a;
    }
  }
  std::vector<unsigned char> png;
  unsigned err = lodepng::encode(png, rgba, w, h, LCT_RGBA, 8);
  if (err) {
    std::cerr << "Failed to encode PNG: " << lodepng_error_text(err) << "\n";
    return;
  }
  err = lodepng::save_file(png, path);
  if (err) std::cerr << "Failed to save PNG file: " << lodepng_error_text(err) << "\n";
}

namespace {

// Finds the length by seeking to the end. An empty file gives an empty buffer and true.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::cerr << "File error: Unable to open file " << path << "\n";
    return false;
  }
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  if (size < 0) {
    std::cerr << "File error: Unable to read file " << path << "\n";
    return false;
  }
  bytes.resize(static_cast<size_t>(size));
  if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) {
    std::cerr << "File error: Unable to read file " << path << "\n";
    return false;
  }
  return true;
}

}  // namespace

LibPDirectory GameDataReader::ReadLibPFile(const std::string& path) const {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, bytes)) return {};
  return ReadLibP(bytes);
}

std::vector<uint8_t> GameDataReader::ReadLibPPackedDataFromFile(const std::string& path,
                                                                const BitmapEntry_t& entry, int count) const {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, bytes)) return {};
  return ReadLibPPackedData(bytes, entry, count);
}

std::vector<uint8_t> GameDataReader::DecodeLibPPictureFromFile(const std::string& path, int pictureIndex,
                                                               int count, const BitmapEntry_t& entry) const {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, bytes)) return {};
  return DecodeLibPPicture(bytes, pictureIndex, count, entry);
}

std::vector<std::vector<uint8_t>> GameDataReader::ReadLibPPicturesFromFile(const std::string& path) const {
  ReadLibPFile(path);
  return {};
}
