#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "audio/chips/adlib_notes.h"
#include "audio/chips/amiga_samples.h"
#include "audio/chips/pcspk_loops.h"
#include "audio/chips/pcspk_music.h"
#include "audio/sound_player_factories.h"
#include "audio/sound_service.h"
#include "audio/sound_sources.h"

class MusicPlayer;
class SongListPlayer;

// The sound ids that scenes play (0..24); the facade's table says what each source plays for each.
enum SoundEffect {
  SFX_ENGINE_LOOP = 0,
  SFX_ENGINE_START = 1,
  SFX_TIRE_SCREECH = 3,
  SFX_CRASH = 5,
  SFX_COP_SIREN = 6,
  SFX_CAR_BASH = 7,
  SFX_CAR_JACK = 8,
  SFX_ENGINE_BAY_DRONE = 9,
  SFX_WRENCH = 10,
  SFX_PART_MOUNT = 11,
  SFX_IMPACT = 12,
  SFX_TONE = 13,
  SFX_BASSDRUM = 15,
  SFX_HIHAT = 16,
  SFX_BUZZ = 17,
  SFX_PAINT = 18,
  SFX_TIRE_OFF = 19,
  SFX_TIRE_ON = 20,
  SFX_TIRE_SEATED = 21,
  SFX_REJECT = 22,
  SFX_BREAKDOWN = 23,
  SFX_STICKER = 24,
};

// The one object through which the program makes sound: effects by sound id, the engine tone, the
// music, volumes, mute, pause and resume. It owns every player and routes each request to the
// player of the current source (effects, engine, music), falling back to the Amiga samples where a
// source has no sound for an id. Every operation runs on the main thread; the players render on
// their own device threads.
class AudioManager : public SoundService {
 public:
  using Sample = AmigaSample;
  using MusicSource = ::MusicSource;
  static constexpr MusicSource MUSIC_SOURCE_NONE = ::MUSIC_SOURCE_NONE;
  static constexpr MusicSource MUSIC_SOURCE_PC_SPEAKER = ::MUSIC_SOURCE_PC_SPEAKER;
  static constexpr MusicSource MUSIC_SOURCE_AMIGA = ::MUSIC_SOURCE_AMIGA;
  static constexpr MusicSource MUSIC_SOURCE_ADLIB = ::MUSIC_SOURCE_ADLIB;
  static constexpr MusicSource MUSIC_SOURCE_C64 = ::MUSIC_SOURCE_C64;

  // Opens no device; the players come from `factories`.
  explicit AudioManager(SoundPlayerFactories factories = DefaultSoundPlayerFactories());
  ~AudioManager() override;
  AudioManager(const AudioManager&) = delete;
  AudioManager& operator=(const AudioManager&) = delete;

  // Whether SDL's sound output failed to open at start-up, which said so in its one warning. Set by
  // start-up for the whole process, as SDL's audio is.
  static void SetOutputFailed(bool failed);
  static bool OutputFailed();

  // --- Life cycle, in the order the game data loader calls it ---
  void SetSecondGame(bool second) { secondGame_ = second; }
  // Starts SDL's audio when needed (false, logged, only when that fails), cuts the samples of the
  // disk image (may be null), makes the engine loop and opens the one-shot device. A missing file
  // or device only logs. Once the output is known to fail it returns false at once, having made no
  // player and opened no device: each would only fail again and log it.
  bool Initialize(const char* adf, size_t adfSize);
  // The music found in the game data; each logs what it found. See the music players for formats.
  void LoadAmigaMusic(const char* adf, size_t adfSize, bool secondGame);
  void LoadPcSpeakerMusic(const char* exe, size_t size);
  void SetPcSpeakerLoops(std::vector<pcspk::LoopSong> loops);
  void SetPcSpeakerSongs(std::vector<PcSpeakerSong> songs, std::vector<std::string> titles);
  bool LoadAdlibMusic(const uint8_t* bank, size_t size);
  bool AddAdlibSong(const std::string& title, const uint8_t* data, size_t size);
  bool SetAdlibWinPiece(const std::string& title, const uint8_t* data, size_t size);
  bool LoadC64Music(const std::vector<uint8_t>& d64);

