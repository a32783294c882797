#pragma once

#include <filesystem>

#include "career/opponent_roster.h"

// The PNG pictures directly in dir: regular files (links followed) whose extension is exactly ".png"
// or ".PNG", sorted by path. found is false when dir is missing or not a folder; an entry that
// cannot be read is left out.
PictureFolder ListPictureFolder(const std::filesystem::path& dir);
