// Writes a synthetic game data directory: the Amiga version of both games, as loose disk images
// (forged to the checksums the program expects) or, with --zip, as the games' zip archives. Each
// game's data file carries a few car models with their classified ads, 22 drivers with their names
// (the last the King), the challenge tables and the auto-parts ads, all at their places.
// --hm1 and --hm2 choose the games; both, or neither, write both. With --dos also each game's DOS
// version and the special edition's car set, loose or zipped the same way; loose DOS files of both
// games would share their names, so they are written for one game at a time. --lib2-pictures N
// writes a loose DOS LIB2 that ends after its first N pictures, so that a scene misses the rest.
//   make-test-gamedata DIR [--zip] [--hm1] [--hm2] [--dos] [--lib2-pictures N]
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "data/game_files.h"
#include "support/pure/tool_args.h"
#include "support/synthetic_game_data.h"

namespace {

const char kUsage[] =
    "Usage: make-test-gamedata DIR [--zip] [--hm1] [--hm2] [--dos]\n"
    "Writes a synthetic game data directory DIR: the Amiga version of both games, or of the one named.\n"
    "  --zip  the games' zip archives instead of loose disk images and files\n"
    "  --hm1  the first game\n"
    "  --hm2  the second game\n"
    "  --dos  also the DOS versions and the special edition's cars; loose DOS files are written for\n"
    "         one game at a time, so give --hm1 or --hm2 with it, or --zip\n"
    "  --lib2-pictures N  a loose DOS LIB2 of the first N pictures only, the rest missing\n";

}  // namespace

int main(int argc, char** argv) {
  std::string dir;
  bool zipped = false;
  bool dos = false;
  bool wanted[2] = {false, false};
  long long lib2Pictures = -1;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (arg == "--zip") {
      zipped = true;
    } else if (arg == "--hm1") {
      wanted[0] = true;
    } else if (arg == "--hm2") {
      wanted[1] = true;
    } else if (arg == "--dos") {
      dos = true;
    } else if (arg == "--lib2-pictures" && i + 1 < argc) {
      if (!ParseIntArg(argv[++i], 0, SyntheticDosPictureCount(0, 1), lib2Pictures)) {
        std::fprintf(stderr, "make-test-gamedata: --lib2-pictures takes a count of pictures, not %s\n",
                     argv[i]);
        return 2;
      }
    } else if (dir.empty() && !arg.empty() && arg[0] != '-') {
      dir = arg;
    } else {
      std::fprintf(stderr, "unknown argument %s\n", arg.c_str());
      return 2;
    }
  }
  if (dir.empty()) {
    std::fprintf(stderr,
                 "usage: make-test-gamedata DIR [--zip] [--hm1] [--hm2] [--dos] [--lib2-pictures N]\n");
    return 2;
  }
  std::vector<int> games;
  for (int game : {0, 1}) {
    if (wanted[game] || (!wanted[0] && !wanted[1])) games.push_back(game);
  }
  if (lib2Pictures >= 0 && (!dos || zipped)) {
    std::fprintf(stderr, "make-test-gamedata: --lib2-pictures cuts a loose LIB2: give --dos without --zip\n");
    return 2;
  }
  if (dos && !zipped && games.size() > 1) {
    std::fprintf(stderr,
                 "make-test-gamedata: loose DOS files are written for one game: give --hm1 or --hm2, "
                 "or --zip\n");
    return 2;
  }
  try {
    for (int game : games) {
      WriteSyntheticGame(dir, game, zipped);
      if (dos) WriteSyntheticDosGame(dir, game, zipped);
      if (lib2Pictures >= 0)
        WriteFileBytes(std::filesystem::path(dir) / kDosLib2Name,
                       MakeSyntheticDosLibrary(game, 1, static_cast<int>(lib2Pictures)));
    }
    if (dos) WriteSyntheticSpecialEdition(dir, zipped);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make-test-gamedata: %s\n", e.what());
    return 1;
  }
  return 0;
}
