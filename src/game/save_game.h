#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "career/save_record.h"

class State;

// The program's own save files on disk, read into and written from the State (the document itself:
// career/save_record.h).

// Writes the State's career to file, replacing an old file only once the new one is complete;
// false (logged) when the write failed, the old file then untouched.
bool SaveGameToml(State& state, const std::filesystem::path& file);
// Writes the career as a new save in folder under the typed name (SaveFileBase, numbered -2..-99
// when taken), never over an existing file. The path written, or none with *error set: a failed
// write, or "There is no free file name left for this save" when -99 is taken too.
std::optional<std::filesystem::path> SaveNewGameToml(State& state, const std::filesystem::path& folder,
                                                     const std::string& typedName, std::string* error);
// Rebuilds the career from the file; false with a log line, the State unchanged, on any error.
bool LoadGameToml(State& state, const std::filesystem::path& file);
// Throws SaveLoadError ("cannot open ...", "not valid TOML: ...", "unsupported save version N").
SaveHeader ReadSaveTomlHeader(const std::filesystem::path& file);
// The ".toml" regular files directly in folder (links to them too), sorted; an entry that cannot be
// read is logged and skipped. Empty for a missing folder; never throws.
std::vector<std::filesystem::path> ListTomlSaves(const std::filesystem::path& folder);
