#pragma once

#include <vector>

// Which part goes with which. The kinds are those of the part builders; the lists are built anew on
// each call.

enum TransmissionType {
  TRANSMISSION_AUTO_GM = 0,
  TRANSMISSION_AUTO_FORD = 1,
  TRANSMISSION_AUTO_CHRYSLER = 2,
  TRANSMISSION_3SPEED_GM = 3,
  TRANSMISSION_3SPEED_FORD = 4,
  TRANSMISSION_3SPEED_CHRYSLER = 5,
  TRANSMISSION_4SPEED_GM = 6,
  TRANSMISSION_4SPEED_FORD = 7,
  TRANSMISSION_4SPEED_CHRYSLER = 8,
  TRANSMISSION_RACING_GM = 9,
  TRANSMISSION_RACING_FORD = 10,
  TRANSMISSION_RACING_CHRYSLER = 11,
  TRANSMISSION_4SPEED_ANY = 12,
};

enum ManifoldType {
  MANIFOLD_2BARREL = 0,
  MANIFOLD_4BARREL = 1,
  MANIFOLD_DUAL_QUAD = 2,
  MANIFOLD_TRIPLE_2BARREL = 3,
  MANIFOLD_RACING = 4,
  MANIFOLD_TUNNEL_RAM = 5,
  MANIFOLD_DUAL_TUNNEL_RAM = 6,
  MANIFOLD_FUEL_INJECTION = 7,
  MANIFOLD_SUPERCHARGER = 8,
};

enum CarburetorType {
  CARBURETOR_2BARREL = 0,
  CARBURETOR_4BARREL = 1,
  CARBURETOR_RACING_4BARREL = 2,
};

// True when either value is 3 (Custom) or 4 (fits all), otherwise when they are equal.
bool IsPartMakeCompatible(int partVendor, int carMake);

// The first game numbers its manifolds with kinds 2 and 3 swapped: that order is the manifold class
// the race tables are indexed by. Anything outside 0..8 is class 0 (and kind 0 the other way).
int ManifoldClassOfKind(int kind);
int ManifoldKindOfClass(int manifoldClass);
// Carburettors the manifold holds (0 for fuel injection and the supercharger).
int CarburetorMountsForManifold(int kind);

// Chrysler engines take the Chrysler boxes, GM and Ford theirs; any other type the all-makes
// 4-speed alone.
std::vector<TransmissionType> AllowedTransmissions(int engineType);
// V6 engines (types 0, 3, 6) take a 2-barrel or the triple 2-barrel; V8s everything else.
std::vector<ManifoldType> AllowedManifolds(int engineType);
std::vector<CarburetorType> AllowedCarburetors(int manifoldKind);
bool IsManifoldAllowed(int kind, int engineType);
bool IsCarburetorAllowed(int carburetorKind, int manifoldKind);
