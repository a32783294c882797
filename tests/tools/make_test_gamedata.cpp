// Writes a synthetic game data directory: the Amiga version of both games, as loose disk images
// (forged to the checksums the program expects) or, with --zip, as the games' zip archives. Each
// game's data file carries a few car models with their classified ads, and the challenge tables.
// --hm1 and --hm2 choose the games; both, or neither, write both.
//   make-test-gamedata DIR [--zip] [--hm1] [--hm2]
#include <cstdio>
#include <exception>
#include <string>

#include "support/synthetic_game_data.h"

int main(int argc, char** argv) {
  std::string dir;
  bool zipped = false;
  bool wanted[2] = {false, false};
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--zip") {
      zipped = true;
    } else if (arg == "--hm1") {
      wanted[0] = true;
    } else if (arg == "--hm2") {
      wanted[1] = true;
    } else if (dir.empty() && !arg.empty() && arg[0] != '-') {
      dir = arg;
    } else {
      std::fprintf(stderr, "unknown argument %s\n", arg.c_str());
      return 2;
    }
  }
  if (dir.empty()) {
    std::fprintf(stderr, "usage: make-test-gamedata DIR [--zip] [--hm1] [--hm2]\n");
    return 2;
  }
  try {
    for (int game : {0, 1}) {
      if (wanted[game] || (!wanted[0] && !wanted[1])) WriteSyntheticGame(dir, game, zipped);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make-test-gamedata: %s\n", e.what());
    return 1;
  }
  return 0;
}
