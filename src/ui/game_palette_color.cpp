#include "ui/game_palette_color.h"

#include "ui/ui_services.h"

namespace {

constexpr SDL_Color kEgaColors[16] = {
    {0, 0, 0, 255},     {0, 0, 170, 255},    {0, 170, 0, 255},    {0, 170, 170, 255},
    {170, 0, 0, 255},   {170, 0, 170, 255},  {170, 85, 0, 255},   {170, 170, 170, 255},
    {85, 85, 85, 255},  {85, 85, 255, 255},  {85, 255, 85, 255},  {85, 255, 255, 255},
    {255, 85, 85, 255}, {255, 85, 255, 255}, {255, 255, 85, 255}, {255, 255, 255, 255},
};

// The first game's interface colours by palette slot.
constexpr SDL_Color kFirstGameColors[16] = {
    {0, 0, 0, 255},       {0, 0, 0, 255},       {85, 85, 85, 255},  {170, 170, 170, 255},
    {255, 255, 255, 255}, {170, 170, 170, 255}, {85, 85, 255, 255}, {0, 0, 170, 255},
    {0, 170, 170, 255},   {0, 170, 0, 255},     {170, 0, 0, 255},   {255, 85, 85, 255},
    {170, 0, 170, 255},   {85, 255, 85, 255},   {170, 85, 0, 255},  {255, 255, 85, 255},
};

}  // namespace

SDL_Color GamePaletteColor(int index) {
  if (index < 0 || index > 15) return {0, 0, 0, 255};
  if (UiSecondGameDosArt()) return kEgaColors[kDosEgaRegisters[index]];
  return kFirstGameColors[index];
}
