#pragma once

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "audio/adlib_engine.h"
#include "audio/adlib_music.h"
#include "audio/adlib_sfx.h"
#include "audio/amiga_music.h"
#include "audio/audio_manager.h"
#include "audio/c64_engine.h"
#include "audio/c64_music.h"
#include "audio/c64_sfx.h"
#include "audio/engine_sound.h"
#include "audio/pc_speaker_music.h"
#include "audio/pc_speaker_sfx.h"
#include "audio/sound_player_factories.h"
#include "support/pure/adlib_bank_writer.h"
#include "support/pure/d64_writer.h"

// Players that open at once (unless told not to) and write every call into one shared list as
// "<player> <call> <arguments>", so that a test reads which player got what, in order.
class CallLog {
 public:
  // Writes the player and call names, then each argument after a space, in the stream's default
  // formatting: Add("engine", "SetPeriod", 606, 19) gives "engine SetPeriod 606 19". A bool prints
  // as 1 or 0, and a float such as 0.5 prints as 0.5.
  template <typename... Args>
  void Add(const char* player, const char* call, const Args&... args) {
    std::ostringstream line;
    line << player << ' ' << call;
    ((line << ' ' << args), ...);
    calls_.push_back(line.str());
  }
  // Every line added since construction or since the last Take.
  const std::vector<std::string>& Calls() const { return calls_; }
  // The calls since the last Take.
  std::vector<std::string> Take() { return std::exchange(calls_, {}); }

 private:
  std::vector<std::string> calls_;
};

// Which players open; all do unless a test says otherwise.
struct PlayerSetup {
  // Each flag becomes the matching recorder's answer to its Open or Initialize call; false makes
  // that player fail to open.
  bool engineSound = true, amigaMusic = true, adlibMusic = true, c64Music = true, pcSpeakerMusic = true;
  bool pcSpeakerSfx = true, adlibSfx = true, adlibEngine = true, c64Sfx = true, c64Engine = true;
  // Song counts the AdLib and C64 music recorders report. SelectSong wraps indexes modulo these,
  // so they must not be zero.
  int adlibSongs = 3, c64Songs = 3;
  // The answer both music recorders give to HasWinPiece.
  bool winPieces = true;
};

class RecEngineSound : public EngineSound {
 public:
  RecEngineSound(CallLog& log, bool opens) : log_(log), opens_(opens) {}
  // Logs the sample's length in elements and reports the setup's open flag. Close and GetDevice
  // leave no line.
  bool Initialize(const AmigaSample& s) override {
    log_.Add("engine", "Initialize", s.data.size());
    return opens_;
  }
  void Close() override {}
  void Start() override { log_.Add("engine", "Start"); }
  void Stop() override { log_.Add("engine", "Stop"); }
  void SetSample(const AmigaSample& s) override { log_.Add("engine", "SetSample", s.data.size()); }
  void SetRpm(int16_t rpm) override { log_.Add("engine", "SetRpm", rpm); }
  void SetPeriod(int16_t p, int v) override { log_.Add("engine", "SetPeriod", p, v); }
  void SetPeriods(int16_t l, int16_t r) override { log_.Add("engine", "SetPeriods", l, r); }
  void SetVolume(float v) override { log_.Add("engine", "SetVolume", v); }
  SDL_AudioDeviceID GetDevice() const override { return 0; }

 private:
  CallLog& log_;
  bool opens_;
};

class RecPcSpeakerSfx : public PcSpeakerSfx {
 public:
  RecPcSpeakerSfx(CallLog& log, bool opens) : log_(log), opens_(opens) {}
  // Opening leaves no line in any recorder; it only returns the setup's flag.
  bool Open() override { return opens_; }
  void SetVolume(float v) override { log_.Add("pcsfx", "SetVolume", v); }
  void SetLoops(const std::vector<pcspk::LoopSong>& l) override { log_.Add("pcsfx", "SetLoops", l.size()); }
  void SetSecondGame(bool b) override { log_.Add("pcsfx", "SetSecondGame", b); }
  void SetMufflerRemoved(bool b) override { log_.Add("pcsfx", "SetMufflerRemoved", b); }
  void SetEngineRpm(int r) override { log_.Add("pcsfx", "SetEngineRpm", r); }
  void SetEngineDivisor(uint16_t d) override { log_.Add("pcsfx", "SetEngineDivisor", d); }
  void StartEngine() override { log_.Add("pcsfx", "StartEngine"); }
  void StopEngine() override { log_.Add("pcsfx", "StopEngine"); }
  void PlayLoop(int i, double s) override { log_.Add("pcsfx", "PlayLoop", i, s); }
  void StopLoop() override { log_.Add("pcsfx", "StopLoop"); }
  void SetBayTone(uint16_t d) override { log_.Add("pcsfx", "SetBayTone", d); }
  void PlaySiren(double s) override { log_.Add("pcsfx", "PlaySiren", s); }
  void PlayScreech(double s) override { log_.Add("pcsfx", "PlayScreech", s); }
  // The effect is logged as its underlying integer value.
  void Play(pcspk::Effect e) override { log_.Add("pcsfx", "Play", static_cast<int>(e)); }