  // --- Samples ---
  // Cuts one wave file of the disk image into the sample table; false when the image lacks it.
  bool LoadSampleFile(const char* adf, size_t adfSize, const char* name);
  void ExtractEffectSamples(const char* bytes, size_t size);
  void ExtractToneSamples(const char* bytes, size_t size);
  const Sample* FindSample(int id) const;
  size_t GetSampleCount() const { return samples_.size(); }
  SDL_AudioDeviceID GetOneShotDevice() const { return oneShotDevice_; }

  // --- Effects ---
  // Plays sound `id` on the effects source; rate > 0 replaces the sample's rate, volume (0..1)
  // scales the Amiga sample only.
  void PlaySound(int id, int rate, float volume) override;
  // As PlaySound, but on the Amiga path queued behind any backlog of one-shots instead of dropped.
  void PlayScriptedSound(int id, int rate, float volume) override;
  // 0 amiga, 1 pc speaker, 2 adlib, 3 c64. AdLib and C64 are refused (warning, source kept) when
  // their player cannot be made.
  void SetSfxSource(int source);
  int GetSfxSource() const { return sfxSource_; }
  bool CanUseC64Effects() const { return !c64Program_.empty(); }
  bool CanUseC64Engine() const { return !c64Program_.empty(); }
  bool HasAdlibPatches() const { return !adlibPatches_.empty(); }

  // --- Volumes (0..10, clamped) and mute ---
  void SetSfxVolume(int v);
  int GetSfxVolume() const { return sfxVolume_; }
  void SetMusicVolume(int v);
  int GetMusicVolume() const { return musicVolume_; }
  void SetMusicMuted(bool muted);
  bool IsMusicMuted() const { return musicMuted_; }

  // Pauses the music and every playing device, remembering which; ResumeAll undoes exactly that.
  // Each is ignored in the state it leads to.
  void PauseAll();
  void ResumeAll();

  // --- Engine tone ---
  // Only loop 0 exists. volume (0..1) applies to the Amiga loop. -1 when nothing could start on
  // the Amiga source.
  int StartLoop(int type, float volume) override;
  void StopLoop(int type) override;
  // Follow the rpm (race) or an Amiga period and volume of 28 (car scenes).
  void SetEngineRpm(int16_t rpm) override;
  void SetEnginePeriod(int16_t period, int volume) override;
  // A scene car's distance from its stop position, for the DOS and C64 sources.
  void SetEngineMotion(int offset) override;
  void SetOffRoad(bool on) override;
  void SetMufflerRemoved(bool removed) override;
  // 0 amiga, 1 adlib, 2 pc speaker, 3 c64; refused (warning, source kept) when its player cannot
  // be made.
  void SetEngineSource(int source);
  int GetEngineSource() const { return engineSource_; }
  // The engine bay: offset = how far the carburettor is out of tune.
  void StartBayEngine(int offset) override;
  void SetBayEngineTune(int offset) override;
  void PulseBayEngine(int offset, bool phase) override;
  void StopPulsedBayEngine() override;
  void StopBayEngine() override;
  // The Amiga engine sample at two periods, whatever the engine source.
  void StartEngineSampleLoop(int periodLeft, int periodRight, float volume);
  void StartTireChangeHum() override;
  void StopTireChangeHum() override;
  void StartPumpSound();
  void StopPumpSound();
  // One note of an Amiga music instrument (volume 0..64), and a slightly detuned pair of them.
  void PlayAmigaNote(int voice, int instrument, int period, int volume);
  void PlayAmigaChime(int voiceA, int period, int voiceB) override;

  // --- Music ---
  // Stops every music player, stores the source and, with play, starts it.
  void SetMusicSource(MusicSource source, bool play);
  MusicSource GetMusicSource() const { return musicSource_; }
  bool HasAmigaMusic() const;
  bool HasAdlibMusic() const;
  bool HasC64Music() const;
  bool HasPcSpeakerMusic() const;
  bool HasCurrentMusic() const;
  // The source's win piece; where it has none, the Amiga's plays in its place (pause, resume, volume
  // and the song queries then address the Amiga player) until the music is restarted, stopped or
  // stepped. GetMusicSource stays the chosen source.
  void PlayWinPiece() override;
  bool IsWinPiecePlaying() const { return winPiecePlaying_; }
  void RestartMusic() override;
  void StopMusic() override;
  void NextSong();
  void PreviousSong();
  void PauseMusic() override;
  void ResumeMusic() override;
  bool IsMusicPaused() const override;
  std::string GetSongTitle() const;
  int GetSongIndex() const;
  int GetSongCount() const;
  // Once a frame: another song when the current one has ended.
  void Update();

