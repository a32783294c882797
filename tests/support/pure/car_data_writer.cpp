/*
 * Builds synthetic car data files in the layouts the program reads. Amiga files use big-endian
 * words and give ad pointers as load addresses; DOS files use little-endian words and give ad
 * offsets. Each builder zero-fills a fixed-size part and writes one record per car slot, padding
 * slots past the given list with EmptyCarRow. It then appends the ads as NUL-ended strings and
 * points each record at its ad. WritePartClassifieds refuses a file already longer than its
 * offset, so it must follow every other call that appends.
 */
#include "support/pure/car_data_writer.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {

// Where the Amiga files' ad addresses point: the address of file offset 0.
constexpr uint32_t kLoadBase = 0x00020000;

void PutBE16(std::vector<uint8_t>& f, size_t at, unsigned v) {
  f[at] = static_cast<uint8_t>(v >> 8);
  f[at + 1] = static_cast<uint8_t>(v);
}

void PutLE16(std::vector<uint8_t>& f, size_t at, unsigned v) {
  f[at] = static_cast<uint8_t>(v);
  f[at + 1] = static_cast<uint8_t>(v >> 8);
}

void PutBE32(std::vector<uint8_t>& f, size_t at, uint32_t v) {
  PutBE16(f, at, v >> 16);
  PutBE16(f, at + 2, v & 0xFFFF);
}

void PutBytes(std::vector<uint8_t>& f, size_t at, const uint8_t* bytes, size_t n) {
  std::memcpy(f.data() + at, bytes, n);
}

unsigned AmigaSprite(int sprite) {
  // Amiga sprite fields store the index plus one, so -1 becomes 0 and sprite 4 becomes 5.
  return static_cast<unsigned>(sprite + 1) & 0xFFFF;
}

unsigned DosSprite(int sprite) {
  // A negative sprite gives 0; otherwise the field holds 1000 plus the index, so sprite 7 becomes
  // 1007.
  return sprite < 0 ? 0 : static_cast<unsigned>(sprite + 1000) & 0xFFFF;
}

// The packed part word of the first game's Amiga records.
unsigned PackedParts(const SyntheticCarRow& c) {
  // Bits 0-2 hold the engine, 3-5 the manifold, 6-7 the carburetor, 8-9 the transmission, 10-11
  // the tire and 13-15 the make. Engine 2 with make 1 gives 0x2002.
  return (c.engineClass & 7) | (c.manifoldClass & 7) << 3 | (c.carburetorClass & 3) << 6 |
         (c.transmissionClass & 3) << 8 | (c.tireClass & 3) << 10 | (c.makeCode & 7) << 13;
}

bool HasPriceLine(const std::vector<std::string>& lines) {
  return std::any_of(lines.begin(), lines.end(),
                     [](const std::string& l) { return l.find('$') != std::string::npos; });
}

void AppendLine(std::vector<uint8_t>& f, const std::string& s) {
  f.insert(f.end(), s.begin(), s.end());
  f.push_back(0);
}

// Appends the ad's lines, each with its NUL; closes an ad without a price line with an empty line
// unless closed is false.
void AppendAd(std::vector<uint8_t>& f, const std::string& header, const std::vector<std::string>& lines,
              bool closed) {
  AppendLine(f, header);
  for (const std::string& l : lines) AppendLine(f, l);
  // An ad with a '$' line already ends in its price, so EmptyCarRow's "$0" gets no extra empty
  // line.
  if (closed && !HasPriceLine(lines)) AppendLine(f, "");
}

void AppendAd(std::vector<uint8_t>& f, const SyntheticCarRow& c, bool closed) {
  AppendAd(f, c.adHeader, c.adLines, closed);
}

SyntheticCarRow RowAt(const std::vector<SyntheticCarRow>& cars, size_t i) {
  return i < cars.size() ? cars[i] : EmptyCarRow();
}

void WriteAmigaSpriteRow(std::vector<uint8_t>& f, size_t s, const SyntheticCarRow& c) {
  f[s] = c.pictureFamily;
  f[s + 1] = c.dashboard;
  PutBE16(f, s + 2, AmigaSprite(c.choppedSprite));
  PutBE16(f, s + 4, AmigaSprite(c.hoodSprite));
  PutBE16(f, s + 6, AmigaSprite(c.rearBumperSprite));
  PutBE16(f, s + 8, AmigaSprite(c.frontBumperSprite));
}

