/*
 * Plays the engine tone as one FM voice on an OPL3 chip of its own, driven from the game thread
 * without locking. Open or OpenOffline makes the chip and queues the voice set-up. Start keys the
 * tone on, and SetRpm, SetMotionFrequency and SetMufflerRemoved turn a pitch and a loudness into
 * F-number, key/block and carrier-level writes through ApplyTone. PushChanged skips a value equal
 * to the last one pushed for its register. Push puts writes on the ring, and Render, called from
 * the callback or by an offline caller, drains the ring before generating samples.
 */
#include "audio/adlib_engine.h"

#include <algorithm>
#include <cmath>

#include "audio/adlib_music.h"
#include "audio/audio_capture.h"
#include "audio/audio_device.h"
#include "audio/chips/opl3.h"

namespace {

// Channel 3's voice: modulator at operator offset 8, carrier at 11.
constexpr AdlibEngine::RingEntry kVoiceSetup[] = {
    {0x01, 0x20},  // waveform select on
    {0x28, 0x03},  // modulator: multiplier 3
    {0x48, 0x0B},  // modulator: total level 11
    {0x68, 0xF0},  // modulator: attack 15, decay 0
    {0x88, 0xF0},  // modulator: sustain level 15, release 0
    {0xE8, 0x01},  // modulator: half sine
    {0x2B, 0x31},  // carrier: sustaining, key-scale rate, multiplier 1
    {0x4B, 0x1F},  // carrier: total level 31
    {0x6B, 0x60},  // carrier: attack 6, decay 0
    {0x8B, 0x06},  // carrier: sustain level 0, release 6
    {0xEB, 0x03},  // carrier: quarter pulses
    {0xC3, 0x06},  // feedback 3, frequency modulation
};

// Channel 3's F-number low byte. 0xB3 holds the key-on bit, the block and the F-number's top two
// bits, and 0x4B is the carrier's total level. PushChanged tracks them in slots 0, 1 and 2 of
// last_, the order LastPushed reads.
constexpr uint8_t kFnumLow = 0xA3;
constexpr uint8_t kKeyBlock = 0xB3;
constexpr uint8_t kCarrierLevel = 0x4B;

// The one rpm the game gives the pitch of 7000 (its engine's rev limiter).
constexpr int kLimiterRpm = 5700;

}  // namespace

AdlibEngine::AdlibEngine() = default;

AdlibEngine::~AdlibEngine() {
  Close();
}

double AdlibEngine::EngineFrequency(int rpm) {
  // Linear between the clamps: 4250 rpm gives 23 + 18 x 2750 / 5500 = 32 Hz.
  return 23.0 + 18.0 * (std::clamp(rpm, 1500, 7000) - 1500) / 5500.0;
}

// Tries blocks from 0 upward, since each block halves F. With the chip at 49716 Hz, 32 Hz gives F
// = 32 x 1048576 / 49716 ≈ 674.9, which fits block 0 and rounds to 675. The whole engine range, 23
// to 41 Hz, stays in block 0.
void AdlibEngine::FrequencyToFnum(double f, int& fnum, int& block) {
  for (int b = 0; b < 8; ++b) {
    const double value = f * 1048576.0 / (static_cast<double>(kYmfRate) * (1 << b));
    if (value <= 1023) {
      // Rounds to the nearest F-number; a negative f gives 0.
      fnum = static_cast<int>(std::max(value, 0.0) + 0.5);
      block = b;
      return;
    }
  }
  // A tone too high even for block 7 is held at the top of the range.
  fnum = 1023;
  block = 7;
}

int AdlibEngine::EngineLevel(int rpm, bool mufflerRemoved) {
  if (mufflerRemoved) return 127;
  // Integer division truncates: 4250 rpm gives 80 + 2750 x 47 / 5500 = 80 + 23 = 103.
  return 80 + (std::clamp(rpm, 1500, 7000) - 1500) * 47 / 5500;
}

int AdlibEngine::Attenuation(int level) {
  // The chip attenuates by total level, so 0 is loudest: level 103 gives 24 x 63 / 127 = 11, and
  // level 0 gives 63.
  return (127 - std::clamp(level, 0, 127)) * 63 / 127;
}

bool AdlibEngine::CreateChip() {
  if (chip_) return true;
  chip_ = std::make_unique<YmfChip>();
  ymf_reset(chip_.get(), kYmfRate);
  return true;
}

bool AdlibEngine::Open() {
  // Already open: returns without pushing the set-up a second time.
  if (device_ != 0) return true;
  CreateChip();
  device_ = OpenPlayerDevice(static_cast<int>(kYmfRate), 2, 512, &AdlibEngine::Callback, this);
  if (device_ == 0) {
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "AdlibEngine: SDL_OpenAudioDevice failed: %s", SDL_GetError());
    // Dropping the chip leaves Render and the callback silent and lets a later Open start afresh.
    chip_.reset();
    return false;
  }
  PushSetup();
  return true;
}

bool AdlibEngine::OpenOffline() {
  if (chip_) return true;
  CreateChip();
  PushSetup();
  return true;
}

void AdlibEngine::Close() {
  ClosePlayerDevice(device_);
  device_ = 0;
  chip_.reset();
  running_ = false;
}

void AdlibEngine::PushSetup() {
  for (const RingEntry& e : kVoiceSetup) Push(e.reg, e.value);
}

