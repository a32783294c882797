#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "career/career.h"
#include "core/scene_context.h"
#include "data/asset_manager.h"
#include "race/racing.h"
#include "race/sim/race_options.h"
#include "race/sim/road_colors.h"
#include "support/pure/lib_p_builder.h"
#include "support/road_view_scene.h"

// An opaque colour word of the race view.
constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) {
  return hmrace::ViewRgb(r, g, b);
}
constexpr uint32_t kBlack = 0xFF000000u;

// A race object made without game files: an asset manager with empty data blocks (plus the pictures
// a test installs), no career unless the test gives one, and cleared course planes on which a test
// lays out the segments it needs before placing the viewer.
class RacingTest : public ::testing::Test {
 protected:
  void Make(int game, ArtSource art = ART_AMIGA, Career* career = nullptr) {
    racing.reset();
    assets.SetUpForTest(game, art != ART_AMIGA, nullptr);
    SceneContext context;
    context.assets = &assets;
    context.artSource = [art] { return art; };
    context.career = career;
    racing = std::make_unique<Racing>(context);
    ClearPlanes();
  }

  // A lib.p for the game holding these pictures by id, so that the asset manager finds them as the
  // game's own.
  void InstallPictures(int game, const std::map<int, LibPPicture>& pictures) {
    InstallLibPictures(assets, game, pictures);
  }

  // A picture of one palette index (0 is transparent).
  static LibPPicture SolidPicture(int width, int height, uint8_t index) {
    return FromIndices(width, height, [index](int, int) { return index; });
  }
  static LibPPicture FromIndices(int width, int height, const std::function<uint8_t(int, int)>& index) {
    std::vector<uint8_t> indices(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) indices[static_cast<size_t>(y) * width + x] = index(x, y);
    LibPPicture p;
    p.width = static_cast<uint16_t>(width);
    p.height = static_cast<uint16_t>(height);
    p.depth = 5;
    p.planar = IndicesToPlanar(indices, width, height, 5);
    return p;
  }

  // A bitmap of a synthetic 32-bit surface whose pixels are colour words (red in the low byte).
  static Bitmap MakeBitmap(int width, int height, const std::function<uint32_t(int, int)>& colour) {
    SDL_Surface* s = SDL_CreateRGBSurface(0, width, height, 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        static_cast<uint32_t*>(s->pixels)[y * (s->pitch / 4) + x] = colour(x, y);
    Bitmap b;
    b.LoadFromSurface(s);
    SDL_FreeSurface(s);
    return b;
  }

  uint32_t Pixel(int x, int y) const {
    SDL_Surface* s = racing->GetViewSurface();
    return static_cast<const uint32_t*>(s->pixels)[y * (s->pitch / 4) + x];
  }
  void Fill(uint32_t colour) {
    SDL_Surface* s = racing->GetViewSurface();
    SDL_FillRect(s, nullptr, colour);
  }
  // The columns of row y that hold colour.
  std::vector<int> ColumnsOf(int y, uint32_t colour) const {
    std::vector<int> xs;
    for (int x = 0; x < 320; ++x)
      if (Pixel(x, y) == colour) xs.push_back(x);
    return xs;
  }
  int CountOf(uint32_t colour) const {
    int n = 0;
    for (int y = 0; y < 120; ++y) n += static_cast<int>(ColumnsOf(y, colour).size());
    return n;
  }

  void ClearPlanes() { std::fill_n(racing->GetTrackPlanes(), hmrace::kTrackPlaneValues, uint16_t{0}); }
  void SetPlane(hmrace::TrackPlane plane, int from, int to, int value) {
    for (int s = from; s <= to; ++s)
      hmrace::PlaneAt(racing->GetTrackPlanes(), plane, s) = static_cast<uint16_t>(value);
  }

  // Starts a race of the simulation's kind on the planes and stands the player at the segment.
  void Place(int kind, int segment, int lateral = 2400, int heading = 0, int elevation = 0, int eighths = 0) {
    hmrace::RaceState& race = racing->GetRaceState();
    race.Init(racing->GetTrackPlanes(), kind, hmrace::CarParams(), hmrace::CarParams(), 1, false,
              hmrace::RaceOptions());
    race.PlacePlayer(segment, eighths, heading, lateral, elevation);
  }
  // The frame's first steps: view states, palette, rows; returns the far row.
  int Project() {
    racing->InterpolateCarStates();
    racing->FetchFramePalette();
    return racing->ProjectRoadRows();
  }

  AssetManager assets;
  std::unique_ptr<Racing> racing;
};
