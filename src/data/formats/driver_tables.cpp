#include <algorithm>
#include <cstring>

#include "data/formats/byte_reader.h"
#include "data/formats/classified_ad.h"
#include "data/formats/data_file_layout.h"
#include "data/formats/game_data_reader.h"

using namespace data_file;

namespace {

// The records hold the names' addresses in the game's memory. The first car's ad address, at
// adAddressAt, belongs to the ad that lies at file offset firstAd: that gives the file's load address.
std::vector<std::string> ReadDriverNames(const std::vector<uint8_t>& data, size_t minSize, size_t adAddressAt,
                                         size_t firstAd) {
  if (data.size() <= minSize) return {};
  const int64_t base = int64_t{ReadU32BEAt(data, adAddressAt)} - static_cast<int64_t>(firstAd);
  std::vector<std::string> names(kDriverCount);
  for (int i = 0; i < kDriverCount; ++i) {
    const int64_t address = ReadU32BEAt(data, kDrivers + kDriverRecordSize * i + 6);
    if (address < base) continue;
    const int64_t offset = address - base;
    if (offset >= static_cast<int64_t>(data.size())) continue;
    const auto at = static_cast<size_t>(offset);
    const size_t len = BoundedStrLen(data.data() + at, std::min(kDriverNameMax, data.size() - at));
    names[i].assign(reinterpret_cast<const char*>(data.data() + at), len);
  }
  return names;
}

}  // namespace

std::vector<HmDriverData> GameDataReader::ReadDriverData(const std::vector<uint8_t>& data) const {
  if (data.size() < kDrivers + kDriverRecordSize * kDriverCount) return {};
  std::vector<HmDriverData> drivers(kDriverCount);
  for (int i = 0; i < kDriverCount; ++i) {
    std::memcpy(drivers[i].bytes.data(), data.data() + kDrivers + kDriverRecordSize * i, kDriverRecordSize);
  }
  return drivers;
}

std::vector<std::string> GameDataReader::ReadHm1DriverNames(const std::vector<uint8_t>& data) const {
  // Bytes 6-9 of the first car record record.
  return ReadDriverNames(data, hm1::kSpriteRows - 1, hm1::kSpecs + 6, hm1::kAds);
}

std::vector<std::string> GameDataReader::ReadHm2DriverNames(const std::vector<uint8_t>& data) const {
  // Bytes 10-13 of the first car record row.
  return ReadDriverNames(data, hm2::kSpriteRows - 1, hm2::kSpecs + 10, hm2::kAds);
}

std::vector<PartMetadata_t> GameDataReader::ReadPartClassifieds(const std::vector<uint8_t>& data,
                                                                bool secondGame) const {
  size_t cursor = secondGame ? hm2::kPartAds : hm1::kPartAds;
  if (data.size() < cursor) return {};
  std::vector<PartMetadata_t> ads(secondGame ? hm2::kPartAdCount : hm1::kPartAdCount);
  for (PartMetadata_t& ad : ads) {
    if (!ReadClassifiedAd(data, &cursor, &ad, 0)) return {};
  }
  return ads;
}
