#include "main/app.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "data/asset_manager.h"
#include "support/program_run.h"
#include "support/pure/zip_writer.h"
#include "support/synthetic_game_data.h"
#include "support/x_server.h"
#include "ui/screen_loop.h"

namespace {

struct RunResult {
  int exitCode;
  std::string output;
};

// A fresh preference folder for one run of the real program, so that nothing an earlier test of
// this process remembered (such as a saved game path) steers it.
std::string FreshHomeEnv() {
  static int n = 0;
  const std::filesystem::path home =
      std::filesystem::path(std::getenv("HOME")) / ("child-home-" + std::to_string(++n));
  std::filesystem::create_directories(home);
  return "HOME=" + home.string() + " XDG_DATA_HOME=" + (home / "data").string() +
         " XDG_CONFIG_HOME=" + (home / "config").string() + " ";
}

// Runs the real program with the given environment prefix, in a fresh preference folder and for a
// minute at most; captures standard output and error.
RunResult RunProgram(const std::string& envAndArgs, bool withStderr) {
  const std::string cmd =
      "env " + FreshHomeEnv() + "timeout 60 env " + envAndArgs + (withStderr ? " 2>&1" : " 2>/dev/null");
  RunResult r{-1, {}};
  FILE* f = popen(cmd.c_str(), "r");
  if (!f) return r;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), f)) > 0) r.output.append(buf.data(), n);
  const int status = pclose(f);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

const std::string kBin = QW_QUERNWICK_BIN;

TEST(AppTest, VersionAndHelp) {
  RunResult v = RunProgram(kBin + " --version", false);
  EXPECT_EQ(v.exitCode, 0);
  EXPECT_EQ(v.output, "Quernwick 0.7.0\n");
  RunResult h = RunProgram(kBin + " --help", false);
  EXPECT_EQ(h.exitCode, 0);
  EXPECT_EQ(h.output,
            "Usage: " + kBin +
                " [options]\n"
                "Options:\n"
                "  --scale N        Window scale, 320x200 times N (default 4, or the largest that fits)\n"
                "  --original-size  Same as --scale 1\n"
                "  --fullscreen     Start fullscreen\n"
                "  --windowed       Start in a window\n"
                "  --mute           Mute all audio\n"
                "  --selftest-save  Save/load round-trip check, then exit (0 = pass)\n"
                "  --hm1            Start Hollowmere without asking\n"
                "  --hm2            Start Hollowmere 2 without asking\n"
                "  --dos            With --hm1 / --hm2: the DOS version\n"
                "  -config          Show setup screen\n"
                "  --version        Print version and exit\n"
                "  --help, -h       Show this help message\n");
}

TEST(AppTest, UnknownOptionIsNamedOnStandardError) {
  const RunResult r = RunProgram(kBin + " --two-dashes --version", true);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.output.find("warning: unknown option --two-dashes ignored; --help lists the options\n"),
            std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find("Quernwick 0.7.0\n"), std::string::npos) << r.output;
}

TEST(AppTest, AVideoDriverThatCannotStartEndsWithCode1AndSaysWhy) {
  const RunResult r = RunProgram("SDL_VIDEODRIVER=none-such SDL_AUDIODRIVER=dummy " + kBin, true);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.output.find("error initializing SDL"), std::string::npos) << r.output;
}

// Runs the program in this process with the setup screen closed at its first frame; returns the
// exit code and how many setup frames ran.
std::pair<int, int> RunClosingSetup(std::vector<std::string> args) {
  int frames = 0;
  SetScreenFrameHook([&](int) {
    ++frames;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  });
  args.insert(args.begin(), "quernwick");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const int code = RunQuernwick(static_cast<int>(args.size()), argv.data());
  SetScreenFrameHook(nullptr);
  return {code, frames};
}

TEST(AppTest, NoGameDataAndSetupLeftEndsWithCode0) {
  EXPECT_EQ(RunClosingSetup({}), std::make_pair(0, 1));
}

TEST(AppTest, ConfigOptionShowsSetupEvenWithGameData) {
  namespace fs = std::filesystem;
  const fs::path oldCwd = fs::current_path();
  const fs::path dir = fs::path(std::getenv("HOME")) / "with-game";
  fs::create_directories(dir);
  for (const char* name : {"HM1AMIGA_DISK1.adf", "HM1AMIGA_DISK2.adf"}) std::ofstream(dir / name) << "x";
  fs::current_path(dir);
  EXPECT_EQ(RunClosingSetup({"-config"}), std::make_pair(0, 1));
  fs::current_path(oldCwd);
}

