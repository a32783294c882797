#pragma once

#include <string>

// The names of the player's own stickers. A car, a save and the roster keep only the file's name;
// the picture is always looked up in the stickers folder, so a stored name can never reach a file
// elsewhere.

// A plain file name ending in ".png" or ".PNG" exactly: no folder separator, no drive, not "." or
// "..", no control characters.
bool IsCustomStickerName(const std::string& name);
// What a car keeps of a stored sticker: the last part of a path (older saves kept the full path),
// when that is a sticker name; else empty.
std::string CustomStickerNameOf(const std::string& stored);