 private:
  CallLog& log_;
  bool opens_;
};

class RecAdlibSfx : public AdlibSfx {
 public:
  RecAdlibSfx(CallLog& log, bool opens) : log_(log), opens_(opens) {}
  // The patches passed in are ignored.
  bool Open(const std::vector<hm2mus::Patch>&) override { return opens_; }
  void SetVolume(float v) override { log_.Add("adsfx", "SetVolume", v); }
  void PlayEffect(int e, double s) override { log_.Add("adsfx", "PlayEffect", e, s); }
  void StopEffect(int e) override { log_.Add("adsfx", "StopEffect", e); }
  void StartBayTone() override { log_.Add("adsfx", "StartBayTone"); }
  void SetBayTone(int o) override { log_.Add("adsfx", "SetBayTone", o); }
  void StopBayTone() override { log_.Add("adsfx", "StopBayTone"); }

 private:
  CallLog& log_;
  bool opens_;
};

class RecAdlibEngine : public AdlibEngine {
 public:
  RecAdlibEngine(CallLog& log, bool opens) : log_(log), opens_(opens) {}
  bool Open() override { return opens_; }
  void SetVolume(float v) override { log_.Add("adeng", "SetVolume", v); }
  void Start() override { log_.Add("adeng", "Start"); }
  void Stop() override { log_.Add("adeng", "Stop"); }
  void SetRpm(int r) override { log_.Add("adeng", "SetRpm", r); }
  void SetMotionFrequency(int v) override { log_.Add("adeng", "SetMotionFrequency", v); }
  void SetMufflerRemoved(bool b) override { log_.Add("adeng", "SetMufflerRemoved", b); }

 private:
  CallLog& log_;
  bool opens_;
};

class RecC64Sfx : public C64Sfx {
 public:
  RecC64Sfx(CallLog& log, bool opens) : log_(log), opens_(opens) {}
  // Any program bytes are accepted; only the setup flag decides the result.
  bool Open(const std::vector<uint8_t>&) override { return opens_; }
  void SetVolume(float v) override { log_.Add("c64sfx", "SetVolume", v); }
  void Play(int r, double s) override { log_.Add("c64sfx", "Play", r, s); }
  void Stop() override { log_.Add("c64sfx", "Stop"); }

 private:
  CallLog& log_;
  bool opens_;
};

class RecC64Engine : public C64Engine {
 public:
  RecC64Engine(CallLog& log, bool opens) : log_(log), opens_(opens) {}
  bool Open(const std::vector<uint8_t>&) override { return opens_; }
  void SetVolume(float v) override { log_.Add("c64eng", "SetVolume", v); }
  void Start() override { log_.Add("c64eng", "Start"); }
  void Stop() override { log_.Add("c64eng", "Stop"); }
  void SetRpm(int r) override { log_.Add("c64eng", "SetRpm", r); }
  void StartMotion(bool far) override { log_.Add("c64eng", "StartMotion", far); }
  void StartBayIdle(int o) override { log_.Add("c64eng", "StartBayIdle", o); }
  void SetBayIdle(int o) override { log_.Add("c64eng", "SetBayIdle", o); }

 private:
  CallLog& log_;
  bool opens_;
};