void WriteDosSpriteRow(std::vector<uint8_t>& f, size_t s, const SyntheticCarRow& c) {
  // The DOS row's first two bytes stay zero; only the four sprite words are written.
  PutLE16(f, s + 2, DosSprite(c.choppedSprite));
  PutLE16(f, s + 4, DosSprite(c.hoodSprite));
  PutLE16(f, s + 6, DosSprite(c.rearBumperSprite));
  PutLE16(f, s + 8, DosSprite(c.frontBumperSprite));
}

// Car i's placement row, click boxes and points; with points at 0 the gas cap ends the row.
void WriteCarBlocks(std::vector<uint8_t>& f, size_t i, const SyntheticCarRow& c, size_t layoutRows,
                    size_t layoutBytes, size_t clickBoxes, size_t points) {
  // Placement rows stay 12 bytes apart even when only 10 bytes are copied. Those short rows carry
  // the first two point bytes in their last two bytes.
  PutBytes(f, layoutRows + 12 * i, c.placement.data(), layoutBytes);
  PutBytes(f, clickBoxes + 20 * i, c.clickBoxes.data(), 20);
  if (points != 0) {
    PutBytes(f, points + 6 * i, c.points.data(), 6);
  } else {
    f[layoutRows + 12 * i + 10] = c.points[0];
    f[layoutRows + 12 * i + 11] = c.points[1];
  }
}

}  // namespace

SyntheticCarRow EmptyCarRow() {
  SyntheticCarRow empty;
  empty.adHeader = "0000 EMPTY";
  empty.adLines = {"$0"};
  return empty;
}

std::vector<uint8_t> BuildHm1DataFile(const std::vector<SyntheticCarRow>& cars) {
  // Twenty-six 14-byte records from 220 end at 584, where the sprite rows start. The blocks follow
  // at 844, 1156 and 1676, and the challenge tables sit at 1832 to 1892.
  std::vector<uint8_t> f(2132, 0);
  for (size_t i = 0; i < 26; ++i) {
    const SyntheticCarRow c = RowAt(cars, i);
    const size_t r = 220 + 14 * i;
    PutBE16(f, r, c.price);
    f[r + 2] = c.weightClass;
    PutBE16(f, r + 4, PackedParts(c));
    PutBE16(f, r + 12, AmigaSprite(c.bodySprite));
    WriteAmigaSpriteRow(f, 584 + 10 * i, c);
    // Only the first 25 slots get placement, click boxes, points and, below, an ad.
    if (i < 25) WriteCarBlocks(f, i, c, 844, 12, 1156, 1676);
  }
  for (size_t i = 0; i < 25; ++i) {
    // The pointer is taken before the append, so it holds the load address of the ad's header.
    PutBE32(f, 220 + 14 * i + 6, kLoadBase + static_cast<uint32_t>(f.size()));
    AppendAd(f, RowAt(cars, i), true);
  }
  return f;
}

std::vector<uint8_t> BuildHm2DataFile(const std::vector<SyntheticCarRow>& cars) {
  std::vector<uint8_t> f(2268, 0);
  for (size_t i = 0; i < 22; ++i) {
    const SyntheticCarRow c = RowAt(cars, i);
    const size_t r = 220 + 20 * i;
    PutBE16(f, r, c.price);
    f[r + 4] = c.weightClass;
    // The make lands in bits 12-14 of the record's word, where the car model reads bits 13-15.
    PutBE16(f, r + 6, static_cast<unsigned>(c.makeCode << 1) & 7);
    // Engine takes bits 0-1 and manifold 2-4, then carburetor, transmission, tire, exhaust,
    // muffler and differential run up to bit 15.
    PutBE16(f, r + 8,
            (c.engineClass & 3) | (c.manifoldClass & 7) << 2 | (c.carburetorClass & 3) << 6 |
                (c.transmissionClass & 3) << 8 | (c.tireClass & 3) << 10 | (c.exhaust & 1) << 12 |
                (c.muffler & 1) << 13 | (c.differential & 3) << 14);
    // Byte 14 counts the ad's lines; these ads are appended without a closing empty line.
    f[r + 14] = static_cast<uint8_t>(c.adLines.size());
    PutBE16(f, r + 16, AmigaSprite(c.bodySprite));
    WriteAmigaSpriteRow(f, 660 + 10 * i, c);
    WriteCarBlocks(f, i, c, 880, 10, 1144, 0);
  }
  for (size_t i = 0; i < 22; ++i) {
    const SyntheticCarRow c = RowAt(cars, i);
    PutBE32(f, 220 + 20 * i + 10, kLoadBase + static_cast<uint32_t>(f.size()));
    // The table at 1644 also holds each ad's offset from the end of the 2268-byte fixed part, so
    // the first ad gets 0.
    PutBE16(f, 1644 + 2 * i, static_cast<unsigned>(f.size() - 2268));
    AppendAd(f, c, false);
  }
  return f;
}

