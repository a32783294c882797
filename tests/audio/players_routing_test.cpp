// The facade over the real players, each on its own device (SDL's disk driver), fed with the
// synthetic kit's sound data: every source plays, and what it plays reaches the capture tap under
// its own name, at its own rate.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "audio/audio_capture.h"
#include "audio/audio_manager.h"
#include "audio/chips/pcspk_loops.h"
#include "audio/chips/pcspk_music.h"
#include "support/disk_audio.h"
#include "support/pure/adf_writer.h"
#include "support/pure/amiga_music_writer.h"
#include "support/pure/amiga_wave_writer.h"
#include "support/pure/dos_exe_builder.h"
#include "support/pure/pcspk_table_writer.h"
#include "support/pure/signal_measure.h"
#include "support/pure/synthetic_sound.h"

namespace {

// An ADF image holding the effect and tone waves and the music's notes, instruments and envelopes.
// SetUp hands the same image to both Initialize and LoadAmigaMusic.
std::vector<uint8_t> AmigaDisk() {
  const SyntheticAmigaMusic music = MakeSyntheticAmigaMusic(false);
  AdfWriter writer(AdfWriter::Options{});
  writer.AddFile("hml0.wave", MakeSyntheticEffectWave());
  writer.AddFile("hml1.wave", MakeSyntheticToneWave());
  writer.AddFile("mhm.note", music.notes);
  writer.AddFile("hml.ins", music.instruments);
  writer.AddFile("hml.env", music.envelopes);
  return writer.Build();
}

// The samples of a capture file, as far as the tap has written it.
std::vector<int16_t> Samples(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The halving drops an odd trailing byte, as in a file caught mid-write. Samples are read in the
  // machine's byte order.
  std::vector<int16_t> samples(bytes.size() / 2);
  if (!samples.empty()) std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  return samples;
}

// What the capture tap wrote for each source: rate, channels and the samples.
struct Captured {
  int rate = 0;
  int channels = 0;
  std::vector<int16_t> samples;
};

// Reads every capture file the tap reports, keyed by source name, and deletes it so nothing stays
// in HOME. A name reported twice keeps its last file.
std::map<std::string, Captured> StopCapture() {
  std::map<std::string, Captured> out;
  for (const AudioCaptureFile& f : StopAudioCapture()) {
    out[f.name] = {f.rate, f.channels, Samples(f.path)};
    std::filesystem::remove(f.path);
  }
  return out;
}

// Samples a second, all channels, that a source hands the tap.
size_t SamplesPerSecond(const std::string& source) {
  // rfind at position 0 is a prefix test, so adlib_music, adlib_sfx and adlib_engine all count
  // 49716 × 2 = 99432.
  if (source.rfind("adlib", 0) == 0) return 49716 * 2;
  // Only pc_speaker and amiga_music count 44100 a second. Every other name, pc_speaker_sfx
  // included, counts 88200.
  return source == "pc_speaker" || source == "amiga_music" ? 44100 : 44100 * 2;
}

class PlayersRoutingTest : public ::testing::Test {
 protected:
  // Fills every source the tests pick from. The Amiga data comes from the disk image and the
  // PC-speaker loops and songs are read back out of a built DOS image. The AdLib gets three songs
  // and a win piece after its bank, and the C64 gets its disk. A failed ASSERT here ends the test
  // before its body runs.
  void SetUp() override {
    audio_ = std::make_unique<AudioManager>();
    audio_->SetSecondGame(true);
    const std::vector<uint8_t> disk = AmigaDisk();
    ASSERT_TRUE(audio_->Initialize(reinterpret_cast<const char*>(disk.data()), disk.size()));
    audio_->LoadAmigaMusic(reinterpret_cast<const char*>(disk.data()), disk.size(), false);
    DosExeBuilder exe;
    PlaceSyntheticPcSpeakerMusic(exe, 1);
    const std::vector<uint8_t> image = exe.BuildImage();
    audio_->SetPcSpeakerLoops(ReadHm2PcSpeakerLoops(image.data(), image.size()));
    std::vector<PcSpeakerSong> songs;
    ASSERT_TRUE(ReadHm2PcSpeakerSongs(image.data(), image.size(), songs));
    // Two titles for the PC speaker: RestartMusic on that source later reports Song 1.
    audio_->SetPcSpeakerSongs(songs, {"Song 1", "Song 2"});
    const std::vector<uint8_t> bank = MakeSyntheticAdlibBank();
    ASSERT_TRUE(audio_->LoadAdlibMusic(bank.data(), bank.size()));
    for (int i = 0; i < 3; ++i) {
      const std::vector<uint8_t> song = MakeSyntheticAdlibSong(i);
      // Titles run from Song 0 to Song 2, so index 2 carries Song 2.
      ASSERT_TRUE(audio_->AddAdlibSong("Song " + std::to_string(i), song.data(), song.size()));
    }
    const std::vector<uint8_t> win = MakeSyntheticAdlibWinPiece();
    ASSERT_TRUE(audio_->SetAdlibWinPiece("Victory", win.data(), win.size()));
    ASSERT_TRUE(audio_->LoadC64Music(MakeSyntheticC64Disk()));
    audio_->SetSfxVolume(8);
    audio_->SetMusicVolume(8);
  }
  // Resetting here frees the manager while driver_ is still alive. Since driver_ is declared
  // first, it is also destroyed last.
  void TearDown() override { audio_.reset(); }

