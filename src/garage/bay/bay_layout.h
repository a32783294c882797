#pragma once

#include <SDL.h>

#include <array>
#include <functional>

class AssetManager;
class Car;

// Where the first game's engine bay puts each part picture and screw, with the first game's DOS
// pictures or the Amiga pictures (the process-wide art source decides). Bay parts: 0 engine,
// 1 manifold, 2..4 carburettor slots 0..2. Screws 0..8: 0 the engine's, 1 and 2 the manifold's,
// 3 + k and 6 + k those of carburettor slot k. Coordinates are 320x200 screen pixels.

// What the bay shows: an engine type, a manifold kind and the carburettor kind of each slot (0 for
// an empty slot).
struct BayParts {
  int engineCode = 3;
  int manifoldKind = 0;
  std::array<int, 3> carburetorKinds{0, 0, 0};
};

// A picture (lib.p id) and where it is drawn at its own size.
struct BayPartPlacement {
  int pictureId = 0;
  SDL_Rect rect{0, 0, 0, 0};
};

struct BayLayout {
  // 0 engine, 1 manifold, 2..4 carburettor slots, 5 the engine wire attached, 6 detached.
  std::array<BayPartPlacement, 7> placements{};
  // Left edge and bottom edge of each screw picture.
  std::array<SDL_Point, 9> screws{};
};

enum { kBayPartCount = 5, kBayScrewCount = 9, kBayWireAttached = 5, kBayWireDetached = 6 };

// {0, 0, w, h} of a picture, or all zero when it is missing.
using BayPictureSize = std::function<SDL_Rect(int pictureId)>;

BayLayout LayoutFor(AssetManager& assets, const BayParts& parts);
BayParts BayPartsFromCar(const Car& car);
BayLayout BuildBayLayout(const BayParts& parts, const BayPictureSize& sizeOf);

// 0 V6, 1 small V8, 2 big V8 and every code outside 0..8.
int EngineSizeClass(int engineCode);
// Picture 325, 326 or 327.
int BayCarburetorSprite(int carburetorKind);
bool ManifoldUsesInnerScrew(int manifoldKind, int engineCode);
SDL_Point CarburetorPoint(int manifoldKind, int engineCode, int slot);
SDL_Rect PlaceBottomLeft(const SDL_Rect& size, SDL_Point anchor);
SDL_Rect EnginePlacement(const SDL_Rect& size, int engineCode);
SDL_Rect ManifoldPlacement(const SDL_Rect& size);
SDL_Rect CarburetorPlacement(const SDL_Rect& size, int manifoldKind, int engineCode, int slot);
SDL_Rect WirePlacement(const SDL_Rect& size, int engineCode);
SDL_Point ScrewPoint(int screw, int engineCode, int manifoldKind, int carburetorKind);
SDL_Rect ScrewZoneRect(SDL_Point screwPoint);
SDL_Rect BayBackgroundRect();
// The inside of the bay picture, to which moving parts and screws are clipped.
SDL_Rect BayViewClipRect();

// Screws 3..5 and 6..8 belong to carburettor slot screw % 3; -1 for the others.
int CarbSlotOfScrew(int screw);
int FirstScrewOfPart(int part);
// With the Amiga pictures a carburettor has one screw, with the DOS pictures two.
int ScrewCountOfPart(int part);
int ScrewOfPart(int part, int i);
int PartOfScrew(int screw);
bool IsScrewUsed(int screw);
