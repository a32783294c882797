#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

// The player's own stickers: PNG files in the stickers folder of the game data directory. A car keeps
// only the file's name; the picture is always looked up in that folder, so a name from a save or a
// roster can never reach a file elsewhere.

constexpr int kCustomStickerMaxWidth = 72;
constexpr int kCustomStickerMaxHeight = 25;
constexpr int kCustomStickerMaxCount = 16;
// No sticker of 72 x 25 pixels needs a bigger file.
constexpr uintmax_t kCustomStickerMaxBytes = 1 << 20;

// The folder's name in the game data directory.
constexpr const char* kCustomStickerFolder = "stickers";

// A plain file name ending in ".png" or ".PNG" exactly: no folder separator, no drive, not "." or
// "..", no control characters.
bool IsCustomStickerName(const std::string& name);
// What a car keeps of a stored sticker: the last part of a path (older saves kept the full path),
// when that is a sticker name; else empty.
std::string CustomStickerNameOf(const std::string& stored);
// The width and height a PNG file's header gives; none when the file does not start as a PNG.
std::optional<std::pair<int, int>> ReadPngSize(const std::filesystem::path& file);
// The file of that sticker in dataPath's stickers folder when the name is a sticker name and the file
// is a regular file of at most kCustomStickerMaxBytes whose PNG header gives at most 72 x 25; else
// none, with an info log line saying why.
std::optional<std::filesystem::path> ResolveCustomSticker(const std::filesystem::path& dataPath,
                                                          const std::string& name);