TEST(AppTest, PortableCopyKeepsItsConfigBesideItself) {
  namespace fs = std::filesystem;
  const fs::path root = fs::path(std::getenv("HOME")) / "portable";
  const fs::path app = root / "app";
  const fs::path game = root / "game";
  fs::create_directories(app);
  fs::create_directories(game);
  fs::copy_file(kBin, app / "quernwick");
  std::ofstream(app / "portable.txt") << "";
  WriteSyntheticGame(game, 0, false);

  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (chdir(game.c_str()) != 0) _exit(126);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const int devnull = open("/dev/null", O_WRONLY);
    dup2(devnull, 2);
    execl((app / "quernwick").c_str(), "quernwick", static_cast<char*>(nullptr));
    _exit(127);
  }
  // The search remembers the folder it found at once; then the window is closed as a desktop would.
  const fs::path config = app / "config.txt";
  for (int i = 0; i < 600 && !fs::exists(config); ++i) SDL_Delay(50);
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);

  std::ifstream in(config);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("game_path=" + fs::canonical(game).string() + "\n"), std::string::npos) << text;
  EXPECT_NE(text.find("race_speed=12\n"), std::string::npos) << text;  // the settings saved at exit
  EXPECT_FALSE(fs::exists(fs::path(std::getenv("XDG_DATA_HOME")) / "Tessvold" / "quernwick" / "config.txt"));
}

