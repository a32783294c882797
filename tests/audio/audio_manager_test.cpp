// The facade's routing, with recorders in place of the players: which player gets which call for
// every sound id on every source, the refusals, volumes, pause and resume, the engine tone and the
// music controls. The Amiga one-shots are the real path, observed through the capture tap.
#include "audio/audio_manager.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "audio/audio_capture.h"
#include "audio/chips/oneshot_convert.h"
#include "support/log_capture.h"
#include "support/pure/adf_writer.h"
#include "support/pure/adlib_bank_writer.h"
#include "support/pure/amiga_wave_writer.h"
#include "support/pure/d64_writer.h"
#include "support/recording_players.h"

namespace {

// The first Amiga disk's sound files: both wave files and the Amiga music's three others.
std::vector<uint8_t> SoundDisk() {
  AdfWriter::Options options;
  AdfWriter writer(options);
  writer.AddFile("hml0.wave", MakeSyntheticEffectWave());
  writer.AddFile("hml1.wave", MakeSyntheticToneWave());
  for (const char* name : {"mhm.note", "hml.ins", "hml.env"})
    writer.AddFile(name, std::vector<uint8_t>(64, 1));
  return writer.Build();
}

std::vector<uint8_t> C64Disk() {
  D64Writer d64;
  for (const char* name : {"seqbeg", "seqgar1", "seqgar2", "wseq.o"})
    d64.AddFile(name, std::vector<uint8_t>(300, 2));
  return d64.Image();
}

class AudioManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError(); }
  void TearDown() override {
    audio_.reset();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  // A facade over recorders with every piece of sound data loaded.
  AudioManager& Make(const PlayerSetup& setup = {}, bool secondGame = false) {
    audio_ = std::make_unique<AudioManager>(RecordingFactories(log_, setup, &made_));
    audio_->SetSecondGame(secondGame);
    const std::vector<uint8_t> disk = SoundDisk();
    EXPECT_TRUE(audio_->Initialize(reinterpret_cast<const char*>(disk.data()), disk.size()));
    audio_->LoadAmigaMusic(reinterpret_cast<const char*>(disk.data()), disk.size(), secondGame);
    const std::vector<uint8_t> bank = WriteAdlibBank({MakeTestPatch("a", 1), MakeTestPatch("b", 2)});
    if (audio_->LoadAdlibMusic(bank.data(), bank.size())) {
      const uint8_t song[4] = {1, 2, 3, 4};
      for (int i = 0; i < setup.adlibSongs; ++i) audio_->AddAdlibSong("S" + std::to_string(i), song, 4);
    }
    audio_->LoadC64Music(C64Disk());
    log_.Take();
    return *audio_;
  }

  // The bytes that one call queued on the one-shot device, as the capture tap saw them.
  int64_t OneShotBytes(const std::function<void()>& play, std::vector<int16_t>* values = nullptr) {
    SDL_ClearQueuedAudio(audio_->GetOneShotDevice());
    StartAudioCapture((std::filesystem::path(std::getenv("HOME")) / "oneshot").string());
    play();
    for (const AudioCaptureFile& f : StopAudioCapture()) {
      if (f.name != "samples") continue;
      if (values) {
        std::ifstream in(f.path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        values->resize(bytes.size() / 2);
        std::memcpy(values->data(), bytes.data(), values->size() * 2);
      }
      std::filesystem::remove(f.path);
      return f.bytesWritten;
    }
    return 0;
  }

  // The bytes id's sample takes at `rate` (0: its own); 0 without the sample.
  int64_t SampleBytes(int id, int rate = 0) {
    const AudioManager::Sample* s = audio_->FindSample(id);
    if (!s || s->data.empty()) return 0;
    return static_cast<int64_t>(OneShotFrames(s->data.size(), rate > 0 ? rate : s->rate)) * 4;
  }

  double Seconds(int id) {
    const AudioManager::Sample* s = audio_->FindSample(id);
    return static_cast<double>(s->data.size()) / s->rate;
  }

  template <typename... Args>
  static std::string Call(const char* player, const char* call, const Args&... args) {
    CallLog one;
    one.Add(player, call, args...);
    return one.Calls()[0];
  }

  CallLog log_;
  MadeMusic made_;
  std::unique_ptr<AudioManager> audio_;
};

// Every sound id on each source: the call its player gets, nothing, or the Amiga sample instead.
TEST_F(AudioManagerTest, SoundTableOnEverySource) {
  AudioManager& audio = Make();
  const std::string fallback = "amiga";
  struct Row {
    int id;
    std::string pc, adlib, c64;
  };
  const std::vector<Row> rows = {
      {-1, fallback, fallback, ""},
      {0, fallback, fallback, ""},
      {1, Call("pcsfx", "PlayLoop", 1, 1.0), "", ""},
      {2, "", "", ""},
      {3, Call("pcsfx", "PlayScreech", Seconds(3)), Call("adsfx", "PlayEffect", 9, Seconds(3)), ""},
      {4, "", "", ""},
      {5, Call("pcsfx", "Play", 4), Call("adsfx", "PlayEffect", 0, 0), Call("c64sfx", "Play", 9, 0)},
      {6, Call("pcsfx", "PlaySiren", Seconds(6)), Call("adsfx", "PlayEffect", 8, Seconds(6)),
       Call("c64sfx", "Play", 8, Seconds(6))},
      {7, Call("pcsfx", "Play", 3), Call("adsfx", "PlayEffect", 2, 0), Call("c64sfx", "Play", 3, 0)},
      {8, Call("pcsfx", "Play", 6), Call("adsfx", "PlayEffect", 4, 0), ""},
      {9, "", "", ""},
      {10, Call("pcsfx", "Play", 2), Call("adsfx", "PlayEffect", 3, 0), ""},
      {11, Call("pcsfx", "PlayLoop", 2, 1.0), Call("adsfx", "PlayEffect", 6, 1.0),
       Call("c64sfx", "Play", 6, 0)},
      {12, Call("pcsfx", "Play", 5), Call("adsfx", "PlayEffect", 1, 0), ""},
      {13, fallback, fallback, ""},
      {14, fallback, fallback, ""},
      {15, fallback, fallback, ""},
      {16, fallback, fallback, ""},
      {17, fallback, fallback, ""},
      {18, Call("pcsfx", "PlayLoop", 3, 2.0), Call("adsfx", "PlayEffect", 5, 2.0),
       Call("c64sfx", "Play", 4, 4.48)},
      {19, Call("pcsfx", "PlayLoop", 2, 0.8), Call("adsfx", "PlayEffect", 11, 0.8), ""},
      {20, Call("pcsfx", "PlayLoop", 4, 0.8), Call("adsfx", "PlayEffect", 10, 0.8), ""},
      {21, Call("pcsfx", "PlayLoop", 0, 0.8), Call("adsfx", "PlayEffect", 12, 0.8), ""},
      {22, Call("pcsfx", "Play", 0), Call("adsfx", "PlayEffect", 13, 0), ""},
      {23, Call("pcsfx", "Play", 3), Call("adsfx", "PlayEffect", 14, 0), ""},
      {24, "", "", ""},
      {25, fallback, fallback, ""},
  };
  for (int source : {EFFECTS_SOURCE_PC_SPEAKER, EFFECTS_SOURCE_ADLIB, EFFECTS_SOURCE_C64}) {
    audio.SetSfxSource(source);
    ASSERT_EQ(audio.GetSfxSource(), source);
    audio.PlaySound(2, 0, 1.0f);  // makes the player, which the first effect does
    log_.Take();
    for (const Row& row : rows) {
      SCOPED_TRACE("source " + std::to_string(source) + " id " + std::to_string(row.id));
      const std::string& want = source == EFFECTS_SOURCE_PC_SPEAKER ? row.pc
                                : source == EFFECTS_SOURCE_ADLIB    ? row.adlib
                                                                    : row.c64;
      const int64_t bytes = OneShotBytes([&] { audio.PlaySound(row.id, 0, 1.0f); });
      if (want == fallback) {
        EXPECT_EQ(bytes, SampleBytes(row.id));
        EXPECT_TRUE(log_.Take().empty());
      } else {
        EXPECT_EQ(bytes, 0);
        EXPECT_EQ(log_.Take(), want.empty() ? std::vector<std::string>{} : std::vector<std::string>{want});
      }
    }
  }

  // The Amiga source: each id its own sample; 18, 23 and 24 the car bash at their own rates; the
  // tire change and the refusal nothing.
  audio.SetSfxSource(EFFECTS_SOURCE_AMIGA);
  for (int id = -1; id <= 25; ++id) {
    SCOPED_TRACE(id);
    int64_t want = SampleBytes(id);
    if (id == 18) want = SampleBytes(7, 6753);
    if (id == 23) want = SampleBytes(7, 27534);
    if (id == 24) want = SampleBytes(7, 10847);
    if (id >= 19 && id <= 22) want = 0;
    EXPECT_EQ(OneShotBytes([&] { audio.PlaySound(id, 0, 1.0f); }), want);
  }
  EXPECT_TRUE(log_.Take().empty());
}

TEST_F(AudioManagerTest, SoundsThatDependOnTheGameTheLoopAndTheRoad) {
  AudioManager& audio = Make({}, true);
  audio.SetSfxSource(EFFECTS_SOURCE_PC_SPEAKER);
  audio.PlaySound(2, 0, 1.0f);
  log_.Take();
  // The second game's own loops.
  for (int id : {18, 19, 21}) audio.PlaySound(id, 0, 1.0f);
  EXPECT_EQ(log_.Take(),
            (std::vector<std::string>{Call("pcsfx", "PlayLoop", 3, 0.04119405086566844),
                                      Call("pcsfx", "PlayLoop", 5, 0.8), Call("pcsfx", "PlayLoop", 1, 0.8)}));
  // The car bash while the race loop runs in rpm mode.
  audio.StartLoop(0, 1.0f);
  audio.SetEngineRpm(2000);
  std::vector<std::string> bashes;
  for (int source : {EFFECTS_SOURCE_PC_SPEAKER, EFFECTS_SOURCE_ADLIB, EFFECTS_SOURCE_C64}) {
    audio.SetSfxSource(source);
    log_.Take();
    audio.PlaySound(SFX_CAR_BASH, 0, 1.0f);
    bashes.push_back(log_.Take().at(0));
  }
  EXPECT_EQ(bashes, (std::vector<std::string>{Call("pcsfx", "Play", 5), Call("adsfx", "PlayEffect", 1, 0),
                                              Call("c64sfx", "Play", 17, 0)}));
  // Off the road the C64 holds routine 18 and plays no siren.
  audio.SetOffRoad(true);
  audio.SetOffRoad(true);
  audio.PlaySound(SFX_COP_SIREN, 0, 1.0f);
  audio.SetOffRoad(false);
  EXPECT_EQ(log_.Take(), (std::vector<std::string>{Call("c64sfx", "Play", 18, 0), Call("c64sfx", "Stop")}));
}

TEST_F(AudioManagerTest, OneShotsConvertScaleAndQueueInOrder) {
  AudioManager& audio = Make();
  // The car bash at the paint rate and volume, through effects volume 8.
  std::vector<int16_t> values;
  EXPECT_EQ(OneShotBytes([&] { audio.PlaySound(SFX_PAINT, 0, 1.0f); }, &values), SampleBytes(7, 6753));
  // The synthetic car bash starts with a square wave at +64: 64 x 256 x 0.8 x 0.40625.
  ASSERT_FALSE(values.empty());
  EXPECT_EQ(values[0], ScaleOneShot(64 * 256, 0.8f * 0.40625f));
  EXPECT_EQ(values[1], values[0]);
  // A rate given by the caller replaces the sample's; two effects queue one after the other.
  EXPECT_EQ(OneShotBytes([&] {
              audio.PlaySound(SFX_PART_MOUNT, 11025, 0.5f);
              audio.PlaySound(SFX_WRENCH, 0, 0.5f);
            }),
            SampleBytes(SFX_PART_MOUNT, 11025) + SampleBytes(SFX_WRENCH));
  // A burst cannot grow the queue past half a second: what comes after that waits for room.
  SDL_ClearQueuedAudio(audio.GetOneShotDevice());
  for (int i = 0; i < 20; ++i) audio.PlaySound(SFX_COP_SIREN, 0, 1.0f);
  EXPECT_LE(SDL_GetQueuedAudioSize(audio.GetOneShotDevice()),
            static_cast<Uint32>(22050 * 4 / 2 + SampleBytes(SFX_COP_SIREN)));
}

// A siren fills more than the half second; the crash and the breakdown that end the race still queue
// behind it, and a flood of them stays bounded all the same.
TEST_F(AudioManagerTest, TheSoundsThatEndARaceQueueBehindASiren) {
  AudioManager& audio = Make();
  ASSERT_GT(Seconds(SFX_COP_SIREN), 0.5);
  EXPECT_EQ(OneShotBytes([&] {
              audio.PlaySound(SFX_COP_SIREN, 0, 1.0f);
              audio.PlaySound(SFX_CRASH, 0, 1.0f);
              audio.PlaySound(SFX_BREAKDOWN, 0, 1.0f);
            }),
            SampleBytes(SFX_COP_SIREN) + SampleBytes(SFX_CRASH) + SampleBytes(SFX_CAR_BASH, 27534));
  SDL_ClearQueuedAudio(audio.GetOneShotDevice());
  for (int i = 0; i < 20; ++i) audio.PlaySound(SFX_CRASH, 0, 1.0f);
  EXPECT_LE(SDL_GetQueuedAudioSize(audio.GetOneShotDevice()),
            static_cast<Uint32>(22050 * 4 * 4 + SampleBytes(SFX_CRASH)));
}

// A script's sounds (the intro's drones, impacts and screech) wait their turn behind any backlog, where
// a game effect coming then is dropped, before them and after them. On the other sources a scripted
// sound is the same call as a game effect.
TEST_F(AudioManagerTest, ScriptedSoundsQueueBehindABacklogThatDropsGameEffects) {
  AudioManager& audio = Make();
  ASSERT_GT(Seconds(SFX_COP_SIREN), 0.5);
  const std::vector<std::pair<int, int>> script = {
      {SFX_ENGINE_BAY_DRONE, 9700}, {SFX_ENGINE_BAY_DRONE, 11186}, {SFX_IMPACT, 10227}, {SFX_IMPACT, 7954},
      {SFX_IMPACT, 8948},           {SFX_TIRE_SCREECH, 14375}};
  int64_t want = SampleBytes(SFX_COP_SIREN);
  for (const auto& [id, rate] : script) want += SampleBytes(id, rate);
  EXPECT_EQ(OneShotBytes([&] {
              audio.PlaySound(SFX_COP_SIREN, 0, 1.0f);
              audio.PlaySound(SFX_WRENCH, 0, 1.0f);
              for (const auto& [id, rate] : script) audio.PlayScriptedSound(id, rate, 0.75f);
              audio.PlaySound(SFX_WRENCH, 0, 1.0f);
            }),
            want);

  for (int source : {EFFECTS_SOURCE_PC_SPEAKER, EFFECTS_SOURCE_ADLIB, EFFECTS_SOURCE_C64}) {
    audio.SetSfxSource(source);
    audio.PlaySound(2, 0, 1.0f);
    log_.Take();
    for (const auto& [id, rate] : script) {
      SCOPED_TRACE("source " + std::to_string(source) + " id " + std::to_string(id));
      audio.PlaySound(id, rate, 1.0f);
      const std::vector<std::string> game = log_.Take();
      audio.PlayScriptedSound(id, rate, 1.0f);
      EXPECT_EQ(log_.Take(), game);
    }
  }
}

TEST_F(AudioManagerTest, MissingSamplesAndDeviceAreReportedOnce) {
  AudioManager& audio = Make();
  LogCapture logs;
  // An id no other test plays, as the report is once per run.
  for (int i = 0; i < 3; ++i) audio.PlaySound(40, 0, 1.0f);
  EXPECT_EQ(logs.Count("AudioManager::PlaySound - sample 40 not loaded"), 1);
  // The Amiga source's tire-change ids make no sound and log nothing.
  for (int id = 19; id <= 22; ++id) audio.PlaySound(id, 0, 1.0f);
  EXPECT_EQ(logs.Lines().size(), 1u);

  // Without any sound data: no engine loop, no samples, one line for the missing device at most.
  AudioManager bare(RecordingFactories(log_, {}));
  EXPECT_TRUE(bare.Initialize(nullptr, 0));
  EXPECT_EQ(bare.GetSampleCount(), 0u);
  EXPECT_EQ(bare.StartLoop(0, 1.0f), -1);
  EXPECT_EQ(logs.Count("Warning: No engine sample data found in ADF"), 1);
}

// Once start-up found the sound output failing, each device would fail again and say so: the facade
// makes no player (empty factories would throw) and opens no one-shot device, although the dummy
// output here would give it one.
TEST_F(AudioManagerTest, OnceTheOutputFailedNoPlayerIsMadeAndNoDeviceOpened) {
  struct Reset {
    ~Reset() { AudioManager::SetOutputFailed(false); }
  } reset;
  AudioManager::SetOutputFailed(true);
  const std::vector<uint8_t> disk = SoundDisk();
  AudioManager audio{SoundPlayerFactories{}};
  EXPECT_FALSE(audio.Initialize(reinterpret_cast<const char*>(disk.data()), disk.size()));
  EXPECT_EQ(audio.GetOneShotDevice(), 0u);

  AudioManager::SetOutputFailed(false);
  AudioManager working(RecordingFactories(log_, {}));
  EXPECT_TRUE(working.Initialize(reinterpret_cast<const char*>(disk.data()), disk.size()));
  EXPECT_NE(working.GetOneShotDevice(), 0u);
}

TEST_F(AudioManagerTest, RefusedSourcesKeepTheCurrentOne) {
  PlayerSetup none;
  none.adlibSfx = none.c64Sfx = none.adlibEngine = none.pcSpeakerSfx = none.c64Engine = false;
  AudioManager& audio = Make(none);
  LogCapture logs;
  audio.SetSfxSource(EFFECTS_SOURCE_PC_SPEAKER);  // never refused; falls back to the samples
  audio.SetSfxSource(EFFECTS_SOURCE_ADLIB);
  audio.SetSfxSource(EFFECTS_SOURCE_C64);
  EXPECT_EQ(audio.GetSfxSource(), EFFECTS_SOURCE_PC_SPEAKER);
  EXPECT_EQ(logs.Count("AdLib effects unavailable (no MHM.SND), keeping the current ones"), 1);
  EXPECT_EQ(logs.Count("C64 effects unavailable (no HOLLOWM1.D64), keeping the current ones"), 1);
  // The PC speaker that cannot open plays the Amiga crash instead.
  EXPECT_EQ(OneShotBytes([&] { audio.PlaySound(SFX_CRASH, 0, 1.0f); }), SampleBytes(SFX_CRASH));

  for (int source : {ENGINE_SOURCE_ADLIB, ENGINE_SOURCE_PC_SPEAKER, ENGINE_SOURCE_C64})
    audio.SetEngineSource(source);
  EXPECT_EQ(audio.GetEngineSource(), ENGINE_SOURCE_AMIGA);
  EXPECT_EQ(logs.Count("AdLib engine sound unavailable, keeping the current one"), 1);
  EXPECT_EQ(logs.Count("PC speaker engine sound unavailable, keeping the current one"), 1);
  EXPECT_EQ(logs.Count("C64 engine sound unavailable (no HOLLOWM1.D64), keeping the current one"), 1);

  // An effects player that failed to open is tried again at its next use.
  AudioManager retry(RecordingFactories(log_, none));
  audio_.reset();
  const std::vector<uint8_t> bank = WriteAdlibBank({MakeTestPatch("a", 1)});
  EXPECT_TRUE(retry.LoadAdlibMusic(bank.data(), bank.size()));
  EXPECT_TRUE(retry.HasAdlibPatches());
  retry.SetSfxSource(EFFECTS_SOURCE_ADLIB);
  EXPECT_EQ(retry.GetSfxSource(), EFFECTS_SOURCE_AMIGA);
}

TEST_F(AudioManagerTest, VolumesClampAndReachEveryPlayer) {
  AudioManager& audio = Make();
  audio.SetSfxSource(EFFECTS_SOURCE_PC_SPEAKER);
  audio.PlaySound(2, 0, 1.0f);
  audio.SetSfxSource(EFFECTS_SOURCE_ADLIB);
  audio.SetSfxSource(EFFECTS_SOURCE_C64);
  audio.SetEngineSource(ENGINE_SOURCE_ADLIB);
  audio.SetEngineSource(ENGINE_SOURCE_C64);
  audio.SetMusicSource(AudioManager::MUSIC_SOURCE_ADLIB, false);
  log_.Take();
  audio.SetSfxVolume(15);
  EXPECT_EQ(audio.GetSfxVolume(), 10);
  EXPECT_EQ(log_.Take(),
            (std::vector<std::string>{"engine SetVolume 1", "adeng SetVolume 1", "c64eng SetVolume 1",
                                      "pcsfx SetVolume 1", "adsfx SetVolume 1", "c64sfx SetVolume 1"}));
  audio.SetMusicVolume(-3);
  EXPECT_EQ(audio.GetMusicVolume(), 0);
  audio.SetMusicVolume(5);
  EXPECT_EQ(log_.Take(), (std::vector<std::string>{"admus SetVolume 0", "admus SetVolume 0.5"}));
  // Muted: every music player silent, and volume changes wait for the unmute.
  audio.SetMusicMuted(true);
  audio.SetMusicVolume(7);
  EXPECT_EQ(log_.Take(),
            (std::vector<std::string>{"amus SetVolume 0", "admus SetVolume 0", "c64mus SetVolume 0"}));
  // The AdLib music started while muted starts at volume 0.
  audio.SetMusicSource(AudioManager::MUSIC_SOURCE_ADLIB, true);
  std::vector<std::string> calls = log_.Take();
  EXPECT_EQ(std::vector<std::string>(calls.end() - 2, calls.end()),
            (std::vector<std::string>{"admus SetVolume 0", "admus Play 0"}));
  audio.SetMusicMuted(false);
  EXPECT_EQ(log_.Take(), (std::vector<std::string>{"admus SetVolume 0.7"}));
}

TEST_F(AudioManagerTest, PauseAllAndResumeAllAreIdempotent) {
  AudioManager& audio = Make();
  audio.SetMusicSource(AudioManager::MUSIC_SOURCE_AMIGA, true);
  const SDL_AudioDeviceID oneShot = audio.GetOneShotDevice();
  ASSERT_NE(oneShot, 0u);
  ASSERT_EQ(SDL_GetAudioDeviceStatus(oneShot), SDL_AUDIO_PLAYING);
  log_.Take();
  audio.PauseAll();
  audio.PauseAll();
  EXPECT_EQ(SDL_GetAudioDeviceStatus(oneShot), SDL_AUDIO_PAUSED);
  EXPECT_EQ(log_.Take(), std::vector<std::string>{"amus Pause"});
  audio.ResumeAll();
  EXPECT_EQ(SDL_GetAudioDeviceStatus(oneShot), SDL_AUDIO_PLAYING);
  EXPECT_EQ(log_.Take(), std::vector<std::string>{"amus Resume"});
  audio.ResumeAll();
  EXPECT_TRUE(log_.Take().empty());

  // Music the player paused itself stays paused.
  audio.PauseMusic();
  audio.PauseAll();
  audio.ResumeAll();
  EXPECT_EQ(log_.Take(), std::vector<std::string>{"amus Pause"});
  EXPECT_TRUE(audio.IsMusicPaused());
}

TEST_F(AudioManagerTest, EngineToneOnEachSource) {
  AudioManager& audio = Make();
  // Period mode: the rpm follows the inverse rule.
  audio.SetEnginePeriod(620, 20);
  EXPECT_EQ(audio.GetEngineRpm(), 640);
  audio.SetEnginePeriod(400, 20);
  EXPECT_EQ(audio.GetEngineRpm(), 5760);
  log_.Take();

  // The race loop on the Amiga, then moved to AdLib while it runs.
  EXPECT_EQ(audio.StartLoop(0, 0.5f), 0);
  audio.SetEngineRpm(3000);
  EXPECT_EQ(log_.Take(),
            (std::vector<std::string>{"engine SetSample 512", "engine SetPeriod 400 20",
                                      "engine SetVolume 0.4", "engine Start", "engine SetRpm 3000"}));
  audio.SetEngineSource(ENGINE_SOURCE_ADLIB);
  EXPECT_EQ(log_.Take(),
            (std::vector<std::string>{"adeng SetMufflerRemoved 0", "adeng SetVolume 0.8", "adeng Stop",
                                      "engine Stop", "adeng Start", "adeng SetRpm 3000"}));
  // Every player stops, whatever the source.
  audio.StopLoop(0);
  EXPECT_EQ(log_.Take(), (std::vector<std::string>{"adeng Stop", "engine Stop"}));
  for (int source : {ENGINE_SOURCE_AMIGA, ENGINE_SOURCE_ADLIB, ENGINE_SOURCE_PC_SPEAKER, ENGINE_SOURCE_C64}) {
    audio.SetEngineSource(source);
    EXPECT_EQ(audio.StartLoop(1, 1.0f), -1) << source;
  }

  // The PC speaker in period mode takes the motion as a timer divisor.
  audio.SetEngineSource(ENGINE_SOURCE_PC_SPEAKER);
  audio.SetEnginePeriod(500, 28);
  log_.Take();
  audio.SetEngineMotion(25);
  audio.SetEngineMotion(300);
  EXPECT_EQ(log_.Take(),
            (std::vector<std::string>{"pcsfx SetEngineDivisor 59700", "pcsfx SetEngineDivisor 40000"}));

  // The C64 drive-out routine waits for the first motion and plays on after StopLoop.
  audio.SetEngineSource(ENGINE_SOURCE_C64);
  audio.StartLoop(0, 1.0f);
  log_.Take();
  audio.SetEngineMotion(-30);
  audio.StopLoop(0);
  std::vector<std::string> calls = log_.Take();
  EXPECT_EQ(calls.front(), "c64eng StartMotion 1");
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "c64eng Stop"), 0);
}

