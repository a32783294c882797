/*
 * Plays the compiled AdLib songs on an OPL3 chip of its own. LoadBank reads the patches, then
 * AddSong and SetWinPiece parse each song and compile it into register writes timed in samples,
 * appended to songs_ under the device lock. Play, PlayWinPiece, SelectSong and Stop choose
 * current_ and rewind under the lock. Render, called from the callback or by an offline caller,
 * replays the writes due at each sample and starts the song over at its end, raising finished_.
 * The gain and sample scaling here are shared with the engine and effect players.
 */
#include "audio/adlib_music.h"

#include <algorithm>

#include "audio/audio_capture.h"
#include "audio/audio_device.h"
#include "audio/chips/adlib_bank.h"
#include "audio/chips/adlib_song.h"
#include "audio/chips/opl3.h"

namespace {

// The songs' tick rate.
constexpr double kSongTicksPerSecond = 480;

}  // namespace

int AdlibGain(float volume) {
  // Volume 1 gives trunc(742.4) = 742; volume 0.5 gives 371.
  return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * 2.9f * 256.0f);
}

int16_t AdlibScale(int sample, int gain) {
  // Multiplied in int before the clamp: sample 20000 at gain 742 gives 57968, which is clamped to
  // 32767.
  return static_cast<int16_t>(std::clamp(sample * gain / 256, -32768, 32767));
}

AdlibMusic::AdlibMusic() = default;

AdlibMusic::~AdlibMusic() {
  Close();
}

bool AdlibMusic::LoadBank(const uint8_t* data, size_t size) {
  // A null buffer is refused before parsing.
  return data && hm2mus::ParseBank(data, size, patches_);
}

bool AdlibMusic::CreateChip() {
  if (chip_) return true;
  chip_ = std::make_unique<YmfChip>();
  ymf_reset(chip_.get(), kYmfRate);
  return true;
}

bool AdlibMusic::Open() {
  if (device_ != 0) return true;
  if (!CreateChip()) return false;
  // A 1024-frame buffer, twice the engine and effect players' 512.
  device_ = OpenPlayerDevice(static_cast<int>(kYmfRate), 2, 1024, &AdlibMusic::Callback, this);
  if (device_ == 0) {
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "AdlibMusic: SDL_OpenAudioDevice failed: %s", SDL_GetError());
    chip_.reset();
    return false;
  }
  return true;
}

bool AdlibMusic::OpenOffline() {
  return CreateChip();
}

void AdlibMusic::Close() {
  ClosePlayerDevice(device_);
  device_ = 0;
  chip_.reset();
  playing_ = false;
  paused_ = false;
  // The bank, the songs and the win piece go too, so after Close, LoadBank and the songs are
  // needed again before Play does anything.
  songs_.clear();
  patches_.clear();
  songCount_ = 0;
  winPiece_ = -1;
  current_.store(0);
}

bool AdlibMusic::Compile(const std::string& title, const uint8_t* data, size_t size) {
  // The bank must be loaded first, because songs compile against its patches.
  if (patches_.empty() || !data) return false;
  std::vector<hm2mus::MusEvent> events;
  if (!hm2mus::ParseSong(data, size, events)) return false;
  std::vector<hm2mus::RegWrite> writes = hm2mus::CompileSong(events, patches_, kSongTicksPerSecond);
  if (writes.empty()) return false;
  // One chip-rate second of tail after the last write: a last write at 96000 gives an end of
  // 145716.
  const uint32_t end = writes.back().time + kYmfRate;
  // The song list is read by the callback.
  DeviceLock lock(device_);
  // Under the lock because the callback holds a reference into songs_, which push_back may
  // reallocate.
  songs_.push_back({title, std::move(writes), end});
  return true;
}

bool AdlibMusic::AddSong(const std::string& title, const uint8_t* data, size_t size) {
  // Refused once the win piece is set, so the win piece stays last and songCount_ counts only the
  // songs before it.
  if (winPiece_ >= 0 || !Compile(title, data, size)) return false;
  ++songCount_;
  return true;
}

bool AdlibMusic::SetWinPiece(const std::string& title, const uint8_t* data, size_t size) {
  if (winPiece_ >= 0 || !Compile(title, data, size)) return false;
  // The index of the song just appended, which equals songCount_.
  winPiece_ = static_cast<int>(songs_.size()) - 1;
  return true;
}