std::string FileText(const std::filesystem::path& file) {
  std::ifstream in(file);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// How a run of StartAndClose starts: extra environment ("NAME=value"), and whether a termination
// signal already waits when the program begins (as one sent before it could catch it).
struct Launch {
  std::vector<std::string> env;
  bool terminatedAtOnce = false;
};

// Starts the program on a game data directory; once `ready` holds (polled, for a minute at most) it
// closes the window as a desktop would. Gives the exit code (0 once it got through start-up, 1 when
// start-up failed) and standard error.
RunResult StartAndClose(const std::filesystem::path& data, const char* gameFlag,
                        const std::function<bool()>& ready, const Launch& launch = {}) {
  const std::filesystem::path err = data / "stderr.txt";
  std::filesystem::remove(err);
  const pid_t pid = fork();
  if (pid < 0) return {-1, {}};
  if (pid == 0) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    progrun::UseGameData(data);
    for (const std::string& e : launch.env) putenv(const_cast<char*>(e.c_str()));
    alarm(60);  // a run that never gets through start-up ends instead of hanging the test
    dup2(open("/dev/null", O_WRONLY), 1);
    dup2(open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
    if (launch.terminatedAtOnce) {
      // Blocked, the signal stays pending through exec and reaches the program at its first chance.
      sigset_t term;
      sigemptyset(&term);
      sigaddset(&term, SIGTERM);
      sigprocmask(SIG_BLOCK, &term, nullptr);
      kill(getpid(), SIGTERM);
    }
    execl(kBin.c_str(), "quernwick", gameFlag, static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  bool ended = false;
  if (!launch.terminatedAtOnce) {
    for (int i = 0; i < 1200 && !ended && !ready(); ++i) {
      ended = waitpid(pid, &status, WNOHANG) == pid;
      SDL_Delay(50);
    }
    if (!ended) kill(pid, SIGTERM);
  }
  if (!ended) waitpid(pid, &status, 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, FileText(err)};
}

// The configuration the program started by StartAndClose writes.
std::string ChildConfig(const std::filesystem::path& data) {
  return FileText(data / "child-home" / "data" / "Tessvold" / "quernwick" / "config.txt");
}

TEST(AppTest, EachSyntheticGameStartsAndQuits) {
  const std::filesystem::path data = std::filesystem::path(std::getenv("HOME")) / "both-games";
  WriteSyntheticGame(data, 0, false);
  WriteSyntheticGame(data, 1, true);
  // Found at once, so no setup screen stands in for the game; the search remembers the folder then.
  const std::string remembered = "game_path=" + std::filesystem::canonical(data).string() + "\n";
  for (const char* game : {"--hm1", "--hm2"}) {
    std::filesystem::remove(data / "child-home" / "data" / "Tessvold" / "quernwick" / "config.txt");
    const RunResult r =
        StartAndClose(data, game, [&] { return ChildConfig(data).find(remembered) != std::string::npos; });
    EXPECT_EQ(r.exitCode, 0) << game;
    EXPECT_EQ(r.output.find("Failed"), std::string::npos) << r.output;
    EXPECT_NE(ChildConfig(data).find("race_speed=12\n"), std::string::npos) << "settings saved at exit";
  }
}

TEST(AppTest, ASignalBeforeStartUpCouldCatchItStillEndsTheGameCleanly) {
  const std::filesystem::path data = std::filesystem::path(std::getenv("HOME")) / "signalled-early";
  WriteSyntheticGame(data, 0, false);
  const RunResult r = StartAndClose(data, "--hm1", nullptr, Launch{{}, true});
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(r.output.find("Failed"), std::string::npos) << r.output;
  EXPECT_NE(ChildConfig(data).find("race_speed=12\n"), std::string::npos) << "settings saved at exit";
}

// How often `part` occurs in text.
int Occurrences(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(AppTest, AnUnreadableConfigIsReportedOnceAndTheGameStillRuns) {
  namespace fs = std::filesystem;
  const fs::path data = fs::path(std::getenv("HOME")) / "unreadable-config";
  WriteSyntheticGame(data, 0, false);
  // A folder in the place of config.txt: there, but it cannot be read (as root, too).
  fs::create_directories(data / "child-home" / "data" / "Tessvold" / "quernwick" / "config.txt");
  const RunResult r = StartAndClose(data, "--hm1", [&] {
    return FileText(data / "stderr.txt").find("config.txt cannot be read") != std::string::npos;
  });
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(Occurrences(r.output, "config.txt cannot be read (Is a directory)"), 1) << r.output;
  EXPECT_EQ(Occurrences(r.output, "could not be saved"), 1) << r.output;
}

TEST(AppTest, WithoutASoundDeviceTheGamePlaysSilently) {
  namespace fs = std::filesystem;
  const fs::path data = fs::path(std::getenv("HOME")) / "no-sound";
  WriteSyntheticGame(data, 0, false);
  const std::vector<std::string> noDevice[] = {
      {"SDL_AUDIODRIVER=none-such"},  // no sound at all: SDL's audio does not start
      // Sound starts, but its output cannot be opened.
      {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=/proc/no-such-folder/out.raw"},
  };
  for (const std::vector<std::string>& env : noDevice) {
    SCOPED_TRACE(env[0]);
    fs::remove(data / "child-home" / "data" / "Tessvold" / "quernwick" / "config.txt");
    const RunResult r = StartAndClose(
        data, "--hm1", [&] { return ChildConfig(data).find("game_path=") != std::string::npos; },
        Launch{env});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(Occurrences(r.output, "No sound device ("), 1) << r.output;
    EXPECT_EQ(r.output.find("Failed"), std::string::npos) << r.output;
    EXPECT_NE(ChildConfig(data).find("race_speed=12\n"), std::string::npos) << "settings saved at exit";
  }
}

TEST(AppTest, AWarningOfTheDiskReaderGoesToTheLog) {
  namespace fs = std::filesystem;
  const fs::path data = fs::path(std::getenv("HOME")) / "no-music-notes";
  WriteSyntheticGame(data, 0, false);
  // The first disk without the music's notes: the game plays on without its music.
  SyntheticAmigaFiles files = MakeSyntheticAmigaFiles(0);
  files.musicNotes.clear();
  WriteFileBytes(data / SyntheticDiskName(0, 1), MakeSyntheticDisks(0, files).disk1);
  const RunResult r = StartAndClose(data, "--hm1", [&] {
    return FileText(data / "stderr.txt").find("Cannot find file 'mhm.note' in ADF") != std::string::npos;
  });
  EXPECT_EQ(r.exitCode, 0) << r.output;
  // SDL's log output marks the line with its level; written past the log, it would have none.
  EXPECT_EQ(Occurrences(r.output, "WARN: Cannot find file 'mhm.note' in ADF\n"), 1) << r.output;
  EXPECT_EQ(Occurrences(r.output, "Cannot find file"), 1) << r.output;
}

TEST(AppTest, TestDataToolWritesEveryGameAskedFor) {
  namespace fs = std::filesystem;
  const fs::path home = fs::path(std::getenv("HOME"));
  struct Case {
    const char* flags;
    bool first, second;
  } cases[] = {{"--hm1 --hm2", true, true}, {"--zip", true, true}, {"--hm2", false, true}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    const fs::path dir = home / ("tool-data-" + std::to_string(n++));
    const std::string cmd = std::string(QW_MAKE_TEST_GAMEDATA_BIN) + " " + dir.string() + " " + c.flags;
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_EQ(AssetManager::HasAmigaGameFiles(dir, 0), c.first);
    EXPECT_EQ(AssetManager::HasAmigaGameFiles(dir, 1), c.second);
  }
}

TEST(AppTest, TheSaveSelfTestPassesOnEachSyntheticGame) {
  namespace fs = std::filesystem;
  for (const char* game : {"--hm1", "--hm2"}) {
    SCOPED_TRACE(game);
    // Not named "selftest": the second game alone names its folder in a warning.
    const fs::path data = fs::path(std::getenv("HOME")) / (std::string("save-check") + game);
    WriteSyntheticGame(data, game[4] == '2' ? 1 : 0, false);
    const RunResult r = RunProgram(
        "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software "
        "HOLLOWMERE_DATA=" +
            data.string() + " " + kBin + " --selftest-save " + game,
        true);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(Occurrences(r.output, "selftest"), 0) << "a pass is told by the exit code only";
  }
}

TEST(AppTest, ATruncatedImageEndsStartUpWithCode1AndTellsThePlayerWhatToDo) {
  namespace fs = std::filesystem;
  const fs::path data = fs::path(std::getenv("HOME")) / "damaged";
  WriteSyntheticGame(data, 0, false);
  const fs::path image = data / SyntheticDiskName(0, 2);
  fs::resize_file(image, 5000);
  const fs::path err = data / "stderr.txt";
  const RunResult r =
      RunProgram("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy HOLLOWMERE_DATA=" + data.string() + " " + kBin +
                     " --hm1 2>" + err.string() + " #",
                 false);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.output.rfind("Signature mismatch for " + image.string() + "\n", 0), 0u) << r.output;
  std::ifstream in(err);
  const std::string errText((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The folder, the file and what is wrong with it, and the way to another folder.
  EXPECT_NE(errText.find("The game could not be started from the folder\n  " + data.string() +
                         "\nHollowmere: HM1AMIGA_DISK2.adf is corrupted (checksum mismatch)\n"
                         "To choose another folder, start the program as: quernwick -config\n"),
            std::string::npos)
      << errText;
}

// The text with its words set apart by one space each, wherever its lines were broken.
std::string Words(const std::string& text) {
  std::string words;
  for (size_t at = text.find_first_not_of(" \n"); at != std::string::npos;
       at = text.find_first_not_of(" \n", at)) {
    const size_t end = text.find_first_of(" \n", at);
    words += (words.empty() ? "" : " ") + text.substr(at, end - at);
    at = end;
  }
  return words;
}

// The lines of the text longer than the columns.
std::vector<std::string> LinesLongerThan(const std::string& text, size_t columns) {
  std::vector<std::string> longer;
  for (size_t at = 0; at < text.size();) {
    const size_t end = std::min(text.find('\n', at), text.size());
    if (end - at > columns) longer.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return longer;
}

// A folder of HOME holding `game` copied half (its first disk image loose, the second missing) beside
// the other game, zipped or loose.
std::filesystem::path WriteGameCopiedHalf(const char* name, int game, bool otherZipped) {
  const std::filesystem::path dir = std::filesystem::path(std::getenv("HOME")) / name;
  WriteSyntheticGame(dir, game, false);
  WriteSyntheticGame(dir, 1 - game, otherZipped);
  std::filesystem::remove(dir / SyntheticDiskName(game, 2));
  return dir;
}

// A folder of HOME holding the first game's files, loose or zipped, that `damage` then spoils, beside
// the second game's Amiga and DOS files: two versions that borrow from the first game.
std::filesystem::path WriteFirstGameDamaged(const char* name, bool zipped,
                                            const std::function<void(const std::filesystem::path&)>& damage) {
  const std::filesystem::path dir = std::filesystem::path(std::getenv("HOME")) / name;
  WriteSyntheticGame(dir, 0, zipped);
  WriteSyntheticGame(dir, 1, false);
  WriteSyntheticDosGame(dir, 1, false);
  damage(dir);
  return dir;
}

TEST(AppTest, ADamagedOrHalfCopiedGameIsNamedWhetherThatGameIsPlayedOrLendsItsPictures) {
  namespace fs = std::filesystem;
  const fs::path home = fs::path(std::getenv("HOME"));
  // A game's files damaged or copied half (one disk image, the other missing), beside the other game.
  const fs::path damagedZip = home / "damaged-first-zip";
  WriteSyntheticGame(damagedZip, 0, true);
  WriteSyntheticGame(damagedZip, 1, true);
  fs::resize_file(damagedZip / SyntheticZipName(0), fs::file_size(damagedZip / SyntheticZipName(0)) / 2);
  const fs::path halfFirst = WriteGameCopiedHalf("half-first-copy", 0, true);
  const fs::path halfSecond = WriteGameCopiedHalf("half-second-copy", 1, true);
  // The second game in both versions is not offered beside the first game copied half: the start goes
  // straight to the refusal instead of a picker whose every choice ends in it.
  const fs::path halfFirstDos = WriteGameCopiedHalf("half-first-copy-dos", 0, false);
  WriteSyntheticDosGame(halfFirstDos, 1, false);
  // Nor beside the first game damaged: a zip cut short, a zip holding one image of two, an image that
  // fails its checksum.
  const fs::path firstCutShort = WriteFirstGameDamaged("first-zip-cut-short", true, [](const fs::path& d) {
    fs::resize_file(d / SyntheticZipName(0), fs::file_size(d / SyntheticZipName(0)) / 2);
  });
  const fs::path firstOneImage = WriteFirstGameDamaged("first-zip-one-image", true, [](const fs::path& d) {
    WriteZip(d / SyntheticZipName(0),
             {{SyntheticDiskName(0, 1), MakeSyntheticDisks(0, MakeSyntheticAmigaFiles(0)).disk1}});
  });
  const auto failChecksum = [](const fs::path& d) {
    std::fstream image(d / SyntheticDiskName(0, 2), std::ios::in | std::ios::out | std::ios::binary);
    image.seekg(1000);
    const int byte = image.get();
    image.seekp(1000);
    image.put(static_cast<char>(byte ^ 1));
  };
  const fs::path firstBadImage = WriteFirstGameDamaged("first-image-checksum", false, failChecksum);
  // With its DOS files beside it the first game has two versions of its own: it is not offered either,
  // or a picker would come up instead of the refusal.
  const fs::path firstBadImageWithDos =
      WriteFirstGameDamaged("first-image-checksum-with-dos", false, [&](const fs::path& d) {
        failChecksum(d);
        WriteSyntheticDosGame(d, 0, true);
      });

  const std::string damage = "Hollowmere: hm1amiga.zip is damaged: not a zip archive, or cut short\n";
  const std::string half = "Hollowmere: HM1AMIGA_DISK2.adf is missing\n";
  // The second game draws its name entry and save screens with the first game's pictures. A player
  // who has only the second game is told how to play it.
  const std::string lent = "Hollowmere 2 takes pictures from the files of ";
  const std::string waysOn =
      "To play Hollowmere 2, copy HM1AMIGA_DISK2.adf into this folder, or move HM1AMIGA_DISK1.adf out of it "
      "to play without the pictures of Hollowmere: then the name entry, the save and load screens, the hall "
      "of fame and the transmission view stay dark, the speech balloons show their text alone and the "
      "calendar does not open.\n";
  // Damaged, the first game's files go whole: any of them left there is loaded.
  const std::string without =
      " out of this folder to play without the pictures of Hollowmere: then the name entry, the save and "
      "load screens, the hall of fame and the transmission view stay dark, the speech balloons show their "
      "text alone and the calendar does not open.\n";
  const std::string moveZip = "To play Hollowmere 2, move hm1amiga.zip" + without;
  const std::string moveImages =
      "To play Hollowmere 2, move HM1AMIGA_DISK1.adf and HM1AMIGA_DISK2.adf" + without;
  const struct {
    const fs::path& data;
    const char* flag;  // --mute: no game asked for
    std::string reason;
  } cases[] = {
      {damagedZip, "--hm1", damage},
      {damagedZip, "--hm2", lent + damage + moveZip},
      {damagedZip, "--mute", lent + damage + moveZip},
      {halfFirst, "--hm1", half},
      {halfFirst, "--hm2", lent + half + waysOn},
      {halfFirst, "--mute", lent + half + waysOn},
      {halfSecond, "--hm2", "Hollowmere 2: HM2AMIGA_DISK2.adf is missing\n"},
      {halfFirstDos, "--mute", lent + half + waysOn},
      {firstCutShort, "--mute", lent + damage + moveZip},
      {firstOneImage, "--mute",
       lent +
           "Hollowmere: could not read both disk images: HM1AMIGA_DISK2.adf cannot be read from hm1amiga.zip "
           "(the archive lacks it or is damaged)\n" +
           moveZip},
      {firstBadImage, "--mute",
       lent + "Hollowmere: HM1AMIGA_DISK2.adf is corrupted (checksum mismatch)\n" + moveImages},
      {firstBadImageWithDos, "--mute",
       lent + "Hollowmere: HM1AMIGA_DISK2.adf is corrupted (checksum mismatch)\n" + moveImages},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.data.filename().string() + " " + c.flag);
    // A game that got through start-up without the pictures says so in the log.
    const RunResult r = StartAndClose(c.data, c.flag, [&] {
      const std::string log = FileText(c.data / "stderr.txt");
      return log.find("Asset not found") != std::string::npos ||
             log.find("which are not in") != std::string::npos;
    });
    EXPECT_EQ(r.exitCode, 1) << r.output;
    // Said once, in lines that a terminal and a message box on a small screen show whole.
    const std::string report = "The game could not be started from the folder\n  " + c.data.string() + "\n" +
                               c.reason +
                               "To choose another folder, start the program as: quernwick -config\n";
    const std::string last = "quernwick -config\n";
    const size_t from = r.output.find("The game could not be started");
    const size_t to = r.output.find(last, from);
    // Each row's own failure: a row without the report does not hide the rows after it.
    if (to == std::string::npos) {
      ADD_FAILURE() << "no report: " << r.output;
      continue;
    }
    const std::string shown = r.output.substr(from, to + last.size() - from);
    EXPECT_EQ(Words(shown), Words(report)) << r.output;
    EXPECT_EQ(LinesLongerThan(shown, 80), std::vector<std::string>{}) << r.output;
    EXPECT_EQ(Occurrences(Words(r.output), Words(c.reason)), 1) << r.output;
    EXPECT_EQ(Occurrences(r.output, "is not offered"), 0) << r.output;
    // The zip reader's own line would say the lacking image a second time.
    EXPECT_EQ(Occurrences(r.output, "ZipExtractToMemory"), 0) << r.output;
  }
}

// The other game is played than the one copied half, or than the one asked for that is not there:
// one warning says which game is not played and why.
TEST(AppTest, AGameCopiedHalfOrAskedForAndAbsentIsNamedWhenTheOtherIsPlayed) {
  namespace fs = std::filesystem;
  const fs::path halfSecond = WriteGameCopiedHalf("second-copied-half", 1, true);
  const fs::path secondOnly = fs::path(std::getenv("HOME")) / "second-only";
  WriteSyntheticGame(secondOnly, 1, true);
  const struct {
    const fs::path& data;
    const char* flag;
    std::string warning;
    int warnings;  // in all, but the search for the folder's, which comes on it last
  } cases[] = {
      {halfSecond, "--mute",
       "Hollowmere 2 is not offered: HM2AMIGA_DISK1.adf lies in " + halfSecond.string() +
           " without HM2AMIGA_DISK2.adf (copy it there to play Hollowmere 2)\n",
       1},
      // The second game also says which of its screens stay dark without the first game's pictures.
      {secondOnly, "--hm1",
       "Hollowmere is not in " + secondOnly.string() +
           " (HM1AMIGA_DISK1.adf and HM1AMIGA_DISK2.adf, or hm1amiga.zip): playing Hollowmere 2 instead\n",
       2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.data.filename().string() + " " + c.flag);
    const RunResult r = StartAndClose(
        c.data, c.flag, [&] { return FileText(c.data / "stderr.txt").find(c.warning) != std::string::npos; });
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(Occurrences(r.output, c.warning), 1) << r.output;
    EXPECT_EQ(Occurrences(r.output, "WARN: ") - Occurrences(r.output, "WARN: ValidateGamePath"), c.warnings)
        << r.output;
  }
}

// The box that tells why the game did not start, on a private X server.
class ErrorBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"Xvfb", "xwininfo"}) {
      if (!xtest::OnPath(tool))
        GTEST_SKIP() << tool << " is not installed (scripts/install-deps.sh installs it)";
    }
    ASSERT_FALSE(x.Display().empty()) << "Xvfb did not start";
  }

  xtest::XServer x;
};

TEST_F(ErrorBoxTest, ATerminationSignalEndsAFailedStartWithCode1WithoutWaitingOnTheErrorBox) {
  namespace fs = std::filesystem;
  const fs::path data = fs::path(std::getenv("HOME")) / "damaged-under-x";
  WriteSyntheticGame(data, 0, false);
  fs::resize_file(data / SyntheticDiskName(0, 2), 5000);
  const auto boxShown = [&] {
    return !x.Run("xwininfo -root -tree | grep 'the game files cannot be used'").empty();
  };
  // Sent while the box waits for its click, or already pending when the program begins: SDL then
  // takes it as a quit asked before the start fails.
  for (const bool pendingAtStart : {false, true}) {
    SCOPED_TRACE(pendingAtStart ? "signal pending at start" : "signal sent to the box");
    const fs::path err = data / "stderr.txt";
    const pid_t pid = xtest::StartProgram(x, kBin, data, data, {"--hm1"}, err, pendingAtStart);
    int status = 0;
    bool ended = false;
    bool box = false;
    for (int i = 0; i < 1200 && !box && !ended; ++i) {
      xtest::Sleep(100);
      ended = waitpid(pid, &status, WNOHANG) == pid;
      box = boxShown();
    }
    if (pendingAtStart) {
      EXPECT_FALSE(box) << "the box waits for a click though the program was asked to end";
    } else {
      ASSERT_TRUE(box) << FileText(err);
      kill(pid, SIGTERM);
    }
    for (int i = 0; i < 300 && !ended; ++i) {
      xtest::Sleep(100);
      ended = waitpid(pid, &status, WNOHANG) == pid;
    }
    if (!ended) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    ASSERT_TRUE(ended) << "the program stayed";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(FileText(err).find("The game could not be started from the folder"), std::string::npos)
        << FileText(err);
    // The box goes with the program.
    for (int i = 0; i < 100 && box; ++i) {
      xtest::Sleep(100);
      box = boxShown();
    }
    EXPECT_FALSE(box) << "the box stayed";
  }
}

// The box names the missing image and both ways on, a sentence of some 300 characters: it stands in
// lines, so that the box fits a screen 1,024 pixels wide, and on the screen, so that the player can
// read every word.
TEST_F(ErrorBoxTest, TheRefusalBoxStandsWholeOnAScreen1024PixelsWide) {
  namespace fs = std::filesystem;
  const fs::path data = WriteGameCopiedHalf("half-first-under-x", 0, true);
  const fs::path err = data / "stderr.txt";
  const pid_t pid = xtest::StartProgram(x, kBin, data, data, {"--hm2"}, err);
  // The box's line in the tree ends with its place: ... 590x232+25+82  +25+82 (or +-495+82)
  std::string place;
  for (int i = 0; i < 1200 && place.empty() && !xtest::Ended(pid); ++i) {
    xtest::Sleep(100);
    place = x.Run(
        "xwininfo -root -tree | grep 'the game files cannot be used' | head -n 1 |"
        " sed -n 's/.* \\([0-9][0-9]*\\)x[0-9][0-9]*+*\\(-*[0-9][0-9]*\\)[-+].*/\\1 \\2/p'");
  }
  kill(pid, SIGTERM);
  xtest::Ended(pid, true);
  ASSERT_FALSE(place.empty()) << "no box: " << xtest::Report(pid);
  const int width = std::stoi(place);
  const int left = std::stoi(place.substr(place.find(' ') + 1));
  EXPECT_LE(width, 1024) << place;
  // And it stands whole on the server's screen, 640 pixels wide.
  EXPECT_GE(left, 0) << place;
  EXPECT_LE(left + width, std::stoi(x.Run("xwininfo -root | sed -n 's/^ *Width: //p'"))) << place;
  EXPECT_NE(FileText(err).find("To play Hollowmere 2, copy HM1AMIGA_DISK2.adf"), std::string::npos)
      << FileText(err);
}

}  // namespace
