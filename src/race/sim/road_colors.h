#pragma once

#include <cstdint>

// Colours of the road picture as 32-bit words with red in the low byte, then green, blue and alpha
// (0xAABBGGRR, the race surface's layout). With DOS pictures they come from the 16-entry DOS road
// palette instead.
namespace hmrace {

constexpr int kDosRoadPaletteSize = 16;

// The opaque colour word of red, green and blue 0..255.
constexpr uint32_t ViewRgb(uint32_t r, uint32_t g, uint32_t b) {
  return 0xFF000000u | b << 16 | g << 8 | r;
}
// The second game's brown, the fallback of its verges, banks and rails without its palette.
constexpr uint32_t kHm2Brown = ViewRgb(136, 85, 0);

// The DOS palette entry (opaque) when dosArt, else defaultColour; an index outside 0..15 keeps the
// default colour.
uint32_t DosRoadColor(uint32_t defaultColour, int paletteIndex, bool dosArt);

uint32_t GrassColor(bool dosArt);
uint32_t RoadColor(bool dosArt);
uint32_t PavementColor(bool dosArt);
uint32_t TownBlockColor(bool dosArt);
uint32_t TownBlockDarkColor(bool dosArt);
uint32_t TownBlockLightColor(bool dosArt);

}  // namespace hmrace
