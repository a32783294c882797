#pragma once

#include <SDL.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gfx/sfont.h"

// One game archive the setup screen reports on. Its members, lying loose in the folder, serve as well.
struct ZipPack {
  std::string name;
  bool required = false;  // a game can be played from it
  std::vector<std::string> files;
};

// One archive tested in one folder.
struct ZipPackStatus {
  std::string name;
  bool required = false;
  std::vector<std::string> files;
  bool archivePresent = false;
  bool found = false;  // the archive with all its members, or all the members loose
  // Set when the archive is there but does not open and the pack is not found: which file is
  // damaged and why.
  std::string problem;
};

// Asks the user for the game data directory, with its own event loop, on a 320x200 picture drawn
// with renderer, which must be the program's renderer (the buttons draw on that). Returns the folder
// confirmed with "Start game", or an empty path when the user quit or the screen could not be made.
std::filesystem::path RunConfigScreen(SDL_Renderer* renderer);

// The first game's and the second game's Amiga zips (required), then the special edition's DOS zip.
const std::vector<ZipPack>& GetZipPacks();
std::vector<ZipPackStatus> CheckZipPacks(const std::filesystem::path& folder);
bool AnyRequiredPackFound(const std::vector<ZipPackStatus>& statuses);
// Only names are tested: a required archive, or the first disk image of one, is in the folder.
bool FolderHasGameFiles(const std::filesystem::path& folder);
// The folder's sub-folders (links followed) not starting with ".", sorted by name ignoring case.
// Unreadable entries are skipped; an error while listing ends the list.
std::vector<std::filesystem::path> ListSubfolders(const std::filesystem::path& folder);
// weakly_canonical of the path, or the path itself when that fails.
std::filesystem::path NormaliseFolder(const std::filesystem::path& path);
// text when it fits maxWidth, else its end behind "...".
std::string ElideFront(const SFont_Font* font, std::string text, int maxWidth);
// text when it fits maxWidth, else its start followed by "...".
std::string ElideEnd(const SFont_Font* font, std::string text, int maxWidth);
// text shortened at its end until it fits maxWidth.
std::string TruncateToWidth(const SFont_Font* font, std::string text, int maxWidth);

// Background and the white frame lines; shared with the game picker.
void DrawSetupFrame(SDL_Surface* surface);
void DrawWelcomeScreen(SDL_Surface* surface, const SFont_Font* title, const SFont_Font* text,
                       const std::vector<ZipPackStatus>& statuses, const std::filesystem::path& chosen,
                       bool ok);
void DrawFolderBrowser(SDL_Surface* surface, const SFont_Font* title, const SFont_Font* text,
                       const std::filesystem::path& browseFolder, const std::vector<std::string>& entryNames,
                       const std::string& summary, bool marked, int selected, int firstRow, int listTop,
                       int rowHeight, int visibleRows);
