/*
 * Plays PC-speaker music as a square wave. Render, called from the device callback or by the
 * caller, counts output samples into sound-timer ticks. Each Tick steps the song by note durations
 * counted in ticks and sets the wave's frequency from the note's timer divisor. Play only raises a
 * flag that the next tick turns into a restart, while SetSong and Stop change the rendering state
 * under the device lock.
 */
#include "audio/pc_speaker_music.h"

#include <algorithm>
#include <cmath>

#include "audio/audio_capture.h"
#include "audio/audio_device.h"

namespace {

constexpr float kTimerClock = 1193182.0f;
constexpr float kSoundTimerHz = 72.82605f;

}  // namespace

PCSpeaker::~PCSpeaker() {
  Close();
}

bool PCSpeaker::Open(int rate) {
  if (device_ != 0) return true;
  rate_ = rate;
  device_ = OpenPlayerDevice(rate, 1, 512, &PCSpeaker::Callback, this);
  if (device_ == 0) return false;
  PausePlayerDevice(device_, false);
  return true;
}

void PCSpeaker::Close() {
  ClosePlayerDevice(device_);
  device_ = 0;
}

void PCSpeaker::SetSong(const PcSpeakerSong& song) {
  DeviceLock lock(device_);
  song_ = song;
  noteIndex_.store(0);
  ticksLeft_.store(0);
}

void PCSpeaker::Stop() {
  {
    DeviceLock lock(device_);
    playing_.store(false);
    noteOn_ = false;
    frequency_ = 0;
  }
  Resume();
}

void PCSpeaker::Pause() {
  if (paused_ || device_ == 0) return;
  PausePlayerDevice(device_, true);
  paused_ = true;
}

void PCSpeaker::Resume() {
  if (!paused_ || device_ == 0) return;
  PausePlayerDevice(device_, false);
  paused_ = false;
}

void PCSpeaker::Tick() {
  // exchange reads and clears the flag in one step, so a Play that arrives during rendering
  // restarts the song exactly once.
  if (restart_.exchange(false)) {
    noteIndex_.store(0);
    ticksLeft_.store(0);
    playing_.store(true);
  }
  if (!playing_.load() || song_.empty()) {
    noteOn_ = false;
    frequency_ = 0;
    return;
  }
  const int left = ticksLeft_.load();
  if (left > 0) {
    ticksLeft_.store(left - 1);
    return;
  }
  int index = noteIndex_.load();
  // Past the last note the song wraps to its first note and raises finished_ for TakeFinished.
  if (index >= static_cast<int>(song_.size())) {
    index = 0;
    finished_.store(true);
  }
  const HmNote note = song_[static_cast<size_t>(index)];
  noteIndex_.store(index + 1);
  // A note of d ticks sounds on this tick and d - 1 more; a duration of 0 still takes this one
  // tick. Example: duration 3 stores 2, so the next two ticks only count down.
  ticksLeft_.store(note.duration > 0 ? note.duration - 1 : 0);
  if (note.pitch == 0) {
    noteOn_ = false;
    frequency_ = 0;
  } else {
    // pitch is a timer divisor: pitch 1193 gives 1193182 / 1193, about 1000 Hz.
    frequency_ = kTimerClock / note.pitch;
    noteOn_ = true;
  }
}

void PCSpeaker::Render(int16_t* out, int frames) {
  // At 44100 Hz one tick spans 44100 / 72.82605, about 605.6 samples; tickAccumulator_ carries the
  // fraction from one tick to the next.
  const float samplesPerTick = static_cast<float>(rate_) / kSoundTimerHz;
  const auto amplitude = static_cast<int16_t>(amplitude_.load());
  for (int i = 0; i < frames; ++i) {
    tickAccumulator_ += 1;
    if (tickAccumulator_ >= samplesPerTick) {
      tickAccumulator_ -= samplesPerTick;
      Tick();
    }
    if (noteOn_ && frequency_ > 0) {
      phase_ += frequency_ / static_cast<float>(rate_);
      // Keeping phase_ in [0, 1) makes the first half of each period the positive level.
      if (phase_ >= 1) phase_ -= std::floor(phase_);
      out[i] = phase_ < 0.5f ? amplitude : static_cast<int16_t>(-amplitude);
    } else {
      out[i] = 0;
    }
  }
}

void PCSpeaker::Callback(void* self, Uint8* stream, int len) {
  auto* speaker = static_cast<PCSpeaker*>(self);
  speaker->Render(reinterpret_cast<int16_t*>(stream), len / 2);
  AudioCaptureWrite("pc_speaker", speaker->rate_, 1, stream, len);
}
