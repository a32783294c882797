/*
 * Decodes the car tables of the four data files into shared structs. The second game's 20-byte
 * rows and the DOS 10-byte little-endian rows are rewritten into the first game's 14-byte
 * big-endian HmCarSpecEntry form, so one set of getters serves all four. Sprite numbers are stored
 * plus 1 (Amiga) or plus 1000 (DOS) and come back with -1 for none. Metadata readers take layout,
 * click boxes and gas cap from the offsets in a MetadataBlocks, and the ads through
 * ReadClassifiedAd. Each reader returns an empty vector when the data stops short of a fixed
 * offset.
 */
#include <cstring>

#include "data/formats/byte_reader.h"
#include "data/formats/classified_ad.h"
#include "data/formats/data_file_layout.h"
#include "data/formats/game_data_reader.h"

using namespace data_file;

namespace {

void PutU16BE(uint8_t* out, unsigned v) {
  out[0] = static_cast<uint8_t>(v >> 8);
  out[1] = static_cast<uint8_t>(v);
}

// The Amiga files store a sprite plus 1, so 0 means none.
int AmigaSprite(unsigned stored) {
  // Stored 0 gives -1 (none), and stored 180 gives sprite 179.
  return static_cast<int>(stored) - 1;
}

// The DOS files store a sprite plus 1000, and 0 for none.
int DosSprite(unsigned stored) {
  // Stored 1179 gives sprite 179.
  return stored == 0 ? -1 : static_cast<int>(stored) - 1000;
}

void SetGasCap(CarMetadata_t& m, uint8_t x, uint8_t y) {
  m.layout[13] = x;
  m.layout[14] = y;
  // The gas cap is a 12 by 12 box at the stored point, and the point is also kept in layout bytes
  // 13 and 14.
  m.clickBoxes[CLICK_GAS_CAP] = {x, y, 12, 12};
}

// Where a file keeps the layout rows, click boxes and points of its cars.
struct MetadataBlocks {
  size_t layoutRows;   // 12 bytes a car
  size_t layoutBytes;  // how many of them are placement bytes
  size_t clickBoxes;   // 20 bytes a car: five boxes of x, y, w, h
  size_t points;       // 6 bytes a car (gas cap, rear window, front window); 0: the gas cap ends the row
};

constexpr MetadataBlocks kHm1Blocks = {hm1::kLayoutRows, 12, hm1::kClickBoxes, hm1::kPoints};
constexpr MetadataBlocks kHm2Blocks = {hm2::kLayoutRows, 12, hm2::kClickBoxes, 0};
constexpr MetadataBlocks kDos1Blocks = {dos1::kLayoutRows, 12, dos1::kClickBoxes, dos1::kPoints};
constexpr MetadataBlocks kDos2Blocks = {dos2::kLayoutRows, 10, dos2::kClickBoxes, 0};

// Car i's placement bytes (byte 12 stays free), click boxes and points; the caller has checked that
// the blocks lie inside the data.
void ReadCarBlocks(const std::vector<uint8_t>& data, const MetadataBlocks& blocks, size_t i,
                   CarMetadata_t& m) {
  const size_t row = blocks.layoutRows + 12 * i;
  // With 10 placement bytes (second-game DOS), row bytes 10 and 11 are not copied; they are read
  // below as the gas cap.
  std::memcpy(m.layout.data(), data.data() + row, blocks.layoutBytes);
  // The file stores the five boxes in this order, not in enum order.
  static constexpr CarClickBox kFileOrder[5] = {CLICK_REAR_BUMPER, CLICK_ROOF, CLICK_TRANSMISSION,
                                                CLICK_ENGINE, CLICK_FRONT_BUMPER};
  for (size_t b = 0; b < 5; ++b) {
    // Box b of car i sits at 20 * i + 4 * b; for example, car 2 box 3 is 52 bytes in.
    const uint8_t* p = data.data() + blocks.clickBoxes + 20 * i + 4 * b;
    m.clickBoxes[kFileOrder[b]] = {p[0], p[1], p[2], p[3]};
  }
  // With no points block, the window boxes stay zero.
  if (blocks.points == 0) {
    SetGasCap(m, data[row + 10], data[row + 11]);
    return;
  }
  const uint8_t* p = data.data() + blocks.points + 6 * i;
  SetGasCap(m, p[0], p[1]);
  m.clickBoxes[CLICK_REAR_WINDOW] = {p[2], p[3], 24, 24};
  m.clickBoxes[CLICK_FRONT_WINDOW] = {p[4], p[5], 24, 24};
}

}  // namespace

