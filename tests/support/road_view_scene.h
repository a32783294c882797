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
#include "data/formats/amiga_palette.h"
#include "data/formats/game_data_reader.h"
#include "race/racing.h"
#include "race/sim/plane_lookup.h"
#include "race/sim/race_course.h"
#include "race/sim/race_options.h"
#include "support/pure/lib_p_builder.h"
#include "support/synthetic_game_data.h"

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

// Gives the asset manager the game's synthetic executable and lib.p (with the second game's colour
// tables read from its executable), as loading the synthetic game leaves them.
inline void InstallSyntheticGame(AssetManager& assets, int game) {
  SyntheticAmigaFiles files = MakeSyntheticAmigaFiles(game);
  AssetManager::GameFiles& held = assets.GetGameFiles(game);
  held.exe = std::move(files.exe);
  held.libP = std::move(files.libP);
  held.libTable = GameDataReader().ReadLibP(held.libP);
  if (game == 1) held.exePalettes = ReadHm2ExePalettes(held.exe);
}

struct RoadViewPlace {
  int game = 0;
  uint32_t seed = 0;
  int variant = 0;
  int segment = 200;
  int lateral = 2560;
  bool cruise = false;     // the cruise through town (the drag strip's kind) instead of the game's road race
  int opponentAhead = -1;  // segments the opponent stands ahead of the player; -1: no opponent
  bool aqueduct = false;   // the Aqueduct's channel instead of the road
  int heading = 0;         // in the Aqueduct: the player's heading (on the road it follows the road)
};

// A solid picture in one colour with a dark frame, so that a frame shows where each lands.
inline Bitmap FakePicture(int w, int h, uint32_t rgb) {
  Bitmap b;
  if (w <= 0 || h <= 0) return b;
  std::vector<HmLibColor> colours(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
      const uint32_t c = edge ? 0x202020u : rgb;
      colours[static_cast<size_t>(y) * w + x] = {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8),
                                                 static_cast<uint8_t>(c), 255};
    }
  }
  b.LoadFromColors(colours, w, h, true, true, false);
  b.SetSize(w, h);
  return b;
}

// A colour of its own for each picture kind.
inline uint32_t FakeColour(int kind) {
  static const uint32_t kColours[] = {0xE6194B, 0x3CB44B, 0xFFE119, 0x4363D8, 0xF58231, 0x911EB4,
                                      0x46F0F0, 0xF032E6, 0xBCF60C, 0xFABEBE, 0x008080, 0xE6BEFF,
                                      0x9A6324, 0xFFFAC8, 0x800000, 0xAAFFC3, 0x808000, 0xFFD8B1,
                                      0x000075, 0x808080, 0xFFFFFF, 0xA9A9A9, 0x5050FF};
  return kColours[static_cast<unsigned>(kind) % (sizeof kColours / sizeof kColours[0])];
}

// Pictures made in code for every roadside kind, the opponent's views and the DOS shapes: each kind
// a solid block of its own colour whose size grows towards the viewer.
inline void InstallFakePictures(Racing& racing, ArtSource art) {
  for (int k = 0; k < kRoadsideKinds; ++k) {
    SpriteRect rects[kRoadsideDistances];
    for (int d = 0; d < kRoadsideDistances; ++d)
      rects[d] = {0, 0, static_cast<uint16_t>(4 + (10 - d) * 3), static_cast<uint16_t>(6 + (10 - d) * 4)};
    racing.SetRoadsidePicture(k, FakePicture(34, 46, FakeColour(k)), rects, kRoadsideKinds);
  }
  for (int v = 0; v < 13; ++v) {
    const Bitmap car = FakePicture(48 - 3 * (v % 9), 24 - (v % 9) * 3 / 2, 0xC00000u + 0x1000u * v);
    for (int kind = 0; kind < 7; ++kind) racing.OpponentSpriteRef(kind, v) = car;
    for (int c = 0; c < 7; ++c) racing.RotatedSpriteRef(v, c) = car;
    racing.DosOpponentSpriteRef(v) = car;
  }
  if (art == ART_AMIGA) return;
  std::vector<DosShape> shapes(kRoadsideKinds);
  for (int k = 0; k < kRoadsideKinds; ++k) {
    for (int size = 0; size < 8; ++size) {
      const int h = 4 + size * 3;
      const int w = 3 + size * 2;
      DosShapePart part;
      for (int y = 0; y < h; ++y)
        part.push_back(
            {0, static_cast<int8_t>(y - h), static_cast<int8_t>(w), static_cast<int8_t>(1 + k % 15)});
      shapes[k].push_back(part);
    }
  }
  racing.DosShapesRef() = shapes;
}

// The game pictures a rig's asset manager holds: none; striped stand-ins of the sky pictures' sizes
// (the first game's backdrop, skyline and start light, the second game's sky and start panel); or
// the whole synthetic game's executable and lib.p.
enum class RigPictures { None, Scenery, SyntheticGame };

// An asset manager for the game and version with the rig's pictures (and the given Amiga executable)
// and a race object built on it.
struct RoadViewRig {
  AssetManager assets;
  ArtSource art = ART_AMIGA;
  std::unique_ptr<Racing> racing;

  RoadViewRig(int game, ArtSource artSource, std::vector<uint8_t> exe = {},
              RigPictures pictures = RigPictures::None, bool fakePictures = false)
      : art(artSource) {
    assets.SetUpForTest(game, art != ART_AMIGA, nullptr);
    if (pictures == RigPictures::SyntheticGame) InstallSyntheticGame(assets, game);
    if (!exe.empty()) assets.GetExeData(game) = std::move(exe);
    const bool scenery = pictures == RigPictures::Scenery;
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
    if (fakePictures) InstallFakePictures(*racing, art);
  }

  // Rebuilds the course of the place's seed and variant, starts the race record on it and stands the
  // player at the place's segment and lateral position, heading along the road and at the road's
  // height, as the fly-by camera places it.
  void Place(const RoadViewPlace& place) {
    if (place.aqueduct) {
      racing->SetAqueductRace(true);
      racing->SetupRace();
      hmrace::RaceState& race = racing->GetRaceState();
      race.PlacePlayer(place.segment, 0, place.heading, place.lateral, 0);
      PlaceOpponent(place);
      return;
    }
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
    PlaceOpponent(place);
  }

  // The opponent the place's number of segments ahead at the player's lateral position, its view
  // state as the simulation classifies it.
  void PlaceOpponent(const RoadViewPlace& place) {
    racing->SetOpponentPresent(place.opponentAhead >= 0);
    if (place.opponentAhead < 0) return;
    hmrace::RaceState& race = racing->GetRaceState();
    race.PlaceOpponent(race.PlayerCar().segment + place.opponentAhead, place.lateral);
    // The simulation moves the picture one view a tick; enough ticks to settle from any view.
    for (int i = 0; i < 24; ++i) race.UpdateOpponentView();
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
