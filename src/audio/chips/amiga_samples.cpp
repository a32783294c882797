/*
 * Cuts the two wave files by fixed tables: each row's bytes are copied into an AmigaSample stored
 * under its id, and the rows actually cut are returned with the lengths taken. The tables are
 * function-local statics built on first use and walked in order.
 */
#include "audio/chips/amiga_samples.h"

#include <cstring>
#include <utility>

namespace {

// The Amiga's colour clock over a period gives a sample rate.
constexpr int kCrashPeriod = 480;
// 3579545 / 620 = 5773, the rate written in the part mount row.
constexpr int kMountPeriod = 620;

}  // namespace

const std::vector<AmigaSampleCut>& EffectSampleCuts() {
  // Samples 5 and 7, and 8 and 11, overlap in the file; the game cut them exactly so.
  static const std::vector<AmigaSampleCut> cuts = {
      {0, 472, 512, 16000, "  - Racing engine loop: %u bytes (looped) from offset 0x%X", 472},
      {1, 0, 7827, 11025, "  - Engine starting sound: %u bytes (one-shot) at %u Hz", 11025},
      {7, 14472, 4112, 11546, "  - Car bash sound: %u bytes (one-shot) at %u Hz", 11546},
      {5, 14472, 9548, 3579545 / kCrashPeriod, "  - Crash sound: %u bytes (one-shot) at period %u",
       kCrashPeriod},
      // Logged as looped although it is cut as a one-shot.
      {9, 1032, 6912, 11186, "  - Engine bay drone: %u bytes (looped) from offset 0x%X", 1032},
      {11, 24008, 800, 5773, "  - Part mount sound: %u bytes (one-shot) at period %u", kMountPeriod},
      {12, 12552, 1920, 14318, nullptr, 0},
      {10, 24820, 3200, 11186, nullptr, 0},
      {8, 24010, 3972, 11025, "  - Car jack sound: %u bytes (one-shot) at %u Hz", 11025},
      {3, 7432, 4096, 16270, "  - Tire screech sound: %u bytes (one-shot) at %u Hz", 16270},
      {6, 27982, 9766, 11025, "  - Cop siren sound: %u bytes (one-shot) at %u Hz", 11025},
  };
  return cuts;
}

// The buzz row's length 0 takes whatever follows offset 2383.
const std::vector<AmigaSampleCut>& ToneSampleCuts() {
  static const std::vector<AmigaSampleCut> cuts = {
      {13, 0, 2355, 22050, "  - Tone: %u bytes at offset 0x%04X", 0},
      {15, 2355, 21, 22050, "  - Bassdrum: %u bytes at offset 0x%04X", 2355},
      {16, 2376, 7, 22050, "  - Hihat: %u bytes at offset 0x%04X", 2376},
      {17, 2383, 0, 22050, "  - Buzz: %u bytes at offset 0x%04X", 2383},
  };
  return cuts;
}

// Only data and rate are set; the loop and length fields of `out` are left as they were.
bool CopySample(const void* bytes, size_t length, AmigaSample& out, int rate) {
  if (!bytes || length == 0) return false;
  out.data.resize(length);
  std::memcpy(out.data.data(), bytes, length);
  out.rate = rate;
  return true;
}

std::vector<AmigaSampleCut> CutAmigaSamples(const uint8_t* bytes, size_t size,
                                            const std::vector<AmigaSampleCut>& cuts,
                                            std::map<int, AmigaSample>& table) {
  std::vector<AmigaSampleCut> done;
  if (!bytes) return done;
  // `cut` is a copy, so the length filled in below is what `done` reports while the table itself
  // stays unchanged.
  for (AmigaSampleCut cut : cuts) {
    // The sum is taken in 64 bits so a large offset cannot wrap past the check. Overlapping rows
    // are copied independently.
    if (size < uint64_t{cut.offset} + cut.length) continue;
    if (cut.length == 0) cut.length = static_cast<uint32_t>(size - cut.offset);
    AmigaSample sample;
    CopySample(bytes + cut.offset, cut.length, sample, cut.rate);
    // Only the engine loop repeats, as a whole.
    if (cut.id == 0) {
      sample.loop = true;
      sample.repeatLength = cut.length;
    }
    table[cut.id] = std::move(sample);
    done.push_back(cut);
  }
  return done;
}
