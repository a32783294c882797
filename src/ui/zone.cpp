#include "ui/zone.h"

#include <cstdint>
#include <utility>

Zone::Zone(std::string id, std::string text, SDL_Rect rect, bool enabled)
    : id(std::move(id)), text(std::move(text)), rect(rect), enabled(enabled) {}

bool Zone::Contains(int x, int y) const {
  if (!enabled) return false;
  // 64-bit sums: a rectangle near the int limits must not overflow.
  const int64_t right = static_cast<int64_t>(rect.x) + rect.w;
  const int64_t bottom = static_cast<int64_t>(rect.y) + rect.h;
  return rect.x <= x && x < right && rect.y <= y && y < bottom;
}