// The music players share their bookkeeping: a song list, a win piece, paused and finished flags.
template <typename Base>
class RecSongs : public Base {
 public:
  // Shared by the AdLib and C64 music recorders. name_ prefixes their lines, and the song count
  // and win-piece answer come from PlayerSetup.
  RecSongs(CallLog& log, const char* name, bool opens, int songs, bool winPiece)
      : log_(log), name_(name), opens_(opens), songs_(songs), winPiece_(winPiece) {}
  // Logs the index chosen by the last SelectSong, which is 0 before any call.
  void Play() override { log_.Add(name_, "Play", current_); }
  void PlayWinPiece() override { log_.Add(name_, "PlayWinPiece"); }
  void Stop() override { log_.Add(name_, "Stop"); }
  // Pause and Resume keep the state that IsPaused reports, as well as logging the call.
  void Pause() override {
    paused_ = true;
    log_.Add(name_, "Pause");
  }
  void Resume() override {
    paused_ = false;
    log_.Add(name_, "Resume");
  }
  bool IsPaused() const override { return paused_; }
  void SelectSong(int i) override {
    // Wraps into 0..songs-1 even for negatives: with 3 songs, -1 gives ((-1 % 3) + 3) % 3 = 2, and
    // 4 gives 1. The wrapped index is what gets logged.
    current_ = ((i % songs_) + songs_) % songs_;
    log_.Add(name_, "SelectSong", current_);
  }
  void SetVolume(float v) override { log_.Add(name_, "SetVolume", v); }
  // Titles come from the index alone, such as "Song 2", and not from the titles given to AddSong.
  std::string SongTitle() const override { return "Song " + std::to_string(current_); }
  bool HasWinPiece() const override { return winPiece_; }
  int SongCount() const override { return songs_; }
  int CurrentSong() const override { return current_; }
  // Reports finished once and clears it, so a second call returns false until the test sets it
  // again.
  bool TakeFinished() override { return std::exchange(finished, false); }

  // Public so that a test reaching the player through MadeMusic can mark the current song as
  // ended.
  bool finished = false;

 protected:
  CallLog& log_;
  const char* name_;
  bool opens_;
  int songs_;
  bool winPiece_;
  int current_ = 0;
  bool paused_ = false;
};

class RecAdlibMusic : public RecSongs<AdlibMusic> {
 public:
  using RecSongs::RecSongs;
  // Loading the bank and opening both report the setup flag. AddSong and SetWinPiece always
  // succeed and log the title and byte count.
  bool LoadBank(const uint8_t*, size_t) override { return opens_; }
  bool Open() override { return opens_; }
  bool AddSong(const std::string& t, const uint8_t*, size_t n) override {
    log_.Add(name_, "AddSong", t, n);
    return true;
  }
  bool SetWinPiece(const std::string& t, const uint8_t*, size_t n) override {
    log_.Add(name_, "SetWinPiece", t, n);
    return true;
  }
};

class RecC64Music : public RecSongs<C64Music> {
 public:
  using RecSongs::RecSongs;
  bool Open() override { return opens_; }
  bool AddSong(const std::string& t, const std::vector<uint8_t>& b) override {
    log_.Add(name_, "AddSong", t, b.size());
    // Unlike the AdLib recorder, this one refuses an empty program, though the call is still
    // logged.
    return !b.empty();
  }
  bool SetWinPiece(const std::string& t, const std::vector<uint8_t>& b) override {
    log_.Add(name_, "SetWinPiece", t, b.size());
    return !b.empty();
  }
};

class RecAmigaMusic : public AmigaMusic {
 public:
  RecAmigaMusic(CallLog& log, bool opens) : log_(log), opens_(opens) {}
  // Opens only at a 44100 sample rate, so a test also sees a wrong rate as a failed open.
  bool Open(int rate) override { return opens_ && rate == 44100; }
  // Loading accepts any data and leaves no line.
  bool Load(const uint8_t*, size_t, const uint8_t*, size_t, const uint8_t*, size_t, const uint8_t*, size_t,
            const uint8_t*, size_t, bool) override {
    return true;
  }
  void Play() override { log_.Add("amus", "Play"); }
  void PlaySong(int song, int timer, const std::array<int, 4>& ins, const std::array<int, 4>& vol) override {
    // Logs the song and timer, then the four instruments and the four volumes in voice order.
    log_.Add("amus", "PlaySong", song, timer, ins[0], ins[1], ins[2], ins[3], vol[0], vol[1], vol[2], vol[3]);
  }
  void PlayNote(int voice, int ins, int period, int volume) override {
    log_.Add("amus", "PlayNote", voice, ins, period, volume);
  }
  void Stop() override { log_.Add("amus", "Stop"); }
  void Pause() override {
    paused_ = true;
    log_.Add("amus", "Pause");
  }
  void Resume() override {
    paused_ = false;
    log_.Add("amus", "Resume");
  }
  bool IsPaused() const override { return paused_; }
  void SetVolume(float v) override { log_.Add("amus", "SetVolume", v); }
  void SetNoteVolume(float v) override { log_.Add("amus", "SetNoteVolume", v); }

 private:
  CallLog& log_;
  bool opens_;
  bool paused_ = false;
};

