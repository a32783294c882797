/*
 * Removes one chosen spare from a list by value rather than by index. A spare matches only when
 * every compared field is equal, and only the first match is erased. The return value tells
 * whether any match was found.
 */
#include "garage/spare_take.h"

#include <algorithm>

namespace {

template <typename T>
bool Take(std::vector<T>& spares, const T& chosen) {
  const auto it =
      std::find_if(spares.begin(), spares.end(), [&](const T& s) { return SameSpare(s, chosen); });
  if (it == spares.end()) return false;
  spares.erase(it);
  return true;
}

}  // namespace

// The part's category is not compared, so callers keep each category in its own list.
bool SameSpare(const Part& a, const Part& b) {
  return a.wear == b.wear && a.cost == b.cost && a.vendor == b.vendor && a.code == b.code &&
         a.name == b.name && a.kind == b.kind;
}

// Engines also compare their ratings and cubic inches.
bool SameSpare(const EnginePart& a, const EnginePart& b) {
  return a.type == b.type && a.wear == b.wear && a.cost == b.cost && a.vendor == b.vendor &&
         a.code == b.code && a.lowRating == b.lowRating && a.highRating == b.highRating &&
         a.cubicInches == b.cubicInches && a.name == b.name;
}

bool TakeChosenSpare(std::vector<Part>& spares, const Part& chosen) {
  return Take(spares, chosen);
}

bool TakeChosenSpare(std::vector<EnginePart>& spares, const EnginePart& chosen) {
  return Take(spares, chosen);
}
