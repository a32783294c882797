// The sound part of start-up on synthetic game data: the facade is made (or not, when muted), the
// Amiga samples come from disk 1, and every other piece of sound data is found loose or zipped and
// handed over in its order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "audio/audio_manager.h"
#include "data/asset_manager.h"
#include "data/formats/exepack.h"
#include "support/disk_audio.h"
#include "support/gfx_render_fixture.h"
#include "support/log_capture.h"
#include "support/pure/exepack_packer.h"
#include "support/pure/synthetic_sound.h"
#include "support/pure/zip_writer.h"
#include "support/recording_players.h"
#include "support/synthetic_game_data.h"

namespace fs = std::filesystem;

namespace {

class SoundStartupTest : public gfxtest::RenderTest {
 protected:
  // A fresh folder holding the game's synthetic Amiga version (and the C64 disk), loose or zipped.
  static fs::path GameDir(const std::string& name, int game, bool zipped = false) {
    const fs::path dir = fs::path(std::getenv("HOME")) / ("sound-" + name);
    fs::remove_all(dir);
    WriteSyntheticGame(dir, game, zipped);
    return dir;
  }

  // Starts the game with a facade over recorders.
  void Start(AssetManager& assets, const fs::path& dir, int game, bool dos) {
    assets.SetAudioFactoryForTest([this] { return new AudioManager(RecordingFactories(calls_, {})); });
    assets.Init(dir, false, game, dos);
  }

  std::vector<std::string> CallsOf(const std::string& player) {
    std::vector<std::string> out;
    for (const std::string& c : calls_.Calls()) {
      if (c.rfind(player + " ", 0) == 0) out.push_back(c);
    }
    return out;
  }

