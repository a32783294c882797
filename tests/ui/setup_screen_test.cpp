#include "ui/setup_screen.h"

#include <unistd.h>

#include <fstream>
#include <functional>
#include <random>

#include "data/asset_manager.h"
#include "support/log_capture.h"
#include "support/pure/zip_writer.h"
#include "ui/screen_test_support.h"
#include "ui/setup_fonts.h"

namespace fs = std::filesystem;

namespace {

// Runs with the current directory in a fresh folder named "hm-empty" under HOME, so that no search
// place holds a game and the welcome screen shows that folder.
class SetupScreenTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    oldCwd_ = fs::current_path();
    root_ = fs::path(std::getenv("HOME")) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(root_);
    fs::create_directories(root_ / "hm-empty");
    fs::current_path(root_ / "hm-empty");
    unsetenv("HOLLOWMERE_DATA");
    fs::remove(AssetManager::GetConfigFilePath());
  }
  void TearDown() override {
    fs::current_path(oldCwd_);
    unsetenv("HOLLOWMERE_DATA");
    fs::remove(AssetManager::GetConfigFilePath());
    ScreenTest::TearDown();
  }

  fs::path oldCwd_;
  fs::path root_;
};

constexpr int kRowY = 44;  // first browser row; rows are 10 pixels apart

// The selection frame of browser row r (counted from the first visible row) is yellow.
bool RowSelected(const std::vector<unsigned char>& rgba, int r) {
  return ScreenTest::Is(ScreenTest::At(rgba, 3, kRowY + r * 10 - 1), 255, 255, 0);
}

// The yellow focus ring around the welcome button at x (15 Browse, 115 Start game, 215 Quit).
bool Focused(const std::vector<unsigned char>& rgba, int x) {
  return ScreenTest::Is(ScreenTest::At(rgba, x - 2, 176), 255, 255, 0);
}

TEST_F(SetupScreenTest, NoGameShowsWhatIsMissingAndQuits) {
  std::vector<unsigned char> first, afterTab, afterRight;
  Script({[] {},
          [&] {
            first = Capture();
            Key(SDL_SCANCODE_TAB);
          },
          [&] {
            afterTab = Capture();
            Key(SDL_SCANCODE_RIGHT);
          },
          [&] {
            afterRight = Capture();
            Key(SDL_SCANCODE_ESCAPE);
          }});
  EXPECT_EQ(RunConfigScreen(renderer_), fs::path());
  ExpectGolden("setup_screen", "no_game", first);
  EXPECT_TRUE(Focused(first, 15));
  EXPECT_TRUE(Is(At(first, 116, 179), 110, 110, 110));  // "Start game" outline in grey
  // Tab and Right skip the disabled "Start game".
  EXPECT_TRUE(Focused(afterTab, 215));
  EXPECT_TRUE(Focused(afterRight, 15));
}

TEST_F(SetupScreenTest, DroppedZipEnablesStartGame) {
  const fs::path games = root_ / "games";
  fs::create_directories(games);
  WriteZipOfNames(games / "hm1amiga.zip", {"HM1AMIGA_DISK1.adf", "HM1AMIGA_DISK2.adf"});
  std::vector<unsigned char> found;
  Script({[&] { Drop(games / "hm1amiga.zip"); },
          [&] {
            found = Capture();
            Key(SDL_SCANCODE_RETURN);
          }});
  EXPECT_EQ(RunConfigScreen(renderer_), fs::weakly_canonical(games));
  ExpectGolden("setup_screen", "found", found);
  EXPECT_TRUE(Focused(found, 115));
  EXPECT_TRUE(Is(At(found, 116, 179), 255, 255, 255));
}

TEST_F(SetupScreenTest, ClickingStartGameReturnsTheFoundFolder) {
  // A game in the current directory is chosen at once, with the focus on "Start game".
  TouchFile(root_ / "hm-empty" / "HM2AMIGA_DISK1.adf");
  TouchFile(root_ / "hm-empty" / "HM2AMIGA_DISK2.adf");
  Script({[] {
    Mouse(SDL_MOUSEBUTTONDOWN, 150, 185);
    Mouse(SDL_MOUSEBUTTONUP, 150, 185);
  }});
  EXPECT_EQ(RunConfigScreen(renderer_), fs::current_path());
}

