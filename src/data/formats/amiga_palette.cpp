/*
 * Converts Amiga 12-bit colour words into HmLibColor lists and picks which 32-word table decodes
 * each picture. Built-in tables are two base tables plus patches. The second game's tables are
 * read from its executable and passed in to GetPictureColors. MakeAmigaPalette or MakePaintPalette
 * builds the list that PlanarToColors indexes with each pixel's plane bits. Entries past the first
 * 32 are half-bright copies, so 6-plane pictures reach them.
 */
#include "data/formats/amiga_palette.h"

#include "data/formats/byte_reader.h"
#include "data/formats/game_data_reader.h"

namespace {

const std::vector<uint16_t> kTable1 = {
    0x000, 0x810, 0x911, 0xB21, 0xD22, 0xF32, 0xF44, 0xF65, 0xF87, 0xF98, 0xFFF,
    0xEEE, 0xCCC, 0xBBB, 0xAAA, 0x999, 0x888, 0x950, 0xC71, 0xF96, 0x333, 0x222,
    0x05B, 0x07F, 0x0F0, 0x0D0, 0xFE9, 0xFD2, 0xB21, 0xF32, 0x09F, 0x0BF,
};

const std::vector<uint16_t> kTable3 = {
    0x000, 0x640, 0x999, 0x666, 0x333, 0x111, 0xF0C, 0xB0A, 0xF0C, 0xF0C, 0xEEE,
    0x52F, 0xFE0, 0x0B1, 0x070, 0xE00, 0xCCC, 0x330, 0x970, 0x860, 0x777, 0x666,
    0x555, 0x444, 0xA94, 0xCB6, 0xBBB, 0x999, 0x888, 0xB00, 0x900, 0xAAA,
};

HmLibColor HalfBright(const HmLibColor& c) {
  // Input channels are multiples of 16, so halving and masking with 0x70 keeps the 16-step grid:
  // 240 becomes 120 & 0x70 = 112 (nibble F to 7), and 16 becomes 0.
  return {static_cast<uint8_t>((c.r >> 1) & 0x70), static_cast<uint8_t>((c.g >> 1) & 0x70),
          static_cast<uint8_t>((c.b >> 1) & 0x70), 255};
}

// The brown ramp that several pictures carry at indices 6 to 9, 11 and 12 (t holds 32 words).
void WithBrownShades(std::vector<uint16_t>& t) {
  // The caller must pass at least 13 words; GetPictureColors pads to 32 before calling.
  t[6] = 0xF96;
  t[7] = 0xD94;
  t[8] = 0xD62;
  t[9] = 0xA50;
  t[11] = 0x841;
  t[12] = 0x730;
}

// Paint placeholders in the few pictures painted only over magenta.
bool IsMagentaLike(const HmLibColor& c) {
  return c.r > 128 && c.b > 128 && c.g < 64;
}

}  // namespace

HmLibColor AmigaColorToLibColor(uint16_t word) {
  // Each nibble times 16, so 0xF96 gives {240, 144, 96}.
  return {static_cast<uint8_t>(((word >> 8) & 0xF) * 16), static_cast<uint8_t>(((word >> 4) & 0xF) * 16),
          static_cast<uint8_t>((word & 0xF) * 16), 255};
}

std::vector<uint16_t> BuiltInAmigaColorTable(int table) {
  std::vector<uint16_t> t;
  switch (table) {
    // Table 2 is table 1 with three entries changed; tables 4 and 5 build on table 3.
    case 2:
      t = kTable1;
      t[25] = 0x0B0;
      t[30] = 0xF96;
      t[31] = 0xC63;
      return t;
    case 3:
      return kTable3;
    case 4:
      t = kTable3;
      WithBrownShades(t);
      return t;
    case 5:
      // Keeps the magenta placeholders at 6 and 7 for the pictures painted over them.
      t = kTable3;
      WithBrownShades(t);
      t[6] = kTable3[6];
      t[7] = kTable3[7];
      return t;
    default:
      return kTable1;
  }
}

std::vector<uint16_t> GetStockAmigaColors(int n) {
  // Maps a stock number to a table number; 0 and any unlisted number fall to table 1.
  switch (n) {
    case 1:
      return BuiltInAmigaColorTable(2);
    case 4:
      return BuiltInAmigaColorTable(3);
    case 5:
      return BuiltInAmigaColorTable(4);
    default:
      return BuiltInAmigaColorTable(1);
  }
}

std::vector<std::vector<uint16_t>> ReadHm2ExePalettes(const std::vector<uint8_t>& exe) {
  // All nine 64-byte tables must fit. Any word above 0x0FFF rejects the whole set, and the empty
  // result makes GetPictureColors fall back to built-in tables.
  if (exe.size() < kHm2ExePaletteOffset + kHm2ExePaletteCount * 64) return {};
  std::vector<std::vector<uint16_t>> tables;
  for (size_t t = 0; t < kHm2ExePaletteCount; ++t) {
    std::vector<uint16_t> words;
    for (size_t i = 0; i < 32; ++i) {
      const uint16_t w = ReadU16BEAt(exe, kHm2ExePaletteOffset + 64 * t + 2 * i);
      if (w > 0x0FFF) return {};
      words.push_back(w);
    }
    tables.push_back(std::move(words));
  }
  return tables;
}

std::vector<HmLibColor> GameDataReader::MakeAmigaPalette(const std::vector<uint16_t>& words,
                                                         bool halfBright) const {
  std::vector<HmLibColor> pal;
  pal.reserve(words.size() * (halfBright ? 2 : 1));
  for (uint16_t w : words) pal.push_back(AmigaColorToLibColor(w));
  if (halfBright)
    for (size_t i = 0; i < words.size(); ++i) pal.push_back(HalfBright(pal[i]));
  return pal;
}