std::vector<HmCarSpecEntry> GameDataReader::ReadHm1CarSpecs(const std::vector<uint8_t>& data) const {
  if (data.size() < hm1::kSpriteRows) return {};
  std::vector<HmCarSpecEntry> specs(hm1::kSpecCount);
  for (int i = 0; i < hm1::kSpecCount; ++i) {
    // The 14 bytes are already in the target form. Byte 16 is set to differential kind 1, and the
    // exhaust and muffler bytes stay 0.
    std::memcpy(specs[i].bytes.data(), data.data() + hm1::kSpecs + 14 * i, 14);
    specs[i].bytes[16] = 1;
  }
  return specs;
}

std::vector<HmCarSpecEntry> GameDataReader::ReadHm2CarSpecs(const std::vector<uint8_t>& data) const {
  if (data.size() < hm2::kSpriteRows) return {};
  std::vector<HmCarSpecEntry> specs(hm2::kCount);
  for (int i = 0; i < hm2::kCount; ++i) {
    const size_t r = hm2::kSpecs + 20 * i;
    const unsigned w6 = ReadU16BEAt(data, r + 6);
    const unsigned w8 = ReadU16BEAt(data, r + 8);
    uint8_t* b = specs[i].bytes.data();
    b[0] = data[r];
    b[1] = data[r + 1];
    b[2] = data[r + 4];
    // w8 holds the part classes two bits each: engine bits 0-1, manifold 2-4, carburettor 6-7,
    // transmission 8-9, tire 10-11. For example, w8 = 5 gives engine 1 and manifold 1, packed as
    // 9.
    PutU16BE(b + 4, (w8 & 3) | ((w8 >> 2 & 7) << 3) | ((w8 >> 6 & 3) << 6) | ((w8 >> 8 & 3) << 8) |
                        ((w8 >> 10 & 3) << 10) | ((w6 & 7) << 12));
    // Bytes 10 to 13 of the row are the ad address, which go to bytes 6 to 9.
    std::memcpy(b + 6, data.data() + r + 10, 4);
    b[10] = data[r + 14];
    b[12] = data[r + 16];
    b[13] = data[r + 17];
    // Bits 12, 13 and 14-15 of w8 give exhaust, muffler and differential kind.
    b[14] = static_cast<uint8_t>(w8 >> 12 & 1);
    b[15] = static_cast<uint8_t>(w8 >> 13 & 1);
    b[16] = static_cast<uint8_t>(w8 >> 14 & 3);
  }
  return specs;
}

