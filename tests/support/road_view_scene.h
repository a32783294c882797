#pragma once

// What the road-view tool and the race view's golden frames share: a race object made without game
// files (an asset manager with empty data blocks, no career), its course rebuilt for one place, and
// the view surface as RGBA bytes. Needs the game group (quernwick_core) at link time.
#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "core/scene_context.h"
#include "data/asset_manager.h"
#include "data/formats/game_data_reader.h"
#include "race/racing.h"
#include "race/sim/plane_lookup.h"
#include "race/sim/race_course.h"
#include "race/sim/race_options.h"
#include "support/pure/lib_p_builder.h"

// Gives the asset manager a lib.p for the game holding these pictures by id (every other id an
// empty 8 x 1 picture), so that it finds them as the game's own.
inline void InstallLibPictures(AssetManager& assets, int game, const std::map<int, LibPPicture>& pictures) {
  const int count = pictures.empty() ? 0 : pictures.rbegin()->first + 1;
  std::vector<LibPPicture> all;
  for (int id = 0; id < count; ++id) {
    auto it = pictures.find(id);
    all.push_back(it != pictures.end() ? it->second : MakePatternPicture(8, 1, 1, 0));
  }
  assets.GetLibP(game) = BuildLibP(all);
  assets.GetLibTable(game) = GameDataReader().ReadLibP(assets.GetLibP(game));
}

struct RoadViewPlace {
  int game = 0;
  uint32_t seed = 0;
  int variant = 0;
  int segment = 200;
  int lateral = 2560;
  bool cruise = false;  // the cruise through town (the drag strip's kind) instead of the game's road race
};

// An asset manager for the game and version with nothing loaded (or only the given Amiga
// executable) and a race object built on it. With scenery the game's sky pictures are striped
// stand-ins of their sizes: the first game's backdrop, skyline and start light, the second game's
// sky and start panel.
struct RoadViewRig {
  AssetManager assets;
  ArtSource art = ART_AMIGA;
  std::unique_ptr<Racing> racing;

  RoadViewRig(int game, ArtSource artSource, std::vector<uint8_t> exe = {}, bool scenery = false)
      : art(artSource) {
    assets.SetUpForTest(game, art != ART_AMIGA, nullptr);
    if (!exe.empty()) assets.GetExeData(game) = std::move(exe);
    if (scenery && game == 1) {
      InstallLibPictures(assets, 1,
                         {{285, MakePatternPicture(320, 100, 5, 1)},
                          {289, MakePatternPicture(48, 82, 5, 2)},
                          {290, MakePatternPicture(144, 82, 5, 3)}});
    } else if (scenery) {
      InstallLibPictures(assets, 0,
                         {{12, MakePatternPicture(320, 40, 5, 1)},
                          {13, MakePatternPicture(320, 24, 5, 2)},
                          {97, MakePatternPicture(48, 32, 5, 3)}});
    }
    SceneContext context;
    context.assets = &assets;
    context.artSource = [a = art] { return a; };
    racing = std::make_unique<Racing>(context);
  }

  // Rebuilds the course of the place's seed and variant, starts the race record on it and stands the
  // player at the place's segment and lateral position, heading along the road and at the road's
  // height, as the fly-by camera places it.
  void Place(const RoadViewPlace& place) {
    uint16_t* planes = racing->GetTrackPlanes();
    hmrace::BuildRaceCourse(planes, place.seed, place.variant, place.game, art, false);
    hmrace::CarParams player;
    hmrace::CarParams opponent;
    opponent.topSpeedCap = 100;
    hmrace::RaceState& race = racing->GetRaceState();
    race.Init(planes, RaceKindFor(place.cruise ? 1 : 0, place.game), player, opponent, place.seed, false,
              hmrace::SnapshotRaceOptions());
    const int segment = hmrace::ClampSegment(place.segment);
    if (place.cruise) race.ResetForCruise(segment);
    racing->SetCruising(place.cruise);
    race.PlacePlayer(segment, 0, hmrace::SignedPlaneAtSegment(planes, hmrace::TrackPlane::Curve, segment),
                     place.lateral,
                     hmrace::SignedPlaneAtSegment(planes, hmrace::TrackPlane::Elevation, segment));
  }
};

// The surface's pixels as R, G, B, A bytes, rows top to bottom (the view's colour word has red in its
// low byte).
inline std::vector<unsigned char> ViewSurfaceRgba(SDL_Surface* s) {
  std::vector<unsigned char> rgba;
  if (!s) return rgba;
  rgba.reserve(static_cast<size_t>(s->w) * s->h * 4);
  for (int y = 0; y < s->h; ++y) {
    const auto* row =
        reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x)
      for (int shift = 0; shift < 32; shift += 8) rgba.push_back(static_cast<unsigned char>(row[x] >> shift));
  }
  return rgba;
}
