#pragma once

#include <optional>
#include <utility>
#include <vector>

// Who asks for which picture of the synthetic game, and at what size it is drawn there: one row per
// picture that a scene, a map or a table draws whole (or cuts parts from that reach that far), so that
// the synthetic picture is as large as the place the program draws it, and a test can walk every
// asker. Pictures that the program cuts frames from grow further to hold their cuts.
struct AskedPicture {
  int game;  // 0 the first game, 1 the second
  bool dos;  // false: lib.p picture `id`; true: DOS picture `id` (library * 1000 + index)
  int id;
  int width;
  int height;
  const char* asker;       // the scene, map or table that draws it
  bool writtenOn = false;  // the program writes names over it (the tickets)
};

// The race reads its opponent's and police car's pictures straight from the libraries. The synthetic
// second game's DOS data file names LIB2 pictures that nothing else asks for for them: set k's slots
// 0, 1, 2 and 9 at kSyntheticHm2DosSetPictures + 4k onwards, the police car's slots 1, 2 and 9 at
// kSyntheticHm2DosPolicePictures onwards.
constexpr int kSyntheticHm2DosSetPictures = 1230;
constexpr int kSyntheticHm2DosPolicePictures = 1250;

// Every row, grouped by the part of the game that asks; the race's opponent and police car last.
const std::vector<AskedPicture>& AskedPictures();

// The row of picture `id` of the game, or null when no scene asks for it by size.
const AskedPicture* FindAskedPicture(int game, bool dos, int id);
// The size that picture `id` of the game is drawn at, when some scene asks for it by size.
std::optional<std::pair<int, int>> AskedPictureSize(int game, bool dos, int id);
