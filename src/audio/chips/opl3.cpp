#include "audio/chips/opl3.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

namespace {

// Twice the frequency multiple for each register value (the chip's x1/2 at 0).
constexpr uint8_t kMult[16] = {1, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 20, 24, 24, 30, 30};
constexpr uint8_t kKsl[16] = {0, 32, 40, 45, 48, 51, 53, 55, 56, 58, 59, 60, 61, 62, 63, 64};
constexpr uint8_t kKslShift[4] = {8, 1, 2, 0};
constexpr uint8_t kEgStep[4][4] = {{0, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 1, 0}, {1, 1, 1, 0}};
// Operator register offsets 0x00..0x1F to operator numbers; -1 where no operator answers.
constexpr int8_t kOpOffset[32] = {0,  1,  2,  3,  4,  5,  -1, -1, 6,  7,  8,  9,  10, 11, -1, -1,
                                  12, 13, 14, 15, 16, 17, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
constexpr uint8_t kChannelFirstOp[9] = {0, 1, 2, 6, 7, 8, 12, 13, 14};

// The rate index of an envelope register of 0: no step, and never the fastest rate.
constexpr uint8_t kNoRate = 64;

// An attenuation the exponent turns into 0 whatever the envelope.
constexpr uint16_t kSilent = 0x1000;
constexpr uint16_t kNegative = 0x8000;

// The chip's two ROMs, rebuilt from the curves they sample (a quarter of a log-sine wave and one
// octave of the exponent), and each of the eight waveforms as an attenuation per 10-bit phase.
struct Tables {
  uint16_t log_sin[256];
  uint16_t exp[256];
  uint16_t wave[8][1024];  // attenuation before the envelope, kNegative where the output inverts
};

uint16_t SineLevel(const Tables& t, uint16_t p) {
  return (p & 0x100) ? t.log_sin[(p & 0xFF) ^ 0xFF] : t.log_sin[p & 0xFF];
}

uint16_t DoubleSineLevel(const Tables& t, uint16_t p) {
  if (p & 0x200) return kSilent;
  return (p & 0x80) ? t.log_sin[((p ^ 0xFF) << 1) & 0xFF] : t.log_sin[(p << 1) & 0xFF];
}

uint16_t WaveLevel(const Tables& t, uint8_t wf, uint16_t p) {
  switch (wf) {
    case 0:
      return SineLevel(t, p) | ((p & 0x200) ? kNegative : 0);
    case 1:
      return (p & 0x200) ? kSilent : SineLevel(t, p);
    case 2:
      return SineLevel(t, p);
    case 3:
      return (p & 0x100) ? kSilent : t.log_sin[p & 0xFF];
    case 4:
      return DoubleSineLevel(t, p) | (((p >> 8) & 3) == 1 ? kNegative : 0);
    case 5:
      return DoubleSineLevel(t, p);
    case 6:
      return (p & 0x200) ? kNegative : 0;
    default:
      return (p & 0x200) ? ((((p & 0x1FF) ^ 0x1FF) << 3) | kNegative) : ((p & 0x1FF) << 3);
  }
}

Tables BuildTables() {
  Tables t;
  const double pi = std::acos(-1.0);
  for (int i = 0; i < 256; ++i) {
    t.log_sin[i] = static_cast<uint16_t>(std::lround(-std::log2(std::sin((i + 0.5) * pi / 512.0)) * 256.0));
    t.exp[i] = static_cast<uint16_t>(std::lround(std::pow(2.0, (255 - i) / 256.0) * 1024.0));
  }
  for (uint8_t wf = 0; wf < 8; ++wf) {
    for (uint16_t p = 0; p < 1024; ++p) t.wave[wf][p] = WaveLevel(t, wf, p);
  }
  return t;
}

const Tables kTables = BuildTables();

// The envelope step of a rate index for the envelope clock's phase flag, step exponent and low
// timer bits.
uint8_t EnvelopeStep(uint8_t eg_phase, uint8_t exponent, uint8_t timer_lo, uint8_t rate) {
  if (rate == kNoRate) return 0;
  const uint8_t rate_hi = rate >> 2;
  const uint8_t rate_lo = rate & 3;
  if (rate_hi < 12) {
    if (!eg_phase) return 0;
    switch (rate_hi + exponent) {
      case 12:
        return 1;
      case 13:
        return (rate_lo >> 1) & 1;
      case 14:
        return rate_lo & 1;
      default:
        return 0;
    }
  }
  const uint8_t step = static_cast<uint8_t>((rate_hi & 3) + kEgStep[rate_lo][timer_lo]);
  if (step >= 4) return 3;
  return step == 0 ? eg_phase : step;
}

// Every clock state's steps for all rate indices, so that an operator's step is one lookup.
struct StepTable {
  uint8_t step[2][14][4][kNoRate + 1];
};

StepTable BuildStepTable() {
  StepTable t;
  for (uint8_t phase = 0; phase < 2; ++phase) {
    for (uint8_t exponent = 0; exponent < 14; ++exponent) {
      for (uint8_t lo = 0; lo < 4; ++lo) {
        for (uint8_t rate = 0; rate <= kNoRate; ++rate) {
          t.step[phase][exponent][lo][rate] = EnvelopeStep(phase, exponent, lo, rate);
        }
      }
    }
  }
  return t;
}

const StepTable kStepTable = BuildStepTable();

// One operator output: the waveform's attenuation plus the envelope's, through the exponent.
inline int16_t WaveOutput(uint8_t wf, uint16_t phase, uint16_t envelope) {
  const uint16_t entry = kTables.wave[wf][phase & 0x3FF];
  uint32_t level = (entry & 0x7FFF) + (static_cast<uint32_t>(envelope) << 3);
  if (level > 0x1FFF) level = 0x1FFF;
  const int value = (kTables.exp[level & 0xFF] << 1) >> (level >> 8);
  return static_cast<int16_t>((entry & kNegative) ? ~value : value);
}

// Recomputes the key-scale attenuation, and the operator's fixed attenuation with it.
void UpdateKsl(YmfOperator* op) {
  const YmfChannel* ch = op->channel;
  const int ksl = (kKsl[ch->f_num >> 6] << 2) - ((8 - ch->block) << 5);
  op->ksl_atten = static_cast<uint8_t>(ksl < 0 ? 0 : ksl);
  op->attenuation = static_cast<uint16_t>((op->reg_tl << 2) + (op->ksl_atten >> kKslShift[op->reg_ksl]));
}

uint8_t EnvelopeRate(const YmfOperator* op, uint8_t reg_rate) {
  if (reg_rate == 0) return kNoRate;
  const uint8_t ks = op->channel->ksv >> ((op->reg_ksr ^ 1) << 1);
  const int rate = ks + (reg_rate << 2);
  return static_cast<uint8_t>(rate >= 64 ? 60 + (rate & 3) : rate);
}

// Recomputes the envelope rates from the rate registers and the key scaling.
void UpdateRates(YmfOperator* op) {
  op->rate_attack = EnvelopeRate(op, op->reg_ar);
  op->rate_decay = EnvelopeRate(op, op->reg_dr);
  op->rate_release = EnvelopeRate(op, op->reg_rr);
}

// Recomputes the phase step from the channel's pitch, the multiplier and the vibrato.
void UpdatePhaseStep(const YmfChip* chip, YmfOperator* op) {
  const YmfChannel* ch = op->channel;
  int32_t f_num = ch->f_num;
  if (op->reg_vib) {
    int32_t range = (f_num >> 7) & 7;
    const uint8_t pos = chip->vib_pos;
    if (!(pos & 3)) {
      range = 0;
    } else if (pos & 1) {
      range >>= 1;
    }
    range >>= chip->vib_shift;
    if (pos & 4) range = -range;
    f_num += range;
  }
  const uint32_t base = static_cast<uint32_t>((f_num << ch->block) >> 1);
  op->phase_inc = (base * kMult[op->reg_mult]) >> 1;
}

// Recomputes the vibrato operators' phase steps after a change of the vibrato position or depth.
void UpdateVibrato(YmfChip* chip) {
  chip->dormant = 0;
  for (YmfOperator& op : chip->ops) {
    if (op.reg_vib) UpdatePhaseStep(chip, &op);
  }
}

// `steps` is the step table's row for this sample's envelope clock.
inline __attribute__((always_inline)) void ProcessEnvelope(YmfOperator* op, const uint8_t* steps) {
  op->eg_out = static_cast<uint16_t>(op->eg_level + op->attenuation + *op->trem);
  // A held note: a sustaining operator in sustain with its key on never steps.
  if (op->eg_state == kYmfSustain && op->reg_sustaining && op->key) {
    op->phase_reset = 0;
    if ((op->eg_level & 0x1F8) == 0x1F8) op->eg_level = 0x1FF;
    return;
  }
  uint8_t rate = kNoRate;
  bool reset = false;
  if (op->key && op->eg_state == kYmfRelease) {
    reset = true;
    rate = op->rate_attack;
  } else {
    switch (op->eg_state) {
      case kYmfAttack:
        rate = op->rate_attack;
        break;
      case kYmfDecay:
        rate = op->rate_decay;
        break;
      case kYmfSustain:
        if (!op->reg_sustaining) rate = op->rate_release;
        break;
      default:
        rate = op->rate_release;
        break;
    }
  }
  op->phase_reset = reset;
  const uint8_t step = steps[rate];
  const bool fastest = (rate >> 2) == 15;

  int level = op->eg_level;
  if (reset && fastest) level = 0;
  const bool off = (level & 0x1F8) == 0x1F8;
  if (op->eg_state != kYmfAttack && !reset && off) level = 0x1FF;
  int inc = 0;
  switch (op->eg_state) {
    case kYmfAttack:
      if (level == 0) {
        op->eg_state = kYmfDecay;
      } else if (op->key && step > 0 && !fastest) {
        inc = static_cast<int16_t>(~level) >> (4 - step);
      }
      break;
    case kYmfDecay:
      if ((level >> 4) == op->reg_sl) {
        op->eg_state = kYmfSustain;
      } else if (!off && !reset && step > 0) {
        inc = 1 << (step - 1);
      }
      break;
    default:
      if (!off && !reset && step > 0) inc = 1 << (step - 1);
      break;
  }
  op->eg_level = static_cast<uint16_t>((level + inc) & 0x1FF);
  if (reset) op->eg_state = kYmfAttack;
  if (!op->key) op->eg_state = kYmfRelease;
}

void ProcessRhythmPhase(YmfChip* chip, YmfOperator* op, uint16_t phase, uint8_t noise_bit) {
  if (op->num == 13) {
    chip->hh_bit2 = (phase >> 2) & 1;
    chip->hh_bit3 = (phase >> 3) & 1;
    chip->hh_bit7 = (phase >> 7) & 1;
    chip->hh_bit8 = (phase >> 8) & 1;
  }
  if (op->num == 17 && (chip->rhythm & 0x20)) {
    chip->tc_bit3 = (phase >> 3) & 1;
    chip->tc_bit5 = (phase >> 5) & 1;
  }
  if (chip->rhythm & 0x20) {
    const uint8_t x =
        (chip->hh_bit2 ^ chip->hh_bit7) | (chip->hh_bit3 ^ chip->tc_bit5) | (chip->tc_bit3 ^ chip->tc_bit5);
    switch (op->num) {
      case 13:
        op->phase_out = static_cast<uint16_t>((x << 9) | ((x ^ noise_bit) ? 0xD0 : 0x34));
        break;
      case 16:
        op->phase_out = static_cast<uint16_t>((chip->hh_bit8 << 9) | ((chip->hh_bit8 ^ noise_bit) << 8));
        break;
      case 17:
        op->phase_out = static_cast<uint16_t>((x << 9) | 0x80);
        break;
      default:
        break;
    }
  }
}

// Only the hi-hat (13), snare (16) and top cymbal (17) operators take part in the rhythm phases;
// kRhythmSlot leaves that work out of the loops over the others. `noise_bit` is bit 0 of the noise
// register as this operator finds it.
template <bool kRhythmSlot>
inline __attribute__((always_inline)) void ProcessPhase(YmfChip* chip, YmfOperator* op, uint8_t noise_bit) {
  const uint16_t phase = static_cast<uint16_t>(op->phase >> 9);
  if (op->phase_reset) op->phase = 0;
  op->phase += op->phase_inc;
  op->phase_out = phase;
  if (kRhythmSlot) ProcessRhythmPhase(chip, op, phase, noise_bit);
}

// Whether processing a released operator at the floor again would change nothing: its phase
// stands still, no tremolo reaches it, its output has settled with its feedback, and its modulation
// input is the zero, its own feedback or a dormant operator's output.
inline bool IsDormant(const YmfChip* chip, const YmfOperator* op) {
  if (op->phase_inc != 0 || op->phase_out != static_cast<uint16_t>(op->phase >> 9)) return false;
  if (op->trem != &chip->zero || op->previous_out != op->out) return false;
  const int16_t feedback = op->fb_shift ? static_cast<int16_t>((op->out + op->out) >> op->fb_shift) : 0;
  if (op->feedback != feedback) return false;
  if (op->mod_from && op->mod_from != op && !((chip->dormant >> op->mod_from->num) & 1)) return false;
  const uint16_t entry = kTables.wave[op->reg_wf][(op->phase_out + *op->mod) & 0x3FF];
  return op->out == static_cast<int16_t>(-(entry >> 15));
}

template <bool kRhythmSlot = false>
inline __attribute__((always_inline)) void ProcessOperator(YmfChip* chip, YmfOperator* op,
                                                           const uint8_t* steps, uint8_t noise_bit = 0) {
  const int16_t out = op->out;
  op->feedback = op->fb_shift ? static_cast<int16_t>((op->previous_out + out) >> op->fb_shift) : 0;
  op->previous_out = out;
  // A released operator at the bottom of its envelope stays there until it is keyed again, and its
  // attenuation leaves nothing of the exponent: its output is 0, or -1 where the wave inverts.
  if (op->eg_state == kYmfRelease && !op->key && op->eg_level == 0x1FF) {
    op->eg_out = static_cast<uint16_t>(0x1FF + op->attenuation + *op->trem);
    op->phase_reset = 0;
    ProcessPhase<kRhythmSlot>(chip, op, noise_bit);
    const uint16_t entry = kTables.wave[op->reg_wf][(op->phase_out + *op->mod) & 0x3FF];
    op->out = static_cast<int16_t>(-(entry >> 15));
    if (!kRhythmSlot && IsDormant(chip, op)) chip->dormant |= uint64_t{1} << op->num;
    return;
  }
  ProcessEnvelope(op, steps);
  ProcessPhase<kRhythmSlot>(chip, op, noise_bit);
  op->out = WaveOutput(op->reg_wf, static_cast<uint16_t>(op->phase_out + *op->mod), op->eg_out);
}

// Operators first..last-1 in order, the dormant ones skipped.
inline __attribute__((always_inline)) void ProcessOperators(YmfChip* chip, int first, int last,
                                                            const uint8_t* steps) {
  for (int i = first; i < last; ++i) {
    if (!((chip->dormant >> i) & 1)) ProcessOperator(chip, &chip->ops[i], steps);
  }
}

void SetOutputs(YmfChannel* ch, const int16_t* a, const int16_t* b, const int16_t* c) {
  ch->out[0] = a;
  ch->out[1] = b;
  ch->out[2] = c;
  ch->out[3] = &ch->chip->zero;
}

// Connects an operator's modulation input to another operator's output, to its own feedback
// (`from` is the operator itself) or to the zero (`from` is null).
void Modulate(YmfOperator* op, const YmfOperator* from) {
  op->mod = from == op ? &op->feedback : (from ? &from->out : &op->channel->chip->zero);
  op->mod_from = from;
}

void SetupConnection(YmfChannel* ch) {
  const int16_t* zero = &ch->chip->zero;
  YmfOperator* op1 = ch->ops[0];
  YmfOperator* op2 = ch->ops[1];
  if (ch->type == kYmfRhythm) {
    if (ch->num == 7 || ch->num == 8) {
      Modulate(op1, nullptr);
      Modulate(op2, nullptr);
      return;
    }
    Modulate(op1, op1);
    Modulate(op2, (ch->alg & 1) ? nullptr : op1);
    return;
  }
  if (ch->alg & 8) return;
  if (ch->alg & 4) {
    YmfChannel* first = ch->pair;
    YmfOperator* p1 = first->ops[0];
    YmfOperator* p2 = first->ops[1];
    for (auto& o : first->out) o = zero;
    Modulate(p1, p1);
    switch (ch->alg & 3) {
      case 0:
        Modulate(p2, p1);
        Modulate(op1, p2);
        Modulate(op2, op1);
        SetOutputs(ch, &op2->out, zero, zero);
        break;
      case 1:
        Modulate(p2, p1);
        Modulate(op1, nullptr);
        Modulate(op2, op1);
        SetOutputs(ch, &p2->out, &op2->out, zero);
        break;
      case 2:
        Modulate(p2, nullptr);
        Modulate(op1, p2);
        Modulate(op2, op1);
        SetOutputs(ch, &p1->out, &op2->out, zero);
        break;
      default:
        Modulate(p2, nullptr);
        Modulate(op1, p2);
        Modulate(op2, nullptr);
        SetOutputs(ch, &p1->out, &op1->out, &op2->out);
        break;
    }
    return;
  }
  Modulate(op1, op1);
  if (ch->alg & 1) {
    Modulate(op2, nullptr);
    SetOutputs(ch, &op1->out, &op2->out, zero);
  } else {
    Modulate(op2, op1);
    SetOutputs(ch, &op2->out, zero, zero);
  }
}

// Sets up the connection of a channel that may belong to a 4-operator pair; the pair's algorithm
// lives on its second channel.
void SetupAlgorithm(YmfChannel* ch) {
  if (ch->type == kYmfFourOpFirst) {
    ch->pair->alg = static_cast<uint8_t>(4 | (ch->con << 1) | ch->pair->con);
    ch->alg = 8;
    SetupConnection(ch->pair);
  } else if (ch->type == kYmfFourOpSecond) {
    ch->alg = static_cast<uint8_t>(4 | (ch->pair->con << 1) | ch->con);
    ch->pair->alg = 8;
    SetupConnection(ch);
  } else {
    SetupConnection(ch);
  }
}

// Sets the pitch in effect and the key scaling that follows from it.
void SetPitch(YmfChannel* ch, uint16_t f_num, uint8_t block, uint8_t ksv) {
  ch->f_num = f_num;
  ch->block = block;
  ch->ksv = ksv;
  for (YmfOperator* op : ch->ops) {
    UpdateKsl(op);
    UpdateRates(op);
    UpdatePhaseStep(ch->chip, op);
  }
}

uint8_t KeyScaleValue(const YmfChannel* ch, uint16_t f_num, uint8_t block) {
  return static_cast<uint8_t>((block << 1) | ((f_num >> (9 - ch->chip->note_select)) & 1));
}

void WriteFourOp(YmfChip* chip, uint8_t value) {
  chip->dormant = 0;
  for (int bit = 0; bit < 6; ++bit) {
    const int num = bit < 3 ? bit : bit + 6;
    YmfChannel* first = &chip->channels[num];
    YmfChannel* second = &chip->channels[num + 3];
    if ((value >> bit) & 1) {
      first->type = kYmfFourOpFirst;
      second->type = kYmfFourOpSecond;
      SetPitch(second, first->f_num, first->block, first->ksv);
      SetupAlgorithm(first);
    } else {
      first->type = kYmfTwoOp;
      second->type = kYmfTwoOp;
      SetPitch(second, second->written_f_num, second->written_block,
               KeyScaleValue(second, second->written_f_num, second->written_block));
      first->alg = first->con;
      second->alg = second->con;
      SetupConnection(first);
      SetupConnection(second);
    }
  }
}

// The second channel of a 4-operator pair plays at the first one's pitch; its operators' key
// scaling is recomputed with it, so that all four operators scale alike.
void ApplyFrequency(YmfChannel* ch) {
  if (ch->type == kYmfFourOpSecond) return;
  SetPitch(ch, ch->written_f_num, ch->written_block, KeyScaleValue(ch, ch->written_f_num, ch->written_block));
  if (ch->type == kYmfFourOpFirst) SetPitch(ch->pair, ch->f_num, ch->block, ch->ksv);
}

void SetKey(YmfChannel* ch, bool on) {
  if (ch->type == kYmfFourOpSecond) return;
  YmfOperator* targets[4] = {ch->ops[0], ch->ops[1], nullptr, nullptr};
  if (ch->type == kYmfFourOpFirst) {
    targets[2] = ch->pair->ops[0];
    targets[3] = ch->pair->ops[1];
  }
  for (YmfOperator* op : targets) {
    if (!op) continue;
    op->key = on ? (op->key | 1) : (op->key & ~1);
  }
}

void SetRhythmKey(YmfOperator* op, bool on) {
  op->key = static_cast<uint8_t>(on ? (op->key | 2) : (op->key & ~2));
}

void WriteRhythm(YmfChip* chip, uint8_t value) {
  chip->dormant = 0;
  chip->rhythm = value & 0x3F;
  YmfChannel* ch6 = &chip->channels[6];
  YmfChannel* ch7 = &chip->channels[7];
  YmfChannel* ch8 = &chip->channels[8];
  if (chip->rhythm & 0x20) {
    const int16_t* zero = &chip->zero;
    ch6->out[0] = ch6->out[1] = &ch6->ops[1]->out;
    ch6->out[2] = ch6->out[3] = zero;
    for (YmfChannel* ch : {ch7, ch8}) {
      ch->out[0] = ch->out[1] = &ch->ops[0]->out;
      ch->out[2] = ch->out[3] = &ch->ops[1]->out;
    }
    for (YmfChannel* ch : {ch6, ch7, ch8}) {
      ch->type = kYmfRhythm;
      SetupAlgorithm(ch);
    }
    SetRhythmKey(ch7->ops[0], value & 0x01);
    SetRhythmKey(ch8->ops[1], value & 0x02);
    SetRhythmKey(ch8->ops[0], value & 0x04);
    SetRhythmKey(ch7->ops[1], value & 0x08);
    SetRhythmKey(ch6->ops[0], value & 0x10);
    SetRhythmKey(ch6->ops[1], value & 0x10);
  } else {
    for (YmfChannel* ch : {ch6, ch7, ch8}) {
      ch->type = kYmfTwoOp;
      SetupAlgorithm(ch);
      SetRhythmKey(ch->ops[0], false);
      SetRhythmKey(ch->ops[1], false);
    }
  }
}

void WriteOperator(YmfChip* chip, YmfOperator* op, uint8_t base, uint8_t value) {
  chip->dormant = 0;
  switch (base) {
    case 0x20:
      op->trem = (value & 0x80) ? &chip->trem_value : &chip->zero;
      op->reg_vib = (value >> 6) & 1;
      op->reg_sustaining = (value >> 5) & 1;
      op->reg_ksr = (value >> 4) & 1;
      op->reg_mult = value & 0x0F;
      UpdateRates(op);
      UpdatePhaseStep(chip, op);
      break;
    case 0x40:
      op->reg_ksl = (value >> 6) & 3;
      op->reg_tl = value & 0x3F;
      UpdateKsl(op);
      break;
    case 0x60:
      op->reg_ar = (value >> 4) & 0x0F;
      op->reg_dr = value & 0x0F;
      UpdateRates(op);
      break;
    case 0x80:
      op->reg_sl = (value >> 4) & 0x0F;
      if (op->reg_sl == 0x0F) op->reg_sl = 0x1F;
      op->reg_rr = value & 0x0F;
      UpdateRates(op);
      break;
    default:
      op->reg_wf = value & (chip->opl3_mode ? 7 : 3);
      break;
  }
}

void WriteChannel(YmfChip* chip, YmfChannel* ch, uint8_t base, uint8_t value) {
  chip->dormant = 0;
  switch (base) {
    case 0xA0:
      ch->written_f_num = static_cast<uint16_t>((ch->written_f_num & 0x300) | value);
      ApplyFrequency(ch);
      break;
    case 0xB0:
      ch->written_f_num = static_cast<uint16_t>((ch->written_f_num & 0xFF) | ((value & 3) << 8));
      ch->written_block = (value >> 2) & 7;
      ApplyFrequency(ch);
      SetKey(ch, value & 0x20);
      break;
    default:
      ch->fb = (value >> 1) & 7;
      for (YmfOperator* op : ch->ops) op->fb_shift = static_cast<uint8_t>(ch->fb ? 9 - ch->fb : 0);
      ch->con = value & 1;
      ch->alg = ch->con;
      SetupAlgorithm(ch);
      if (chip->opl3_mode) {
        for (int i = 0; i < 4; ++i) ch->mask[i] = ((value >> (4 + i)) & 1) ? 0xFFFF : 0;
      } else {
        ch->mask[0] = ch->mask[1] = 0xFFFF;
        ch->mask[2] = ch->mask[3] = 0;
      }
      break;
  }
}

inline int16_t Clip(int32_t v) {
  return static_cast<int16_t>(v > 32767 ? 32767 : (v < -32768 ? -32768 : v));
}

void UpdateMixTerms(YmfChip* chip) {
  for (int o = 0; o < 4; ++o) {
    uint8_t n = 0;
    for (const YmfChannel& ch : chip->channels) {
      if (!ch.mask[o]) continue;
      for (const int16_t* p : ch.out) {
        if (p == &chip->zero) continue;
        for (const YmfOperator& op : chip->ops) {
          if (p == &op.out) {
            chip->mix_ops[o][n++] = op.num;
            break;
          }
        }
      }
    }
    chip->mix_op_count[o] = n;
  }
  // No dormant mask has bits above 35: the next mix splits the new lists.
  chip->mix_dormant = ~uint64_t{0};
}

// An operator turns dormant only in a sample where its output stayed the same, and its bit is
// clear at the first mix after any change of its output, so a split made at a mix holds until
// the dormant bits differ from the ones it was made with.
void SplitMix(YmfChip* chip) {
  for (int o = 0; o < 4; ++o) {
    uint8_t n = 0;
    int32_t still = 0;
    for (uint8_t i = 0; i < chip->mix_op_count[o]; ++i) {
      const YmfOperator& op = chip->ops[chip->mix_ops[o][i]];
      if ((chip->dormant >> op.num) & 1) {
        still += op.out;
      } else {
        chip->mix_live[o][n++] = &op.out;
      }
    }
    chip->mix_live_count[o] = n;
    chip->mix_still[o] = still;
  }
  chip->mix_dormant = chip->dormant;
}

// An operator's output lies within -4085..4084, so the 16-bit sum of a channel's four outputs
// never wraps, and the outputs can be added one by one.
inline int32_t MixSum(const YmfChip* chip, int output) {
  int32_t sum = chip->mix_still[output];
  const int16_t* const* term = chip->mix_live[output];
  for (const int16_t* const* end = term + chip->mix_live_count[output]; term != end; ++term) sum += **term;
  return sum;
}

// Builds two of the mix sums.
inline void Mix(YmfChip* chip, int first, int second) {
  if (chip->dormant != chip->mix_dormant) SplitMix(chip);
  chip->mix[first] = MixSum(chip, first);
  chip->mix[second] = MixSum(chip, second);
}

}  // namespace

void ymf_reset(YmfChip* chip, uint32_t rate) {
  std::memset(static_cast<void*>(chip), 0, sizeof(YmfChip));
  for (int i = 0; i < 36; ++i) {
    YmfOperator* op = &chip->ops[i];
    op->eg_level = 0x1FF;
    op->eg_out = 0x1FF;
    op->eg_state = kYmfRelease;
    op->mod = &chip->zero;
    op->trem = &chip->zero;
    op->rate_attack = op->rate_decay = op->rate_release = kNoRate;
    op->num = static_cast<uint8_t>(i);
  }
  for (int c = 0; c < 18; ++c) {
    YmfChannel* ch = &chip->channels[c];
    const int first = kChannelFirstOp[c % 9] + (c >= 9 ? 18 : 0);
    ch->ops[0] = &chip->ops[first];
    ch->ops[1] = &chip->ops[first + 3];
    ch->ops[0]->channel = ch;
    ch->ops[1]->channel = ch;
    ch->chip = chip;
    const int local = c % 9;
    if (local < 3) {
      ch->pair = &chip->channels[c + 3];
    } else if (local < 6) {
      ch->pair = &chip->channels[c - 3];
    } else {
      ch->pair = nullptr;
    }
    for (auto& o : ch->out) o = &chip->zero;
    ch->type = kYmfTwoOp;
    ch->mask[0] = ch->mask[1] = 0xFFFF;
    ch->num = static_cast<uint8_t>(c);
    SetupAlgorithm(ch);
  }
  chip->noise = 1;
  // A rate of 0 would never produce a sample; the slowest ratio stands in for it.
  const uint64_t ratio = (static_cast<uint64_t>(rate) << 10) / kYmfRate;
  chip->rate_ratio = static_cast<int32_t>(ratio == 0 ? 1 : (ratio > 0x7FFFFFFF ? 0x7FFFFFFF : ratio));
  chip->trem_shift = 4;
  chip->vib_shift = 1;
  UpdateMixTerms(chip);
}

void ymf_write(YmfChip* chip, uint16_t reg, uint8_t value) {
  const bool high = (reg >> 8) & 1;
  const uint8_t r = reg & 0xFF;
  switch (r & 0xF0) {
    case 0x00:
      if (high) {
        if (r == 0x04) {
          WriteFourOp(chip, value & 0x3F);
          UpdateMixTerms(chip);
        }
        if (r == 0x05) chip->opl3_mode = value & 1;
      } else if (r == 0x08) {
        chip->note_select = (value >> 6) & 1;
      }
      break;
    case 0x20:
    case 0x30:
    case 0x40:
    case 0x50:
    case 0x60:
    case 0x70:
    case 0x80:
    case 0x90:
    case 0xE0:
    case 0xF0: {
      const int8_t op = kOpOffset[r & 0x1F];
      if (op >= 0) WriteOperator(chip, &chip->ops[op + (high ? 18 : 0)], (r & 0xE0), value);
      break;
    }
    case 0xA0:
    case 0xB0:
    case 0xC0:
      if (r == 0xBD) {
        if (!high) {
          chip->trem_shift = (value & 0x80) ? 2 : 4;
          chip->vib_shift = (value & 0x40) ? 0 : 1;
          UpdateVibrato(chip);
          WriteRhythm(chip, value);
          UpdateMixTerms(chip);
        }
      } else if ((r & 0x0F) < 9) {
        WriteChannel(chip, &chip->channels[(r & 0x0F) + (high ? 9 : 0)], r & 0xF0, value);
        if ((r & 0xF0) == 0xC0) UpdateMixTerms(chip);
      }
      break;
    default:
      break;
  }
}

void ymf_write_buffered(YmfChip* chip, uint16_t reg, uint8_t value) {
  YmfBufferedWrite* entry = &chip->write_buffer[chip->write_index];
  if (entry->reg & kYmfWritePending) {
    ymf_write(chip, entry->reg & 0x1FF, entry->value);
    chip->write_cursor = (chip->write_index + 1) % kYmfWriteBufferSize;
    chip->write_sample_count = entry->time;
  }
  entry->reg = static_cast<uint16_t>((reg & 0x1FF) | kYmfWritePending);
  entry->value = value;
  uint64_t time = chip->write_last_time + 2;
  if (time < chip->write_sample_count) time = chip->write_sample_count;
  entry->time = time;
  chip->write_last_time = time;
  chip->write_index = (chip->write_index + 1) % kYmfWriteBufferSize;
}

void ymf_generate_4ch(YmfChip* chip, int16_t out[4]) {
  out[1] = Clip(chip->mix[1]);
  out[3] = Clip(chip->mix[3]);
  // The noise register steps once per operator: x holds the register and the 36 bits it takes in
  // this sample, 9 at a time (each new bit is bit 0 xor bit 14 of the register 23 bits before).
  uint64_t x = chip->noise;
  for (int b = 0; b < 36; b += 9) x |= (((x >> b) ^ (x >> (b + 14))) & 0x1FF) << (b + 23);
  const uint8_t* steps = kStepTable.step[chip->eg_phase][chip->eg_exponent][chip->eg_timer_lo];
  ProcessOperators(chip, 0, 13, steps);
  ProcessOperator<true>(chip, &chip->ops[13], steps, (x >> 13) & 1);
  ProcessOperators(chip, 14, 15, steps);
  Mix(chip, 0, 2);
  ProcessOperators(chip, 15, 16, steps);
  ProcessOperator<true>(chip, &chip->ops[16], steps, (x >> 16) & 1);
  ProcessOperator<true>(chip, &chip->ops[17], steps, (x >> 17) & 1);
  out[0] = Clip(chip->mix[0]);
  out[2] = Clip(chip->mix[2]);
  ProcessOperators(chip, 18, 33, steps);
  Mix(chip, 1, 3);
  ProcessOperators(chip, 33, 36, steps);
  chip->noise = static_cast<uint32_t>((x >> 36) & 0x7FFFFF);

  if ((chip->timer & 0x3F) == 0x3F) chip->trem_pos = static_cast<uint8_t>((chip->trem_pos + 1) % 210);
  chip->trem_value = static_cast<int16_t>(chip->trem_pos < 105 ? chip->trem_pos >> chip->trem_shift
                                                               : (210 - chip->trem_pos) >> chip->trem_shift);
  if ((chip->timer & 0x3FF) == 0x3FF) {
    chip->vib_pos = (chip->vib_pos + 1) & 7;
    UpdateVibrato(chip);
  }
  chip->timer++;

  if (chip->eg_phase) {
    const uint64_t t = chip->eg_timer;
    const int zeros = t == 0 ? 64 : __builtin_ctzll(t);
    chip->eg_exponent = static_cast<uint8_t>(zeros <= 12 ? zeros + 1 : 0);
    chip->eg_timer_lo = static_cast<uint8_t>(t & 3);
  }
  if (chip->eg_overflow || chip->eg_phase) {
    if (chip->eg_timer == 0xFFFFFFFFFull) {
      chip->eg_timer = 0;
      chip->eg_overflow = 1;
    } else {
      chip->eg_timer++;
      chip->eg_overflow = 0;
    }
  }
  chip->eg_phase ^= 1;

  for (;;) {
    YmfBufferedWrite* entry = &chip->write_buffer[chip->write_cursor];
    if (!(entry->reg & kYmfWritePending) || entry->time > chip->write_sample_count) break;
    entry->reg &= 0x1FF;
    ymf_write(chip, entry->reg, entry->value);
    chip->write_cursor = (chip->write_cursor + 1) % kYmfWriteBufferSize;
  }
  chip->write_sample_count++;
}

void ymf_generate(YmfChip* chip, int16_t out[2]) {
  int16_t samples[4];
  ymf_generate_4ch(chip, samples);
  out[0] = samples[0];
  out[1] = samples[1];
}

void ymf_generate_4ch_resampled(YmfChip* chip, int16_t out[4]) {
  while (chip->resample_count >= chip->rate_ratio) {
    std::memcpy(chip->previous_samples, chip->samples, sizeof(chip->samples));
    ymf_generate_4ch(chip, chip->samples);
    chip->resample_count -= chip->rate_ratio;
  }
  const int64_t ratio = chip->rate_ratio;
  const int64_t count = chip->resample_count;
  for (int i = 0; i < 4; ++i) {
    out[i] = static_cast<int16_t>((chip->previous_samples[i] * (ratio - count) + chip->samples[i] * count) /
                                  ratio);
  }
  chip->resample_count += 1024;
}

void ymf_generate_resampled(YmfChip* chip, int16_t out[2]) {
  int16_t samples[4];
  ymf_generate_4ch_resampled(chip, samples);
  out[0] = samples[0];
  out[1] = samples[1];
}

void ymf_generate_4ch_stream(YmfChip* chip, int16_t* ab, int16_t* cd, uint32_t count) {
  int16_t samples[4];
  for (uint32_t i = 0; i < count; ++i) {
    ymf_generate_4ch_resampled(chip, samples);
    ab[2 * i] = samples[0];
    ab[2 * i + 1] = samples[1];
    cd[2 * i] = samples[2];
    cd[2 * i + 1] = samples[3];
  }
}

void ymf_generate_stream(YmfChip* chip, int16_t* out, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) ymf_generate_resampled(chip, out + 2 * i);
}
