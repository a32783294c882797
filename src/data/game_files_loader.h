#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "data/formats/lib_p.h"

// The whole file; empty when it cannot be opened.
std::vector<uint8_t> ReadWholeFile(const std::filesystem::path& path);
// The named file of an in-memory Amiga disk image. Throws AssetLoadError
// "Failed to extract <name> from ADF" when the file cannot be extracted.
std::vector<uint8_t> ExtractFromAdf(const std::vector<uint8_t>& adf, const char* name);
// A DOS file of the game data: the loose file when it exists (a loose file always wins), else the
// member of the zip when the zip exists; empty when neither gives bytes. label names what the file is
// for in the info lines that say why nothing came back.
std::vector<uint8_t> ReadFileOrZipMember(const std::filesystem::path& loose, const std::filesystem::path& zip,
                                         const std::string& member, const std::string& label);
// Empty when the zip archive at zip opens; else a line for the player that starts with the file's
// name and says what is wrong with it, in the words used for a damaged disk image.
std::string ZipArchiveProblem(const std::filesystem::path& zip);
// The disk-image checksum: from h = 0, h = h * 33 + byte over the file (wrapping); 0 when the file
// cannot be opened or read.
uint32_t HashFile(const char* path);
// 0 when the file's hash is `expected`; 1 on a mismatch (an empty or all-zero file too) and 2 when
// the file cannot be opened or read, with the system's reason in *unreadable when that is not null;
// 1 and 2 after printing their lines on standard output.
int CheckFileSignature(const char* path, uint32_t expected, std::string* unreadable = nullptr);

// The Amiga files of each game loaded so far, read from the game data directory: the two disk images
// (loose, checked against their checksums, or from the game's zip) and the files inside them.
class GameFilesLoader {
 public:
  // The Amiga files of one game. Loaded when its lib.p is not empty.
  struct GameFiles {
    std::vector<uint8_t> disk1;
    std::vector<uint8_t> disk2;
    std::vector<uint8_t> exe;
    std::vector<uint8_t> libStart;
    std::vector<uint8_t> libP;
    std::vector<uint8_t> dataFile;
    std::vector<uint8_t> ending;  // second game only; empty when its disk lacks it
    LibPDirectory libTable;
    std::vector<std::vector<uint16_t>> exePalettes;  // second game only
  };

  // The game data directory the next Load reads from.
  std::filesystem::path& DataPath() { return dataDir_; }

  // Loads the game's (0 or 1) files once; true at once when already loaded. On failure false with
  // "<title>: <reason>" in *error (when not null) and in the log; nothing of the attempt is kept.
  bool Load(int game, std::string* error);
  // Why Load would fail on the game's disk images in dir, in its words ("<title>: <reason>"): missing
  // one, unreadable, damaged or failing the checksum. Empty when both images read whole, though the
  // files inside them may still fail the load. Reads the images, keeps nothing, prints and logs nothing.
  static std::string DiskImageProblem(const std::filesystem::path& dir, int game);
  bool IsLoaded(int game) const;
  // The record, inserted empty when absent.
  GameFiles& Get(int game) { return games_[game]; }
  // The record, or a shared empty one when absent; inserts nothing.
  const GameFiles& Find(int game) const;

 private:
  std::filesystem::path dataDir_;
  std::map<int, GameFiles> games_;
};
