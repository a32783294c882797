#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/formats/art_source.h"

// One set of car models: a game's own Amiga cars, or the special edition's DOS cars that join the
// first game when the player has its archive.
struct CarSetDef {
  std::string key;          // short name, used in the configuration key "car_set_" + key
  std::string displayName;  // shown to the player
  int32_t dosArt = 0;       // 1: the set's pictures come from a DOS picture library of its own
  std::string archive;      // zip archive holding the set; empty for a set of the game's own files
  std::string libFile;      // the DOS picture library inside the archive
  std::string dataFile;     // the data file inside the archive
  std::string folder;       // the set's folder, for its files lying loose
  bool hasCars = false;     // the set contributes cars
  bool hasDrivers = false;  // the set contributes drivers
  int32_t game = 0;         // 0 first game, 1 second game

  // The game's own Amiga set (no archive, same game): always on, no configuration key in that game.
  bool IsBuiltInFor(int runningGame) const { return archive.empty() && game == runningGame; }
  // A set of the first game can join the second game, not the other way round.
  bool IsUsableWith(int runningGame) const { return runningGame >= game; }
  // Whether its cars can be drawn under the art source: the first game's Amiga cars have no DOS
  // pictures under the second game's DOS art unless the first game's DOS car art was loaded.
  bool IsUsableInArtMode(ArtSource art, bool firstGameDosCars) const {
    return !(art == ART_DOS_SECOND && dosArt == 0 && game == 0 && !firstGameDosCars);
  }
};

// The process-wide list, in this order (the index is the set index): "amiga", "hmse", "hm2amiga".
// Built once, never changed.
const std::vector<CarSetDef>& GetCarSetDefs();

// Index of the first set without an archive whose game is the argument; 0 when none.
int FindBuiltinCarSet(int game);

// The definition at index, or null outside the list.
const CarSetDef* FindCarSetDef(int index);

// The name a member of the set's archive has as a loose file in the set's folder: its part after
// the last '/'.
std::string CarSetLooseName(const std::string& member);