std::vector<HmCarSpecEntry> GameDataReader::ReadDosCarSpecs(const std::vector<uint8_t>& data) const {
  if (data.size() < dos1::kAds) return {};
  std::vector<HmCarSpecEntry> specs(dos1::kSpecCount);
  for (int i = 0; i < dos1::kSpecCount; ++i) {
    const size_t r = dos1::kSpecs + 10 * i;
    const unsigned c = data[r + 4];
    const unsigned d = data[r + 5];
    uint8_t* b = specs[i].bytes.data();
    PutU16BE(b, ReadU16LEAt(data, r));
    b[2] = data[r + 2];
    // Bytes 4 and 5 of the row hold the classes. d's bits already sit where the packed word wants
    // them (d = 0x4B gives carburettor 1, manifold 1, engine 3). c's low nibble goes to bits 12 to
    // 15, its bits 4-5 to the tire class and its top two bits to the transmission class.
    PutU16BE(b + 4, ((c & 15) << 12) | ((c >> 4 & 3) << 10) | ((c >> 6) << 8) | ((d >> 6) << 6) |
                        ((d >> 3 & 7) << 3) | (d & 7));
    // DOS stores the ad as a 16-bit offset from the ads block. Adding kAds gives an absolute file
    // offset, split into two big-endian words.
    const uint32_t ad = ReadU16LEAt(data, r + 6) + uint32_t{dos1::kAds};
    PutU16BE(b + 6, ad >> 16);
    PutU16BE(b + 8, ad & 0xFFFF);
    // The body sprite + 1000 becomes the Amiga form's sprite + 1.
    PutU16BE(b + 12, (ReadU16LEAt(data, r + 8) - 999u) & 0xFFFF);
    b[16] = 1;
  }
  return specs;
}

std::vector<CarSpriteRefs> GameDataReader::ReadCarSpriteRefs(const std::vector<uint8_t>& data,
                                                             int game) const {
  // In this function game 1 means the second game's file: 20-byte spec rows with the body sprite
  // at byte 16. The spec rows of both games are read from hm1::kSpecs.
  const bool second = game == 1;
  const size_t count = second ? hm2::kCount : hm1::kSpecCount;
  const size_t firstRow = second ? hm2::kSpriteRows : hm1::kSpriteRows;
  const size_t specSize = second ? 20 : 14;
  const size_t bodyAt = second ? 16 : 12;
  // Both the 10-byte sprite rows and the spec rows must lie inside the data.
  if (data.size() < count * 10 + firstRow || data.size() < count * specSize + hm1::kSpecs) return {};
  std::vector<CarSpriteRefs> refs(count);
  for (size_t i = 0; i < count; ++i) {
    const size_t s = firstRow + 10 * i;
    CarSpriteRefs& r = refs[i];
    r.dashboard = data[s + 1];
    r.pictureFamily = data[s];
    r.bodySprite = AmigaSprite(ReadU16BEAt(data, hm1::kSpecs + specSize * i + bodyAt));
    r.choppedSprite = AmigaSprite(ReadU16BEAt(data, s + 2));
    r.hoodSprite = AmigaSprite(ReadU16BEAt(data, s + 4));
    r.rearBumperSprite = AmigaSprite(ReadU16BEAt(data, s + 6));
    r.frontBumperSprite = AmigaSprite(ReadU16BEAt(data, s + 8));
  }
  return refs;
}

namespace {

std::vector<CarSpriteRefs> ReadDosRefs(const std::vector<uint8_t>& data, int count, size_t bodyAt,
                                       size_t bodyStride, size_t rowsAt) {
  std::vector<CarSpriteRefs> refs(count);
  for (int i = 0; i < count; ++i) {
    const size_t s = rowsAt + 10 * i;
    CarSpriteRefs& r = refs[i];
    // Unlike the Amiga rows, DOS rows fill no dashboard or picture family; those stay 0.
    r.bodySprite = DosSprite(ReadU16LEAt(data, bodyAt + bodyStride * i));
    r.choppedSprite = DosSprite(ReadU16LEAt(data, s + 2));
    r.hoodSprite = DosSprite(ReadU16LEAt(data, s + 4));
    r.rearBumperSprite = DosSprite(ReadU16LEAt(data, s + 6));
    r.frontBumperSprite = DosSprite(ReadU16LEAt(data, s + 8));
  }
  return refs;
}

}  // namespace

std::vector<CarSpriteRefs> GameDataReader::ReadDosCarSpriteRefs(const std::vector<uint8_t>& data) const {
  if (data.size() < dos1::kAds) return {};
  // The body sprite is bytes 8-9 of the car's description row.
  return ReadDosRefs(data, dos1::kSpecCount, dos1::kSpecs + 8, 10, dos1::kSpriteRows);
}

