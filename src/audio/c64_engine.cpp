/*
 * Plays the engine tone by running a loaded C64 program and rendering its output on its own SDL
 * device. Open loads the program and then opens a device whose callback renders into the stream;
 * OpenOffline loads it without a device, so Render can be called directly. Every setter does
 * nothing until the program is loaded, and changes the program's memory or sound registers under
 * the device lock so a callback never renders halfway through a change. The start calls release
 * that lock before unpausing.
 */
#include "audio/c64_engine.h"

#include <algorithm>
#include <cstdlib>

#include "audio/audio_capture.h"
#include "audio/audio_device.h"
#include "audio/c64_music.h"

namespace {

// The program's byte that its idle routine reads for the engine's tune.
constexpr uint16_t kBayIdleOffset = 18;
constexpr int kMotionFar = 12;
constexpr int kMotionNear = 16;
constexpr int kBayIdle = 11;

}  // namespace

C64Engine::~C64Engine() {
  Close();
}

// Example: rpm 1500 gives (1500 >> 2) + 256 = 631, which SetRpm writes as its low and high bytes
// to the first two sound registers.
uint16_t C64Engine::Frequency(int rpm) {
  return static_cast<uint16_t>((std::clamp(rpm, 0, 65535) >> 2) + 256);
}

// An offset of 0 gives 44, and any offset of magnitude 10 or more gives 4, so the value falls by 4
// for each step out of tune.
uint8_t C64Engine::BayIdleValue(int offset) {
  return static_cast<uint8_t>((11 - std::min(std::abs(offset), 10)) * 4);
}

bool C64Engine::OpenOffline(const std::vector<uint8_t>& program) {
  if (opened_) return true;
  if (!machine_.Load(program, C64Music::kRate)) return false;
  opened_ = true;
  return true;
}

bool C64Engine::Open(const std::vector<uint8_t>& program) {
  if (device_ != 0) return true;
  if (!OpenOffline(program)) return false;
  SDL_AudioSpec obtained{};
  device_ = OpenPlayerDevice(C64Music::kRate, 2, 512, &C64Engine::Callback, this, &obtained);
  if (device_ == 0) {
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "C64Engine: SDL_OpenAudioDevice failed: %s", SDL_GetError());
    // Cleared so that every later call does nothing, rather than driving a program that has no
    // device to render it.
    opened_ = false;
    return false;
  }
  buffer_.reserve(obtained.samples);
  return true;
}

void C64Engine::Close() {
  ClosePlayerDevice(device_);
  device_ = 0;
}

void C64Engine::SetVolume(float volume) {
  gain_.store(C64Gain(volume));
}

void C64Engine::Unpause() {
  PausePlayerDevice(device_, false);
}

void C64Engine::Start() {
  if (!opened_) return;
  {
    DeviceLock lock(device_);
    machine_.SetEngineRegisters();
  }
  Unpause();
}

void C64Engine::SetRpm(int rpm) {
  if (!opened_) return;
  const uint16_t f = Frequency(rpm);
  DeviceLock lock(device_);
  machine_.WriteSid(0x00, static_cast<uint8_t>(f & 0xFF));
  machine_.WriteSid(0x01, static_cast<uint8_t>(f >> 8));
}

void C64Engine::StartMotion(bool far) {
  if (!opened_) return;
  {
    DeviceLock lock(device_);
    machine_.Start(far ? kMotionFar : kMotionNear);
  }
  Unpause();
}

void C64Engine::StartBayIdle(int offset) {
  if (!opened_) return;
  {
    DeviceLock lock(device_);
    machine_.Poke(static_cast<uint16_t>(machine_.LoadAddress() + kBayIdleOffset), BayIdleValue(offset));
    machine_.Start(kBayIdle);
  }
  Unpause();
}

void C64Engine::SetBayIdle(int offset) {
  if (!opened_) return;
  DeviceLock lock(device_);
  machine_.Poke(static_cast<uint16_t>(machine_.LoadAddress() + kBayIdleOffset), BayIdleValue(offset));
}

void C64Engine::Stop() {
  if (!opened_) return;
  // Paused first, so no callback runs on the stopped program.
  PausePlayerDevice(device_, true);
  DeviceLock lock(device_);
  machine_.Stop();
  machine_.WriteSid(0x04, 0x40);
}

void C64Engine::Render(int16_t* out, int frames) {
  if (!opened_) {
    // Two interleaved channels per frame; a negative count writes nothing.
    std::fill(out, out + 2 * std::max(frames, 0), int16_t{0});
    return;
  }
  buffer_.resize(static_cast<size_t>(std::max(frames, 0)));
  machine_.Render(buffer_.data(), frames);
  C64ScaleToStereo(buffer_.data(), frames, gain_.load(), out);
}

void C64Engine::Callback(void* self, Uint8* stream, int len) {
  auto* engine = static_cast<C64Engine*>(self);
  // Four bytes per frame: two channels of 16-bit samples.
  engine->Render(reinterpret_cast<int16_t*>(stream), len / 4);
  AudioCaptureWrite("c64_engine", C64Music::kRate, 2, stream, len);
}
