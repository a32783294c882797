/*
 * Runs the setup screen that picks the folder holding the game's files before the game starts. It
 * returns that folder, or an empty path when the player quits or the screen cannot be built.
 * RunConfigScreen makes the fonts and a 320x200 surface, then runs ConfigScreen's loop. The loop
 * switches between a welcome screen with three buttons and a folder browser. Each frame redraws
 * the active screen into the surface, copies the surface to the renderer, and on the welcome
 * screen adds the buttons and the focus ring. CheckZipPacks gives each pack's status for a folder;
 * that status decides whether "Start game" works and what each pack's line says.
 */
#include "ui/setup_screen.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <system_error>

#include "data/asset_manager.h"
#include "data/find_game_file.h"
#include "data/formats/zip_member.h"
#include "data/game_files.h"
#include "data/game_files_loader.h"
#include "ui/button.h"
#include "ui/screen_loop.h"
#include "ui/setup_fonts.h"

namespace fs = std::filesystem;

namespace {

constexpr SDL_Color kWhite{255, 255, 255, 255};
constexpr SDL_Color kBlack{0, 0, 0, 255};
constexpr SDL_Color kGrey{110, 110, 110, 255};
// Y of the first browser row; mouse presses above it do not pick a row.
constexpr int kListTop = 44;
// The widest text of a browser row and of a line of the welcome screen, inside the frame.
constexpr int kRowTextWidth = 306;
constexpr int kLineTextWidth = 310;

void Write(SDL_Surface* s, const SFont_Font* font, int x, int y, const std::string& text) {
  SFont_Write(s, font, x, y, text.c_str());
}

void WriteCenter(SDL_Surface* s, const SFont_Font* font, int y, const std::string& text) {
  SFont_WriteCenter(s, font, y, text.c_str());
}

int Width(const SFont_Font* font, const std::string& text) {
  return SFont_TextWidth(font, text.c_str());
}

void FillRect(SDL_Surface* s, const SDL_Rect& r, Uint8 red, Uint8 green, Uint8 blue) {
  SDL_FillRect(s, &r, SDL_MapRGB(s->format, red, green, blue));
}

// text in lines no wider than maxWidth, broken at blanks; a word wider than that on its own is cut.
std::vector<std::string> WrapToWidth(const SFont_Font* font, const std::string& text, int maxWidth) {
  std::vector<std::string> lines;
  std::string line;
  size_t start = 0;
  while (start < text.size()) {
    const size_t blank = text.find(' ', start);
    const std::string word =
        text.substr(start, blank == std::string::npos ? std::string::npos : blank - start);
    start = blank == std::string::npos ? text.size() : blank + 1;
    const std::string joined = line.empty() ? word : line + " " + word;
    if (line.empty() || Width(font, joined) <= maxWidth) {
      line = joined;
      continue;
    }
    // The full line is closed, and the word that did not fit starts the next line.
    lines.push_back(TruncateToWidth(font, line, maxWidth));
    line = word;
  }
  if (!line.empty()) lines.push_back(TruncateToWidth(font, line, maxWidth));
  return lines;
}

// Reads only the key part of the event, so callers check for SDL_KEYDOWN first.
bool IsEnter(const SDL_Event& e) {
  return e.key.keysym.scancode == SDL_SCANCODE_RETURN || e.key.keysym.scancode == SDL_SCANCODE_KP_ENTER;
}

// The screen's state for one run.
class ConfigScreen {
 public:
  // rowHeight_ is declared before visibleRows_, so it is set when visibleRows_ uses it; an 8-pixel
  // font gives rows of 10 and (148 - 30) / 10 = 11 visible rows.
  ConfigScreen(SDL_Surface* surface, SFont_Font* title, SFont_Font* text)
      : surface_(surface),
        title_(title),
        text_(text),
        rowHeight_(SFont_TextHeight(text) + 2),
        visibleRows_((148 - 3 * rowHeight_) / rowHeight_) {}

