/*
 * Runs the effects program on one C64Machine behind an SDL device that plays from Open on. Play
 * and Stop set the running routine and a sample countdown under the device lock. Render, called by
 * the callback or by the caller after OpenOffline, splits each buffer at the point where the
 * countdown reaches zero, stops the machine there, and scales the mono result to stereo.
 */
#include "audio/c64_sfx.h"

#include <algorithm>

#include "audio/audio_capture.h"
#include "audio/audio_device.h"
#include "audio/c64_music.h"

C64Sfx::~C64Sfx() {
  Close();
}

bool C64Sfx::OpenOffline(const std::vector<uint8_t>& program) {
  if (opened_) return true;
  // While opened_ holds, a later call with another program changes nothing.
  if (!machine_.Load(program, C64Music::kRate)) return false;
  opened_ = true;
  return true;
}

bool C64Sfx::Open(const std::vector<uint8_t>& program) {
  if (device_ != 0) return true;
  if (!OpenOffline(program)) return false;
  SDL_AudioSpec obtained{};
  device_ = OpenPlayerDevice(C64Music::kRate, 2, 512, &C64Sfx::Callback, this, &obtained);
  if (device_ == 0) {
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "C64Sfx: SDL_OpenAudioDevice failed: %s", SDL_GetError());
    // Undoing the offline open lets a retry load the program again.
    opened_ = false;
    return false;
  }
  buffer_.reserve(obtained.samples);
  PausePlayerDevice(device_, false);
  return true;
}

void C64Sfx::Close() {
  ClosePlayerDevice(device_);
  device_ = 0;
}

void C64Sfx::SetVolume(float volume) {
  gain_.store(C64Gain(volume));
}

void C64Sfx::Play(int routine, double seconds) {
  if (!opened_) return;
  DeviceLock lock(device_);
  machine_.Start(routine);
  // Example: 0.5 s gives 22050 samples. The min keeps very long times inside int, and 0 or less
  // means no limit (-1).
  samplesLeft_ = seconds > 0 ? static_cast<int>(std::min(C64Music::kRate * seconds, 2147483647.0)) : -1;
}

void C64Sfx::Stop() {
  if (!opened_) return;
  DeviceLock lock(device_);
  machine_.Stop();
  samplesLeft_ = -1;
}

void C64Sfx::Render(int16_t* out, int frames) {
  if (!opened_) {
    std::fill(out, out + 2 * std::max(frames, 0), int16_t{0});
    return;
  }
  buffer_.resize(static_cast<size_t>(std::max(frames, 0)));
  int done = 0;
  while (done < frames) {
    if (samplesLeft_ == 0) {
      machine_.Stop();
      samplesLeft_ = -1;
    }
    int stretch = frames - done;
    // Example: with 100 samples left and 512 frames, 100 frames render with the routine, the next
    // pass stops the machine, and the other 412 render without the routine.
    if (samplesLeft_ >= 0) stretch = std::min(stretch, samplesLeft_);
    machine_.Render(buffer_.data() + done, stretch);
    done += stretch;
    if (samplesLeft_ > 0) samplesLeft_ -= stretch;
  }
  // A countdown that ends exactly at the buffer's end stops the machine now rather than on the
  // next call.
  if (samplesLeft_ == 0) {
    machine_.Stop();
    samplesLeft_ = -1;
  }
  C64ScaleToStereo(buffer_.data(), frames, gain_.load(), out);
}

void C64Sfx::Callback(void* self, Uint8* stream, int len) {
  auto* sfx = static_cast<C64Sfx*>(self);
  sfx->Render(reinterpret_cast<int16_t*>(stream), len / 4);
  AudioCaptureWrite("c64_sfx", C64Music::kRate, 2, stream, len);
}
