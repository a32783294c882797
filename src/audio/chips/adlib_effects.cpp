#include "audio/chips/adlib_effects.h"

#include <algorithm>
#include <iterator>

namespace hm2mus {

namespace {

// Two seconds at 49716 Hz: the length of the effects that ring out on their own.
constexpr uint32_t kTwoSeconds = 2 * kSampleRate;

void Note(std::vector<RegWrite>& out, const std::vector<Patch>& patches, const char* instrument, int channel,
          int velocity, int note, uint32_t start, uint32_t duration) {
  const Patch* patch = FindPatch(patches, instrument);
  if (patch) PlayPatchNote(out, *patch, channel, velocity, note, start, duration);
}

// The siren: the "police" note alternating between two pitches every 41 timer ticks until the end.
void Siren(std::vector<RegWrite>& out, const std::vector<Patch>& patches, uint32_t length) {
  const Patch* police = FindPatch(patches, "police");
  if (!police) return;
  PlayPatchNote(out, *police, 2, 127, 80, 0, length);
  std::vector<RegWrite> changes;
  for (uint32_t d = 20; TicksToSamples(d) < length; d += 41) {
    ChangeNote(changes, 2, 85, TicksToSamples(d));
    if (TicksToSamples(d + 21) < length) ChangeNote(changes, 2, 80, TicksToSamples(d + 21));
  }
  std::vector<RegWrite> merged;
  merged.reserve(out.size() + changes.size());
  std::merge(out.begin(), out.end(), changes.begin(), changes.end(), std::back_inserter(merged),
             [](const RegWrite& a, const RegWrite& b) { return a.time < b.time; });
  out.swap(merged);
}

}  // namespace

std::vector<RegWrite> CompileEffect(int effect, const std::vector<Patch>& patches, int variant,
                                    double seconds) {
  std::vector<RegWrite> out;
  const uint32_t length = SecondsToSamples(seconds);
  switch (effect) {
    case 0:
      Note(out, patches, "hitcar", 4, 127, 20, 0, 1);
      Note(out, patches, "crash", 5, 127, 25, 0, 1);
      break;
    case 1:
      Note(out, patches, "hitcar", 4, 127, 20, 0, 1);
      Note(out, patches, "turn", 3, 127, 61 + variant, 0, 1);
      break;
    case 2:
      Note(out, patches, "hitcar", 3, 112, 46, 0, kTwoSeconds);
      break;
    case 3:
      Note(out, patches, "turn", 3, 117, 61, 0, kTwoSeconds);
      break;
    case 4:
      Note(out, patches, "turn1", 3, 117, 16, 0, kTwoSeconds);
      break;
    case 5:
      Note(out, patches, "part", 5, 106, 90, 0, length);
      break;
    case 6:
      Note(out, patches, "paint", 4, 90, 82, 0, length);
      break;
    case 7:
      Note(out, patches, "paint", 4, 106, 84, 0, length);
      break;
    case 8:
      Siren(out, patches, length);
      break;
    case 9:
      for (uint32_t d = 0; TicksToSamples(d) < length; d += 16) {
        Note(out, patches, "part", 5, 96, 120, TicksToSamples(d), TicksToSamples(8));
      }
      break;
    case 10:
      Note(out, patches, "part", 5, 56, 14, 0, length);
      break;
    case 11:
      Note(out, patches, "part", 5, 74, 28, 0, length);
      break;
    case 12:
      Note(out, patches, "turn1", 3, 127, 14, 0, length);
      break;
    case 13:
      Note(out, patches, "piano1", 3, 127, 92, 0, 1);
      break;
    case 14:
      Note(out, patches, "hitcar", 4, 127, 40, 0, kTwoSeconds);
      break;
    default:
      break;
  }
  return out;
}

int EffectChannel(int effect) {
  switch (effect) {
    case 0:
    case 1:
    case 6:
    case 7:
    case 14:
      return 4;
    case 2:
    case 3:
    case 4:
    case 12:
    case 13:
      return 3;
    case 8:
      return 2;
    default:
      return 5;
  }
}

}  // namespace hm2mus
