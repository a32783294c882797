/*
 * Plays the engine loop on an SDL audio device of its own. Initialize hands the sample to the
 * EngineLoop and opens the device paused. Start and Stop switch the loop and the device's pause,
 * and the setters pass rpm, period and volume on to the loop. The device's callback runs on SDL's
 * audio thread, renders through the same loop and copies what it wrote to the audio capture.
 * Changes that replace the sample or reset the loop's heads take the device lock, so the callback
 * never sees them half done. Start does nothing until Initialize has opened the device.
 */
#include "audio/engine_sound.h"

#include "audio/audio_capture.h"

EngineSound::~EngineSound() {
  // Close begins with Stop, so the loop is marked idle and the device paused before the device is
  // released.
  Close();
}

bool EngineSound::Initialize(const AmigaSample& sample) {
  if (sample.data.empty()) {
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "EngineSound::Initialize - Empty sample data provided");
    return false;
  }
  // The sample goes to the loop before the device opens, so the first callback already has data; a
  // device that fails to open still leaves the sample loaded.
  loop_.SetSample(sample.data);
  SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "EngineSound::Initialize - Loaded %zu bytes of engine sound",
              sample.data.size());
  SDL_AudioSpec want{};
  want.freq = 22050;
  want.format = AUDIO_S16LSB;
  want.channels = 2;
  want.samples = 2048;
  want.callback = &EngineSound::Callback;
  want.userdata = this;
  // obtained_ receives the format the device really runs at, and the callback uses its rate and
  // channel count rather than the request. With 0 allowed changes, SDL converts from the requested
  // format itself, and the device starts paused.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &obtained_, 0);
  if (device_ == 0) {
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Failed to open audio device: %s", SDL_GetError());
    return false;
  }
  // The left head runs a little below the right until the first rpm or period arrives.
  loop_.SetMultipliers(0.699f, loop_.MultiplierRight());
  SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION,
              "Engine sound initialized: %zu bytes, device freq=%d, initial mult=%.3f", loop_.Sample().size(),
              obtained_.freq, static_cast<double>(loop_.MultiplierLeft()));
  return true;
}

void EngineSound::Close() {
  Stop();
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);
    device_ = 0;
  }
}

void EngineSound::Start() {
  if (loop_.IsPlaying() || device_ == 0) return;
  SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "EngineSound::Start - freqMult=%.3f",
              static_cast<double>(loop_.MultiplierLeft()));
  // Start resets the loop's heads, which the callback reads, so it runs under the lock; unpausing
  // comes after, so the first rendered buffer begins at the loop's start.
  SDL_LockAudioDevice(device_);
  loop_.Start();
  SDL_UnlockAudioDevice(device_);
  SDL_PauseAudioDevice(device_, 0);
}

void EngineSound::Stop() {
  if (!loop_.IsPlaying()) return;
  loop_.Stop();
  // Without a device only the loop's playing flag changes.
  if (device_ != 0) SDL_PauseAudioDevice(device_, 1);
}

void EngineSound::SetSample(const AmigaSample& sample) {
  if (sample.data.empty() || sample.data == loop_.Sample()) return;
  // The callback reads the sample; the lock keeps it out while the data and heads change.
  if (device_ != 0) SDL_LockAudioDevice(device_);
  loop_.SetSample(sample.data);
  if (device_ != 0) SDL_UnlockAudioDevice(device_);
}

void EngineSound::SetRpm(int16_t rpm) {
  rpm_ = rpm;
  loop_.SetRpm(rpm);
}

void EngineSound::SetPeriod(int16_t period, int volume) {
  loop_.SetPeriod(period, volume);
}

void EngineSound::SetPeriods(int16_t left, int16_t right) {
  loop_.SetPeriods(left, right);
}

void EngineSound::SetVolume(float volume) {
  loop_.SetVolume(volume);
}

void EngineSound::Callback(void* self, Uint8* stream, int len) {
  auto* sound = static_cast<EngineSound*>(self);
  // A zero channel count would divide by zero below, so one channel is assumed. Example: 8192
  // bytes of 16-bit stereo give 8192 / (2 * 2) = 2048 frames.
  const int channels = sound->obtained_.channels > 0 ? sound->obtained_.channels : 1;
  const size_t frames = static_cast<size_t>(len) / (static_cast<size_t>(channels) * 2);
  sound->loop_.Render(reinterpret_cast<int16_t*>(stream), frames, channels, sound->obtained_.freq);
  AudioCaptureWrite("engine", sound->obtained_.freq, channels, stream, len);
}
