#pragma once

#include <SDL.h>

#include "data/formats/dos_lib.h"

// Interface colour (alpha 255) of a 16-colour palette index: with the second game's DOS pictures the
// standard EGA colour of that slot (kDosEgaRegisters), otherwise the first game's table. An index
// outside 0..15 gives black.
SDL_Color GamePaletteColor(int index);
