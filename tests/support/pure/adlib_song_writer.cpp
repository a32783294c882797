#include "support/pure/adlib_song_writer.h"

#include <algorithm>

namespace {

constexpr size_t kHeaderSize = 70;

}  // namespace

std::vector<uint8_t> AdlibSongFromBody(const std::vector<uint8_t>& body) {
  std::vector<uint8_t> out(kHeaderSize + body.size(), 0);
  std::copy(body.begin(), body.end(), out.begin() + kHeaderSize);
  return out;
}

std::vector<uint8_t> WriteAdlibSong(const std::vector<hm2mus::MusEvent>& events, bool running_status) {
  std::vector<uint8_t> body;
  uint32_t time = 0;
  int last_status = -1;
  for (const hm2mus::MusEvent& e : events) {
    uint32_t delay = e.time - time;
    time = e.time;
    // Long delays as a run of one-tick 0xF8 bytes (a 0xF8 byte as the delay value itself would be
    // read as another tick, so 0xF8 goes out as 0xF7 plus one 0xF8).
    while (delay > 255) {
      body.push_back(0xF8);
      --delay;
    }
    if (delay == 0xF8) {
      body.push_back(0xF8);
      delay = 0xF7;
    }
    body.push_back(static_cast<uint8_t>(delay));
    if (!running_status || e.status != last_status) body.push_back(e.status);
    last_status = e.status;
    const int count = hm2mus::EventDataBytes(e.status);
    if (count >= 1) body.push_back(e.data1);
    if (count >= 2) body.push_back(e.data2);
  }
  return AdlibSongFromBody(body);
}