  // PickInitialFolder sets ok_ before MakeButtons, so "Start game" is first built in the right
  // state.
  fs::path Run(SDL_Renderer* renderer) {
    PickInitialFolder();
    MakeButtons();
    builtOk_ = ok_;
    focus_ = ok_ ? 1 : 0;
    for (int frame = 0; running_; ++frame) {
      if (!PollScreenEvents(frame, [this](const SDL_Event& e) { HandleEvent(e); })) running_ = false;
      // A drop or the browser can change ok_; the start button is then rebuilt, and focus goes to
      // Start when it works, else to Browse.
      if (ok_ != builtOk_) {
        MakeStartButton();
        builtOk_ = ok_;
        focus_ = ok_ ? 1 : 0;
      }
      Draw(renderer);
      SDL_RenderPresent(renderer);
      // About 60 frames a second; result_ stays empty unless "Start game" was clicked.
      SDL_Delay(16);
    }
    return result_;
  }

 private:
  // The folder remembered from the last start comes first, then the search places; when none holds
  // a game, the first that holds a damaged game archive is shown, so that its line says what is wrong;
  // failing that, the remembered folder still beats the current directory: that is where the
  // player's files were, and where the browser is most useful.
  void PickInitialFolder() {
    const fs::path remembered = AssetManager::LoadSavedGamePath();
    std::vector<fs::path> places;
    if (!remembered.empty()) places.push_back(remembered);
    for (const AssetManager::GameSearchPath& candidate : AssetManager::GetGameSearchPaths()) {
      places.push_back(candidate.path);
    }
    // A folder named by several places (HOLLOWMERE_DATA set to the parent directory) is tested, and
    // its damage logged, once.
    std::vector<fs::path> tested;
    bool damaged = false;
    for (const fs::path& place : places) {
      const fs::path folder = NormaliseFolder(place);
      // Duplicates are found by normalised path, but CheckZipPacks is given the place as it was
      // listed.
      if (std::find(tested.begin(), tested.end(), folder) != tested.end()) continue;
      tested.push_back(folder);
      std::vector<ZipPackStatus> statuses = CheckZipPacks(place);
      if (AnyRequiredPackFound(statuses)) {
        chosen_ = place;
        statuses_ = std::move(statuses);
        ok_ = true;
        return;
      }
      // Only the first damaged place is kept; later ones are still tested and may yet hold a game.
      if (!damaged && std::any_of(statuses.begin(), statuses.end(),
                                  [](const ZipPackStatus& s) { return s.required && !s.problem.empty(); })) {
        damaged = true;
        chosen_ = place;
        statuses_ = std::move(statuses);
      }
    }
    ok_ = false;
    if (damaged) return;
    std::error_code ec;
    // If current_path fails, ec is set and the result is an empty path.
    chosen_ = remembered.empty() ? fs::current_path(ec) : remembered;
    statuses_ = CheckZipPacks(chosen_);
  }

  // The slots of buttons_ are 0 Browse, 1 Start and 2 Quit; focus_ and MoveFocus rely on this
  // order.
  void MakeButtons() {
    ButtonConfig browse;
    browse.rect = {15, 178, 90, 16};
    browse.label = "Browse";
    browse.onClick = [this] { OpenBrowser(); };
    browse.textColor = kWhite;
    browse.fillColor = kBlack;
    browse.outlineColor = kWhite;
    browse.font = text_;
    buttons_[0] = std::make_unique<Button>(browse);
    // Quit copies Browse's look and changes only its place, label and action.
    ButtonConfig quit = browse;
    quit.rect = {215, 178, 90, 16};
    quit.label = "Quit";
    quit.onClick = [this] { running_ = false; };
    buttons_[2] = std::make_unique<Button>(quit);
    MakeStartButton();
  }

  // "Start game" does nothing, and shows it in grey, while no game is in the chosen folder.
  void MakeStartButton() {
    ButtonConfig start;
    start.rect = {115, 178, 90, 16};
    start.label = "Start game";
    start.textColor = ok_ ? kWhite : kGrey;
    start.fillColor = kBlack;
    start.outlineColor = ok_ ? kWhite : kGrey;
    start.font = text_;
    if (ok_) {
      start.onClick = [this] {
        result_ = chosen_;
        running_ = false;
      };
    }
    buttons_[1] = std::make_unique<Button>(start);
  }

