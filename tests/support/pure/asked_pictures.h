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

// Every row, grouped by the part of the game that asks.
const std::vector<AskedPicture>& AskedPictures();

// The row of picture `id` of the game, or null when no scene asks for it by size.
const AskedPicture* FindAskedPicture(int game, bool dos, int id);
// The size that picture `id` of the game is drawn at, when some scene asks for it by size.
std::optional<std::pair<int, int>> AskedPictureSize(int game, bool dos, int id);
