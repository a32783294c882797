#include "garage/spare_take.h"

namespace {

template <typename T>
bool Take(std::vector<T>& spares, int index, const T& chosen) {
  if (index < 0 || index >= static_cast<int>(spares.size())) return false;
  if (!SameSpare(spares[static_cast<size_t>(index)], chosen)) return false;
  spares.erase(spares.begin() + index);
  return true;
}

}  // namespace

bool SameSpare(const Part& a, const Part& b) {
  return a.wear == b.wear && a.cost == b.cost && a.vendor == b.vendor && a.code == b.code &&
         a.name == b.name && a.kind == b.kind;
}

bool SameSpare(const EnginePart& a, const EnginePart& b) {
  return a.type == b.type && a.wear == b.wear && a.cost == b.cost && a.vendor == b.vendor &&
         a.code == b.code && a.lowRating == b.lowRating && a.highRating == b.highRating &&
         a.cubicInches == b.cubicInches && a.name == b.name;
}

bool TakeChosenSpare(std::vector<Part>& spares, int index, const Part& chosen) {
  return Take(spares, index, chosen);
}

bool TakeChosenSpare(std::vector<EnginePart>& spares, int index, const EnginePart& chosen) {
  return Take(spares, index, chosen);
}