  // Drops work on both screens; while browsing, other events go only to the browser, so the hidden
  // buttons get no clicks.
  void HandleEvent(const SDL_Event& e) {
    if (e.type == SDL_DROPFILE) {
      HandleDrop(e);
      return;
    }
    if (browsing_) {
      HandleBrowserEvent(e);
      return;
    }
    HandleWelcomeEvent(e);
    for (auto& button : buttons_) button->HandleEvent(e);
  }

  // A dropped file, such as an archive, or a path whose type cannot be read, gives its parent
  // folder: /games/hm1.zip becomes /games.
  void HandleDrop(const SDL_Event& e) {
    fs::path dropped;
    if (e.drop.file) dropped = e.drop.file;
    std::error_code ec;
    if (!dropped.empty()) {
      const bool isDir = fs::is_directory(dropped, ec);
      if (ec || !isDir) dropped = dropped.parent_path();
    }
    if (!dropped.empty()) UseFolder(NormaliseFolder(dropped));
  }

  void HandleWelcomeEvent(const SDL_Event& e) {
    if (e.type == SDL_KEYDOWN) {
      switch (e.key.keysym.scancode) {
        case SDL_SCANCODE_F:
          OpenBrowser();
          break;
        case SDL_SCANCODE_Q:
        case SDL_SCANCODE_ESCAPE:
          running_ = false;
          break;
        case SDL_SCANCODE_TAB:
        case SDL_SCANCODE_RIGHT:
          MoveFocus(1);
          break;
        case SDL_SCANCODE_LEFT:
          MoveFocus(-1);
          break;
        default:
          if (IsEnter(e)) ActivateFocus();
          break;
      }
    } else if (e.type == SDL_CONTROLLERBUTTONDOWN) {
      switch (e.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_A:
        case SDL_CONTROLLER_BUTTON_START:
          ActivateFocus();
          break;
        case SDL_CONTROLLER_BUTTON_B:
          running_ = false;
          break;
        case SDL_CONTROLLER_BUTTON_X:
        case SDL_CONTROLLER_BUTTON_Y:
          OpenBrowser();
          break;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
          MoveFocus(-1);
          break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
          MoveFocus(1);
          break;
        default:
          break;
      }
    } else if (e.type == SDL_CONTROLLERAXISMOTION && e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
      if (const int step = StickStep(e.caxis.value, &welcomeStick_)) MoveFocus(step);
    }
  }

  // rows counts every entry, including "[ Use this folder ]", so Home and End move by the full
  // count and MoveSelection clamps to the first or last row.
  void HandleBrowserEvent(const SDL_Event& e) {
    const int rows = static_cast<int>(entryNames_.size());
    if (e.type == SDL_KEYDOWN) {
      switch (e.key.keysym.scancode) {
        case SDL_SCANCODE_ESCAPE:
          browsing_ = false;
          break;
        case SDL_SCANCODE_UP:
          MoveSelection(-1);
          break;
        case SDL_SCANCODE_DOWN:
          MoveSelection(1);
          break;
        case SDL_SCANCODE_PAGEUP:
          MoveSelection(-visibleRows_);
          break;
        case SDL_SCANCODE_PAGEDOWN:
          MoveSelection(visibleRows_);
          break;
        case SDL_SCANCODE_HOME:
          MoveSelection(-rows);
          break;
        case SDL_SCANCODE_END:
          MoveSelection(rows);
          break;
        default:
          if (IsEnter(e)) ActivateSelection();
          break;
      }
    } else if (e.type == SDL_CONTROLLERBUTTONDOWN) {
      switch (e.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_A:
        case SDL_CONTROLLER_BUTTON_START:
          ActivateSelection();
          break;
        case SDL_CONTROLLER_BUTTON_B:
          browsing_ = false;
          break;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
          MoveSelection(-1);
          break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
          MoveSelection(1);
          break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
          MoveSelection(-visibleRows_);
          break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
          MoveSelection(visibleRows_);
          break;
        default:
          break;
      }
    } else if (e.type == SDL_CONTROLLERAXISMOTION && e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
      if (const int step = StickStep(e.caxis.value, &browserStick_)) MoveSelection(step);
    } else if (e.type == SDL_MOUSEWHEEL) {
      // Scrolling up gives positive y, which moves the selection up.
      MoveSelection(-e.wheel.y);
    } else if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT &&
               e.button.y >= kListTop) {
      // With rowHeight_ 10, firstRow_ 5 and a click at y 67, row = 5 + 23 / 10 = 7.
      const int row = firstRow_ + (e.button.y - kListTop) / rowHeight_;
      // Clicks below the visible rows, over the footer text, pick nothing; a click inside opens
      // the row at once.
      if (row >= 0 && row < rows && row < firstRow_ + visibleRows_) {
        selected_ = row;
        ActivateSelection();
      }
    }
  }

