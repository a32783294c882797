#include <cstdio>
#include <cstring>
#include <memory>

#include "data/formats/classified_ad.h"
#include "data/formats/data_file_layout.h"
#include "data/formats/game_data_reader.h"
#include "data/formats/library_log.h"

using namespace data_file;

namespace {

// A file larger than this is not a data file; refusing it keeps a wrong path from asking for a huge
// buffer.
constexpr size_t kMaxMetadataFile = 64u << 20;

// The end of the cars' ads in "HM_Data": each ad is a header line, then lines up to an empty one or
// one holding the price. 0 with the reason in *error when the block cannot be followed.
size_t FindEndOfCarAds(const std::vector<uint8_t>& data, std::string* error) {
  size_t pos = hm1::kAds;
  const auto lineEnd = [&data](size_t at) { return at + BoundedStrLen(data.data() + at, data.size() - at); };
  for (int car = 0; car < hm1::kMetadataCount; ++car) {
    if (pos >= data.size()) {
      *error = "Classifieds block ended before all car entries.";
      return 0;
    }
    const size_t headerEnd = lineEnd(pos);
    if (headerEnd >= data.size()) {
      *error = "Classified car name is missing a terminator.";
      return 0;
    }
    pos = headerEnd + 1;
    for (;;) {
      if (pos >= data.size()) {
        *error = "Classified ad text is missing a terminator.";
        return 0;
      }
      const size_t end = lineEnd(pos);
      if (end >= data.size()) {
        *error = "Classified ad line is missing a terminator.";
        return 0;
      }
      const bool last = end == pos || std::memchr(data.data() + pos, '$', end - pos) != nullptr;
      pos = end + 1;
      if (last) break;
    }
  }
  return pos;
}

// One ad in the form ReadClassifiedAd reads back: the header, then the text's lines with a leading
// tab written as '+', up to the price line. An ad without one is closed by an empty line, or the
// next ad would be read as its continuation.
void AppendAd(std::vector<uint8_t>& out, const PartMetadata_t& ad) {
  const auto line = [&out](const std::string& s) {
    out.insert(out.end(), s.begin(), s.end());
    out.push_back(0);
  };
  line(ad.header);
  size_t start = 0;
  for (;;) {
    const size_t next = ad.text.find('\n', start);
    std::string text = ad.text.substr(start, next == std::string::npos ? std::string::npos : next - start);
    if (!text.empty() && text[0] == '\t') text[0] = '+';
    line(text);
    if (text.empty() || text.find('$') != std::string::npos) return;
    if (next == std::string::npos) break;
    start = next + 1;
  }
  line("");
}

// Writes the values as bytes at out[at..], each checked first; false with the reason in *error.
bool PutBytes(std::vector<uint8_t>& out, size_t at, const int* values, const char* const* fields, int count,
              int car, std::string* error) {
  for (int k = 0; k < count; ++k) {
    if (!CheckByteRange(values[k], fields[k], car, error)) return false;
    out[at + k] = static_cast<uint8_t>(values[k]);
  }
  return true;
}

}  // namespace

std::vector<uint8_t> GameDataReader::WriteCarMetadata(const std::vector<uint8_t>& data,
                                                      const std::vector<CarMetadata_t>& cars,
                                                      std::string* error) const {
  std::string scratch;
  std::string& reason = error ? *error : scratch;
  if (cars.size() != static_cast<size_t>(hm1::kMetadataCount)) {
    reason = "Expected 25 car metadata entries.";
    return {};
  }
  if (data.size() < hm1::kAds) {
    reason = "HM_data is too small for known car metadata blocks.";
    return {};
  }
  const size_t adsEnd = FindEndOfCarAds(data, &reason);
  if (adsEnd == 0) return {};

  std::vector<uint8_t> copy = data;
  static const char* const kBoxFields[4] = {"click x", "click y", "click width", "click height"};
  // The readers' six-byte rows: gas cap, rear window, front window.
  static const char* const kPointFields[6] = {"gas cap click x",      "gas cap click y",
                                              "rear window click x",  "rear window click y",
                                              "front window click x", "front window click y"};
  static constexpr CarClickBox kFileOrder[5] = {CLICK_REAR_BUMPER, CLICK_ROOF, CLICK_TRANSMISSION,
                                                CLICK_ENGINE, CLICK_FRONT_BUMPER};
  for (int i = 0; i < hm1::kMetadataCount; ++i) {
    const CarMetadata_t& m = cars[static_cast<size_t>(i)];
    std::memcpy(copy.data() + hm1::kLayoutRows + 12 * i, m.layout.data(), 12);
    for (int b = 0; b < 5; ++b) {
      const ClickBox& box = m.clickBoxes[kFileOrder[b]];
      const int values[4] = {box.x, box.y, box.w, box.h};
      if (!PutBytes(copy, hm1::kClickBoxes + 20 * i + 4 * b, values, kBoxFields, 4, i, &reason)) return {};
    }
    const ClickBox& gas = m.clickBoxes[CLICK_GAS_CAP];
    const ClickBox& rear = m.clickBoxes[CLICK_REAR_WINDOW];
    const ClickBox& front = m.clickBoxes[CLICK_FRONT_WINDOW];
    const int points[6] = {gas.x, gas.y, rear.x, rear.y, front.x, front.y};
    if (!PutBytes(copy, hm1::kPoints + 6 * i, points, kPointFields, 6, i, &reason)) return {};
  }

  std::vector<uint8_t> out(copy.begin(), copy.begin() + hm1::kAds);
  for (const CarMetadata_t& m : cars) AppendAd(out, m.ad);
  out.insert(out.end(), copy.begin() + static_cast<std::ptrdiff_t>(adsEnd), copy.end());
  return out;
}

std::vector<CarMetadata_t> GameDataReader::LoadCarMetadataFile(const std::string& path) const {
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) {
    LibraryLogWarning("File error: Unable to open file " + path);
    return {};
  }
  std::vector<uint8_t> data;
  uint8_t chunk[1 << 16];
  for (;;) {
    const size_t n = std::fread(chunk, 1, sizeof chunk, file.get());
    data.insert(data.end(), chunk, chunk + n);
    if (n < sizeof chunk || data.size() > kMaxMetadataFile) break;
  }
  if (std::ferror(file.get()) || data.size() > kMaxMetadataFile) {
    LibraryLogWarning("File error: Unable to read file " + path);
    return {};
  }
  return ReadCarMetadata(data);
}

int GameDataReader::IndexOfBodySprite(int bodySprite) const {
  static constexpr int kBodies[hm1::kMetadataCount] = {179, 183, 187, 191, 194, 197, 200, 204, 206,
                                                       210, 214, 216, 220, 224, 228, 232, 236, 240,
                                                       244, 248, 252, 256, 260, 264, 268};
  for (int i = 0; i < hm1::kMetadataCount; ++i) {
    if (kBodies[i] == bodySprite) return i;
  }
  return -1;
}