void AdlibMusic::Rewind() {
  // Resetting the chip cuts every sounding note, so a song never inherits the previous one's chip
  // state.
  position_ = 0;
  sampleClock_.store(0);
  if (chip_) ymf_reset(chip_.get(), kYmfRate);
}

void AdlibMusic::Play() {
  if (!chip_ || songs_.empty()) return;
  // Moves from the win piece, whose index is songCount_, to the first song. With no songs but the
  // win piece, index 0 is the win piece and is kept.
  if (current_.load() >= songCount_ && songCount_ > 0) current_.store(0);
  {
    DeviceLock lock(device_);
    Rewind();
  }
  playing_ = true;
  paused_ = false;
  PausePlayerDevice(device_, false);
}

void AdlibMusic::PlayWinPiece() {
  if (!chip_ || winPiece_ < 0) return;
  {
    DeviceLock lock(device_);
    current_.store(winPiece_);
    Rewind();
  }
  playing_ = true;
  paused_ = false;
  PausePlayerDevice(device_, false);
}

void AdlibMusic::SelectSong(int index) {
  if (songCount_ < 1) return;
  // C++ % keeps the sign: with 3 songs, -1 stays -1 and then (3 - 1) % 3 = 2, while 7 gives 1.
  // Neither playing_ nor the device's pause changes.
  index %= songCount_;
  DeviceLock lock(device_);
  current_.store((songCount_ + index) % songCount_);
  Rewind();
}

void AdlibMusic::Stop() {
  if (!chip_) return;
  // Paused before the rewind, so the callback renders nothing more of the song.
  PausePlayerDevice(device_, true);
  {
    DeviceLock lock(device_);
    Rewind();
  }
  playing_ = false;
  paused_ = false;
}

void AdlibMusic::Pause() {
  // Only a playing, unpaused player can pause, and Resume only undoes that.
  if (!chip_ || !playing_ || paused_) return;
  paused_ = true;
  PausePlayerDevice(device_, true);
}

void AdlibMusic::Resume() {
  if (!chip_ || !playing_ || !paused_) return;
  paused_ = false;
  PausePlayerDevice(device_, false);
}

void AdlibMusic::SetVolume(float volume) {
  gain_.store(AdlibGain(volume));
}

std::string AdlibMusic::SongTitle() const {
  const int current = current_.load();
  // "AdLib" is returned when current_ names no song.
  if (current < 0 || current >= static_cast<int>(songs_.size())) return "AdLib";
  return songs_[static_cast<size_t>(current)].title;
}

void AdlibMusic::Render(int16_t* out, int frames) {
  const int current = current_.load();
  if (!chip_ || songs_.empty() || current < 0 || current >= static_cast<int>(songs_.size())) {
    std::fill(out, out + 2 * std::max(frames, 0), int16_t{0});
    return;
  }
  const Song& song = songs_[static_cast<size_t>(current)];
  const int gain = gain_.load();
  uint32_t clock = sampleClock_.load();
  YmfChip* chip = chip_.get();
  for (int i = 0; i < frames; ++i) {
    // Every write due at or before this sample reaches the chip before the sample is generated, so
    // a write at time 0 sounds from the first sample.
    for (; position_ < song.writes.size() && song.writes[position_].time <= clock; ++position_) {
      ymf_write(chip, song.writes[position_].reg, song.writes[position_].value);
    }
    int16_t s[2];
    ymf_generate(chip, s);
    out[2 * i] = AdlibScale(s[0], gain);
    out[2 * i + 1] = AdlibScale(s[1], gain);
    // At the end the song starts over: Rewind resets the chip and position_, and finished_ stays
    // raised until TakeFinished reads it.
    if (++clock >= song.end) {
      Rewind();
      clock = 0;
      finished_.store(true);
    }
  }
  sampleClock_.store(clock);
}

void AdlibMusic::Callback(void* self, Uint8* stream, int len) {
  auto* music = static_cast<AdlibMusic*>(self);
  // len / 4 frames, since each frame holds two 16-bit channels.
  music->Render(reinterpret_cast<int16_t*>(stream), len / 4);
  AudioCaptureWrite("adlib_music", static_cast<int>(kYmfRate), 2, stream, len);
}