  void StartCapture(const std::string& name) {
    // Each source's capture lands in base_ + "." + name + ".pcm", the path Plays reads.
    base_ = (std::filesystem::path(std::getenv("HOME")) / name).string();
    StartAudioCapture(base_);
  }
  // Whether a quarter second of sound (from a sample louder than 100 on) reaches the capture file of
  // `source` after what it held at the call, within 30 s: the device has played what the test just
  // started, however long a busy machine keeps its thread waiting.
  bool Plays(const std::string& source) const {
    const std::string path = base_ + "." + source + ".pcm";
    // Counting what the file already holds means only sound written after the call counts.
    const size_t from = Samples(path).size();
    // A quarter second in the source's own count: 11025 for pc_speaker, 24858 for the AdLib
    // sources, 22050 for the rest.
    const size_t quarter = SamplesPerSecond(source) / 4;
    for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
         std::chrono::steady_clock::now() < end; SDL_Delay(10)) {
      const std::vector<int16_t> s = Samples(path);
      // Only the first sample above 100 after the start matters. If less than a quarter second
      // follows it, the file is read again 10 ms later.
      for (size_t i = from; i < s.size(); ++i) {
        if (std::abs(s[i]) <= 100) continue;
        if (s.size() - i >= quarter) return true;
        break;
      }
    }
    // Thirty seconds without such a stretch counts as silence.
    return false;
  }

  DiskAudio driver_;
  std::unique_ptr<AudioManager> audio_;
  std::string base_;
};

TEST_F(PlayersRoutingTest, EveryMusicSourcePlaysOnItsOwnDevice) {
  EXPECT_TRUE(audio_->HasAmigaMusic());
  EXPECT_TRUE(audio_->HasPcSpeakerMusic());
  EXPECT_TRUE(audio_->HasAdlibMusic());
  EXPECT_TRUE(audio_->HasC64Music());
  StartCapture("music");
  const struct {
    AudioManager::MusicSource source;
    const char* name;
  } sources[] = {{AudioManager::MUSIC_SOURCE_PC_SPEAKER, "pc_speaker"},
                 {AudioManager::MUSIC_SOURCE_AMIGA, "amiga_music"},
                 {AudioManager::MUSIC_SOURCE_ADLIB, "adlib_music"},
                 {AudioManager::MUSIC_SOURCE_C64, "c64_music"}};
  for (const auto& s : sources) {
    SCOPED_TRACE(s.name);
    // Each source is checked right after it is selected and again after NextSong and Update, so a
    // song change is expected to keep the device playing.
    audio_->SetMusicSource(s.source, true);
    EXPECT_TRUE(Plays(s.name));
    audio_->NextSong();
    audio_->Update();
    EXPECT_TRUE(Plays(s.name));
  }
  audio_->StopMusic();
  const std::map<std::string, Captured> captured = StopCapture();
  // The rates and channel counts the tap has to record: AdLib at 49716 Hz in stereo, C64 at 44100
  // Hz in stereo, and Amiga music and the PC speaker mono at 44100 Hz.
  const struct {
    const char* name;
    int rate, channels;
  } expected[] = {{"pc_speaker", 44100, 1},
                  {"amiga_music", 44100, 1},
                  {"adlib_music", 49716, 2},
                  {"c64_music", 44100, 2}};
  for (const auto& e : expected) {
    SCOPED_TRACE(e.name);
    ASSERT_TRUE(captured.count(e.name));
    const Captured& c = captured.at(e.name);
    EXPECT_EQ(c.rate, e.rate);
    EXPECT_EQ(c.channels, e.channels);
    // The RMS is taken over the whole capture, silence included, and has to exceed 100.
    EXPECT_GT(measure::Rms(c.samples), 100.0);
  }
}