  // --- State read by tests and the sound dialog ---
  bool IsLoopRunning() const { return loopRunning_; }
  int16_t GetEngineRpm() const { return engineRpm_; }
  int16_t GetEnginePeriod() const { return enginePeriod_; }
  bool IsPausedAll() const { return pausedAll_; }

 private:
  void Shutdown();
  // The effects players, made on first use; null when they cannot be made (tried again next time).
  PcSpeakerSfx* GetPcSpeakerSfx();
  AdlibSfx* GetAdlibSfx();
  C64Sfx* GetC64Sfx();
  // Each source's part of PlaySound; true when the id was handled.
  bool PlayPcSpeakerSound(int id, double d);
  bool PlayAdlibSound(int id, double d);
  bool PlayC64Sound(int id, double d);
  // PlaySound on the current source; a scripted sound is never dropped for the one-shot backlog.
  void PlayEffect(int id, int rate, float volume, bool scripted);
  // Dropped when more than queueLimit bytes of one-shots wait on the device: a crash or breakdown
  // may wait longer than other effects, a scripted sound as long as it takes.
  void PlayAmigaSample(int id, int rate, float volume, Uint32 queueLimit);
  // StartLoop; with scenePeriod false the Amiga loop keeps the periods it was given instead of a
  // car scene's period.
  int StartEngineLoop(int type, float volume, bool scenePeriod);
  bool RpmLoopRunning() const { return loopRunning_ && enginePeriod_ == 0; }
  float SfxGain() const { return static_cast<float>(sfxVolume_) / 10.0f; }
  // The music volume as a player takes it: 0 when muted.
  float MusicGain() const;
  uint16_t PcSpeakerAmplitude() const;
  void ApplyMusicVolume();
  void StopAllMusic();
  // The source whose player sounds: the Amiga while it plays the win piece in place of the chosen one.
  MusicSource PlayingSource() const;
  // The player of the playing source, or null.
  MusicPlayer* CurrentMusicPlayer() const;
  // Stops the Amiga's win piece that plays in place of the chosen source.
  void EndAmigaWinPiece();
  // The AdLib or C64 player when it is the current source (null otherwise, or without it).
  SongListPlayer* CurrentSongList() const;
  void StartPcSpeakerMusic();

  SoundPlayerFactories factories_;
  std::map<int, Sample> samples_;
  SDL_AudioDeviceID oneShotDevice_ = 0;
  std::unique_ptr<AmigaMusic> amigaMusic_;
  std::unique_ptr<AdlibMusic> adlibMusic_;
  std::unique_ptr<C64Music> c64Music_;
  MusicSource musicSource_ = MUSIC_SOURCE_NONE;
  std::unique_ptr<PCSpeaker> pcSpeakerMusic_;
  std::vector<PcSpeakerSong> pcSpeakerSongs_;
  std::vector<std::string> pcSpeakerTitles_;
  int pcSpeakerSong_ = 0;
  int sfxVolume_ = 8;
  int musicVolume_ = 8;
  bool musicMuted_ = false;
  bool winPiecePlaying_ = false;
  bool amigaWinPiece_ = false;
  std::unique_ptr<EngineSound> engineSound_;
  std::unique_ptr<AdlibEngine> adlibEngine_;
  bool bayToneActive_ = false;
  int engineSource_ = ENGINE_SOURCE_AMIGA;
  int sfxSource_ = EFFECTS_SOURCE_AMIGA;
  bool secondGame_ = false;
  std::unique_ptr<PcSpeakerSfx> pcSpeakerSfx_;
  std::vector<hm2mus::Patch> adlibPatches_;
  std::unique_ptr<AdlibSfx> adlibSfx_;
  std::vector<uint8_t> c64Program_;
  std::unique_ptr<C64Sfx> c64Sfx_;
  std::unique_ptr<C64Engine> c64Engine_;
  bool c64EngineDeferred_ = false;
  bool c64MotionStarted_ = false;
  bool offRoad_ = false;
  std::vector<pcspk::LoopSong> pcSpeakerLoops_;
  int16_t enginePeriod_ = 0;
  int engineVolume_ = 0;
  int engineMotion_ = 0;
  bool mufflerRemoved_ = false;
  bool loopRunning_ = false;
  int16_t engineRpm_ = 1500;
  bool pausedAll_ = false;
  bool musicPausedByPauseAll_ = false;
  std::vector<SDL_AudioDeviceID> pausedDevices_;
};