TEST_F(SetupScreenTest, StartsFromTheRememberedFolder) {
  const fs::path remembered = root_ / "remembered";
  TouchFile(remembered / "HM1AMIGA_DISK1.adf");
  TouchFile(remembered / "HM1AMIGA_DISK2.adf");
  AssetManager::SaveGamePath(remembered);
  Script({[] { Key(SDL_SCANCODE_RETURN); }});  // "Start game" has the focus
  EXPECT_EQ(RunConfigScreen(renderer_), remembered);

  // Without a game anywhere the browser still opens there: rows "[ Use this folder ]", "..", "sub  *".
  fs::remove(remembered / "HM1AMIGA_DISK2.adf");
  TouchFile(remembered / "sub" / "HM2AMIGA_DISK1.adf");
  TouchFile(remembered / "sub" / "HM2AMIGA_DISK2.adf");
  Script({[] { Key(SDL_SCANCODE_F); },
          [] {
            Key(SDL_SCANCODE_END);
            Key(SDL_SCANCODE_RETURN);  // into sub
          },
          [] { Key(SDL_SCANCODE_RETURN); },  // "[ Use this folder ]"
          [] { Key(SDL_SCANCODE_RETURN); }});
  EXPECT_EQ(RunConfigScreen(renderer_), fs::weakly_canonical(remembered / "sub"));
}

TEST_F(SetupScreenTest, BrowserListsFoldersAndChoosesOne) {
  // The browser shows the end of the folder's path: a long fixed name keeps the temporary part of
  // it out of the picture.
  const fs::path here = root_ / "a-folder-whose-long-name-keeps-the-temporary-part-out-of-the-picture" / "hm";
  for (const char* d : {"Gamma", "Alpha", ".hidden", "beta"}) fs::create_directories(here / d);
  TouchFile(here / "Gamma" / "HM1AMIGA_DISK1.adf");
  fs::current_path(here);
  std::vector<unsigned char> browser, chosen;
  Script({[] { Key(SDL_SCANCODE_F); },
          [&] {
            browser = Capture();
            for (int i = 0; i < 4; ++i) Key(SDL_SCANCODE_DOWN);
            Key(SDL_SCANCODE_RETURN);  // into Gamma
          },
          [] { Key(SDL_SCANCODE_RETURN); },  // "[ Use this folder ]"
          [&] {
            chosen = Capture();
            Key(SDL_SCANCODE_ESCAPE);
          }});
  EXPECT_EQ(RunConfigScreen(renderer_), fs::path());
  // Rows: "[ Use this folder ]", "..", Alpha, beta, "Gamma  *"; the mark note at the bottom.
  ExpectGolden("setup_screen", "browser", browser);
  // One disk image marks the folder but is not a game: "Start game" stays grey.
  EXPECT_TRUE(Is(At(chosen, 116, 179), 110, 110, 110));
  EXPECT_TRUE(Focused(chosen, 15));
}

TEST_F(SetupScreenTest, NamesOutsideTheFontAreReadableAndStayInsideTheFrame) {
  // Each character the font lacks shows as one '?'; names too long for their line end in "...",
  // a marked row keeps its mark.
  const fs::path here = root_ / "a-folder-whose-long-name-keeps-the-temporary-part-out-of-the-picture" /
                        "ünïcödé-and-a-name-far-too-long-for-one-line-of-the-welcome-screen";
  for (const char* d : {"ünïcödé dir", "日本", "日本語"}) fs::create_directories(here / d);
  const fs::path longName = here / "a-name-far-too-long-for-one-row-of-the-folder-browser-with-a-game-inside";
  TouchFile(longName / "hm1amiga.zip");
  fs::current_path(here);
  std::vector<unsigned char> welcome, browser;
  Script({[] {},
          [&] {
            welcome = Capture();
            Key(SDL_SCANCODE_F);
          },
          [&] {
            browser = Capture();
            Key(SDL_SCANCODE_ESCAPE);
            Key(SDL_SCANCODE_ESCAPE);
          }});
  EXPECT_EQ(RunConfigScreen(renderer_), fs::path());
  ExpectGolden("setup_screen", "long_names_welcome", welcome);
  ExpectGolden("setup_screen", "long_names_browser", browser);
  // Between the text and the right frame line only the background shows.
  for (const auto* shot : {&welcome, &browser}) {
    for (int y = 20; y < 150; ++y) {
      for (int x = 317; x < 319; ++x) {
        ASSERT_TRUE(Is(At(*shot, x, y), 0, 208, 0)) << x << "," << y;
      }
    }
  }
}