  CallLog calls_;
  DiskAudio audioDriver_;
};

// A packed DOS executable whose load module is `fill` repeated.
std::vector<uint8_t> PackedExe(uint8_t fill) {
  exepack::MzExe exe;
  exe.body.assign(2048, fill);
  exe.body[100] = 1;
  return PackExepack(exe);
}

TEST_F(SoundStartupTest, MutedRunsHaveNoFacade) {
  AssetManager assets;
  LogCapture log;
  assets.Init(CachedSyntheticGameDir(0, false), true, 0, false);
  EXPECT_EQ(assets.GetAudioManager(), nullptr);
  EXPECT_EQ(log.Count("Audio system disabled (muted)"), 1);
}

TEST_F(SoundStartupTest, EachGameLooseOrZippedLoadsItsSamples) {
  for (int game : {0, 1}) {
    for (bool zipped : {false, true}) {
      SCOPED_TRACE(std::to_string(game) + (zipped ? " zipped" : " loose"));
      AssetManager assets;
      LogCapture log;
      assets.Init(CachedSyntheticGameDir(game, zipped), false, game, false);
      AudioManager* audio = assets.GetAudioManager();
      ASSERT_NE(audio, nullptr);
      EXPECT_EQ(audio->GetSampleCount(), 15u);
      ASSERT_NE(audio->FindSample(SFX_ENGINE_LOOP), nullptr);
      EXPECT_TRUE(audio->FindSample(SFX_ENGINE_LOOP)->loop);
      EXPECT_EQ(log.Count("Audio system initialized successfully"), 1);
      EXPECT_EQ(log.Count("No HM.EXE or hm1pc.zip found, no PC speaker music"), 1);
      // The Amiga music and the C64 music of the synthetic data play on the disk driver.
      EXPECT_TRUE(audio->HasAmigaMusic());
      EXPECT_TRUE(audio->HasC64Music());
      // An Amiga effect is queued.
      audio->PlaySound(SFX_CRASH, 0, 1.0f);
      EXPECT_GT(SDL_GetQueuedAudioSize(audio->GetOneShotDevice()), 0u);
    }
  }
}

TEST_F(SoundStartupTest, DosFilesAreFoundLooseFirstThenZipped) {
  const fs::path dir = GameDir("dos", 1);
  // A loose HM.EXE wins over the first game's zip.
  const std::vector<uint8_t> loose = PackedExe(0x90);
  WriteFileBytes(dir / "HM.EXE", loose);
  WriteZip(dir / "hm1pc.zip", {{"HM1/HM.EXE", PackedExe(0x41)}});
  // The AdLib bank and songs from the second game's zip, but one song lying loose beside it.
  const std::vector<uint8_t> bank = WriteAdlibBank({MakeTestPatch("a", 1)});
  WriteZip(dir / "hm2pc.zip", {{"MHM.SND", bank},
                               {"MHMBEG.MUS", std::vector<uint8_t>(10, 1)},
                               {"MHM24.MUS", std::vector<uint8_t>(11, 1)},
                               {"MHM2.MUS", std::vector<uint8_t>(12, 1)},
                               {"MHM21.MUS", std::vector<uint8_t>(13, 1)}});
  WriteFileBytes(dir / "MHM24.MUS", std::vector<uint8_t>(50, 1));
  // The C64 disk from its own zip (in place of the kit's loose one).
  fs::remove(dir / "HOLLOWM1.D64");
  WriteZip(dir / "hm1commodore.zip", {{"HOLLOWM1.D64", RecordingC64Disk()}});

  AssetManager assets;
  LogCapture log;
  Start(assets, dir, 1, true);
  ASSERT_NE(assets.GetAudioManager(), nullptr);
  EXPECT_EQ(assets.GetDosExeImage(), exepack::Unpack(loose.data(), loose.size()).image);
  EXPECT_EQ(log.Count("PC speaker music loaded from HM.EXE"), 1);
  std::vector<std::string> adlib = CallsOf("admus");
  adlib.resize(std::min<size_t>(adlib.size(), 5));  // then the settings choose the music
  EXPECT_EQ(adlib, (std::vector<std::string>{"admus SetVolume 0", "admus AddSong Intro 10",
                                             "admus AddSong Song 1 50", "admus AddSong Song 2 12",
                                             "admus SetWinPiece Victory 13"}));
  EXPECT_EQ(log.Count("AdLib music: 3 songs loaded"), 1);
  EXPECT_TRUE(assets.GetAudioManager()->HasAdlibPatches());
  const std::vector<std::string> c64 = CallsOf("c64mus");
  ASSERT_GE(c64.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(c64.begin(), c64.begin() + 4),
            (std::vector<std::string>{"c64mus AddSong Intro 300", "c64mus AddSong Song 1 300",
                                      "c64mus AddSong Song 2 300", "c64mus SetWinPiece Victory 300"}));
  EXPECT_TRUE(assets.GetAudioManager()->CanUseC64Effects());
}

// Every letter in the other case: "hm.exe", "HM2PC.ZIP", "hm1amiga_disk1.ADF".
std::string SwapCase(std::string name) {
  for (char& c : name) {
    const unsigned char u = static_cast<unsigned char>(c);
    c = static_cast<char>(std::isupper(u) ? std::tolower(u) : std::toupper(u));
  }
  return name;
}

// "Hm.exe", "Hm2pc.zip", "Hollowm1.d64".
std::string Capitalised(std::string name) {
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  return name;
}

// Copies of the game turn up with their files named in another letter case. The sound data is
// found in them as in a copy named the way the program names it.
TEST_F(SoundStartupTest, SoundFilesAreFoundInAnyLetterCase) {
  // Where the AdLib bank and songs lie: in the second game's DOS zip, among the second game's loose
  // DOS files, or loose on their own.
  enum class Adlib { kSecondZip, kSecondLoose, kLooseAlone };
  struct Row {
    const char* name;
    int game;
    bool amigaZipped;  // the C64 disk too
    bool firstDosZipped;
    Adlib adlib;
    std::string (*rename)(std::string);
    const char* pcSpeakerFrom;
  };
  const Row rows[] = {
      {"loose", 0, false, false, Adlib::kSecondZip, SwapCase, "HM.EXE"},
      {"zipped", 0, true, true, Adlib::kLooseAlone, Capitalised, "hm1pc.zip"},
      {"second-zipped", 1, false, false, Adlib::kSecondZip, Capitalised, "HM.EXE"},
      {"second-loose", 1, true, true, Adlib::kSecondLoose, SwapCase, "HM.EXE"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const fs::path dir = GameDir(std::string("case-") + row.name, row.game, row.amigaZipped);
    WriteSyntheticDosGame(dir, 0, row.firstDosZipped);
    if (row.adlib == Adlib::kLooseAlone) {
      for (const auto& [name, bytes] : MakeSyntheticAdlibFiles()) WriteFileBytes(dir / name, bytes);
    } else {
      WriteSyntheticDosGame(dir, 1, row.adlib == Adlib::kSecondZip);
    }
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
      names.push_back(entry.path().filename().string());
    }
    for (const std::string& name : names) fs::rename(dir / name, dir / row.rename(name));

    AssetManager assets;
    LogCapture log;
    Start(assets, dir, row.game, true);
    AudioManager* audio = assets.GetAudioManager();
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(log.Count("No HM.EXE or hm1pc.zip found"), 0);
    EXPECT_EQ(log.Count(std::string("PC speaker music loaded from ") + row.pcSpeakerFrom), 1);
    EXPECT_TRUE(audio->HasPcSpeakerMusic());
    EXPECT_EQ(log.Count("PC speaker loops: Hollowmere 2's own"), row.game == 1 ? 1 : 0);
    EXPECT_EQ(log.Count("AdLib music: 3 songs loaded"), 1);
    EXPECT_TRUE(audio->HasAdlibPatches());
    EXPECT_TRUE(audio->HasC64Music());
    EXPECT_TRUE(audio->CanUseC64Effects());
  }
}

TEST_F(SoundStartupTest, MissingPiecesOnlyLog) {
  const fs::path dir = GameDir("missing", 0);
  // The first game's zip without its executable, and a second-game zip without the bank: the
  // AdLib step runs in the first game too and finds nothing.
  WriteZip(dir / "hm1pc.zip", {{"HM1/OTHER", std::vector<uint8_t>(4, 1)}});
  WriteZip(dir / "hm2pc.zip", {{"OTHER", std::vector<uint8_t>(4, 1)}});
  WriteFileBytes(dir / "HOLLOWM1.D64", std::vector<uint8_t>(100, 0));
  AssetManager assets;
  LogCapture log;
  Start(assets, dir, 0, false);
  ASSERT_NE(assets.GetAudioManager(), nullptr);
  EXPECT_TRUE(assets.GetDosExeImage().empty());
  EXPECT_EQ(log.Count("hm1pc.zip found but HM1/HM.EXE not inside, no PC speaker music"), 1);
  EXPECT_EQ(log.Count("hm2pc.zip found but MHM.SND not inside, HM2 AdLib instruments unavailable"), 1);
  EXPECT_TRUE(CallsOf("admus").empty());
  // A damaged C64 disk yields no songs.
  EXPECT_EQ(log.Count("C64Music: seqbeg missing or not recognized, skipped"), 1);
  EXPECT_FALSE(assets.GetAudioManager()->CanUseC64Effects());
}

}  // namespace
