#pragma once

// The game's picture colour (four bytes r, g, b, a) as the palette readers give it.
#include "data/formats/amiga_palette.h"