std::vector<CarSpriteRefs> GameDataReader::ReadHm2DosCarSpriteRefs(const std::vector<uint8_t>& data) const {
  if (data.size() < dos2::kMinSize) return {};
  // The second-game DOS file keeps body sprites in a separate block with a 20-byte stride.
  return ReadDosRefs(data, dos2::kCount, dos2::kBodySprites, 20, dos2::kSpriteRows);
}

std::vector<CarMetadata_t> GameDataReader::ReadCarMetadata(const std::vector<uint8_t>& data) const {
  // Every block up to the start of the ads must be there.
  if (data.size() < hm1::kAds) return {};
  std::vector<CarMetadata_t> cars(hm1::kMetadataCount);
  // Ads follow one another from kAds, and ReadClassifiedAd advances the cursor. One failed ad
  // discards all 25 cars.
  size_t cursor = hm1::kAds;
  for (size_t i = 0; i < cars.size(); ++i) {
    ReadCarBlocks(data, kHm1Blocks, i, cars[i]);
    // Bytes 4-5 of the car's sprite row.
    cars[i].bodySprite = AmigaSprite(ReadU16BEAt(data, hm1::kSpriteRows + 4 + 10 * i));
    if (!ReadClassifiedAd(data, &cursor, &cars[i].ad, 0)) return {};
  }
  return cars;
}

std::vector<CarMetadata_t> GameDataReader::ReadHm2CarMetadata(const std::vector<uint8_t>& data) const {
  if (data.size() < hm2::kAds) return {};
  std::vector<CarMetadata_t> cars(hm2::kCount);
  for (size_t i = 0; i < cars.size(); ++i) {
    ReadCarBlocks(data, kHm2Blocks, i, cars[i]);
    cars[i].bodySprite = AmigaSprite(ReadU16BEAt(data, hm2::kSpriteRows + 4 + 10 * i));
    const size_t spec = hm2::kSpecs + 20 * i;
    // A price of 0 marks an empty row; its layout is still read but its ad stays empty.
    if (ReadU16BEAt(data, spec) == 0) continue;
    // The ad offsets table holds big-endian offsets from kAds, so each ad is found on its own.
    size_t cursor = hm2::kAds + ReadU16BEAt(data, hm2::kAdOffsets + 2 * i);
    // The second game's ads have no closing line: the row says how many lines they have.
    if (cursor < data.size()) ReadClassifiedAd(data, &cursor, &cars[i].ad, data[spec + 14]);
  }
  return cars;
}

std::vector<CarMetadata_t> GameDataReader::ReadDosCarMetadata(const std::vector<uint8_t>& data) const {
  if (data.size() < dos1::kAds) return {};
  std::vector<CarMetadata_t> cars(dos1::kMetadataCount);
  for (size_t i = 0; i < cars.size(); ++i) {
    ReadCarBlocks(data, kDos1Blocks, i, cars[i]);
    // Bytes 6-7 of the car's description row.
    size_t cursor = dos1::kAds + ReadU16LEAt(data, dos1::kSpecs + 6 + 10 * i);
    if (cursor >= data.size() || !ReadClassifiedAd(data, &cursor, &cars[i].ad, 0)) return {};
  }
  return cars;
}

std::vector<CarMetadata_t> GameDataReader::ReadHm2DosCarMetadata(const std::vector<uint8_t>& data) const {
  if (data.size() < dos2::kMinSize) return {};
  std::vector<CarMetadata_t> cars(dos2::kCount);
  // No ads are read for this file, so each ad stays empty. The gas cap comes from row bytes 10 and
  // 11.
  for (size_t i = 0; i < cars.size(); ++i) ReadCarBlocks(data, kDos2Blocks, i, cars[i]);
  return cars;
}