std::vector<uint8_t> BuildDosDataFile(const std::vector<SyntheticCarRow>& cars) {
  // Twenty-six 10-byte records from 396, then sprite rows at 656, placements at 916, click boxes
  // at 1228 and points at 1748 fill the part exactly.
  std::vector<uint8_t> f(1904, 0);
  for (size_t i = 0; i < 26; ++i) {
    const SyntheticCarRow c = RowAt(cars, i);
    const size_t r = 396 + 10 * i;
    PutLE16(f, r, c.price);
    f[r + 2] = c.weightClass;
    f[r + 4] =
        static_cast<uint8_t>((c.transmissionClass & 3) << 6 | (c.tireClass & 3) << 4 | (c.makeCode & 7) << 1);
    f[r + 5] =
        static_cast<uint8_t>((c.carburetorClass & 3) << 6 | (c.manifoldClass & 7) << 3 | (c.engineClass & 7));
    PutLE16(f, r + 8, DosSprite(c.bodySprite));
    WriteDosSpriteRow(f, 656 + 10 * i, c);
    // The 26th row's blocks are the King's: his placement starts at byte 1216.
    WriteCarBlocks(f, i, c, 916, 12, 1228, 1748);
  }
  for (size_t i = 0; i < 25; ++i) {
    // DOS records hold the ad's offset past the fixed part instead of an address.
    PutLE16(f, 396 + 10 * i + 6, static_cast<unsigned>(f.size() - 1904));
    AppendAd(f, RowAt(cars, i), true);
  }
  return f;
}

std::vector<uint8_t> BuildHm2DosDataFile(const std::vector<SyntheticCarRow>& cars) {
  std::vector<uint8_t> f(1760, 0);
  for (size_t i = 0; i < 22; ++i) {
    const SyntheticCarRow c = RowAt(cars, i);
    PutLE16(f, 412 + 20 * i, DosSprite(c.bodySprite));
    WriteDosSpriteRow(f, 836 + 10 * i, c);
    WriteCarBlocks(f, i, c, 1056, 10, 1320, 0);
  }
  return f;
}

void WriteDrivers(std::vector<uint8_t>& dataFile, const std::vector<SyntheticDriver>& drivers) {
  if (dataFile.size() < 220) dataFile.resize(220, 0);
  // Up to 22 drivers take 10-byte records from 0 to 220, where car records begin; extra drivers
  // are ignored.
  for (size_t i = 0; i < 22 && i < drivers.size(); ++i) {
    const SyntheticDriver& d = drivers[i];
    const size_t r = 10 * i;
    dataFile[r] = d.tier;
    dataFile[r + 1] = d.reaction;
    dataFile[r + 2] = d.aggression;
    // The name is appended at the file's end, and the record points at it by load address, as the
    // car ads do.
    PutBE16(dataFile, r + 4, static_cast<unsigned>(d.faceSprite + 1) & 0xFFFF);
    PutBE32(dataFile, r + 6, kLoadBase + static_cast<uint32_t>(dataFile.size()));
    AppendLine(dataFile, d.name);
  }
}

void WritePartClassifieds(std::vector<uint8_t>& dataFile, bool secondGame,
                          const std::vector<SyntheticAd>& ads) {
  // The file is zero-padded up to the fixed offset of the parts' ads, so any longer content
  // written earlier makes this throw.
  const size_t at = secondGame ? 57748 : 42190;
  if (dataFile.size() > at) throw std::logic_error("the data file already reaches past the parts' ads");
  dataFile.resize(at, 0);
  for (const SyntheticAd& ad : ads) AppendAd(dataFile, ad.header, ad.lines, true);
}

void WriteChallengeTables(std::vector<uint8_t>& dataFile, const std::array<uint16_t, 9>& carRating,
                          const std::array<uint16_t, 9>& driverFactor,
                          const std::array<uint16_t, 12>& acceptance) {
  // Nine, nine and twelve big-endian words fill 1832 to 1892 in turn; the resize only grows a
  // shorter file.
  if (dataFile.size() < 1892) dataFile.resize(1892, 0);
  size_t at = 1832;
  for (uint16_t v : carRating) PutBE16(dataFile, (at += 2) - 2, v);
  for (uint16_t v : driverFactor) PutBE16(dataFile, (at += 2) - 2, v);
  for (uint16_t v : acceptance) PutBE16(dataFile, (at += 2) - 2, v);
}