TEST_F(AudioManagerTest, BayPumpHumAndChime) {
  AudioManager& audio = Make();
  audio.StartBayEngine(2);
  EXPECT_EQ(log_.Take(),
            (std::vector<std::string>{"engine SetPeriods 644 646", "engine SetVolume 0.3125",
                                      "engine SetSample 512", "engine SetVolume 0.3125", "engine Start"}));
  audio.StopBayEngine();
  // After a car's drive-in left a period behind, the bay still idles on its own pair.
  audio.SetEnginePeriod(400, 20);
  audio.StartLoop(0, 1.0f);
  audio.StopLoop(0);
  log_.Take();
  audio.StartBayEngine(2);
  EXPECT_EQ(log_.Take(),
            (std::vector<std::string>{"engine SetPeriods 644 646", "engine SetVolume 0.3125",
                                      "engine SetSample 512", "engine SetVolume 0.3125", "engine Start"}));
  audio.StopBayEngine();
  log_.Take();
  audio.StartTireChangeHum();
  EXPECT_EQ(log_.Take(), (std::vector<std::string>{"engine SetSample 512", "engine SetPeriods 3550 3650",
                                                   "engine SetVolume 0.35", "engine Start"}));
  EXPECT_TRUE(audio.IsLoopRunning());
  audio.StopTireChangeHum();
  EXPECT_FALSE(audio.IsLoopRunning());
  audio.SetSfxSource(EFFECTS_SOURCE_ADLIB);
  log_.Take();
  audio.StartPumpSound();
  EXPECT_EQ(log_.Take(), std::vector<std::string>{"adsfx PlayEffect 7 0"});
  audio.PlayAmigaChime(0, 150, 3);
  EXPECT_EQ(log_.Take(), (std::vector<std::string>{"amus SetNoteVolume 0.8", "amus PlayNote 0 6 150 50",
                                                   "amus SetNoteVolume 0.8", "amus PlayNote 3 6 151 50"}));
  // The second game's pulsed bay on AdLib starts its tone once.
  audio.SetEngineSource(ENGINE_SOURCE_ADLIB);
  log_.Take();
  audio.PulseBayEngine(1, true);
  audio.PulseBayEngine(1, false);
  EXPECT_EQ(log_.Take(),
            (std::vector<std::string>{"adsfx StartBayTone", "adsfx SetBayTone 1", "adsfx SetBayTone 1"}));
}