  // Wraps over the three buttons and skips Start while no game is found: focus 0 and d = 1 give 1,
  // which is skipped, so focus ends at 2.
  void MoveFocus(int d) {
    for (int i = 0; i < 3; ++i) {
      focus_ = (focus_ + d + 3) % 3;
      if (focus_ != 1 || ok_) break;
    }
  }

  void ActivateFocus() { buttons_[focus_]->Click(); }

  // Leaving the browser here makes Run rebuild the start button on the next frame if ok_ changed.
  void UseFolder(const fs::path& folder) {
    statuses_ = CheckZipPacks(folder);
    chosen_ = folder;
    ok_ = AnyRequiredPackFound(statuses_);
    browsing_ = false;
  }

  // The browser starts in the chosen folder, or in the current directory when none is chosen.
  void OpenBrowser() {
    fs::path start = chosen_;
    if (start.empty()) {
      std::error_code ec;
      start = fs::current_path(ec);
    }
    browseFolder_ = NormaliseFolder(start);
    RefreshBrowser();
    browsing_ = true;
  }

  // entryNames_ and entryPaths_ run in parallel; an empty path marks the "[ Use this folder ]"
  // row, which is always row 0.
  void RefreshBrowser() {
    entryNames_.clear();
    entryPaths_.clear();
    marked_ = false;
    summary_.clear();
    for (const ZipPackStatus& status : CheckZipPacks(browseFolder_)) {
      if (!summary_.empty()) summary_ += "  ";
      summary_ += (status.found ? "[+] " : "[-] ") + status.name;
    }
    entryNames_.push_back("[ Use this folder ]");
    entryPaths_.emplace_back();
    const fs::path parent = browseFolder_.parent_path();
    // The root's parent is the root itself, so ".." is left out there.
    if (!parent.empty() && parent != browseFolder_) {
      entryNames_.push_back("..");
      entryPaths_.push_back(parent);
    }
    for (const fs::path& sub : ListSubfolders(browseFolder_)) {
      const bool m = FolderHasGameFiles(sub);
      marked_ = marked_ || m;
      // The mark stays visible however long the name is.
      const std::string mark = m ? "  *" : "";
      const std::string name = SFont_ReplaceMissing(text_, sub.filename().string());
      // The name is elided to the width left after the mark, so the mark is never cut.
      entryNames_.push_back(ElideEnd(text_, name, kRowTextWidth - Width(text_, mark)) + mark);
      entryPaths_.push_back(sub);
    }
    selected_ = 0;
    firstRow_ = 0;
  }

  // After the clamp the window scrolls just enough to show the selection: 11 visible rows,
  // firstRow_ 0 and selected_ 11 give firstRow_ 1.
  void MoveSelection(int d) {
    const int n = static_cast<int>(entryNames_.size());
    if (n == 0) return;
    selected_ = std::clamp(selected_ + d, 0, n - 1);
    if (selected_ < firstRow_) firstRow_ = selected_;
    if (selected_ >= firstRow_ + visibleRows_) firstRow_ = selected_ - visibleRows_ + 1;
  }

  void ActivateSelection() {
    if (selected_ < 0 || selected_ >= static_cast<int>(entryPaths_.size())) return;
    if (entryPaths_[selected_].empty()) {
      UseFolder(browseFolder_);
      return;
    }
    // Any other row opens its folder and rebuilds the list from the top.
    browseFolder_ = NormaliseFolder(entryPaths_[selected_]);
    RefreshBrowser();
  }

