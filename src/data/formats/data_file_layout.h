#pragma once

#include <cstddef>

// Where the tables lie in each kind of data file: "HM_Data" (first game, Amiga, big-endian),
// "HM2_data" (second game, Amiga, big-endian), "HOT_DATA" (first game and special edition, DOS,
// little-endian) and "HM2_DATA" (second game, DOS, little-endian). Offsets are from the start of the
// file.
namespace data_file {

// Both Amiga files begin with the 22 driver records of 10 bytes.
constexpr size_t kDrivers = 0;
constexpr int kDriverCount = 22;
constexpr size_t kDriverRecordSize = 10;
// A driver's name is cut after this many characters.
constexpr size_t kDriverNameMax = 32;

namespace hm1 {
constexpr size_t kSpecs = 220;        // 26 x 14
constexpr size_t kSpriteRows = 584;   // 26 x 10
constexpr size_t kLayoutRows = 844;   // 12 bytes a car
constexpr size_t kClickBoxes = 1156;  // 20 bytes a car
constexpr size_t kPoints = 1676;      // 6 bytes a car
constexpr size_t kAds = 2132;
constexpr size_t kPartAds = 42190;
constexpr int kSpecCount = 26;
constexpr int kMetadataCount = 25;
constexpr int kPartAdCount = 40;
}  // namespace hm1

namespace hm2 {
constexpr size_t kSpecs = 220;        // 22 x 20
constexpr size_t kSpriteRows = 660;   // 22 x 10
constexpr size_t kLayoutRows = 880;   // 22 x 12
constexpr size_t kClickBoxes = 1144;  // 22 x 20
constexpr size_t kAdOffsets = 1644;   // 22 x 2, relative to kAds
constexpr size_t kAds = 2268;
constexpr size_t kPartAds = 57748;
constexpr int kCount = 22;
constexpr int kPartAdCount = 64;
}  // namespace hm2

namespace dos1 {
constexpr size_t kSpecs = 396;       // 26 x 10
constexpr size_t kSpriteRows = 656;  // 26 x 10
constexpr size_t kLayoutRows = 916;
constexpr size_t kClickBoxes = 1228;
constexpr size_t kPoints = 1748;
constexpr size_t kAds = 1904;  // also the smallest usable file
constexpr int kSpecCount = 26;
constexpr int kMetadataCount = 25;
}  // namespace dos1

namespace dos2 {
constexpr size_t kBodySprites = 412;  // one value every 20 bytes
constexpr size_t kSpriteRows = 836;   // 22 x 10
constexpr size_t kLayoutRows = 1056;  // 22 x 12
constexpr size_t kClickBoxes = 1320;  // 22 x 20
constexpr size_t kMinSize = 1760;
constexpr int kCount = 22;
}  // namespace dos2

}  // namespace data_file
