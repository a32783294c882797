/*
 * Answers which parts fit together: part and car makes, manifolds per engine type, carburettors
 * per manifold and transmissions per engine type, and converts between manifold kinds and manifold
 * classes. The Allowed lists are built on each call and the Is...Allowed checks search them
 * linearly, so a changed rule changes both.
 */
#include "career/part_compatibility.h"

#include <algorithm>

namespace {

// Indexed by manifold class, not kind: class 2 is the triple 2-barrel with 3 carburettors, class 3
// the dual-quad with 2.
constexpr int kMountsByClass[9] = {1, 1, 3, 2, 2, 1, 2, 0, 0};

// The swap is its own inverse, so one function serves both directions.
int SwapTwoAndThree(int n) {
  if (n == 2) return 3;
  if (n == 3) return 2;
  return n >= 0 && n <= 8 ? n : 0;
}

bool IsV6(int engineType) {
  return engineType == 0 || engineType == 3 || engineType == 6;
}

}  // namespace

bool IsPartMakeCompatible(int partVendor, int carMake) {
  if (partVendor == 3 || partVendor == 4 || carMake == 3 || carMake == 4) return true;
  return partVendor == carMake;
}

int ManifoldClassOfKind(int kind) {
  return SwapTwoAndThree(kind);
}

int ManifoldKindOfClass(int manifoldClass) {
  return SwapTwoAndThree(manifoldClass);
}

int CarburetorMountsForManifold(int kind) {
  // Kind 2, the dual-quad, gives class 3 and 2 mounts; kind 7 gives class 7 and 0.
  return kMountsByClass[ManifoldClassOfKind(kind)];
}

std::vector<TransmissionType> AllowedTransmissions(int engineType) {
  if (engineType < 0 || engineType > 8) return {TRANSMISSION_4SPEED_ANY};
  // Rows of the make: GM kinds start at 0, Ford at 1, Chrysler at 2.
  const int first = engineType <= 2 ? 2 : engineType <= 5 ? 0 : 1;
  std::vector<TransmissionType> kinds;
  // Engine type 7 (Ford) gives first 1, so kinds 1, 4, 7, 10; kind 12 comes only for a type
  // outside 0..8.
  for (int k = first; k < 12; k += 3) kinds.push_back(static_cast<TransmissionType>(k));
  return kinds;
}

std::vector<ManifoldType> AllowedManifolds(int engineType) {
  if (IsV6(engineType)) return {MANIFOLD_2BARREL, MANIFOLD_TRIPLE_2BARREL};
  return {MANIFOLD_2BARREL,    MANIFOLD_4BARREL,         MANIFOLD_DUAL_QUAD,      MANIFOLD_RACING,
          MANIFOLD_TUNNEL_RAM, MANIFOLD_DUAL_TUNNEL_RAM, MANIFOLD_FUEL_INJECTION, MANIFOLD_SUPERCHARGER};
}

std::vector<CarburetorType> AllowedCarburetors(int manifoldKind) {
  switch (manifoldKind) {
    case MANIFOLD_2BARREL:
    case MANIFOLD_TRIPLE_2BARREL:
      return {CARBURETOR_2BARREL};
    case MANIFOLD_4BARREL:
    case MANIFOLD_DUAL_QUAD:
    case MANIFOLD_RACING:
    case MANIFOLD_TUNNEL_RAM:
    case MANIFOLD_DUAL_TUNNEL_RAM:
      return {CARBURETOR_4BARREL, CARBURETOR_RACING_4BARREL};
    // Fuel injection, the supercharger and any kind outside 0..8 take no carburettor.
    default:
      return {};
  }
}

bool IsManifoldAllowed(int kind, int engineType) {
  const std::vector<ManifoldType> allowed = AllowedManifolds(engineType);
  return std::find(allowed.begin(), allowed.end(), kind) != allowed.end();
}

bool IsCarburetorAllowed(int carburetorKind, int manifoldKind) {
  const std::vector<CarburetorType> allowed = AllowedCarburetors(manifoldKind);
  return std::find(allowed.begin(), allowed.end(), carburetorKind) != allowed.end();
}
