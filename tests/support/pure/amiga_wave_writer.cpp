/*
 * Builds the synthetic wave images. Pieces splits a cut table at its sorted, deduplicated cut
 * points, and Write fills each piece of a zero-filled buffer with its waveform. Each Make function
 * pairs one table with its wave size.
 */
#include "support/pure/amiga_wave_writer.h"

#include <cmath>
#include <set>

#include "audio/chips/amiga_samples.h"

namespace {

constexpr uint32_t kLoopOffset = 472;
constexpr uint32_t kLoopLength = 512;

// Cut points above size end the loop, so no piece runs past the buffer; a zero-length cut adds
// only its offset.
std::vector<SyntheticWavePiece> Pieces(const std::vector<AmigaSampleCut>& cuts, uint32_t size) {
  std::set<uint32_t> points = {0, size};
  for (const AmigaSampleCut& cut : cuts) {
    points.insert(cut.offset);
    if (cut.length > 0) points.insert(cut.offset + cut.length);
  }
  std::vector<SyntheticWavePiece> pieces;
  for (auto it = points.begin(); std::next(it) != points.end() && *std::next(it) <= size; ++it) {
    const uint32_t start = *it;
    const int k = static_cast<int>(pieces.size());
    // Only the effect table's piece starting at 472 is the sine. Piece k's half period is 4 + 2k,
    // so piece 2 gets 8.
    pieces.push_back(
        {start, *std::next(it) - start, &cuts == &EffectSampleCuts() && start == kLoopOffset, 4 + 2 * k});
  }
  return pieces;
}

std::vector<uint8_t> Write(const std::vector<SyntheticWavePiece>& pieces, uint32_t size) {
  std::vector<uint8_t> wave(size, 0);
  const double pi = std::acos(-1.0);
  for (const SyntheticWavePiece& p : pieces) {
    for (uint32_t i = 0; i < p.length; ++i) {
      int v;
      if (p.sine) {
        // 8 cycles over 512 samples makes one cycle per 64 samples.
        v = static_cast<int>(
            std::lround(kSyntheticLoopAmplitude * std::sin(2 * pi * kSyntheticLoopCycles * i / kLoopLength)));
      } else {
        // With a half period of 6, samples 0..5 are +64 and 6..11 are -64.
        v = (i / static_cast<uint32_t>(p.halfPeriod)) % 2 == 0 ? kSyntheticSquareAmplitude
                                                               : -kSyntheticSquareAmplitude;
      }
      // Going through int8_t stores the value as a two's-complement byte, so -64 becomes 0xC0.
      wave[p.offset + i] = static_cast<uint8_t>(static_cast<int8_t>(v));
    }
  }
  return wave;
}

}  // namespace

std::vector<SyntheticWavePiece> SyntheticEffectWavePieces() {
  return Pieces(EffectSampleCuts(), kSyntheticEffectWaveSize);
}

std::vector<SyntheticWavePiece> SyntheticToneWavePieces() {
  return Pieces(ToneSampleCuts(), kSyntheticToneWaveSize);
}

std::vector<uint8_t> MakeSyntheticEffectWave() {
  return Write(SyntheticEffectWavePieces(), kSyntheticEffectWaveSize);
}

std::vector<uint8_t> MakeSyntheticToneWave() {
  return Write(SyntheticToneWavePieces(), kSyntheticToneWaveSize);
}
