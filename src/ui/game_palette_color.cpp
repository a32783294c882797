#include "ui/game_palette_color.h"

#include "ui/ui_services.h"

namespace {

SDL_Color ToSdl(const HmLibColor& c) {
  return {c.r, c.g, c.b, 255};
}

}  // namespace

SDL_Color GamePaletteColor(int index) {
  if (index < 0 || index > 15) return {0, 0, 0, 255};
  if (UiSecondGameDosArt()) return ToSdl(EgaColors()[static_cast<size_t>(kDosEgaRegisters[index])]);
  // The first game's interface colours are its DOS base palette.
  return ToSdl(DosBasePalette()[static_cast<size_t>(index)]);
}
