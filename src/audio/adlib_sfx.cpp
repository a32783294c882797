/*
 * Plays the effects and the bay tone on an OPL3 chip of its own from one queue of register writes,
 * timed on a sample clock that only grows. Enqueue shifts a compiled list to start after the
 * clock, sorts it and merges it into queue_ under the device lock. Render applies each write when
 * the clock reaches its time, then erases the applied ones. Silence drops a channel's pending
 * pitch writes and queues a key-off at once. The bay tone plays the motor patch on two channels,
 * and SetBayTone's tuning waits for bayReady_, the end of their set-up.
 */
#include "audio/adlib_sfx.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>

#include "audio/adlib_music.h"
#include "audio/audio_capture.h"
#include "audio/audio_device.h"
#include "audio/chips/adlib_effects.h"
#include "audio/chips/opl3.h"
#include "data/formats/engine_seed.h"

namespace {

// A held effect and the bay tone last an hour unless stopped.
constexpr double kHeldSeconds = 3600;
// kHeldSeconds at 49716 samples per second: 3600 x 49716 = 178977600.
constexpr uint32_t kHeldSamples = 178977600;
// Two channels play the same note so that SetBayTone can detune one against the other.
constexpr int kBayChannels[2] = {3, 4};
constexpr int kBayNote = 24;
constexpr int kBayBendRange = 6;

}  // namespace

// Each player gets its own seed, so the effect variants differ between runs.
AdlibSfx::AdlibSfx() : random_(NewEngineSeed()) {}

AdlibSfx::~AdlibSfx() {
  Close();
}

bool AdlibSfx::OpenOffline(const std::vector<hm2mus::Patch>& patches) {
  // The patches are copied only along with a new chip, so a second call keeps the first patches.
  if (chip_) return true;
  chip_ = std::make_unique<YmfChip>();
  ymf_reset(chip_.get(), kYmfRate);
  patches_ = patches;
  return true;
}

bool AdlibSfx::Open(const std::vector<hm2mus::Patch>& patches) {
  if (device_ != 0) return true;
  // A failed Open drops only a chip it made, keeping one from an earlier OpenOffline.
  const bool hadChip = chip_ != nullptr;
  OpenOffline(patches);
  device_ = OpenPlayerDevice(static_cast<int>(kYmfRate), 2, 512, &AdlibSfx::Callback, this);
  if (device_ == 0) {
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "AdlibSfx: SDL_OpenAudioDevice failed: %s", SDL_GetError());
    if (!hadChip) chip_.reset();
    return false;
  }
  // Unpaused at once: it renders silence until something is queued.
  PausePlayerDevice(device_, false);
  return true;
}

void AdlibSfx::Close() {
  ClosePlayerDevice(device_);
  device_ = 0;
  chip_.reset();
}

void AdlibSfx::SetVolume(float volume) {
  gain_.store(AdlibGain(volume));
}

uint64_t AdlibSfx::Enqueue(const std::vector<hm2mus::RegWrite>& writes, uint64_t earliest) {
  // Returns 0 when nothing was queued, and StartBayTone reads 0 as that.
  if (!Opened() || writes.empty()) return 0;
  std::vector<TimedWrite> added;
  added.reserve(writes.size());
  DeviceLock lock(device_);
  // Starts no sooner than kQueueLead samples past the clock, or at earliest if that is later: with
  // the clock at 1000 and earliest at 5000, base is 5000 whenever the lead is under 4000.
  const uint64_t base = std::max(clock_.load() + kQueueLead, earliest);
  for (const hm2mus::RegWrite& w : writes) added.push_back({base + w.time, w.reg, w.value});
  auto earlier = [](const TimedWrite& a, const TimedWrite& b) { return a.time < b.time; };
  // Stable, so writes of one time keep their list order, such as a key-off and the bend appended
  // after it.
  std::stable_sort(added.begin(), added.end(), earlier);
  const auto middle = static_cast<std::ptrdiff_t>(queue_.size());
  queue_.insert(queue_.end(), added.begin(), added.end());
  // Stable: what was pending first stays first among writes of one time.
  std::inplace_merge(queue_.begin(), queue_.begin() + middle, queue_.end(), earlier);
  // The sample at which the list's time 0 falls.
  return base;
}

void AdlibSfx::PlayEffect(int effect, double seconds) {
  if (patches_.empty()) return;
  // One of eight variants, chosen uniformly.
  const int variant = std::uniform_int_distribution<int>(0, 7)(random_);
  // A length of 0 or less holds the effect for an hour.
  Enqueue(hm2mus::CompileEffect(effect, patches_, variant, seconds > 0 ? seconds : kHeldSeconds));
}