std::vector<HmLibColor> GameDataReader::MakePaintPalette(const std::vector<uint16_t>& ramp) const {
  // Starts with 32 opaque blacks, and the ramp fills indices 1 to 9. Half-bright copies of the
  // first min(ramp size, 32) entries follow. A 9-word ramp gives 41 entries, with indices 32 to 40
  // being halves of 0 to 8.
  std::vector<HmLibColor> pal(32, HmLibColor{0, 0, 0, 255});
  for (size_t i = 0; i < 9 && i < ramp.size(); ++i) pal[i + 1] = AmigaColorToLibColor(ramp[i]);
  const size_t n = ramp.size() < 32 ? ramp.size() : 32;
  for (size_t i = 0; i < n; ++i) pal.push_back(HalfBright(pal[i]));
  return pal;
}

std::vector<uint16_t> GameDataReader::GetPictureColors(
    int source, int id, int game, const std::vector<std::vector<uint16_t>>& exePalettes) const {
  // Game 1 is the one whose executable tables arrive in exePalettes. Pictures 79 to 82 and 96 use
  // executable table 1 padded to 32 words with the brown ramp added.
  if (game == 1) {
    if (((id >= 79 && id <= 82) || id == 96) && exePalettes.size() >= 2) {
      std::vector<uint16_t> t = exePalettes[1];
      if (t.size() < 32) t.resize(32, 0);
      WithBrownShades(t);
      return t;
    }
    // Picture 50 wants executable table 1, picture 139 wants table 3, and others want table 0.
    // When fewer tables were read, the car range takes built-in table 3 and the rest take table 1.
    const bool carRange = (id >= 36 && id <= 98) || id > 273;
    size_t wanted = 0;
    if (carRange) {
      wanted = 1;
    } else if (id == 120 || (id >= 138 && id <= 140)) {
      wanted = 3;
    }
    if (wanted < exePalettes.size()) return exePalettes[wanted];
    return BuiltInAmigaColorTable(carRange ? 3 : 1);
  }
  // Tests run in order, so the first match wins. For example, id 4 or 50 gets table 4, id 100 gets
  // table 3, and id 200 gets table 1.
  if (source != 1) return BuiltInAmigaColorTable(1);
  if (id == 306 || id == 307 || (id >= 337 && id <= 340)) return BuiltInAmigaColorTable(2);
  if (id >= 0 && id <= 2) return BuiltInAmigaColorTable(1);
  if (id >= 21 && id <= 44) return BuiltInAmigaColorTable(3);
  if (id == 3 || id == 11 || id == 19) return BuiltInAmigaColorTable(5);
  if (id >= 5 && id <= 10) return BuiltInAmigaColorTable(1);
  if (id <= 80) return BuiltInAmigaColorTable(4);
  if (id > 176) return BuiltInAmigaColorTable(1);
  return BuiltInAmigaColorTable(3);
}

std::vector<HmLibColor> GameDataReader::PlanarToColors(const std::vector<uint8_t>& planar,
                                                       const std::vector<HmLibColor>& palette,
                                                       const std::vector<HmLibColor>& paint, int id,
                                                       const BitmapEntry_t& entry, int game) const {
  // Rejects undecodable entries and data shorter than the entry's planar size; the caller then
  // gets an empty vector.
  if (!IsDecodableEntry(entry) || planar.size() < PlanarSize(entry)) return {};
  const size_t width = entry.width;
  const size_t height = entry.height;
  // Planes are stored one after another, each height * width / 8 bytes.
  const size_t planeSize = height * (width / 8);
  const bool special = game == 1 ? (id == 70 || id == 77 || id == 78 || id == 95 || id == 97)
                                 : (id == 3 || id == 11 || id == 19);
  const bool darkFix = game == 1 ? id == 263 : id == 272;
  std::vector<HmLibColor> out(width * height);
  for (size_t y = 0; y < height; ++y) {
    for (size_t x0 = 0; x0 < width; x0 += 8) {
      // The same byte offset applies in every plane, and pixel x0 + r is bit 7 - r of it.
      const size_t byteInPlane = (width * y + x0) / 8;
      for (unsigned r = 0; r < 8 && x0 + r < width; ++r) {
        const uint8_t mask = static_cast<uint8_t>(0x80 >> r);
        unsigned s = 0;
        // Bit k of the index comes from plane k. Depth 5 gives 0 to 31; depth 6 reaches the
        // half-bright entries.
        for (unsigned k = 0; k < entry.depth; ++k) {
          const size_t at = k * planeSize + byteInPlane;
          if (at < planar.size() && (planar[at] & mask)) s |= 1u << k;
        }
        // Paint indices 1 to 9 and their half-bright 33 to 41 come from the paint list. In the
        // special pictures this happens only where the picture's own colour there is magenta-like.
        bool usePaint = !paint.empty() && ((s >= 1 && s <= 9) || (s >= 33 && s <= 41));
        if (usePaint && special && s < palette.size()) usePaint = IsMagentaLike(palette[s]);
        const std::vector<HmLibColor>& chosen = usePaint ? paint : palette;
        // An index past the chosen list leaves the pixel transparent black, as out was built.
        if (s >= chosen.size()) continue;
        HmLibColor c = chosen[s];
        // Pure black turns transparent when the bitmap is made; this picture needs its black kept.
        if (darkFix && s != 0 && c.r == 0 && c.g == 0 && c.b == 0) c.r = c.g = c.b = 1;
        out[width * y + x0 + r] = c;
      }
    }
  }
  return out;
}