  void Draw(SDL_Renderer* renderer) {
    if (browsing_) {
      DrawFolderBrowser(surface_, title_, text_, browseFolder_, entryNames_, summary_, marked_, selected_,
                        firstRow_, kListTop, rowHeight_, visibleRows_);
    } else {
      DrawWelcomeScreen(surface_, title_, text_, statuses_, chosen_, ok_);
    }
    CopyScreenSurface(renderer, surface_);
    // The browser draws no buttons and no focus ring.
    if (browsing_) return;
    for (auto& button : buttons_) button->Draw();
    DrawFocusRing(renderer, buttons_[focus_]->GetRect());
  }

  SDL_Surface* surface_;
  SFont_Font* title_;
  SFont_Font* text_;
  const int rowHeight_;
  const int visibleRows_;

  // The folder shown on the welcome screen and returned by Start.
  fs::path chosen_;
  std::vector<ZipPackStatus> statuses_;
  // True when a required pack was found in chosen_; Start works only then.
  bool ok_ = false;
  // The value of ok_ that the start button was last built for.
  bool builtOk_ = false;
  bool browsing_ = false;
  fs::path browseFolder_;
  std::vector<std::string> entryNames_;
  std::vector<fs::path> entryPaths_;
  int selected_ = 0;
  int firstRow_ = 0;
  bool marked_ = false;
  std::string summary_;
  // Index into buttons_ of the button that Enter, A or Start presses.
  int focus_ = 0;
  int welcomeStick_ = 0;
  int browserStick_ = 0;
  bool running_ = true;
  fs::path result_;
  std::unique_ptr<Button> buttons_[3];
};

}  // namespace

// Built once: a required pack for each of the two games, listing their disk images, then the
// optional special edition archive with no member list.
const std::vector<ZipPack>& GetZipPacks() {
  static const std::vector<ZipPack> packs = [] {
    std::vector<ZipPack> list;
    for (int game = 0; game < 2; ++game) {
      const GameDef& def = GetGameDef(game);
      list.push_back({def.zip, true, {kDiskImageNames[def.disk1], kDiskImageNames[def.disk2]}});
    }
    list.push_back({kSpecialEditionZipName, false, {}});
    return list;
  }();
  return packs;
}

std::vector<ZipPackStatus> CheckZipPacks(const fs::path& folder) {
  std::vector<ZipPackStatus> statuses;
  for (const ZipPack& pack : GetZipPacks()) {
    // found and archivePresent start false and problem starts empty, in the struct's field order.
    ZipPackStatus s{pack.name, pack.required, pack.files, false, false, {}};
    const fs::path archive = FindGameFile(folder, pack.name);
    s.archivePresent = !archive.empty();
    s.found = s.archivePresent;
    // An archive counts only when it holds every listed member; with an empty list, its presence
    // is enough.
    if (s.archivePresent) {
      for (const std::string& member : pack.files) {
        if (!ZipContainsFile(archive, member)) {
          s.found = false;
          break;
        }
      }
    }
    // Otherwise every member as a loose file in the folder also counts; a pack with no member list
    // has no such fallback.
    if (!s.found && !pack.files.empty()) {
      s.found = std::all_of(pack.files.begin(), pack.files.end(),
                            [&](const std::string& f) { return !FindGameFile(folder, f).empty(); });
    }
    // An archive that is there but does not open is not missing: the player must learn to replace it.
    if (!s.found && s.archivePresent) {
      s.problem = ZipArchiveProblem(archive);
      // The screen names the folder above the line; a line of the log must say by itself where the
      // file is, so it comes with the folder before the file's name that starts it.
      if (!s.problem.empty()) {
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "%s", (archive.parent_path() / s.problem).string().c_str());
      }
    }
    statuses.push_back(std::move(s));
  }
  return statuses;
}

// Only required packs count, so the special edition alone cannot start the game.
bool AnyRequiredPackFound(const std::vector<ZipPackStatus>& statuses) {
  return std::any_of(statuses.begin(), statuses.end(),
                     [](const ZipPackStatus& s) { return s.required && s.found; });
}

