/*
 * Serialises patches into a bank of little-endian 16-bit fields, and builds test patches whose
 * every field follows from a seed.
 */
#include "support/pure/adlib_bank_writer.h"

namespace {

void PutU16(std::vector<uint8_t>& out, size_t at, int value) {
  out[at] = static_cast<uint8_t>(value & 0xFF);
  out[at + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

}  // namespace

std::vector<uint8_t> WriteAdlibBank(const std::vector<hm2mus::Patch>& patches) {
  const size_t count = patches.size();
  // Six header bytes (count at byte 2, data offset at byte 4, bytes 0 and 1 left zero), then 9
  // name bytes and 56 data bytes per patch; two patches give offset 24 and 136 bytes in all.
  const size_t offset = 6 + 9 * count;
  std::vector<uint8_t> out(offset + 56 * count, 0);
  PutU16(out, 2, static_cast<int>(count));
  PutU16(out, 4, static_cast<int>(offset));
  for (size_t i = 0; i < count; ++i) {
    const hm2mus::Patch& p = patches[i];
    for (size_t c = 0; c < p.name.size() && c < 9; ++c) out[6 + 9 * i + c] = static_cast<uint8_t>(p.name[c]);
    // Operator j uses slots 13 * j onwards, and the waveforms go in slots 26 and 27. Feedback and
    // the connection go only in the first operator's slots 2 and 12, and slots not set stay zero.
    int v[28] = {};
    for (int j = 0; j < 2; ++j) {
      const int k = 13 * j;
      const hm2mus::OperatorParams& op = p.ops[j];
      v[k] = op.key_scale_level;
      v[k + 1] = op.multiplier;
      v[k + 3] = op.attack;
      v[k + 4] = op.sustain_level;
      v[k + 5] = op.sustaining;
      v[k + 6] = op.decay;
      v[k + 7] = op.release;
      v[k + 8] = op.total_level;
      v[k + 11] = op.key_scale_rate;
      v[26 + j] = op.waveform;
    }
    v[2] = p.feedback;
    v[12] = p.additive ? 0 : 1;
    for (int n = 0; n < 28; ++n) PutU16(out, offset + 56 * i + 2 * n, v[n]);
  }
  return out;
}

hm2mus::Patch MakeTestPatch(const char* name, int seed) {
  hm2mus::Patch p;
  p.name = name;
  for (int j = 0; j < 2; ++j) {
    // The second operator uses seed + 7, and each modulo keeps its field in range: seed 5 gives
    // multipliers 6 and 13.
    const int s = seed + 7 * j;
    hm2mus::OperatorParams& op = p.ops[j];
    op.key_scale_level = s % 4;
    op.multiplier = (s + 1) % 16;
    op.attack = (s + 9) % 16;
    op.sustain_level = (s + 3) % 16;
    op.sustaining = s % 2;
    op.decay = (s + 5) % 16;
    op.release = (s + 6) % 16;
    op.total_level = (s * 11) % 64;
    op.key_scale_rate = (s / 2) % 2;
    op.waveform = (s + 2) % 4;
  }
  p.feedback = seed % 8;
  p.additive = (seed / 3) % 2;
  return p;
}