TEST_F(SetupScreenTest, BrowserScrollsAndTakesOneStickStepAtATime) {
  for (int i = 0; i < 20; ++i) fs::create_directories(root_ / "hm-empty" / ("d" + std::to_string(10 + i)));
  std::vector<unsigned char> atEnd, atHome, afterStick, afterClickBelow;
  Script({[] { Key(SDL_SCANCODE_F); }, [] { Key(SDL_SCANCODE_END); },
          [&] {
            atEnd = Capture();
            Key(SDL_SCANCODE_HOME);
            Key(SDL_SCANCODE_UP);
          },
          [&] {
            atHome = Capture();
            Stick(SDL_CONTROLLER_AXIS_LEFTY, 20000);
            Stick(SDL_CONTROLLER_AXIS_LEFTY, 30000);
          },
          [&] {
            afterStick = Capture();
            Stick(SDL_CONTROLLER_AXIS_LEFTY, 0);
            Stick(SDL_CONTROLLER_AXIS_LEFTY, 20000);
          },
          [&] {
            afterClickBelow = Capture();
            Key(SDL_SCANCODE_ESCAPE);
            Key(SDL_SCANCODE_ESCAPE);
          }});
  EXPECT_EQ(RunConfigScreen(renderer_), fs::path());
  EXPECT_TRUE(RowSelected(atEnd, 10));  // the last of 22 rows is the bottom visible row
  EXPECT_FALSE(RowSelected(atEnd, 9));
  EXPECT_TRUE(RowSelected(atHome, 0));
  EXPECT_TRUE(RowSelected(afterStick, 1));
  EXPECT_TRUE(RowSelected(afterClickBelow, 2));
}

TEST_F(SetupScreenTest, ClickBelowTheLastRowDoesNothing) {
  fs::create_directories(root_ / "hm-empty" / "only");
  std::vector<unsigned char> shot;
  Script({[] { Key(SDL_SCANCODE_F); },
          [] {
            Mouse(SDL_MOUSEBUTTONDOWN, 50, kRowY + 5 * 10 + 3);
            Key(SDL_SCANCODE_DOWN);
          },
          [&] {
            shot = Capture();
            Key(SDL_SCANCODE_ESCAPE);
            Key(SDL_SCANCODE_ESCAPE);
          }});
  EXPECT_EQ(RunConfigScreen(renderer_), fs::path());
  EXPECT_TRUE(RowSelected(shot, 1));
}

// The first game's zip, cut short.
void WriteTruncatedZip(const fs::path& zip) {
  WriteZipOfNames(zip, {"HM1AMIGA_DISK1.adf", "HM1AMIGA_DISK2.adf"});
  fs::resize_file(zip, fs::file_size(zip) / 2);
}

