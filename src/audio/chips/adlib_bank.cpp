/*
 * Decodes an AdLib bank: little-endian 16-bit words at bytes 2 and 4 give the instrument count and
 * the record offset, 9-byte name slots follow from byte 6, then one 56-byte record of 28 words per
 * instrument. Each record holds two 13-word operator blocks, read with the same layout at 0 and
 * 13, and ends with the two waveform words.
 */
#include "audio/chips/adlib_bank.h"

namespace hm2mus {

namespace {

constexpr size_t kNameSize = 9;
constexpr size_t kRecordSize = 56;

uint16_t U16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}

}  // namespace

bool ParseBank(const uint8_t* data, size_t size, std::vector<Patch>& patches) {
  if (!data || size <= 5) return false;
  const size_t count = U16(data + 2);
  const size_t offset = U16(data + 4);
  // The records must start right after the name table. With 3 instruments the offset must be 6 +
  // 27 = 33 and the file at least 33 + 168 = 201 bytes.
  if (count == 0 || offset != 6 + kNameSize * count || size < offset + kRecordSize * count) return false;
  patches.clear();
  patches.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    Patch patch;
    const uint8_t* name = data + 6 + kNameSize * i;
    // A name ends at its first zero byte or after nine bytes.
    for (size_t c = 0; c < kNameSize && name[c] != 0; ++c) patch.name.push_back(static_cast<char>(name[c]));
    const uint8_t* record = data + offset + kRecordSize * i;
    uint16_t p[28];
    for (int v = 0; v < 28; ++v) p[v] = U16(record + 2 * v);
    for (int j = 0; j < 2; ++j) {
      const int k = 13 * j;
      OperatorParams& op = patch.ops[j];
      op.key_scale_level = p[k] & 3;
      op.multiplier = p[k + 1] & 15;
      op.attack = p[k + 3] & 15;
      op.sustain_level = p[k + 4] & 15;
      op.sustaining = p[k + 5] & 1;
      op.decay = p[k + 6] & 15;
      op.release = p[k + 7] & 15;
      op.total_level = p[k + 8] & 63;
      op.key_scale_rate = p[k + 11] & 1;
      op.waveform = p[26 + j] & 3;
    }
    patch.feedback = p[2] & 7;
    // The bank stores the connection bit: an even value means the operators are summed.
    patch.additive = (p[12] & 1) == 0 ? 1 : 0;
    patches.push_back(patch);
  }
  return true;
}

}  // namespace hm2mus
