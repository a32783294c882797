#include "race/sim/road_colors.h"

namespace hmrace {
namespace {

constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) {
  return 0xFF000000u | b << 16 | g << 8 | r;
}

constexpr uint32_t kDosRoadPalette[kDosRoadPaletteSize] = {
    Rgb(0, 0, 0),       Rgb(0, 0, 0),       Rgb(85, 85, 85),  Rgb(170, 170, 170),
    Rgb(255, 255, 255), Rgb(170, 170, 170), Rgb(85, 85, 255), Rgb(0, 0, 170),
    Rgb(0, 170, 170),   Rgb(0, 170, 0),     Rgb(170, 0, 0),   Rgb(255, 85, 85),
    Rgb(170, 0, 170),   Rgb(85, 255, 85),   Rgb(170, 85, 0),  Rgb(255, 255, 85),
};

}  // namespace

uint32_t DosRoadColor(uint32_t defaultColour, int paletteIndex, bool dosArt) {
  if (!dosArt || paletteIndex < 0 || paletteIndex >= kDosRoadPaletteSize) return defaultColour;
  return kDosRoadPalette[paletteIndex];
}

uint32_t GrassColor(bool dosArt) {
  return DosRoadColor(Rgb(0, 112, 0), 9, dosArt);
}
uint32_t RoadColor(bool dosArt) {
  return DosRoadColor(Rgb(0, 0, 0), 1, dosArt);
}
uint32_t PavementColor(bool dosArt) {
  return DosRoadColor(Rgb(170, 170, 170), 4, dosArt);
}
uint32_t TownBlockColor(bool dosArt) {
  return DosRoadColor(Rgb(153, 153, 153), 3, dosArt);
}
uint32_t TownBlockDarkColor(bool dosArt) {
  return DosRoadColor(Rgb(51, 51, 51), 2, dosArt);
}
uint32_t TownBlockLightColor(bool dosArt) {
  return DosRoadColor(Rgb(238, 238, 238), 4, dosArt);
}

}  // namespace hmrace
