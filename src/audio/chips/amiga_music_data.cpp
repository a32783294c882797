/*
 * Reads the big-endian Amiga music files into songs, instrument records and envelope words, maps
 * note numbers to periods and runs one voice's volume envelope. Each parser moves a local vector
 * into its output only on success, so a false return leaves the output as it was. Start must come
 * before Tick; each tick works on step k = step - 1, moving the level toward word k at the rate in
 * word 8 + k.
 */
#include "audio/chips/amiga_music_data.h"

#include <algorithm>

namespace {

// Big-endian: p[0] is the high byte, and two bytes must be readable.
uint16_t U16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] << 8 | p[1]);
}

// The periods of one octave, C to B, shifted by octave.
constexpr int kPeriods[12] = {270, 254, 240, 226, 214, 202, 190, 180, 169, 160, 151, 144};

}  // namespace

// Bytes 01 FF 02 FF 03 FF 04 FF EF give one song starting at {0, 2, 4, 6}; without the EF, p would
// stop at 8 and begin another song there. Null data or size 0 finds nothing and fails.
bool ParseAmigaNoteData(const uint8_t* data, size_t size, std::vector<AmigaSongStarts>& songs) {
  std::vector<AmigaSongStarts> found;
  size_t p = 0;
  while (data && p < size) {
    AmigaSongStarts starts{};
    starts[0] = p;
    for (int voice = 0; voice < 4; ++voice) {
      const uint8_t* end = std::find(data + p, data + size, 0xFF);
      if (end == data + size) return false;
      p = static_cast<size_t>(end - data) + 1;
      if (p < size && data[p] == 0xEF) {
        if (voice < 3) return false;
        ++p;
      } else if (voice < 3) {
        starts[voice + 1] = p;
      }
    }
    found.push_back(starts);
  }
  if (found.empty()) return false;
  songs = std::move(found);
  return true;
}

// Only the first 10 bytes of an 18-byte record are read; a size of 0 succeeds and empties
// `instruments`.
bool ParseAmigaInstruments(const uint8_t* data, size_t size, bool secondGame,
                           std::vector<AmigaInstrumentDef>& instruments) {
  const size_t record = secondGame ? 18 : 10;
  if (size % record != 0 || (!data && size > 0)) return false;
  std::vector<AmigaInstrumentDef> read;
  for (size_t at = 0; at < size; at += record) {
    const uint8_t* r = data + at;
    read.push_back({U16(r), U16(r + 2), U16(r + 4), U16(r + 6), U16(r + 8)});
  }
  // The second game's player takes its fifth instrument from hml1.wave whatever the record says.
  if (secondGame && read.size() > 4) read[4].wave = 1;
  instruments = std::move(read);
  return true;
}

bool ParseAmigaEnvelopes(const uint8_t* data, size_t size, std::vector<AmigaEnvelopeDef>& envelopes) {
  if (!data || size == 0 || size % 32 != 0) return false;
  std::vector<AmigaEnvelopeDef> read(size / 32);
  for (size_t e = 0; e < read.size(); ++e) {
    for (size_t w = 0; w < 16; ++w) read[e][w] = static_cast<int16_t>(U16(data + 32 * e + 2 * w));
  }
  envelopes = std::move(read);
  return true;
}

// Note 13: octave 1, period 254, shifted 9 places gives 130048.
int AmigaNotePeriod(int n) {
  n = std::max(n, 0);
  const int octave = n / 12;
  const int period = kPeriods[n % 12];
  return octave >= 10 ? period : period << (10 - octave);
}

// w must point to a definition, as it is read at once; Tick divides by volume and scale, hence
// their floor of 1.
void AmigaEnvelope::Start(const AmigaEnvelopeDef* w, int before, int vol, int sc) {
  words = w;
  levelBefore = before;
  volume = std::max(vol, 1);
  scale = std::max(sc, 1);
  level = Scale((*words)[8] / 256);
  step = 1;
  delay = 0;
}

bool AmigaEnvelope::Rising(int k) const {
  const int previous = k == 0 ? levelBefore : (*words)[k - 1];
  return (*words)[k] > previous;
}

bool AmigaEnvelope::Holding(int k) const {
  const int previous = k == 0 ? levelBefore : (*words)[k - 1];
  return (*words)[k] == previous;
}

// Amount 0 snaps to the target and stays on the step; a holding step also stays after snapping.
void AmigaEnvelope::Approach(int k, int amount) {
  const int target = Target(k);
  if (amount == 0) {
    level = target;
  } else if (Rising(k)) {
    if (amount < target - level) {
      level += amount;
    } else {
      level = target;
      ++step;
    }
  } else if (amount < level - target) {
    level -= amount;
  } else {
    level = target;
    if (!Holding(k)) ++step;
  }
}

void AmigaEnvelope::Tick() {
  if (!words || Ended()) {
    step = 0;
    return;
  }
  if (delay > 0) {
    --delay;
    return;
  }
  const int k = step - 1;
  const int rate = (*words)[8 + k];
  // A rate beyond one byte moves the level by Scale(rate / 256) each tick; the | 1 keeps that
  // amount from being 0, so it never takes the snapping path.
  if (rate < -255 || rate > 255) {
    Approach(k, Scale(rate / 256) | 1);
  } else {
    // Rate 32 at volume 64 and scale 15 gives d = 32: the level moves one unit now, then waits 31
    // ticks. A d of 0 snaps to the target and stays on the step.
    const int d = (((rate & 0xFF) * 64) / volume) * 15 / scale;
    if (d == 0) {
      Approach(k, 0);
    } else {
      delay = d - 1;
      const int target = Target(k);
      if (Rising(k)) {
        if (level < target) {
          ++level;
        } else {
          ++step;
        }
      } else if (level > target) {
        --level;
      } else if (!Holding(k)) {
        ++step;
      }
    }
  }
  // Any step ends the envelope once the level reaches 0.
  if (level == 0) step = 0;
}
