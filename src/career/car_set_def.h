#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/formats/art_source.h"

// One set of cars the player can enable: a game's own Amiga cars or another version's cars.
struct CarSetDef {
  std::string key;     // short name, used in the configuration key "car_set_" + key
  std::string name;    // shown to the player
  int dosSprites = 0;  // non-zero: the set's pictures come from its own DOS picture library
  std::string archive;
  std::string spriteLibMember;
  std::string carDataMember;
  std::string folder;
  int game = 0;
  uint8_t addsCarSpecs = 0;
  uint8_t addsDrivers = 0;

  // The game's own Amiga set (no archive, same game): always on, no configuration key in that game.
  bool IsBuiltInFor(int runningGame) const { return archive.empty() && game == runningGame; }
  // A set of the first game can join the second game, not the other way round.
  bool IsUsableWith(int runningGame) const { return runningGame >= game; }
  // Whether its cars can be drawn under the art source: the first game's Amiga cars have no DOS
  // pictures under the second game's DOS art unless the first game's DOS car art was loaded.
  bool IsUsableInArtMode(ArtSource art, bool firstGameDosCars) const {
    return !(art == ART_DOS_SECOND && dosSprites == 0 && game == 0 && !firstGameDosCars);
  }
};

// The process-wide list, in this order: "amiga", "hmse", "hm2amiga". Built once, never changed.
const std::vector<CarSetDef>& GetCarSetDefs();

// Index of the first set without an archive whose game is the argument; 0 when none.
int FindBuiltinCarSet(int game);

// The definition at index, or null outside the list.
const CarSetDef* FindCarSetDef(int index);

// The name a member of the set's archive has as a loose file in the set's folder: its part after
// the last '/'.
std::string CarSetLooseName(const std::string& member);