// One slot always stays empty, so head == tail means empty and next == tail means full, hence 63
// usable of 64. The entry is written before head_ is stored, so the consumer never reads a
// half-written slot.
bool AdlibEngine::Push(uint8_t reg, uint8_t value) {
  const int head = head_.load();
  const int next = (head + 1) % kRingSize;
  if (next == tail_.load()) return false;
  ring_[static_cast<size_t>(head)] = {reg, value};
  head_.store(next);
  return true;
}

void AdlibEngine::PushChanged(int slot, uint8_t reg, uint8_t value) {
  // last_ changes only when the ring took the write, so a refused value is pushed again at the
  // next call even if it has not changed.
  uint8_t& last = last_[static_cast<size_t>(slot)];
  if (value == last) return;
  if (Push(reg, value)) last = value;
}

int AdlibEngine::LastPushed(uint8_t reg) const {
  switch (reg) {
    case kFnumLow:
      return last_[0];
    case kKeyBlock:
      return last_[1];
    case kCarrierLevel:
      return last_[2];
    default:
      return -1;
  }
}

void AdlibEngine::ApplyTone(int level, double frequency) {
  int fnum = 0, block = 0;
  FrequencyToFnum(frequency, fnum, block);
  PushChanged(0, kFnumLow, static_cast<uint8_t>(fnum & 0xFF));
  // 0x20 is key-on, the block goes in bits 2-4 and F-number bits 8-9 in bits 0-1: F 675 in block 0
  // gives 0xA3 as the low byte and 0x22 here.
  PushChanged(1, kKeyBlock, static_cast<uint8_t>(0x20 | block << 2 | ((fnum >> 8) & 3)));
  PushChanged(2, kCarrierLevel, static_cast<uint8_t>(Attenuation(level)));
}

void AdlibEngine::Start() {
  if (!chip_) return;
  running_ = true;
  // Forgets the last values so all three registers are pushed again. Stop keys off through Push,
  // bypassing last_, so without this an unchanged key-on value would be skipped.
  last_.fill(255);
  SetRpm(rpm_);
  PausePlayerDevice(device_, false);
}

void AdlibEngine::Stop() {
  if (!chip_) return;
  Push(kKeyBlock, 0);
  running_ = false;
  PausePlayerDevice(device_, true);
}

void AdlibEngine::SetRpm(int rpm) {
  rpm_ = rpm;
  // Zero marks the rpm, not a motion value, as the tone's source; SetMufflerRemoved reapplies from
  // whichever one is set.
  motionFrequency_ = 0;
  // The rpm is kept even without a chip, so Start applies it later.
  if (!chip_) return;
  // The limiter rpm takes 7000's pitch, 41 Hz, but keeps its own level: 80 + 4200 x 47 / 5500 =
  // 115.
  ApplyTone(EngineLevel(rpm, mufflerRemoved_), EngineFrequency(rpm == kLimiterRpm ? 7000 : rpm));
}

void AdlibEngine::SetMotionFrequency(int motion) {
  // The motion maps to an rpm of (motion / 2 + 4500) / 3: 12000 gives 3500 rpm, about 29.5 Hz. The
  // level is 80, or 127 without the muffler, whatever the motion.
  const double f = EngineFrequency(((motion >> 1) + 4500) / 3);
  motionFrequency_ = f;
  if (!chip_) return;
  ApplyTone(mufflerRemoved_ ? 127 : 80, f);
}

void AdlibEngine::SetMufflerRemoved(bool removed) {
  if (removed == mufflerRemoved_) return;
  mufflerRemoved_ = removed;
  // When not running, only the flag changes; Start's SetRpm applies it.
  if (!chip_ || !running_) return;
  if (motionFrequency_ == 0) {
    SetRpm(rpm_);
  } else {
    ApplyTone(removed ? 127 : 80, motionFrequency_);
  }
}

void AdlibEngine::SetVolume(float volume) {
  // Volume 1 gives 1536; the initial 1228 is volume 0.8.
  gain_.store(static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * 6.0f * 256.0f));
}

void AdlibEngine::Render(int16_t* out, int frames) {
  if (!chip_) {
    std::fill(out, out + 2 * std::max(frames, 0), int16_t{0});
    return;
  }
  YmfChip* chip = chip_.get();
  // Every queued write is handed over before the buffer's first sample. tail_ is stored once,
  // afterwards, and only then does the producer see the slots as free.
  int tail = tail_.load();
  while (tail != head_.load()) {
    const RingEntry e = ring_[static_cast<size_t>(tail)];
    ymf_write_buffered(chip, e.reg, e.value);
    tail = (tail + 1) % kRingSize;
  }
  tail_.store(tail);
  const int gain = gain_.load();
  for (int i = 0; i < frames; ++i) {
    int16_t s[2];
    ymf_generate(chip, s);
    out[2 * i] = AdlibScale(s[0], gain);
    out[2 * i + 1] = AdlibScale(s[1], gain);
  }
}

void AdlibEngine::Callback(void* self, Uint8* stream, int len) {
  auto* engine = static_cast<AdlibEngine*>(self);
  if (!engine->chip_) {
    SDL_memset(stream, 0, static_cast<size_t>(len));
    return;
  }
  // len / 4 frames, since each frame holds two 16-bit channels.
  engine->Render(reinterpret_cast<int16_t*>(stream), len / 4);
  AudioCaptureWrite("adlib_engine", static_cast<int>(kYmfRate), 2, stream, len);
}