// A quick test for the browser's mark: only the archive's name or a required pack's first member
// is looked for, and no archive is opened.
bool FolderHasGameFiles(const fs::path& folder) {
  for (const ZipPack& pack : GetZipPacks()) {
    if (!pack.required) continue;
    if (!FindGameFile(folder, pack.name).empty()) return true;
    if (!pack.files.empty() && !FindGameFile(folder, pack.files.front()).empty()) return true;
  }
  return false;
}

std::vector<fs::path> ListSubfolders(const fs::path& folder) {
  std::vector<fs::path> dirs;
  std::error_code ec;
  // On an error the loop does not run and the result is empty; skip_permission_denied passes over
  // unreadable entries.
  fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::error_code typeEc;
    const bool isDir = it->is_directory(typeEc);
    const std::string name = it->path().filename().string();
    // Names starting with '.' are left out, as are entries whose type cannot be read.
    if (isDir && !typeEc && !name.empty() && name[0] != '.') dirs.push_back(it->path());
  }
  auto lower = [](const fs::path& p) {
    std::string s = p.filename().string();
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  // Sorted by lower-cased name, so "alpha" comes before "Beta".
  std::sort(dirs.begin(), dirs.end(),
            [&](const fs::path& a, const fs::path& b) { return lower(a) < lower(b); });
  return dirs;
}

fs::path NormaliseFolder(const fs::path& path) {
  std::error_code ec;
  // weakly_canonical also resolves paths that only partly exist; on an error the path is returned
  // as given.
  fs::path normal = fs::weakly_canonical(path, ec);
  return ec ? path : normal;
}

// Keeps the end of the text, so the deepest folders of a long path stay visible; when nothing
// fits, "..." alone is returned.
std::string ElideFront(const SFont_Font* font, std::string text, int maxWidth) {
  if (Width(font, text) <= maxWidth) return text;
  while (!text.empty() && Width(font, "..." + text) > maxWidth) text.erase(0, 1);
  return "..." + text;
}

// Keeps the start of the text; a name that fits comes back unchanged, with no dots.
std::string ElideEnd(const SFont_Font* font, std::string text, int maxWidth) {
  if (Width(font, text) <= maxWidth) return text;
  while (!text.empty() && Width(font, text + "...") > maxWidth) text.pop_back();
  return text + "...";
}

// Cuts with no ellipsis and can return an empty string.
std::string TruncateToWidth(const SFont_Font* font, std::string text, int maxWidth) {
  while (!text.empty() && Width(font, text) > maxWidth) text.pop_back();
  return text;
}

// A green background with one-pixel white lines on rows 1 and h-1 and columns 1 and w-1.
void DrawSetupFrame(SDL_Surface* surface) {
  const int w = surface->w;
  const int h = surface->h;
  FillRect(surface, {0, 0, w, h}, 0, 208, 0);
  for (const SDL_Rect& r : {SDL_Rect{1, 1, w - 2, 1}, SDL_Rect{1, h - 1, w - 2, 1}, SDL_Rect{1, 1, 1, h - 2},
                            SDL_Rect{w - 1, 1, 1, h - 2}}) {
    FillRect(surface, r, 255, 255, 255);
  }
}