TEST_F(PlayersRoutingTest, WinPieceAndTitlesOnTheRealPlayers) {
  audio_->SetMusicSource(AudioManager::MUSIC_SOURCE_ADLIB, true);
  EXPECT_EQ(audio_->GetSongCount(), 3);
  // Stepping back from where SetMusicSource leaves the AdLib lands on index 2, whose title is the
  // one SetUp gave it.
  audio_->PreviousSong();
  EXPECT_EQ(audio_->GetSongIndex(), 2);
  EXPECT_EQ(audio_->GetSongTitle(), "Song 2");
  audio_->PlayWinPiece();
  EXPECT_EQ(audio_->GetSongTitle(), "Victory");
  audio_->SetMusicSource(AudioManager::MUSIC_SOURCE_C64, true);
  EXPECT_EQ(audio_->GetSongTitle(), "Intro");
  audio_->PlayWinPiece();
  EXPECT_EQ(audio_->GetSongTitle(), "Victory");
  audio_->PauseMusic();
  EXPECT_TRUE(audio_->IsMusicPaused());
  audio_->ResumeMusic();
  // The PC speaker has no win piece: the Amiga's plays, the source stays.
  audio_->SetMusicSource(AudioManager::MUSIC_SOURCE_PC_SPEAKER, true);
  // Capture starts only now under a new base, so Plays sees the win piece and nothing played
  // before.
  StartCapture("win");
  audio_->PlayWinPiece();
  EXPECT_TRUE(Plays("amiga_music"));
  const std::map<std::string, Captured> captured = StopCapture();
  // The win piece uses the Amiga player without changing the selected source.
  EXPECT_EQ(audio_->GetMusicSource(), AudioManager::MUSIC_SOURCE_PC_SPEAKER);
  ASSERT_TRUE(captured.count("amiga_music"));
  EXPECT_GT(measure::Rms(captured.at("amiga_music").samples), 100.0);
  audio_->RestartMusic();
  EXPECT_EQ(audio_->GetSongTitle(), "Song 1");
}

TEST_F(PlayersRoutingTest, EffectsAndEnginesOfEverySource) {
  StartCapture("sfx");
  // The PC speaker's engine plays on its effects' device.
  const struct {
    int effects, engine;
    const char *effectsName, *engineName;
  } sources[] = {{EFFECTS_SOURCE_PC_SPEAKER, ENGINE_SOURCE_PC_SPEAKER, "pc_speaker_sfx", "pc_speaker_sfx"},
                 {EFFECTS_SOURCE_ADLIB, ENGINE_SOURCE_ADLIB, "adlib_sfx", "adlib_engine"},
                 {EFFECTS_SOURCE_C64, ENGINE_SOURCE_C64, "c64_sfx", "c64_engine"}};
  // For each pair the effect is heard first, then the engine at 3000 rpm and again after the
  // change to 5000. Each check needs fresh sound written after its call.
  for (const auto& s : sources) {
    SCOPED_TRACE(s.effectsName);
    audio_->SetSfxSource(s.effects);
    EXPECT_EQ(audio_->GetSfxSource(), s.effects);
    audio_->PlaySound(SFX_CRASH, 0, 1.0f);
    EXPECT_TRUE(Plays(s.effectsName));
    audio_->SetEngineSource(s.engine);
    EXPECT_EQ(audio_->GetEngineSource(), s.engine);
    audio_->SetEngineRpm(3000);
    // StartLoop(0, ...) starts the engine sound that SetEngineRpm steers. StopLoop(0) ends it
    // before the next source is picked.
    audio_->StartLoop(0, 1.0f);
    EXPECT_TRUE(Plays(s.engineName));
    audio_->SetEngineRpm(5000);
    EXPECT_TRUE(Plays(s.engineName));
    audio_->StopLoop(0);
  }
  // The bay tones (the AdLib's on its effects' device) and the pump.
  audio_->SetEngineSource(ENGINE_SOURCE_ADLIB);
  // With the AdLib as engine source, the bay tones are heard on adlib_sfx, not on adlib_engine.
  audio_->PulseBayEngine(2, true);
  EXPECT_TRUE(Plays("adlib_sfx"));
  audio_->StopPulsedBayEngine();
  audio_->SetSfxSource(EFFECTS_SOURCE_PC_SPEAKER);
  // The pump is checked with the PC speaker selected for effects, on that source's effects device.
  audio_->StartPumpSound();
  EXPECT_TRUE(Plays("pc_speaker_sfx"));
  audio_->StopPumpSound();
  const std::map<std::string, Captured> captured = StopCapture();
  // Every effects and engine device has to have recorded something. The bound here is 50, below
  // the music test's 100.
  for (const char* name : {"pc_speaker_sfx", "adlib_sfx", "adlib_engine", "c64_sfx", "c64_engine"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(captured.count(name));
    EXPECT_GT(measure::Rms(captured.at(name).samples), 50.0);
  }
}

}  // namespace
