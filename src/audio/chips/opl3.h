#pragma once

#include <cstdint>

// Sample-exact model of the Yamaha YMF262 (OPL3): 36 operators, 18 channels, 4-operator pairs,
// rhythm section, four outputs. Plain functions over a caller-owned record; nothing allocates,
// nothing fails. The record points into itself, so it is never copied: allocate it once (zeroed)
// and call ymf_reset before use.

struct YmfChip;
struct YmfChannel;

// Envelope states of an operator.
enum YmfEnvelopeState : uint8_t { kYmfAttack = 0, kYmfDecay = 1, kYmfSustain = 2, kYmfRelease = 3 };

// Channel types: two operators, first or second channel of a 4-operator pair, rhythm voice.
enum YmfChannelType : uint8_t { kYmfTwoOp = 0, kYmfFourOpFirst = 1, kYmfFourOpSecond = 2, kYmfRhythm = 3 };

// The fields every sample touches come first; the cached values after them are kept by the
// register writes that change their inputs.
struct YmfOperator {
  int16_t out;
  int16_t previous_out;
  int16_t feedback;
  uint16_t eg_level;  // 9 bits, 0 loudest, 511 silent
  uint16_t eg_out;
  uint16_t attenuation;  // total level x 4 + scaled key-scale attenuation, kept with its inputs
  uint8_t eg_state;      // YmfEnvelopeState
  uint8_t key;           // bit 0 channel key, bit 1 rhythm register
  uint8_t phase_reset;
  uint8_t reg_sustaining;
  uint8_t reg_wf;
  uint8_t fb_shift;      // 9 - the channel's feedback, or 0 without feedback
  uint8_t rate_attack;   // envelope rates of the attack, decay and release registers with the key
  uint8_t rate_decay;    // scaling added: 0..63, rates above 63 as 60..63 by their low bits, and
  uint8_t rate_release;  // 64 for a register of 0, which never steps
  uint8_t num;
  uint32_t phase;
  uint32_t phase_inc;  // phase step a sample at the channel's pitch and the vibrato position
  uint16_t phase_out;
  const int16_t* mod;           // another operator's output, this operator's feedback, or the chip's zero
  const YmfOperator* mod_from;  // the operator whose output or feedback `mod` reads, null for the zero
  const int16_t* trem;          // the chip's tremolo value or its zero
  YmfChannel* channel;
  uint8_t ksl_atten;
  uint8_t reg_vib;
  uint8_t reg_ksr;
  uint8_t reg_mult;
  uint8_t reg_ksl;
  uint8_t reg_tl;
  uint8_t reg_ar;
  uint8_t reg_dr;
  uint8_t reg_sl;
  uint8_t reg_rr;
};

struct YmfChannel {
  YmfOperator* ops[2];
  YmfChannel* pair;
  YmfChip* chip;
  const int16_t* out[4];
  uint8_t type;  // YmfChannelType
  uint16_t f_num;
  uint8_t block;
  uint16_t written_f_num;
  uint8_t written_block;
  uint8_t fb;
  uint8_t con;
  uint8_t alg;
  uint8_t ksv;
  uint16_t mask[4];  // outputs A, B, C, D: 0xFFFF or 0
  uint8_t num;
};

struct YmfBufferedWrite {
  uint64_t time;
  uint16_t reg;  // 9 bits plus kYmfWritePending
  uint8_t value;
};

constexpr int kYmfWriteBufferSize = 1024;
constexpr uint16_t kYmfWritePending = 0x200;
constexpr uint32_t kYmfRate = 49716;

struct YmfChip {
  YmfChip() = default;
  YmfChip(const YmfChip&) = delete;
  YmfChip& operator=(const YmfChip&) = delete;

  YmfChannel channels[18];
  YmfOperator ops[36];
  uint16_t timer;
  uint64_t eg_timer;  // 36 bits
  uint8_t eg_overflow;
  uint8_t eg_phase;
  uint8_t eg_exponent;
  uint8_t eg_timer_lo;
  uint8_t opl3_mode;
  uint8_t note_select;
  uint8_t rhythm;
  uint8_t vib_pos;
  uint8_t vib_shift;
  uint8_t trem_pos;
  int16_t trem_value;
  uint8_t trem_shift;
  uint32_t noise;
  int16_t zero;
  int32_t mix[4];
  // Bit n: operator n is released at the floor and nothing it reads can change, so processing it
  // would leave every field as it is. It is skipped until a register write or a vibrato step
  // clears the bits.
  uint64_t dormant;
  // For each output, the operators whose outputs reach it through their channels' masks (twice
  // where a channel outputs one twice); rebuilt by every write that changes a connection or a mask.
  uint8_t mix_ops[4][72];
  uint8_t mix_op_count[4];
  // The same split by the dormant bits in mix_dormant: the live operators' outputs, read for each
  // sum, and the sum of the dormant ones, which cannot change. Rebuilt when the bits differ.
  const int16_t* mix_live[4][72];
  uint8_t mix_live_count[4];
  int32_t mix_still[4];
  uint64_t mix_dormant;
  uint8_t hh_bit2, hh_bit3, hh_bit7, hh_bit8, tc_bit3, tc_bit5;
  int32_t rate_ratio;
  int32_t resample_count;
  int16_t previous_samples[4];
  int16_t samples[4];
  YmfBufferedWrite write_buffer[kYmfWriteBufferSize];
  uint32_t write_cursor;
  uint32_t write_index;
  uint64_t write_sample_count;
  uint64_t write_last_time;
};

// Clears the chip and sets it up for output at `rate` Hz (the chip runs at kYmfRate).
void ymf_reset(YmfChip* chip, uint32_t rate);
// Applies one register write (0x000..0x1FF; higher bits are ignored) at once.
void ymf_write(YmfChip* chip, uint16_t reg, uint8_t value);
// Queues a write to take effect at least 2 samples after the previous queued write.
void ymf_write_buffered(YmfChip* chip, uint16_t reg, uint8_t value);
// One chip sample at kYmfRate: outputs A, B, C, D (B and D trail A and C by one sample).
void ymf_generate_4ch(YmfChip* chip, int16_t out[4]);
// One chip sample at kYmfRate: outputs A and B.
void ymf_generate(YmfChip* chip, int16_t out[2]);
// One sample at the rate given to ymf_reset, linearly interpolated between chip samples.
void ymf_generate_4ch_resampled(YmfChip* chip, int16_t out[4]);
void ymf_generate_resampled(YmfChip* chip, int16_t out[2]);
// `count` resampled frames: A and B interleaved into `ab`, C and D into `cd`.
void ymf_generate_4ch_stream(YmfChip* chip, int16_t* ab, int16_t* cd, uint32_t count);
// `count` resampled stereo frames (A, B interleaved).
void ymf_generate_stream(YmfChip* chip, int16_t* out, uint32_t count);
