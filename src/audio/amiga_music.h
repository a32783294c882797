#pragma once

#include <SDL.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

#include "audio/chips/amiga_music_data.h"
#include "audio/sound_player.h"

// The Amiga version's music: four voices of 8-bit samples at Amiga periods, driven by a byte-code
// sequencer and shaped by 8-step envelopes, mixed to mono on a device of its own (44100 Hz, 1024
// frames). It also plays single notes for the scenes' chimes; those have a gain of their own, so a
// chime never changes the music's volume.
//
// The main thread calls every operation; the callback renders with the device lock held. Load, the
// play calls and Stop change the song data and the voices under that lock; the flags and volumes
// are atomics. Without Open nothing is locked and Render may be called directly (offline).
class AmigaMusic : public MusicPlayer {
 public:
  using InstrumentDef = AmigaInstrumentDef;
  using EnvelopeDef = AmigaEnvelopeDef;
  using EnvelopeState = AmigaEnvelope;

  struct ChannelState {
    size_t readPosition = 0;
    int wait = 0;  // sequencer steps before the voice reads again
    int instrument = 0;
    int volume = 64;
    bool active = false;
    const int8_t* sample = nullptr;
    int sampleLength = 0;
    double samplePosition = 0;
    double step = 0;  // sample bytes per output sample
    bool loop = false;
    bool hasEnvelope = false;
    EnvelopeState envelope;
    // A single note of PlayNote, mixed at the note gain instead of the music volume.
    bool note = false;
    std::array<size_t, 5> loopMarks{};
    std::array<bool, 5> markSet{};
    std::array<int16_t, 5> repeatCounters{};
  };

  static constexpr int kDefaultTimer = 35000;
  // The clock's timer while no song plays (single notes still need their envelopes).
  static constexpr int kIdleTimer = 43000;
  static constexpr int kMaxEventsPerStep = 1024;

  AmigaMusic();
  ~AmigaMusic() override;
  AmigaMusic(const AmigaMusic&) = delete;
  AmigaMusic& operator=(const AmigaMusic&) = delete;

  // Opens the device at `rate` (mono, signed 16-bit) and starts it at once: it renders silence until
  // something plays. False when it cannot be opened.
  virtual bool Open(int rate);
  void Close() override;
  // The five files: notes, hml1.wave, hml0.wave, instruments, envelopes. False (nothing replaced)
  // for a missing or empty file or one that does not parse. Leaves a random song prepared, not
  // playing.
  virtual bool Load(const uint8_t* note, size_t noteSize, const uint8_t* wave1, size_t wave1Size,
                    const uint8_t* wave0, size_t wave0Size, const uint8_t* ins, size_t insSize,
                    const uint8_t* env, size_t envSize, bool secondGame);
  // A random one of the first three songs from its start.
  void Play() override;
  // Song `song` at `timer` (clamped to 1000..65535), each voice with its instrument and volume; does
  // not start when `song` is not a song.
  virtual void PlaySong(int song, int timer, const std::array<int, 4>& instruments,
                        const std::array<int, 4>& volumes);
  // One note: voice 0..3, instrument, Amiga period, volume 0..64. It sounds whether or not a song
  // plays, at the note gain.
  virtual void PlayNote(int voice, int instrument, int period, int volume);
  void Stop() override;
  void Pause() override { paused_.store(true); }
  void Resume() override { paused_.store(false); }
  bool IsPaused() const override { return paused_.load(); }
  // The music's volume, 0..1.
  virtual void SetVolume(float volume);
  // The single notes' volume, 0..1.
  virtual void SetNoteVolume(float volume);

  // Fills `frames` mono samples at the output rate. Without a device the caller calls it.
  void Render(int16_t* out, int frames);
  // Replaces the player's own random engine's seed (which song Play picks).
  void SeedRandom(uint32_t seed) { random_.seed(seed); }
  SDL_AudioDeviceID GetDevice() const { return device_; }

  // State for tests and tools; read it only while the callback cannot run (no device, or paused).
  int OutputRate() const { return outputRate_; }
  bool IsLoaded() const { return loaded_.load(); }
  bool IsPlaying() const { return playing_.load(); }
  int SongCount() const { return static_cast<int>(songs_.size()); }
  int SongIndex() const { return songIndex_; }
  int Timer() const { return timer_; }
  int TickDivider() const { return tickDivider_; }
  int Transpose() const { return transpose_; }
  uint64_t TickCount() const { return tickCounter_; }
  const ChannelState& Voice(int v) const { return voices_[static_cast<size_t>(v)]; }
  // Samples per clock tick at `timer`: output rate / (709379 / timer ticks a second, at least 1).
  static double SamplesPerTick(int rate, int timer);

 private:
  static void Callback(void* self, Uint8* stream, int len);
  bool PrepareRandomSong();
  void ResetVoices(int song);
  void SequencerTick();
  // Runs one command; false when it ends the voice's step.
  bool Command(int voice, uint8_t code);
  void NextSong();
  void NoteOn(int voice, int note);
  void Trigger(int voice, int period, int scale);
  void EnvelopeTick();

  std::vector<uint8_t> noteData_;
  std::vector<InstrumentDef> instruments_;
  std::vector<EnvelopeDef> envelopes_;
  std::vector<AmigaSongStarts> songs_;
  std::vector<int8_t> wave0_, wave1_;
  std::array<ChannelState, 4> voices_{};
  int songIndex_ = 0;
  int songLimit_ = 0;
  int envelopeScale_ = 15;
  int transpose_ = 84;
  int tickDivider_ = 2;
  int timer_ = kDefaultTimer;
  uint64_t tickCounter_ = 0;
  double tickAccumulator_ = 0;
  int outputRate_ = 44100;
  std::atomic<bool> loaded_{false};
  std::atomic<bool> playing_{false};
  std::atomic<bool> paused_{false};
  std::atomic<float> masterVolume_{0.8f};
  std::atomic<float> noteVolume_{0.8f};
  SDL_AudioDeviceID device_ = 0;
  std::mt19937 random_;
};
