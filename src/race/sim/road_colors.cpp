/*
 * Gives each named road colour a default and a DOS palette index. DosRoadColor returns the palette
 * entry only when DOS art is asked for and the index lies in 0..15.
 */
#include "race/sim/road_colors.h"

namespace hmrace {
namespace {

// Indexes 0 and 1 are both black, and 3 and 5 are both grey 170.
constexpr uint32_t kDosRoadPalette[kDosRoadPaletteSize] = {
    ViewRgb(0, 0, 0),       ViewRgb(0, 0, 0),       ViewRgb(85, 85, 85),  ViewRgb(170, 170, 170),
    ViewRgb(255, 255, 255), ViewRgb(170, 170, 170), ViewRgb(85, 85, 255), ViewRgb(0, 0, 170),
    ViewRgb(0, 170, 170),   ViewRgb(0, 170, 0),     ViewRgb(170, 0, 0),   ViewRgb(255, 85, 85),
    ViewRgb(170, 0, 170),   ViewRgb(85, 255, 85),   ViewRgb(170, 85, 0),  ViewRgb(255, 255, 85),
};

}  // namespace

uint32_t DosRoadColor(uint32_t defaultColour, int paletteIndex, bool dosArt) {
  if (!dosArt || paletteIndex < 0 || paletteIndex >= kDosRoadPaletteSize) return defaultColour;
  return kDosRoadPalette[paletteIndex];
}

uint32_t GrassColor(bool dosArt) {
  return DosRoadColor(ViewRgb(0, 112, 0), 9, dosArt);
}
uint32_t RoadColor(bool dosArt) {
  return DosRoadColor(ViewRgb(0, 0, 0), 1, dosArt);
}
uint32_t PavementColor(bool dosArt) {
  return DosRoadColor(ViewRgb(170, 170, 170), 4, dosArt);
}
uint32_t TownBlockColor(bool dosArt) {
  return DosRoadColor(ViewRgb(153, 153, 153), 3, dosArt);
}
uint32_t TownBlockDarkColor(bool dosArt) {
  return DosRoadColor(ViewRgb(51, 51, 51), 2, dosArt);
}
// Shares index 4 (white) with PavementColor, so under DOS art the two match.
uint32_t TownBlockLightColor(bool dosArt) {
  return DosRoadColor(ViewRgb(238, 238, 238), 4, dosArt);
}

}  // namespace hmrace