void DrawWelcomeScreen(SDL_Surface* surface, const SFont_Font* title, const SFont_Font* text,
                       const std::vector<ZipPackStatus>& statuses, const fs::path& chosen, bool ok) {
  const int t = SFont_TextHeight(title) + 2;
  const int l = SFont_TextHeight(text) + 2;
  DrawSetupFrame(surface);
  int y = 4;
  WriteCenter(surface, title, y, "Quernwick Setup");
  y += t;
  WriteCenter(surface, text, y, "Welcome to Quernwick. You need to");
  y += l;
  WriteCenter(surface, text, y, "select where Hollowmere 1 or 2");
  y += l;
  WriteCenter(surface, text, y, "game files are located.");
  y += 2 * l;
  if (!chosen.empty()) {
    // A path ending in a separator has an empty filename, so "/games/hm/" shows "hm".
    const fs::path name = chosen.filename().empty() ? chosen.parent_path().filename() : chosen.filename();
    const std::string label = "Dir: ";
    Write(surface, text, 5, y,
          label +
              ElideEnd(text, SFont_ReplaceMissing(text, name.string()), kLineTextWidth - Width(text, label)));
    y += l;
  }
  y += l / 2;
  for (const ZipPackStatus& s : statuses) {
    // A pack not found and with no problem is missing; one with a problem text is damaged.
    const char* label = s.found ? "[FOUND]  " : s.problem.empty() ? "[MISSING]" : "[DAMAGED]";
    Write(surface, text, 5, y, std::string(label) + " " + s.name + (s.required ? " *" : ""));
    y += l;
  }
  y += l / 2;
  if (!ok) WriteCenter(surface, text, y, "* one of these is required");
  y += l;
  WriteCenter(surface, text, y, "or drop a folder or zip on this window");
  // What is wrong with each damaged archive, in the room left above the buttons.
  constexpr int kButtonsTop = 176;
  // A half-line gap goes only before the first message.
  int gap = l / 2;
  for (const ZipPackStatus& s : statuses) {
    if (s.found || s.problem.empty()) continue;
    y += gap;
    gap = 0;
    for (const std::string& line : WrapToWidth(text, SFont_ReplaceMissing(text, s.problem), kLineTextWidth)) {
      // Stops while room is left for one more line above the buttons: with l = 10, y = 158 gives
      // 178 > 176, so it stops.
      if (y + 2 * l > kButtonsTop) return;
      y += l;
      Write(surface, text, 5, y, line);
    }
  }
}

void DrawFolderBrowser(SDL_Surface* surface, const SFont_Font* title, const SFont_Font* text,
                       const fs::path& browseFolder, const std::vector<std::string>& entryNames,
                       const std::string& summary, bool marked, int selected, int firstRow, int listTop,
                       int rowHeight, int visibleRows) {
  const int l = rowHeight;
  DrawSetupFrame(surface);
  WriteCenter(surface, title, 4, "Select folder");
  // The folder's path is two rows above the list and the pack summary one row above it.
  Write(surface, text, 5, listTop - 2 * l - 2,
        ElideFront(text, SFont_ReplaceMissing(text, browseFolder.string()), kLineTextWidth));
  Write(surface, text, 5, listTop - l - 2, TruncateToWidth(text, summary, kLineTextWidth));
  const int end = std::min(firstRow + visibleRows, static_cast<int>(entryNames.size()));
  for (int i = firstRow; i < end; ++i) {
    const int y = listTop + (i - firstRow) * l;
    if (i == selected) {
      // A yellow frame one pixel outside the row, filled with the background green inside.
      FillRect(surface, {3, y - 1, 314, l}, 255, 255, 0);
      FillRect(surface, {4, y, 312, l - 2}, 0, 208, 0);
    }
    Write(surface, text, 7, y, TruncateToWidth(text, entryNames[i], kRowTextWidth));
  }
  // The hint appears only when some listed subfolder carries the mark.
  if (marked) WriteCenter(surface, text, 196 - 2 * l, "* folder holds game files");
  WriteCenter(surface, text, 197 - l, "Enter/A open   Esc/B cancel");
}

fs::path RunConfigScreen(SDL_Renderer* renderer) {
  // Maps the 320x200 surface onto the window; the size is cleared again before returning.
  SDL_RenderSetLogicalSize(renderer, 320, 200);
  SDL_EventState(SDL_DROPFILE, SDL_ENABLE);
  std::string failure;
  SFont_Font* title = MakeSetupFont(SetupFontId::Bee, &failure);
  // Each step runs only if the one before it worked, so failure holds the first failure.
  SFont_Font* text = title ? MakeSetupFont(SetupFontId::G1, &failure) : nullptr;
  SDL_Surface* surface =
      text ? SDL_CreateRGBSurfaceWithFormat(0, 320, 200, 32, SDL_PIXELFORMAT_ARGB8888) : nullptr;
  fs::path result;
  if (surface) {
    result = ConfigScreen(surface, title, text).Run(renderer);
  } else if (!failure.empty()) {
    SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "ConfigScreen: %s", failure.c_str());
  }
  SDL_FreeSurface(surface);
  SFont_FreeFont(text);
  SFont_FreeFont(title);
  // A logical size of 0x0 turns logical scaling off again for whatever draws next.
  SDL_RenderSetLogicalSize(renderer, 0, 0);
  return result;
}
