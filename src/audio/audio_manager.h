#pragma once

#include <algorithm>

#include "audio/sound_service.h"
#include "audio/sound_sources.h"

// The sound facade. Stand-in: what the application core and the settings call, with the settings as
// plain stored values; it plays nothing, and no instance is made, so every caller sees a run without
// sound.
class AudioManager : public SoundService {
 public:
  using MusicSource = ::MusicSource;
  static constexpr MusicSource MUSIC_NONE = ::MUSIC_NONE;
  static constexpr MusicSource MUSIC_PC_SPEAKER = ::MUSIC_PC_SPEAKER;
  static constexpr MusicSource MUSIC_AMIGA = ::MUSIC_AMIGA;
  static constexpr MusicSource MUSIC_ADLIB = ::MUSIC_ADLIB;
  static constexpr MusicSource MUSIC_C64 = ::MUSIC_C64;

  AudioManager() = default;
  ~AudioManager() override = default;

  // Once a frame while the game runs: starts another song when the current one has ended.
  void Update() {}
  // Pauses the music and every playing device (remembering which); ResumeAll undoes exactly that.
  void PauseAll() {}
  void ResumeAll() {}
  // Plays sound effect id at the given sample rate (0 = its own) and volume (0..1).
  void PlaySound(int id, int rate, float volume) override { (void)id, (void)rate, (void)volume; }
  // Stops an engine-sound loop (loop 0 on every engine source).
  void StopLoop(int loop) { (void)loop; }

  // Volumes 0..10 (clamped), 8 at start.
  void SetSfxVolume(int v) { sfxVolume_ = std::clamp(v, 0, 10); }
  void SetMusicVolume(int v) { musicVolume_ = std::clamp(v, 0, 10); }
  int GetSfxVolume() const { return sfxVolume_; }
  int GetMusicVolume() const { return musicVolume_; }
  void SetMusicMuted(bool muted) { musicMuted_ = muted; }
  bool IsMusicMuted() const { return musicMuted_; }

  // Stops the music and stores the source; play starts it.
  void SetMusicSource(MusicSource source, bool play) { (void)play, musicSource_ = source; }
  MusicSource GetMusicSource() const { return musicSource_; }
  // Engine: 0 amiga, 1 adlib, 2 pcspeaker, 3 c64. Effects: 0 amiga, 1 pcspeaker, 2 adlib, 3 c64.
  void SetEngineSource(int source) { engineSource_ = source; }
  int GetEngineSource() const { return engineSource_; }
  void SetSfxSource(int source) { sfxSource_ = source; }
  int GetSfxSource() const { return sfxSource_; }

  // Which music players exist: none.
  bool HasAmigaMusic() const { return false; }
  bool HasPcSpeakerMusic() const { return false; }
  bool HasAdlibMusic() const { return false; }
  bool HasC64Music() const { return false; }
  bool HasAdlibPatches() const { return false; }

 private:
  int sfxVolume_ = 8;
  int musicVolume_ = 8;
  bool musicMuted_ = false;
  MusicSource musicSource_ = MUSIC_NONE;
  int engineSource_ = 0;
  int sfxSource_ = 0;
};