TEST_F(SetupScreenTest, ADamagedZipIsNamedWithWhatIsWrong) {
  const auto random = [](const fs::path& zip) {
    std::mt19937 bytes(7);
    std::ofstream out(zip, std::ios::binary);
    for (int i = 0; i < 5000; ++i) out.put(static_cast<char>(bytes()));
  };
  const auto folder = [](const fs::path& zip) { fs::create_directories(zip / "HM1AMIGA_DISK1.adf"); };
  const struct {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* problem;
  } cases[] = {
      {"random", random, "hm1amiga.zip is damaged: not a zip archive, or cut short"},
      {"truncated", WriteTruncatedZip, "hm1amiga.zip is damaged: not a zip archive, or cut short"},
      {"folder", folder, "hm1amiga.zip is a folder, not a zip archive"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path d = root_ / c.name;
    fs::create_directories(d);
    c.make(d / "hm1amiga.zip");
    LogCapture log;
    const std::vector<ZipPackStatus> s = CheckZipPacks(d);
    EXPECT_TRUE(s[0].archivePresent);
    EXPECT_FALSE(s[0].found);
    EXPECT_EQ(s[0].problem, c.problem);
    EXPECT_EQ(log.Count(c.problem), 1);
    EXPECT_TRUE(s[1].problem.empty());  // not there at all
  }

  // The welcome screen says "[DAMAGED]" on the archive's line, and why below.
  WriteTruncatedZip(root_ / "hm-empty" / "hm1amiga.zip");
  std::vector<unsigned char> welcome;
  Script({[] {},
          [&] {
            welcome = Capture();
            Key(SDL_SCANCODE_ESCAPE);
          }});
  EXPECT_EQ(RunConfigScreen(renderer_), fs::path());
  ExpectGolden("setup_screen", "damaged_zip", welcome);
}

// With no game anywhere, the screen opens on the searched folder that holds a damaged game archive,
// wherever it stands among the places, and the log names the archive by its path, once.
TEST_F(SetupScreenTest, OpensOnTheSearchedFolderWithADamagedZip) {
  const std::string problem = "hm1amiga.zip is damaged: not a zip archive, or cut short";
  // Named like the current directory, so that the welcome screen is the one of a damaged zip there.
  const fs::path elsewhere = root_ / "elsewhere" / "hm-empty";
  fs::create_directories(elsewhere);
  WriteTruncatedZip(elsewhere / "hm1amiga.zip");
  setenv("HOLLOWMERE_DATA", elsewhere.c_str(), 1);
  std::vector<unsigned char> welcome;
  Script({[] {},
          [&] {
            welcome = Capture();
            Key(SDL_SCANCODE_ESCAPE);
          }});
  {
    LogCapture log;
    EXPECT_EQ(RunConfigScreen(renderer_), fs::path());
    EXPECT_EQ(log.Count((elsewhere / problem).string()), 1);
  }
  ExpectGolden("setup_screen", "damaged_zip", welcome);

  // The parent directory and HOLLOWMERE_DATA name the same folder: it is tested once.
  fs::remove_all(root_ / "elsewhere");
  WriteTruncatedZip(root_ / "hm1amiga.zip");
  setenv("HOLLOWMERE_DATA", root_.c_str(), 1);
  Script({[] { Key(SDL_SCANCODE_ESCAPE); }});
  LogCapture log;
  EXPECT_EQ(RunConfigScreen(renderer_), fs::path());
  EXPECT_EQ(log.Count(problem), 1);
}

TEST_F(SetupScreenTest, ArchiveStatusesAndFolderHelpers) {
  const fs::path d = root_ / "packs";
  fs::create_directories(d);
  WriteZipOfNames(d / "hm1amiga.zip", {"HM1AMIGA_DISK1.adf"});  // lacks the second image
  WriteZipOfNames(d / "hm2amiga.zip", {"HM2AMIGA_DISK1.adf"});
  TouchFile(d / "HM2AMIGA_DISK1.adf");
  TouchFile(d / "HM2AMIGA_DISK2.adf");
  TouchFile(d / "hmsepc.zip");
  std::vector<ZipPackStatus> s = CheckZipPacks(d);
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(s[0].name, "hm1amiga.zip");
  EXPECT_TRUE(s[0].archivePresent);
  EXPECT_FALSE(s[0].found);
  EXPECT_TRUE(s[0].problem.empty());  // it opens: the member is missing, not the archive damaged
  EXPECT_TRUE(s[1].found);            // the images lie loose beside the incomplete zip
  EXPECT_TRUE(s[2].found);
  EXPECT_FALSE(s[2].required);
  EXPECT_TRUE(AnyRequiredPackFound(s));
  EXPECT_FALSE(AnyRequiredPackFound(CheckZipPacks(root_ / "hm-empty")));

  // Names in another letter case count like the listed ones.
  const fs::path other = root_ / "other-case";
  fs::create_directories(other);
  WriteZipOfNames(other / "HM1AMIGA.ZIP", {"hm1amiga_disk1.adf", "hm1amiga_disk2.adf"});
  TouchFile(other / "hm2amiga_disk1.ADF");
  TouchFile(other / "hm2amiga_disk2.ADF");
  s = CheckZipPacks(other);
  EXPECT_TRUE(s[0].archivePresent);
  EXPECT_TRUE(s[0].found);
  EXPECT_TRUE(s[1].found);
  EXPECT_TRUE(FolderHasGameFiles(other));

  fs::create_directories(d / "sub");
  EXPECT_TRUE(FolderHasGameFiles(d));
  EXPECT_FALSE(FolderHasGameFiles(d / "sub"));
  EXPECT_EQ(ListSubfolders(d), std::vector<fs::path>{d / "sub"});
  EXPECT_TRUE(ListSubfolders(d / "missing").empty());

  SFont_Font* font = MakeSetupFont(SetupFontId::G1, nullptr);
  ASSERT_NE(font, nullptr);
  const std::string path = "/a/rather/long/path/to/the/folder/where/the/game/files/of/hollowmere/are/kept";
  const std::string elided = ElideFront(font, path, 120);
  EXPECT_EQ(elided.rfind("...", 0), 0u);
  EXPECT_LE(SFont_TextWidth(font, elided.c_str()), 120);
  EXPECT_EQ(path.substr(path.size() - (elided.size() - 3)), elided.substr(3));
  EXPECT_EQ(ElideFront(font, "short", 120), "short");
  const std::string cut = TruncateToWidth(font, path, 60);
  EXPECT_EQ(path.rfind(cut, 0), 0u);
  EXPECT_LE(SFont_TextWidth(font, cut.c_str()), 60);
  SFont_FreeFont(font);
  EXPECT_EQ(NormaliseFolder(d / "sub" / ".."), fs::weakly_canonical(d));
}

}  // namespace
