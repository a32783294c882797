#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/chips/c64_machine.h"
#include "audio/sound_player.h"

// The C64 version's songs, each its own program on a C64Machine of its own, plus an optional win
// piece (always the last entry), on a device of their own (44100 Hz stereo, 1024 frames). With more
// than one song, or for the win piece, a song that loops or ends fades out over 3 seconds and raises
// the finished flag a second later, so that the facade can move on; a single song simply goes on. A
// song whose program fails (see C64Machine) counts as ended.
//
// The main thread calls every operation; the song selection and the machines change under the device
// lock, the gain and the finished flag are atomics. OpenOffline readies the player without a device.
class C64Music : public SongListPlayer {
 public:
  struct Song {
    std::string title;
    std::unique_ptr<C64Machine> machine;
  };
  static constexpr int kRate = 44100;
  static constexpr int kFadeSamples = 132300;
  static constexpr int kFinishedSamples = 176400;

  C64Music();
  ~C64Music() override;
  C64Music(const C64Music&) = delete;
  C64Music& operator=(const C64Music&) = delete;

  // Opens the device, paused until a song plays.
  virtual bool Open();
  void OpenOffline() { opened_ = true; }
  void Close() override;
  // Loads a program as the next song; refused once the win piece is set or when the program does
  // not load.
  virtual bool AddSong(const std::string& title, const std::vector<uint8_t>& program);
  // Loads the win piece; refused when one is set.
  virtual bool SetWinPiece(const std::string& title, const std::vector<uint8_t>& program);

  void Play() override;
  void PlayWinPiece() override;
  void Stop() override;
  void Pause() override;
  void Resume() override;
  bool IsPaused() const override { return paused_; }
  // Taken modulo the song count (-1 is the last song); the selected song starts from its start.
  void SelectSong(int index) override;
  // gain = trunc(256 x clamp(volume, 0, 1) x 1.5).
  void SetVolume(float volume) override;
  std::string SongTitle() const override;
  bool HasWinPiece() const override { return winPiece_ >= 0; }
  int SongCount() const override { return songCount_; }
  int CurrentSong() const override { return current_; }
  bool TakeFinished() override { return finished_.exchange(false); }

  // `frames` stereo frames at 44100 Hz.
  void Render(int16_t* out, int frames);
  SDL_AudioDeviceID GetDevice() const { return device_; }
  bool IsPlaying() const { return playing_; }
  int Gain() const { return gain_.load(); }
  // Samples into the fade, -1 without one; read only while the callback cannot run.
  int FadePosition() const { return fade_; }

 private:
  static void Callback(void* self, Uint8* stream, int len);
  // Appends a song, or the win piece; refused once the win piece is set or when the program does
  // not load.
  bool LoadSong(const std::string& title, const std::vector<uint8_t>& program, bool winPiece);
  void StartCurrent();

  SDL_AudioDeviceID device_ = 0;
  bool opened_ = false;
  std::vector<Song> songs_;
  std::vector<int16_t> buffer_;
  int fade_ = -1;
  int songCount_ = 0;
  int winPiece_ = -1;
  int current_ = 0;
  bool playing_ = false;
  bool paused_ = false;
  std::atomic<int> gain_{256};
  std::atomic<bool> finished_{false};
};

// The C64 players' gain for a volume 0..1: trunc(256 x v x 1.5).
int C64Gain(float volume);
// Mono samples scaled by gain / 256, truncated and clamped, written to both channels of `out`.
void C64ScaleToStereo(const int16_t* mono, int frames, int gain, int16_t* out);
