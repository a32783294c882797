/*
 * Plays a list of C64 songs, each on its own C64Machine, through one SDL device whose callback
 * renders the current song into a mono buffer, applies the fade and the gain, and copies it to
 * both channels. LoadSong appends songs, and finally the win piece, under the device lock. Play,
 * PlayWinPiece and SelectSong set current_ and restart that machine through StartCurrent, which
 * also cancels any fade. Render advances the fade and raises the finished flag, which the main
 * thread collects with TakeFinished.
 */
#include "audio/c64_music.h"

#include <algorithm>

#include "audio/audio_capture.h"
#include "audio/audio_device.h"

// Example: volume 0.5 gives 256 x 0.75 = 192. Volumes above 1 clamp to 1, so the largest gain is
// 384.
int C64Gain(float volume) {
  return static_cast<int>(256.0f * (std::clamp(volume, 0.0f, 1.0f) * 1.5f));
}

void C64ScaleToStereo(const int16_t* mono, int frames, int gain, int16_t* out) {
  for (int i = 0; i < frames; ++i) {
    // The product is formed in int, so even 32767 x 384 fits. The clamp catches what exceeds
    // int16: 30000 at gain 384 gives 45000, written as 32767.
    const auto v = static_cast<int16_t>(std::clamp(mono[i] * gain / 256, -32768, 32767));
    out[2 * i] = v;
    out[2 * i + 1] = v;
  }
}

C64Music::C64Music() = default;

C64Music::~C64Music() {
  Close();
}

bool C64Music::Open() {
  // A second call keeps the open device.
  if (device_ != 0) return true;
  SDL_AudioSpec obtained{};
  device_ = OpenPlayerDevice(kRate, 2, 1024, &C64Music::Callback, this, &obtained);
  if (device_ == 0) {
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "C64Music: SDL_OpenAudioDevice failed: %s", SDL_GetError());
    return false;
  }
  // The callback's buffer never grows while it plays.
  buffer_.reserve(obtained.samples);
  opened_ = true;
  return true;
}

void C64Music::Close() {
  ClosePlayerDevice(device_);
  device_ = 0;
  // Closing drops every loaded song and the win piece, so after a reopen the songs must be loaded
  // again.
  opened_ = false;
  playing_ = false;
  paused_ = false;
  songs_.clear();
  songCount_ = 0;
  winPiece_ = -1;
  current_ = 0;
}

bool C64Music::LoadSong(const std::string& title, const std::vector<uint8_t>& program, bool winPiece) {
  // Nothing can be appended after the win piece, which keeps it the last entry; SetWinPiece is
  // refused by this same check.
  if (winPiece_ >= 0) return false;
  auto machine = std::make_unique<C64Machine>();
  // The machine is built and loaded before the lock is taken; a failed load leaves the list as it
  // was.
  if (!machine->Load(program, kRate)) return false;
  // The callback reads the list and the counts.
  DeviceLock lock(device_);
  songs_.push_back({title, std::move(machine)});
  if (winPiece) {
    // The win piece is not counted in songCount_, so regular songs sit at 0..songCount_-1.
    winPiece_ = static_cast<int>(songs_.size()) - 1;
  } else {
    ++songCount_;
  }
  return true;
}

bool C64Music::AddSong(const std::string& title, const std::vector<uint8_t>& program) {
  return LoadSong(title, program, false);
}

bool C64Music::SetWinPiece(const std::string& title, const std::vector<uint8_t>& program) {
  return LoadSong(title, program, true);
}

void C64Music::StartCurrent() {
  songs_[static_cast<size_t>(current_)].machine->Start(10);
  // Cancelling the fade lets a newly started song play at full level.
  fade_ = -1;
}

void C64Music::Play() {
  if (!opened_ || songs_.empty()) return;
  {
    DeviceLock lock(device_);
    // Coming from the win piece, which sits past the regular songs, playback returns to song 0.
    if (current_ >= songCount_ && songCount_ > 0) current_ = 0;
    StartCurrent();
  }
  playing_ = true;
  paused_ = false;
  PausePlayerDevice(device_, false);
}

void C64Music::PlayWinPiece() {
  if (!opened_ || winPiece_ < 0) return;
  {
    DeviceLock lock(device_);
    current_ = winPiece_;
    StartCurrent();
  }
  playing_ = true;
  paused_ = false;
  PausePlayerDevice(device_, false);
}

void C64Music::SelectSong(int index) {
  if (songCount_ < 1) return;
  DeviceLock lock(device_);
  // Double modulo keeps negative indexes in range: with 3 songs, -1 gives 2 and 4 gives 1. The win
  // piece is never reachable here.
  current_ = ((index % songCount_) + songCount_) % songCount_;
  StartCurrent();
}

void C64Music::Stop() {
  if (!opened_) return;
  // Only the device is paused; Play later restarts the current song from its start.
  PausePlayerDevice(device_, true);
  playing_ = false;
  paused_ = false;
}

void C64Music::Pause() {
  if (!opened_ || !playing_ || paused_) return;
  paused_ = true;
  PausePlayerDevice(device_, true);
}

void C64Music::Resume() {
  if (!opened_ || !playing_ || !paused_) return;
  paused_ = false;
  PausePlayerDevice(device_, false);
}

void C64Music::SetVolume(float volume) {
  gain_.store(C64Gain(volume));
}

std::string C64Music::SongTitle() const {
  if (current_ < 0 || current_ >= static_cast<int>(songs_.size())) return "C64";
  return songs_[static_cast<size_t>(current_)].title;
}

void C64Music::Render(int16_t* out, int frames) {
  if (songs_.empty() || current_ < 0 || current_ >= static_cast<int>(songs_.size())) {
    std::fill(out, out + 2 * std::max(frames, 0), int16_t{0});
    return;
  }
  C64Machine& machine = *songs_[static_cast<size_t>(current_)].machine;
  buffer_.resize(static_cast<size_t>(frames));
  const bool ended = machine.Render(buffer_.data(), frames) || machine.IsFailed();
  // A song fades once, and only when something follows it; a single regular song just keeps
  // playing.
  if (ended && fade_ < 0 && (songCount_ > 1 || current_ == winPiece_)) fade_ = 0;
  const int gain = gain_.load();
  for (int i = 0; i < frames; ++i) {
    int factor = 256;
    if (fade_ >= 0) {
      // Linear ramp: at fade_ 66150, half of 132300, the factor is 128. Past kFadeSamples the
      // output is silent while the counter runs one more second to kFinishedSamples, where
      // finished_ is raised once and the counter stops.
      factor = fade_ < kFadeSamples ? (kFadeSamples - fade_) * 256 / kFadeSamples : 0;
      if (fade_ < kFinishedSamples && ++fade_ == kFinishedSamples) finished_.store(true);
    }
    buffer_[static_cast<size_t>(i)] = static_cast<int16_t>(buffer_[static_cast<size_t>(i)] * factor / 256);
  }
  C64ScaleToStereo(buffer_.data(), frames, gain, out);
}

void C64Music::Callback(void* self, Uint8* stream, int len) {
  auto* music = static_cast<C64Music*>(self);
  // len is in bytes, and each stereo frame is two int16 samples, so 4 bytes.
  music->Render(reinterpret_cast<int16_t*>(stream), len / 4);
  AudioCaptureWrite("c64_music", kRate, 2, stream, len);
}