TEST_F(AudioManagerTest, SongsStepWrapAndMoveOn) {
  AudioManager& audio = Make();
  std::vector<PcSpeakerSong> songs(5, PcSpeakerSong{{1, 100}});
  audio.SetPcSpeakerSongs(songs, {"Song 1", "Song 2", "Song 3", "Song 4", "Song 5"});
  audio.SetMusicSource(AudioManager::MUSIC_SOURCE_PC_SPEAKER, true);
  for (int i = 0; i < 4; ++i) audio.NextSong();
  EXPECT_EQ(audio.GetSongIndex(), 4);
  audio.NextSong();
  EXPECT_EQ(audio.GetSongIndex(), 0);
  audio.PreviousSong();
  EXPECT_EQ(audio.GetSongIndex(), 4);
  EXPECT_EQ(audio.GetSongTitle(), "Song 5");
  made_.pcSpeaker->finished = true;
  audio.Update();
  EXPECT_NE(audio.GetSongIndex(), 4);

  // The win piece on the PC speaker is the Amiga's; the chosen source stays, and comes back with the
  // next restart. Meanwhile pause and the queries address the Amiga player.
  log_.Take();
  audio.PlayWinPiece();
  EXPECT_EQ(audio.GetMusicSource(), AudioManager::MUSIC_SOURCE_PC_SPEAKER);
  EXPECT_EQ(log_.Take(),
            (std::vector<std::string>{"pcmus Stop", "admus Stop", "c64mus Stop", "amus SetVolume 0.8",
                                      "amus PlaySong 3 42000 0 5 1 2 64 22 64 64"}));
  EXPECT_TRUE(audio.IsWinPiecePlaying());
  EXPECT_EQ(audio.GetSongTitle(), "Amiga Music");
  audio.PauseMusic();
  EXPECT_TRUE(audio.IsMusicPaused());
  audio.SetMusicMuted(true);
  audio.SetMusicMuted(false);
  EXPECT_EQ(log_.Take(),
            (std::vector<std::string>{"amus Pause", "pcmus SetAmplitude 0", "amus SetVolume 0",
                                      "admus SetVolume 0", "c64mus SetVolume 0", "amus SetVolume 0.8"}));
  audio.RestartMusic();
  EXPECT_FALSE(audio.IsWinPiecePlaying());
  const int index = audio.GetSongIndex();
  EXPECT_EQ(audio.GetSongTitle(), "Song " + std::to_string(index + 1));
  EXPECT_EQ(log_.Take().back(), "pcmus Play");
  // Stepping a song ends the Amiga's win piece.
  audio.PlayWinPiece();
  log_.Take();
  audio.NextSong();
  EXPECT_EQ(log_.Take(), (std::vector<std::string>{"amus Stop", "pcmus SetSong 1", "pcmus Play"}));
  EXPECT_FALSE(audio.IsWinPiecePlaying());
  EXPECT_EQ(audio.GetSongIndex(), (index + 1) % 5);

  // The AdLib list: a finished song gives way to another; a single song never changes.
  audio.SetMusicSource(AudioManager::MUSIC_SOURCE_ADLIB, true);
  audio.PreviousSong();
  EXPECT_EQ(audio.GetSongIndex(), 2);
  made_.adlib->finished = true;
  audio.Update();
  EXPECT_NE(audio.GetSongIndex(), 2);
  PlayerSetup one;
  one.adlibSongs = 1;
  AudioManager& single = Make(one);
  single.SetMusicSource(AudioManager::MUSIC_SOURCE_ADLIB, true);
  made_.adlib->finished = true;
  log_.Take();
  single.Update();
  EXPECT_TRUE(log_.Take().empty());
}

}  // namespace
