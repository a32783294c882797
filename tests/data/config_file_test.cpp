/*
 * Tests AssetManager's static config-file functions and its LoadSettings and SaveSettings against
 * the file that ConfigFileTest places under XDG_DATA_HOME, held in file_. The tests pin down the
 * line format, one-time reporting of unreadable or unwritable files, and the clamping and per-key
 * rejection of settings. They also cover the version-prefixed sound source keys and how a rewrite
 * treats symlinks, file modes and a config folder that cannot be made. Keys come back in std::map
 * order, so every rewrite writes them sorted.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "audio/audio_manager.h"
#include "data/asset_manager.h"
#include "support/config_fixture.h"
#include "support/log_capture.h"
#include "support/pure/adf_writer.h"
#include "support/recording_players.h"

namespace fs = std::filesystem;

namespace {

using configtest::CarSetIndex;
using configtest::Keys;
using configtest::ReadText;
using configtest::WriteText;
using ConfigTest = configtest::ConfigFileTest;

TEST_F(ConfigTest, FolderFollowsTheDataHome) {
  const fs::path expected = fs::path(std::getenv("XDG_DATA_HOME")) / "Tessvold" / "quernwick";
  // weakly_canonical on both sides lets the paths compare equal despite symlinks or a trailing
  // separator in the environment value.
  EXPECT_EQ(fs::weakly_canonical(AssetManager::GetConfigDirectory()), fs::weakly_canonical(expected));
  EXPECT_EQ(file_.filename(), "config.txt");
  EXPECT_EQ(AssetManager::GetSavesDirectory(), AssetManager::GetConfigDirectory() / "saves");
}

TEST_F(ConfigTest, LinesSurviveARewriteExactly) {
  // Split at the first "=", nothing trimmed but a Windows line end's carriage return, lines without
  // "=" dropped, the later duplicate wins, unknown keys kept in key order.
  WriteText(file_,
            "zeta=last\na=b=c\nwindow_scale =3\nno equals sign\n\nfullscreen=1\r\nmixed=1\nmixed=2\r\n"
            "path= /a b \n");
  // "window_scale =3" keeps the space in its key, so plain "window_scale" is absent. "path= /a b "
  // keeps both outer spaces, and "fullscreen=1\r\n" loses only the carriage return.
  const std::map<std::string, std::string> config = AssetManager::ReadConfigFile();
  EXPECT_EQ(config.at("a"), "b=c");
  EXPECT_EQ(config.at("window_scale "), "3");
  EXPECT_EQ(config.at("fullscreen"), "1");
  EXPECT_EQ(config.at("mixed"), "2");
  EXPECT_EQ(config.at("path"), " /a b ");
  EXPECT_EQ(config.count("window_scale"), 0u);

  // SetConfigValue rewrites the whole file from the parsed map. The line without "=" and the blank
  // line are gone, and keys come out sorted, so zeta moves to the end.
  AssetManager::SetConfigValue("game_path", "/games/hm");
  EXPECT_EQ(ReadText(file_),
            "a=b=c\nfullscreen=1\ngame_path=/games/hm\nmixed=2\npath= /a b \nwindow_scale =3\nzeta=last\n");
  EXPECT_EQ(AssetManager::GetConfigValue("absent"), "");
}

TEST_F(ConfigTest, AnUnreadableFileIsReportedOnceAndKept) {
  // A folder where the file should be: there, but nothing can be read from it (as root, too).
  fs::create_directories(file_);
  {
    LogCapture log;
    // Three reads and two writes against a directory log one read line and one save line: each
    // kind of failure is reported once while it lasts.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(AssetManager::ReadConfigFile().empty());
    for (int i = 0; i < 2; ++i) EXPECT_FALSE(AssetManager::WriteConfigFile({{"a", "1"}}));
    EXPECT_EQ(log.Count("Config " + file_.string() + " cannot be read (Is a directory)"), 1);
    EXPECT_EQ(log.Count("Config could not be saved to " + file_.string()), 1);
  }
  EXPECT_TRUE(fs::is_directory(file_));
  // Once it can be read and written again, a new failure is reported anew.
  fs::remove(file_);
  // A successful write clears the reported state. After the directory is recreated, the next read
  // and write failures are logged again.
  EXPECT_TRUE(AssetManager::WriteConfigFile({{"a", "1"}}));
  fs::remove(file_);
  fs::create_directories(file_);
  LogCapture log;
  AssetManager::ReadConfigFile();
  EXPECT_FALSE(AssetManager::WriteConfigFile({{"a", "1"}}));
  EXPECT_EQ(log.Count("cannot be read"), 1);
  EXPECT_EQ(log.Count("could not be saved"), 1);
}

TEST_F(ConfigTest, LoadSettingsReadsFlagsAndClampsValues) {
  WriteText(file_,
            "hill_occlusion=2\nskip_intro= 1\nsmooth_racing=1x\nuncap_top_speed=1\nhm2_fix_bugs=0\n"
            "record_scale=9\nrace_speed=40\ncar_set_hmse=1\ncar_set_amiga=1\nsfx_volume=15\n"
            "music_volume=3\nmusic_muted=1\n");
  AssetManager assets;
  assets.SetUpForTest(0, false, new AudioManager());
  assets.LoadSettings();
  // "2", " 1" and "1x" all count as on.
  EXPECT_TRUE(assets.hill_occlusion);
  EXPECT_TRUE(assets.SkipIntro());
  EXPECT_TRUE(assets.smooth_racing);
  EXPECT_FALSE(assets.hm2_fix_bugs);
  EXPECT_FALSE(assets.extra_animations);
  EXPECT_TRUE(hmrace::GetUncapTopSpeed());
  // record_scale 9, race_speed 40 and sfx_volume 15 come down to 4, 15 and 10.
  EXPECT_EQ(assets.GetRecordScale(), 4);
  EXPECT_EQ(assets.GetRaceSpeed(), 15);
  EXPECT_TRUE(assets.IsCarSetEnabled(CarSetIndex("hmse")));
  // The running game's own set has no key in that game.
  EXPECT_FALSE(assets.IsCarSetEnabled(CarSetIndex("amiga")));
  EXPECT_EQ(assets.GetAudioManager()->GetSfxVolume(), 10);
  EXPECT_EQ(assets.GetAudioManager()->GetMusicVolume(), 3);
  EXPECT_TRUE(assets.GetAudioManager()->IsMusicMuted());

  assets.SaveSettings();
  const std::map<std::string, std::string> saved = AssetManager::ReadConfigFile();
  // SaveSettings writes its own keys over the file's map: hill_occlusion comes back as "1" and
  // race_speed as its clamped value, while car_set_amiga, not a key in this game, keeps the file's
  // "1".
  EXPECT_EQ(saved.at("hill_occlusion"), "1");
  EXPECT_EQ(saved.at("record_scale"), "9");  // never written, so kept as the user wrote it
  EXPECT_EQ(saved.at("race_speed"), "15");
  EXPECT_EQ(saved.at("car_set_amiga"), "1");
}

TEST_F(ConfigTest, BadValueSkipsOnlyItsOwnKey) {
  WriteText(file_,
            "race_speed=fast\nhill_occlusion=on\ncar_set_hmse=1\nsfx_volume=99999999999\nmusic_volume=4\n"
            "extra_animations=1\n");
  AssetManager assets;
  assets.SetUpForTest(0, false, new AudioManager());
  assets.LoadSettings();
  // "fast" and "on" are rejected, leaving race_speed at 12 and hill_occlusion off. A volume beyond
  // the int range is rejected rather than clamped, leaving 8, and the keys after a bad one still
  // load.
  EXPECT_EQ(assets.GetRaceSpeed(), 12);
  EXPECT_FALSE(assets.hill_occlusion);
  EXPECT_TRUE(assets.extra_animations);
  EXPECT_TRUE(assets.IsCarSetEnabled(CarSetIndex("hmse")));
  EXPECT_EQ(assets.GetAudioManager()->GetSfxVolume(), 8);
  EXPECT_EQ(assets.GetAudioManager()->GetMusicVolume(), 4);

  // So the next save keeps what the user set.
  assets.SaveSettings();
  const std::map<std::string, std::string> saved = AssetManager::ReadConfigFile();
  EXPECT_EQ(saved.at("car_set_hmse"), "1");
  EXPECT_EQ(saved.at("extra_animations"), "1");
  EXPECT_EQ(saved.at("music_volume"), "4");
}

TEST_F(ConfigTest, SoundSourcesPerVersionAndOldKeysDropped) {
  WriteText(file_,
            "music_source=amiga\nengine_source=adlib\nhm2_dos.sfx_source=c64\nhm2_dos.engine_source=c64\n"
            "hm1_amiga.engine_source=adlib\nhm2_dos.music_source=none\n");
  // Players that all open, so that no source is refused.
  CallLog calls;
  AssetManager assets;
  assets.SetUpForTest(1, true, NewRecordingAudio(calls, true));
  assets.LoadSettings();
  AudioManager* audio = assets.GetAudioManager();
  EXPECT_EQ(audio->GetEngineSource(), 3);
  EXPECT_EQ(audio->GetSfxSource(), 3);
  // "none" names no player: the version's default, its AdLib music.
  EXPECT_EQ(audio->GetMusicSource(), AudioManager::MUSIC_SOURCE_ADLIB);
  audio->SetSfxSource(2);
  assets.SaveSettings();
  const std::map<std::string, std::string> saved = AssetManager::ReadConfigFile();
  EXPECT_EQ(saved.count("music_source"), 0u);
  EXPECT_EQ(saved.count("engine_source"), 0u);
  EXPECT_EQ(saved.at("hm2_dos.sfx_source"), "adlib");
  EXPECT_EQ(saved.at("hm2_dos.engine_source"), "c64");
  EXPECT_EQ(saved.at("hm1_amiga.engine_source"), "adlib");  // another version's keys stay as they are

  // Without a key the DOS versions default to the PC speaker (no AdLib bank is loaded).
  fs::remove(file_);
  AssetManager first;
  first.SetUpForTest(0, true, NewRecordingAudio(calls, false));
  // Without a file, LoadSettings replaces the engine source set before it with 2 and sets the sfx
  // source to 1.
  first.GetAudioManager()->SetEngineSource(3);
  first.LoadSettings();
  EXPECT_EQ(first.GetAudioManager()->GetEngineSource(), 2);
  EXPECT_EQ(first.GetAudioManager()->GetSfxSource(), 1);
}

TEST_F(ConfigTest, TheAmigaWinPieceInPlaceOfTheSourceIsNeverSaved) {
  CallLog calls;
  PlayerSetup setup;
  setup.winPieces = false;
  AssetManager assets;
  assets.SetUpForTest(1, true, NewRecordingAudio(calls, true, setup));
  AudioManager* audio = assets.GetAudioManager();
  AdfWriter disk(AdfWriter::Options{});
  // Five files of 40 bytes each under these names are enough for LoadAmigaMusic to report music.
  for (const char* name : {"mhm.note", "hml1.wave", "hml0.wave", "hml.ins", "hml.env"})
    disk.AddFile(name, std::vector<uint8_t>(40, 1));
  const std::vector<uint8_t> image = disk.Build();
  audio->LoadAmigaMusic(reinterpret_cast<const char*>(image.data()), image.size(), true);
  ASSERT_TRUE(audio->HasAmigaMusic());
  audio->SetMusicSource(AudioManager::MUSIC_SOURCE_ADLIB, true);
  // The win piece plays on the Amiga player, yet the saved source stays adlib, and RestartMusic
  // returns to the AdLib player.
  audio->PlayWinPiece();
  EXPECT_EQ(calls.Calls().back(), "amus PlaySong 3 42000 0 5 1 2 64 22 64 64");
  assets.SaveSettings();
  EXPECT_EQ(AssetManager::ReadConfigFile().at("hm2_dos.music_source"), "adlib");
  audio->RestartMusic();
  EXPECT_EQ(calls.Calls().back(), "admus Play 0");
}

TEST_F(ConfigTest, FailedWriteKeepsTheOldFile) {
  // config.txt as a folder cannot be replaced by a file: the write fails and reports it.
  fs::create_directories(file_ / "keep");
  std::vector<std::string> log;
  SDL_LogOutputFunction oldLog = nullptr;
  void* oldLogData = nullptr;
  SDL_LogGetOutputFunction(&oldLog, &oldLogData);
  // The SDL output function is swapped for one that appends each message to log. It is restored
  // before the first ASSERT so that an early return cannot leave the test's function in place.
  SDL_LogSetOutputFunction(
      [](void* lines, int, SDL_LogPriority, const char* message) {
        static_cast<std::vector<std::string>*>(lines)->emplace_back(message);
      },
      &log);
  SDL_LogSetPriority(SDL_LOG_CATEGORY_APPLICATION, SDL_LOG_PRIORITY_INFO);
  EXPECT_FALSE(AssetManager::WriteConfigFile({{"a", "1"}}));
  SDL_LogSetOutputFunction(oldLog, oldLogData);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].rfind("Config could not be saved to ", 0), 0u) << log[0];
  EXPECT_TRUE(fs::is_directory(file_ / "keep"));
  // After the failure, no file whose name contains "config.txt." is left beside it.
  for (const fs::directory_entry& e : fs::directory_iterator(file_.parent_path())) {
    EXPECT_EQ(e.path().filename().string().find("config.txt."), std::string::npos) << e.path();
  }
  fs::remove_all(file_);

  WriteText(file_, "a=1\n");
  // Once a regular file is back, the write replaces it outright: the old a=1 is not merged into
  // b=2.
  EXPECT_TRUE(AssetManager::WriteConfigFile({{"b", "2"}}));
  EXPECT_EQ(ReadText(file_), "b=2\n");
}

TEST_F(ConfigTest, RewriteKeepsALinkedFileAndItsMode) {
  const fs::path kept = file_.parent_path() / "dots" / "config.txt";
  WriteText(kept, "private=1\n");
  fs::permissions(kept, fs::perms::owner_read | fs::perms::owner_write);
  // Writing through a symlink updates the target, keeps the link and keeps the target's owner-only
  // mode.
  fs::create_symlink(kept, file_);
  AssetManager::SetConfigValue("window_scale", "3");
  EXPECT_TRUE(fs::is_symlink(file_));
  EXPECT_EQ(ReadText(kept), "private=1\nwindow_scale=3\n");
  EXPECT_EQ(fs::status(kept).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  fs::remove(file_);
  fs::remove_all(kept.parent_path());
}

TEST_F(ConfigTest, AnUnreadableFileIsNotOverwritten) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
  WriteText(file_, "private=1\n");
  // A write-only file cannot be read, so WriteConfigFile refuses to replace it and its content
  // survives. Root can read any file, hence the skip above.
  fs::permissions(file_, fs::perms::owner_write);
  EXPECT_FALSE(AssetManager::WriteConfigFile({{"a", "1"}}));
  fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(ReadText(file_), "private=1\n");
}

TEST_F(ConfigTest, WithoutAConfigFolderNothingIsWritten) {
  const std::string old = std::getenv("XDG_DATA_HOME");
  const std::string oldHome = std::getenv("HOME");
  // A place where no folder can be made: SDL gives no preference path.
  setenv("XDG_DATA_HOME", "/proc/quernwick-none", 1);
  setenv("HOME", "/proc/quernwick-none", 1);
  EXPECT_TRUE(AssetManager::GetConfigDirectory().empty());
  AssetManager::SetConfigValue("a", "1");
  EXPECT_EQ(AssetManager::GetConfigValue("a"), "");
  EXPECT_TRUE(AssetManager::ReadConfigFile().empty());
  // The environment is restored for the tests that follow.
  setenv("XDG_DATA_HOME", old.c_str(), 1);
  setenv("HOME", oldHome.c_str(), 1);
}

}  // namespace
