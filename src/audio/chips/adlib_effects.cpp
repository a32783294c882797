#include "audio/chips/adlib_effects.h"

#include <algorithm>
#include <iterator>

namespace hm2mus {

namespace {

// Two seconds at 49716 Hz: the length of the effects that ring out on their own.
constexpr uint32_t kTwoSeconds = 2 * kSampleRate;

enum class Length { kOneSample, kTwoSeconds, kAsked };

// One instrument note of an effect script, started with the effect.
struct Row {
  int effect;
  const char* instrument;
  int channel;
  int velocity;
  int note;
  Length length;
  bool plus_variant;
};

constexpr Row kRows[] = {
    {0, "hitcar", 4, 127, 20, Length::kOneSample, false},
    {0, "crash", 5, 127, 25, Length::kOneSample, false},
    {1, "hitcar", 4, 127, 20, Length::kOneSample, false},
    {1, "turn", 3, 127, 61, Length::kOneSample, true},
    {2, "hitcar", 3, 112, 46, Length::kTwoSeconds, false},
    {3, "turn", 3, 117, 61, Length::kTwoSeconds, false},
    {4, "turn1", 3, 117, 16, Length::kTwoSeconds, false},
    {5, "part", 5, 106, 90, Length::kAsked, false},
    {6, "paint", 4, 90, 82, Length::kAsked, false},
    {7, "paint", 4, 106, 84, Length::kAsked, false},
    {10, "part", 5, 56, 14, Length::kAsked, false},
    {11, "part", 5, 74, 28, Length::kAsked, false},
    {12, "turn1", 3, 127, 14, Length::kAsked, false},
    {13, "piano1", 3, 127, 92, Length::kOneSample, false},
    {14, "hitcar", 4, 127, 40, Length::kTwoSeconds, false},
};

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
  // The changes go in as the first range: on a tie std::merge takes the first range first, so a
  // change keying on at the last sample still comes before the note's key-off there.
  std::merge(changes.begin(), changes.end(), out.begin(), out.end(), std::back_inserter(merged),
             [](const RegWrite& a, const RegWrite& b) { return a.time < b.time; });
  out.swap(merged);
}

}  // namespace

std::vector<RegWrite> CompileEffect(int effect, const std::vector<Patch>& patches, int variant,
                                    double seconds) {
  std::vector<RegWrite> out;
  const uint32_t length = SecondsToSamples(seconds);
  if (effect == 8) {
    Siren(out, patches, length);
  } else if (effect == 9) {
    const Patch* part = FindPatch(patches, "part");
    for (uint32_t d = 0; part && TicksToSamples(d) < length; d += 16) {
      PlayPatchNote(out, *part, 5, 96, 120, TicksToSamples(d), TicksToSamples(8));
    }
  }
  for (const Row& row : kRows) {
    if (row.effect != effect) continue;
    const Patch* patch = FindPatch(patches, row.instrument);
    if (!patch) continue;
    const uint32_t duration =
        row.length == Length::kOneSample ? 1 : (row.length == Length::kTwoSeconds ? kTwoSeconds : length);
    PlayPatchNote(out, *patch, row.channel, row.velocity, row.note + (row.plus_variant ? variant : 0), 0,
                  duration);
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
