#pragma once

#include <string>

#include "gfx/sfont.h"

// The two fonts the setup screen and the game picker carry, made afresh for each run (the game's own
// fonts are not loaded yet): "bee", 16 pixels high, for titles, and "g1-7x8", 8 pixels high, for the
// rest. The caller frees them with SFont_FreeFont.
enum class SetupFontId { Bee, G1 };

// NULL on failure, with *failure (when given) saying what failed, as "failed to load embedded bee
// font" or "failed to init g1-7x8 SFont".
SFont_Font* MakeSetupFont(SetupFontId id, std::string* failure);
