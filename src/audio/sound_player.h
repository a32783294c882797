#pragma once

#include <SDL.h>

#include <string>

// What the sound facade does alike with several players. Each call does nothing unless the player
// overrides it, so a player missing a part simply stays silent there.

// An effects or engine player on an output device of its own.
class DevicePlayer {
 public:
  virtual ~DevicePlayer() = default;
  virtual void Close() {}
  // 0 while no device is open.
  virtual SDL_AudioDeviceID GetDevice() const { return 0; }
  // 0..1.
  virtual void SetVolume(float) {}
};

// An engine tone that follows the rpm.
class EngineTonePlayer : public DevicePlayer {
 public:
  virtual void Start() {}
  virtual void Stop() {}
  virtual void SetRpm(int) {}
};

// A music player.
class MusicPlayer {
 public:
  virtual ~MusicPlayer() = default;
  virtual void Close() {}
  // The current song from its start.
  virtual void Play() {}
  virtual void Stop() {}
  virtual void Pause() {}
  virtual void Resume() {}
  virtual bool IsPaused() const { return false; }
};

// A music player with a list of songs and a win piece apart.
class SongListPlayer : public MusicPlayer {
 public:
  virtual void PlayWinPiece() {}
  // Taken modulo the song count.
  virtual void SelectSong(int) {}
  virtual void SetVolume(float) {}
  virtual std::string SongTitle() const { return std::string(); }
  virtual bool HasWinPiece() const { return false; }
  // The win piece not counted.
  virtual int SongCount() const { return 0; }
  virtual int CurrentSong() const { return 0; }
  // Whether the song has ended since the last call.
  virtual bool TakeFinished() { return false; }
};
