#pragma once

#include <SDL.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/chips/adlib_notes.h"
#include "audio/sound_player.h"

struct YmfChip;

// The second game's AdLib songs on an OPL3 of their own, on a device of their own (49716 Hz stereo,
// 1024 frames). Each song is compiled once into timed register writes and replayed sample-exactly; a
// song that reaches its end (one second after its last write) starts over on a reset chip and
// raises the finished flag. The win piece is the last song and is not counted among the songs.
//
// The main thread calls every operation; the song, the position and the chip change under the
// device lock, the gain, current song, sample clock and finished flag are atomics. OpenOffline
// readies the same player without a device: then the caller calls Render.
class AdlibMusic : public SongListPlayer {
 public:
  struct Song {
    std::string title;
    std::vector<hm2mus::RegWrite> writes;  // time in samples from the song's start
    uint32_t end = 0;                      // the last write's time + one second
  };

  AdlibMusic();
  ~AdlibMusic() override;
  AdlibMusic(const AdlibMusic&) = delete;
  AdlibMusic& operator=(const AdlibMusic&) = delete;

  // Reads the instrument bank; false when it does not parse.
  virtual bool LoadBank(const uint8_t* data, size_t size);
  // Makes the chip and opens the device, paused until Play.
  virtual bool Open();
  // Makes the chip only.
  bool OpenOffline();
  void Close() override;
  // Compiles and appends a song; false when it does not parse or compiles to nothing, when the bank
  // is empty, or once the win piece is set.
  virtual bool AddSong(const std::string& title, const uint8_t* data, size_t size);
  // The same for the win piece; false when one is set already.
  virtual bool SetWinPiece(const std::string& title, const uint8_t* data, size_t size);

  // The current song from its start (the first song after the win piece).
  void Play() override;
  void PlayWinPiece() override;
  void Stop() override;
  void Pause() override;
  void Resume() override;
  bool IsPaused() const override { return paused_; }
  // Taken modulo the song count; a playing player goes on with it from its start.
  void SelectSong(int index) override;
  // gain = trunc(clamp(volume, 0, 1) x 2.9 x 256).
  void SetVolume(float volume) override;
  std::string SongTitle() const override;
  bool HasWinPiece() const override { return winPiece_ >= 0; }
  int SongCount() const override { return songCount_; }
  int CurrentSong() const override { return current_.load(); }
  bool TakeFinished() override { return finished_.exchange(false); }

  // `frames` stereo frames at 49716 Hz.
  void Render(int16_t* out, int frames);
  SDL_AudioDeviceID GetDevice() const { return device_; }
  bool IsPlaying() const { return playing_; }
  int Gain() const { return gain_.load(); }
  uint32_t SampleClock() const { return sampleClock_.load(); }
  const std::vector<Song>& Songs() const { return songs_; }

 private:
  static void Callback(void* self, Uint8* stream, int len);
  bool CreateChip();
  bool Compile(const std::string& title, const uint8_t* data, size_t size);
  // Back to the song's start on a reset chip; under the device lock, or from the callback.
  void Rewind();

  SDL_AudioDeviceID device_ = 0;
  std::unique_ptr<YmfChip> chip_;
  std::vector<hm2mus::Patch> patches_;
  std::vector<Song> songs_;
  int songCount_ = 0;
  int winPiece_ = -1;
  std::atomic<int> current_{0};
  size_t position_ = 0;
  std::atomic<uint32_t> sampleClock_{0};
  bool playing_ = false;
  bool paused_ = false;
  std::atomic<int> gain_{256};
  std::atomic<bool> finished_{false};
};

// What the AdLib players make of a volume 0..1 for the music and the effects: trunc(v x 2.9 x 256).
int AdlibGain(float volume);
// The AdLib players' scaling of one chip sample: sample x gain / 256 truncated, clamped to 16 bits.
int16_t AdlibScale(int sample, int gain);
