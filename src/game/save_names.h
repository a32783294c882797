#pragma once

#include <filesystem>
#include <string>

// The file base of a save name: ASCII letters, digits, '-' and '_' stay, a space becomes '_', every
// other byte goes; "save" when nothing is left.
std::string SaveFileBase(const std::string& name);
// The folder of the game's saves inside the saves folder.
std::filesystem::path GameSaveFolder(const std::filesystem::path& savesDir, int game);
// The typed name without leading and trailing spaces.
std::string TrimSaveName(const std::string& typed);

// A new save takes base.toml, else base-2.toml up to base-99.toml, the first of them not there.
constexpr int kLastSaveNumber = 99;
std::filesystem::path NumberedSavePath(const std::filesystem::path& folder, const std::string& base,
                                       int number);