class RecPcSpeakerMusic : public PCSpeaker {
 public:
  RecPcSpeakerMusic(CallLog& log, bool opens) : log_(log), opens_(opens) {}
  bool Open(int) override { return opens_; }
  void SetSong(const PcSpeakerSong& s) override { log_.Add("pcmus", "SetSong", s.size()); }
  void Play() override { log_.Add("pcmus", "Play"); }
  void Stop() override { log_.Add("pcmus", "Stop"); }
  // Unlike the other music recorders, pausing here keeps no paused flag.
  void Pause() override { log_.Add("pcmus", "Pause"); }
  void Resume() override { log_.Add("pcmus", "Resume"); }
  void SetAmplitude(uint16_t a) override { log_.Add("pcmus", "SetAmplitude", a); }
  bool TakeFinished() override { return std::exchange(finished, false); }

  // Set by a test through MadeMusic's pcSpeaker pointer; TakeFinished hands it out once.
  bool finished = false;

 private:
  CallLog& log_;
  bool opens_;
};

// Factories of recorders writing into `log`. The music players made are also kept in `made` so that
// a test can mark a song finished.
struct MadeMusic {
  // Pointers to the latest player each factory made. They own nothing and stay valid only while
  // the factory's caller keeps that player alive.
  RecAdlibMusic* adlib = nullptr;
  RecC64Music* c64 = nullptr;
  RecPcSpeakerMusic* pcSpeaker = nullptr;
};

inline SoundPlayerFactories RecordingFactories(CallLog& log, const PlayerSetup& s,
                                               MadeMusic* made = nullptr) {
  SoundPlayerFactories f;
  // Every factory keeps a reference to log, so the log must outlive the factories and every player
  // they make. The setup is copied, so later changes to it have no effect.
  f.engineSound = [&log, s] { return std::make_unique<RecEngineSound>(log, s.engineSound); };
  f.amigaMusic = [&log, s] { return std::make_unique<RecAmigaMusic>(log, s.amigaMusic); };
  // Each call makes a new player and, when made is given, repoints made at it.
  f.adlibMusic = [&log, s, made] {
    auto p = std::make_unique<RecAdlibMusic>(log, "admus", s.adlibMusic, s.adlibSongs, s.winPieces);
    if (made) made->adlib = p.get();
    return p;
  };
  f.c64Music = [&log, s, made] {
    auto p = std::make_unique<RecC64Music>(log, "c64mus", s.c64Music, s.c64Songs, s.winPieces);
    if (made) made->c64 = p.get();
    return p;
  };
  f.pcSpeakerMusic = [&log, s, made] {
    auto p = std::make_unique<RecPcSpeakerMusic>(log, s.pcSpeakerMusic);
    if (made) made->pcSpeaker = p.get();
    return p;
  };
  f.pcSpeakerSfx = [&log, s] { return std::make_unique<RecPcSpeakerSfx>(log, s.pcSpeakerSfx); };
  f.adlibSfx = [&log, s] { return std::make_unique<RecAdlibSfx>(log, s.adlibSfx); };
  f.adlibEngine = [&log, s] { return std::make_unique<RecAdlibEngine>(log, s.adlibEngine); };
  f.c64Sfx = [&log, s] { return std::make_unique<RecC64Sfx>(log, s.c64Sfx); };
  f.c64Engine = [&log, s] { return std::make_unique<RecC64Engine>(log, s.c64Engine); };
  return f;
}

// A C64 disk holding the music program's files (their bytes are filler; the recorders take any).
inline std::vector<uint8_t> RecordingC64Disk() {
  D64Writer d64;
  // Uses the same four program names as the synthetic C64 disk, each holding 300 bytes of filler.
  for (const char* name : {"seqbeg", "seqgar1", "seqgar2", "wseq.o"})
    d64.AddFile(name, std::vector<uint8_t>(300, 2));
  return d64.Image();
}

// A facade over recorders that open, with the C64 program and, withBank, an AdLib bank loaded, so
// that every source can be chosen. No device is opened.
inline AudioManager* NewRecordingAudio(CallLog& log, bool withBank, const PlayerSetup& setup = {}) {
  // The caller owns the returned manager and must delete it. log must outlive the manager, since
  // every recorder writes there.
  auto* audio = new AudioManager(RecordingFactories(log, setup));
  if (withBank) {
    // A two-patch bank is enough here, since the AdLib music recorder ignores the bank's bytes.
    const std::vector<uint8_t> bank = WriteAdlibBank({MakeTestPatch("a", 1), MakeTestPatch("b", 2)});
    audio->LoadAdlibMusic(bank.data(), bank.size());
  }
  audio->LoadC64Music(RecordingC64Disk());
  return audio;
}