void AdlibSfx::Silence(std::initializer_list<int> channels) {
  if (!Opened()) return;
  DeviceLock lock(device_);
  auto pitchWrite = [&channels](const TimedWrite& w) {
    // Registers 0xA0-0xBF are the F-number and key/block registers, with the channel in the low
    // nibble.
    const int high = w.reg >> 4 & 0xF;
    const int channel = w.reg & 0xF;
    return (high == 0xA || high == 0xB) &&
           std::find(channels.begin(), channels.end(), channel) != channels.end();
  };
  // Dropping the channel's pending pitch and key writes stops a queued key-on from restarting it
  // later.
  queue_.erase(std::remove_if(queue_.begin(), queue_.end(), pitchWrite), queue_.end());
  const uint64_t now = clock_.load();
  std::vector<TimedWrite> keyOff;
  // At time now these come before any pending write, because Render has already erased every write
  // due earlier, so the queue stays in time order.
  for (int channel : channels) keyOff.push_back({now, static_cast<uint16_t>(0xB0 + channel), 0});
  queue_.insert(queue_.begin(), keyOff.begin(), keyOff.end());
}

void AdlibSfx::StopEffect(int effect) {
  // Silences only the effect's own channel.
  Silence({hm2mus::EffectChannel(effect)});
}

void AdlibSfx::StartBayTone() {
  // With no motor patch in the bank, no tone is played.
  const hm2mus::Patch* motor = hm2mus::FindPatch(patches_, "motor");
  if (!motor) return;
  std::vector<hm2mus::RegWrite> lists[2];
  for (int i = 0; i < 2; ++i) {
    hm2mus::PlayPatchNote(lists[i], *motor, kBayChannels[i], 64, kBayNote, 0, kHeldSamples);
    // Appended after the key-off, so it lands a write later than that (the game's order).
    hm2mus::BendNote(lists[i], kBayChannels[i], kBayNote, 0, kBayBendRange, 1);
  }
  std::vector<hm2mus::RegWrite> merged;
  // Merged by time; on ties, channel 3's writes come first.
  std::merge(lists[0].begin(), lists[0].end(), lists[1].begin(), lists[1].end(), std::back_inserter(merged),
             [](const hm2mus::RegWrite& a, const hm2mus::RegWrite& b) { return a.time < b.time; });
  uint32_t setUp = 0;
  for (const hm2mus::RegWrite& w : merged) {
    // The latest write before the hour's end is the set-up's last one; the key-off and the bend
    // after it are left out.
    if (w.time < kHeldSamples) setUp = std::max(setUp, w.time);
  }
  const uint64_t base = Enqueue(merged);
  // The sample after the set-up; bayReady_ is left as it was when nothing was queued.
  if (base != 0) bayReady_ = base + setUp + 1;
}

void AdlibSfx::SetBayTone(int offset) {
  const hm2mus::Patch* motor = hm2mus::FindPatch(patches_, "motor");
  if (!motor) return;
  // Out of tune the two channels beat against each other, and quieter.
  const int level = offset != 0 ? 74 : 82;
  std::vector<hm2mus::RegWrite> writes;
  // Offset 0 gives 8192 on both channels; offset 1 gives 8704 here and 8960 on channel 4, so each
  // step detunes the two channels from each other.
  hm2mus::BendNote(writes, 3, kBayNote, offset * 512 + 8192, kBayBendRange, 0);
  hm2mus::SetChannelVolume(writes, *motor, 3, level, 0);
  hm2mus::BendNote(writes, 4, kBayNote, offset * 768 + 8192, kBayBendRange, 0);
  hm2mus::SetChannelVolume(writes, *motor, 4, level, 0);
  // Tuning that arrives with the tone's start (the bay view does both on its first pulse) waits for
  // the instruments to be set up: keyed on before them, an instant attack would never start, and the
  // set-up's own level would undo the tuning's.
  Enqueue(writes, bayReady_);
}

void AdlibSfx::StopBayTone() {
  // Both bay channels.
  Silence({3, 4});
}

void AdlibSfx::Render(int16_t* out, int frames) {
  if (!chip_) {
    std::fill(out, out + 2 * std::max(frames, 0), int16_t{0});
    return;
  }
  const int gain = gain_.load();
  uint64_t clock = clock_.load();
  YmfChip* chip = chip_.get();
  size_t next = 0;
  for (int i = 0; i < frames; ++i) {
    // The queue is in time order, so the first write not yet due ends the scan.
    for (; next < queue_.size() && queue_[next].time <= clock; ++next) {
      ymf_write(chip, queue_[next].reg, queue_[next].value);
    }
    int16_t s[2];
    ymf_generate(chip, s);
    out[2 * i] = AdlibScale(s[0], gain);
    out[2 * i + 1] = AdlibScale(s[1], gain);
    ++clock;
  }
  // Applied writes are erased once per buffer rather than one by one.
  queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(next));
  // The clock is stored only here and is never reset, so queued times stay comparable across
  // buffers.
  clock_.store(clock);
}

void AdlibSfx::Callback(void* self, Uint8* stream, int len) {
  auto* sfx = static_cast<AdlibSfx*>(self);
  // len / 4 frames, since each frame holds two 16-bit channels.
  sfx->Render(reinterpret_cast<int16_t*>(stream), len / 4);
  AudioCaptureWrite("adlib_sfx", static_cast<int>(kYmfRate), 2, stream, len);
}
