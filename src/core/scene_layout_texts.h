#pragma once

#include <vector>

// The built-in zone layouts (TOML texts for SceneLayout::Load). Order inside a text is hit-test
// order: a small zone lying inside a larger one comes first.
extern const char* const kGarageLayoutFirstAmiga;
extern const char* const kGarageLayoutFirstDos;
extern const char* const kGarageLayoutSecondAmiga;
extern const char* const kGarageLayoutSecondDos;
extern const char* const kDinerLayoutFirstAmiga;
extern const char* const kDinerLayoutFirstDos;
extern const char* const kDinerLayoutSecondAmiga;
extern const char* const kDinerLayoutSecondDos;
extern const char* const kGasStationLayoutFirst;
extern const char* const kGasStationLayoutSecond;
extern const char* const kNewspaperLayout;

// The layout of a scene for a game (0 first, 1 second) and whether the game's DOS pictures are shown.
const char* GarageLayoutFor(int game, bool dosArt);
const char* DinerLayoutFor(int game, bool dosArt);
// The gas station's zones depend on the game alone.
const char* GasStationLayoutFor(int game);

struct BuiltinLayout {
  const char* name;
  const char* text;
};
// Every built-in layout with its constant's name.
const std::vector<BuiltinLayout>& GetBuiltinLayouts();
