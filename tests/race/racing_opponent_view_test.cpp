// The opponent's car on the synthetic game of every version: the pictures of the opponent's own set
// (the first game's car kind or DOS set, the second game's picture family) in every view, in the car's
// paint, and the police car's in their place once it comes; the race view showing them ahead.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "career/car.h"
#include "career/car_set_def.h"
#include "career/career.h"
#include "career/looks_flags.h"
#include "career/paint_ramps.h"
#include "core/scene_context.h"
#include "data/formats/amiga_palette.h"
#include "data/formats/game_data_reader.h"
#include "data/game_files.h"
#include "data/missing_pictures.h"
#include "race/picture_pixels.h"
#include "race/racing.h"
#include "race/sim/aqueduct_channel.h"
#include "race/sim/opponent_pictures.h"
#include "race/sim/plane_lookup.h"
#include "race/sim/race_options.h"
#include "support/dos_fixture.h"
#include "support/golden.h"
#include "support/road_view_scene.h"
#include "support/synthetic_game_data.h"

namespace {

using hmrace::ColorImage;

ColorImage ImageOf(Bitmap* picture) {
  ColorImage image;
  PicturePixels pixels(picture ? picture->GetSurface() : nullptr);
  if (!pixels.Valid()) return image;
  image.width = pixels.Width();
  image.height = pixels.Height();
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const uint32_t c = pixels.At(x, y);
      image.pixels.push_back({static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 8),
                              static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 24)});
    }
  return image;
}

// A lib.p picture of the game in the colours given, as the games' readers decode it.
ColorImage LibPicture(AssetManager& assets, int game, int id, const std::vector<uint16_t>& colours) {
  const GameDataReader reader;
  const LibPDirectory& table = assets.GetLibTable(game);
  const BitmapEntry_t& entry = table.entries.at(static_cast<size_t>(id));
  ColorImage image;
  image.pixels = reader.PlanarToColors(reader.DecodeLibPPicture(assets.GetLibP(game), id, table.count, entry),
                                       reader.MakeAmigaPalette(colours, true), {}, id, entry, game);
  image.width = entry.width;
  image.height = entry.height;
  return image;
}

// The rows and columns i whose bit 7 - i mod 8 the mask sets.
ColorImage Keep(const ColorImage& src, int mask) {
  std::vector<int> rows;
  std::vector<int> columns;
  for (int i = 0; i < src.height; ++i)
    if (mask >> (7 - i % 8) & 1) rows.push_back(i);
  for (int i = 0; i < src.width; ++i)
    if (mask >> (7 - i % 8) & 1) columns.push_back(i);
  ColorImage kept;
  if (rows.empty() || columns.empty()) return kept;
  kept.width = static_cast<int>(columns.size());
  kept.height = static_cast<int>(rows.size());
  for (int r : rows)
    for (int c : columns) kept.pixels.push_back(src.pixels[static_cast<size_t>(r) * src.width + c]);
  return kept;
}

// Thirteen views from the drawn pictures of views 0, 1, 2 and 9: views 3..5 are view 2 kept by the
// first mask triple, 6..8 view 5 by the second, 10..12 view 9 by the third.
std::vector<ColorImage> Views(const ColorImage (&drawn)[4], const int (&masks)[3][3]) {
  std::vector<ColorImage> v(13);
  v[0] = drawn[0];
  v[1] = drawn[1];
  v[2] = drawn[2];
  v[9] = drawn[3];
  for (int s = 0; s < 3; ++s) {
    v[3 + s] = Keep(v[2], masks[0][s]);
    v[10 + s] = Keep(v[9], masks[2][s]);
  }
  for (int s = 0; s < 3; ++s) v[6 + s] = Keep(v[5], masks[1][s]);
  return v;
}

// The police car's DOS set: view 0 the opponent's own view 0 picture, then views 1, 2 (kept by one mask
// for all of views 2..8) and 9 (10..12 kept by the triple), in the police car's two shades.
std::vector<ColorImage> PoliceViews(AssetManager& assets, const int (&ids)[4], int slotMask,
                                    const int (&masks)[3]) {
  std::vector<uint16_t> ramp(9, 0);
  ramp[2] = 0xAAA;
  ramp[6] = 0xFFF;
  const auto drawn = [&](int id) { return ImageOf(assets.MakeDosBitmap(id, ramp, 12, 3, false).get()); };
  std::vector<ColorImage> v(13);
  v[0] = drawn(ids[0]);
  v[1] = drawn(ids[1]);
  for (int s = 2; s <= 8; ++s) v[s] = Keep(drawn(ids[2]), slotMask);
  v[9] = drawn(ids[3]);
  for (int s = 0; s < 3; ++s) v[10 + s] = Keep(v[9], masks[s]);
  return v;
}

int Word(const std::vector<uint8_t>& data, size_t at) {
  return data.at(at) | data.at(at + 1) << 8;
}

constexpr int kPaint = 3;  // base colour 0xF0F: neither of the second game's paint markers

// The first game's lib.p pictures of car kind k (2 the police car) in views 0..12: kind 3's view 0 is
// 96, its others 126 on.
int KindPicture(int kind, int view) {
  constexpr int kFirst[7] = {83, 98, 111, 125, 138, 151, 164};
  return kind == 3 && view == 0 ? 96 : kFirst[kind] + view;
}
// A body of each of the first game's car kinds 0..6 (none is the police car's).
constexpr int kKindBody[7] = {206, 200, -1, 179, 191, 272, 214};

// The first game's DOS sets: LIB1 pictures of views 0, 1, 2 and 9.
constexpr int kFirstGameDosSets[5][4] = {
    {3, 4, 57, 91}, {10, 12, 11, 239}, {10, 247, 248, 92}, {10, 249, 250, 251}, {10, 253, 252, 254}};
constexpr int kFirstGameDosMasks[3][3] = {{87, 37, 34}, {247, 117, 82}, {117, 84, 33}};
// The second game's families 0..4: the first of their 16 pictures, and the keep masks of the straight
// view (tilt column 3) in each group.
constexpr int kFamilyBase[5] = {375, 311, 327, 343, 359};
constexpr int kFamilyStraightMasks[5][3][3] = {
    {{111, 102, 41}, {189, 172, 162}, {87, 74, 68}},  {{219, 106, 41}, {246, 149, 148}, {205, 69, 72}},
    {{252, 108, 49}, {252, 170, 162}, {91, 168, 66}}, {{219, 202, 82}, {175, 166, 145}, {167, 74, 66}},
    {{126, 114, 74}, {235, 153, 196}, {205, 69, 66}},
};

struct Version {
  const char* name;
  int game;
  bool dos;
  std::vector<int> sets;  // first game: car kinds (Amiga) or DOS car rows; second game: picture families
  int kingSet;            // the King's: his car kind, his own DOS car row (the last) or picture family
};

// What views 0..12 of the opponent's set (or the police car's) should show.
std::vector<ColorImage> ExpectedViews(const Version& version, int set, bool police, AssetManager& assets) {
  const uint16_t base = GetPaintBaseColor(kPaint);
  std::vector<ColorImage> views;
  if (!version.dos) {
    if (version.game == 0) {
      // Colour 7 and the colour 0xF0C take the paint.
      for (int v = 0; v < 13; ++v) {
        const int id = KindPicture(police ? 2 : set, v);
        std::vector<uint16_t> colours = GameDataReader().GetPictureColors(1, id, 0, {});
        colours[7] = base;
        for (uint16_t& w : colours)
          if (w == 0xF0C) w = base;
        views.push_back(LibPicture(assets, 0, id, colours));
      }
      return views;
    }
    // The cars' colour table with its colours 0xF0C and 0xB0A in the paint.
    std::vector<uint16_t> colours = ReadHm2ExePalettes(assets.GetExeData(1)).at(1);
    for (uint16_t& w : colours)
      if (w == 0xF0C || w == 0xB0A) w = base;
    if (police) {
      for (int v = 0; v < 13; ++v) views.push_back(LibPicture(assets, 1, 298 + v, colours));
      return views;
    }
    // The straight views: pictures base, base + 1, base + 2 + 3 and base + 9 + 3.
    const int b = kFamilyBase[set];
    const ColorImage drawn[4] = {LibPicture(assets, 1, b, colours), LibPicture(assets, 1, b + 1, colours),
                                 LibPicture(assets, 1, b + 5, colours),
                                 LibPicture(assets, 1, b + 12, colours)};
    return Views(drawn, kFamilyStraightMasks[set]);
  }
  const std::vector<uint8_t>& data = assets.GetDosDataFile();
  int ids[4];
  int masks[3][3];
  if (version.game == 0) {
    // The car row's set byte picks the set; DOS ids are LIB1 indices + 1000.
    const int dosSet = std::clamp<int>(data.at(656 + 10 * static_cast<size_t>(set)), 0, 4);
    for (int k = 0; k < 4; ++k) ids[k] = 1000 + kFirstGameDosSets[dosSet][k];
    std::copy(&kFirstGameDosMasks[0][0], &kFirstGameDosMasks[0][0] + 9, &masks[0][0]);
  } else {
    // The data file's words at 2246 + 14 set (views 0, 1, 2, then 9 at + 10) and mask bytes at
    // 1850 + 22 a + b, a = 3 set .. 3 set + 2, b = 9..11.
    for (int k = 0; k < 4; ++k) ids[k] = Word(data, 2246 + 14 * set + (k < 3 ? 2 * k : 10));
    for (int a = 0; a < 3; ++a)
      for (int b = 0; b < 3; ++b) masks[a][b] = data.at(1850 + 22 * (3 * set + a) + 9 + b);
  }
  if (police) {
    if (version.game == 0) {
      const int policeIds[4] = {ids[0], 1241, 1242, 1246};
      return PoliceViews(assets, policeIds, 87, {117, 84, 33});
    }
    const int policeIds[4] = {ids[0], Word(data, 2318), Word(data, 2320), Word(data, 2326)};
    return PoliceViews(assets, policeIds, data.at(1850 + 22 * 15),
                       {data.at(1850 + 22 * 17), data.at(1850 + 22 * 17 + 1), data.at(1850 + 22 * 17 + 2)});
  }
  const auto drawn = [&](int id) {
    return ImageOf(assets.MakeDosBitmap(id, GetPaintRamp(kPaint), 12, 3, false).get());
  };
  const ColorImage pictures[4] = {drawn(ids[0]), drawn(ids[1]), drawn(ids[2]), drawn(ids[3])};
  return Views(pictures, masks);
}

bool Clear(const HmLibColor& p) {
  return p.a == 0 || (p.r == 0 && p.g == 0 && p.b == 0);
}

::testing::AssertionResult SamePicture(const ColorImage& expected, Bitmap* shown) {
  const ColorImage actual = ImageOf(shown);
  if (actual.width != expected.width || actual.height != expected.height)
    return ::testing::AssertionFailure() << actual.width << "x" << actual.height << " in place of "
                                         << expected.width << "x" << expected.height;
  for (size_t i = 0; i < expected.pixels.size(); ++i) {
    const HmLibColor& e = expected.pixels[i];
    const HmLibColor& a = actual.pixels[i];
    if (Clear(e) && Clear(a)) continue;
    if (Clear(e) != Clear(a) || e.r != a.r || e.g != a.g || e.b != a.b)
      return ::testing::AssertionFailure()
             << "pixel " << i % expected.width << ", " << i / expected.width << " is " << int{a.r} << ","
             << int{a.g} << "," << int{a.b} << " in place of " << int{e.r} << "," << int{e.g} << ","
             << int{e.b};
  }
  return ::testing::AssertionSuccess();
}

// Whether the view surface shows every coloured pixel of the picture at one place; black stands for
// the clear pixels.
bool Shows(SDL_Surface* view, const ColorImage& picture) {
  const auto at = [view](int x, int y) {
    return static_cast<const uint32_t*>(view->pixels)[y * (view->pitch / 4) + x] & 0xFFFFFFu;
  };
  const auto colour = [&picture](int x, int y) {
    const HmLibColor& p = picture.pixels[static_cast<size_t>(y) * picture.width + x];
    return uint32_t{p.r} | uint32_t{p.g} << 8 | uint32_t{p.b} << 16;
  };
  for (int oy = 0; oy + picture.height <= view->h; ++oy)
    for (int ox = 0; ox + picture.width <= view->w; ++ox) {
      bool all = true;
      for (int y = 0; all && y < picture.height; ++y)
        for (int x = 0; all && x < picture.width; ++x)
          if (colour(x, y) != 0 && at(ox + x, oy + y) != colour(x, y)) all = false;
      if (all) return true;
    }
  return false;
}

// The King of the loaded game as a career of it builds him: his car model from the game's own set, his
// body under DOS from the data file's last car row.
std::shared_ptr<Opponent> BuildKing(Career& career, AssetManager& assets, ArtSource art) {
  const int game = assets.GetGame();
  const bool dos = art != ART_AMIGA;
  career.SetGame(game,
                 dos ? KingDosData{&assets.GetDosDataFile(), &assets.GetDosLib2Entries()} : KingDosData{});
  career.GetCarModelRegistry().AddCarSet(FindBuiltinCarSet(game), assets.GetDataFile(game),
                                         assets.GetLibTable(game), dos ? &assets.GetDosDataFile() : nullptr,
                                         dos ? &assets.GetDosLib2Entries() : nullptr);
  career.GetMergedTables().specs.resize(static_cast<size_t>(KingSpecIndex(game)) + 1);
  return career.GetKing();
}

// A race of the version whose opponent drives a car of the model in the paint, its pictures built;
// without a model the opponent is the King.
struct OpponentRace {
  Career career;
  std::unique_ptr<Racing> racing;

  OpponentRace(AssetManager& assets, ArtSource art, const std::optional<CarModel>& model) {
    std::shared_ptr<Opponent> opponent;
    if (model) {
      opponent = std::make_shared<Opponent>();
      opponent->car = std::make_shared<Car>(*model);
    } else {
      opponent = BuildKing(career, assets, art);
    }
    opponent->car->SetColor(kPaint);
    career.GetRoster().SetPendingOpponent(opponent);
    career.GetRoster().NextOpponent();
    SceneContext context;
    context.assets = &assets;
    context.career = &career;
    context.artSource = [art] { return art; };
    racing = std::make_unique<Racing>(context);
    racing->SetupOpponentCar();
  }
};

// A second-game car of the picture family.
CarModel FamilyCar(int family) {
  CarModel model;
  model.carSet = 2;  // the second game's own cars
  model.pictureFamily = static_cast<uint8_t>(family);
  return model;
}

class RacingOpponentView : public dostest::DosTest {};

// Every view 0..12 of the opponent's set and of the police car's, in its paint; and the race view
// showing the set's near and far pictures ahead (views 2 and 6), the police car's in their place
// once it comes. The first game's road race arms the police; the second game has the police car's
// pictures too, though its road race never arms the cop. The King drives the first game's kind 5
// (his body 272) or the set of his own DOS row, and the second game's family 0, which no car of its
// own set falls back to.
TEST_F(RacingOpponentView, TheOpponentAheadShowsItsOwnSetNearAndFarInEveryVersion) {
  const Version versions[] = {
      {"first game, Amiga", 0, false, {6, 0, 1, 3, 4}, 5},
      {"first game, DOS", 0, true, {0, 1, 2, 3, 4}, 25},
      {"second game, Amiga", 1, false, {1, 2, 3, 4}, 0},
      {"second game, DOS", 1, true, {1, 2, 3, 4}, 0},
  };
  const HmLibColor paint = AmigaColorToLibColor(GetPaintBaseColor(kPaint));
  for (const Version& version : versions) {
    AssetManager assets;
    dostest::Start(assets,
                   version.dos ? CachedSyntheticDosGameDir(version.game, false)
                               : CachedSyntheticGameDir(version.game, false),
                   version.game, version.dos);
    const ArtSource art = !version.dos ? ART_AMIGA : version.game == 1 ? ART_DOS_SECOND : ART_DOS_FIRST;
    ASSERT_EQ(GetArtSource(), art);
    for (size_t row = 0; row <= version.sets.size(); ++row) {
      const bool king = row == version.sets.size();
      const int set = king ? version.kingSet : version.sets[row];
      for (const bool police : {false, true}) {
        SCOPED_TRACE(std::string(version.name) + (king ? ", the King" : "") + ", set " + std::to_string(set) +
                     (police ? ", police" : ""));
        std::optional<CarModel> model;
        if (!king && version.game == 1) {
          model = FamilyCar(set);
        } else if (!king) {
          model = CarModel();
          model->bodySprite =
              version.dos ? GameDataReader().ReadDosCarSpriteRefs(assets.GetDosDataFile()).at(set).bodySprite
                          : kKindBody[set];
        }
        OpponentRace opponentRace(assets, art, model);
        Racing& racing = *opponentRace.racing;
        if (police) racing.ShowPoliceCar();

        const std::vector<ColorImage> expected = ExpectedViews(version, set, police, assets);
        for (int v = 0; v < 13; ++v) {
          ASSERT_GT(expected[v].width, 0) << "view " << v;
          EXPECT_TRUE(SamePicture(expected[v], racing.GetOpponentCarSprite(v))) << "view " << v;
        }
        if (version.game == 1 && !version.dos) {
          // The cars' colour table holds the paint markers where the pictures have them.
          EXPECT_TRUE(std::any_of(
              expected[2].pixels.begin(), expected[2].pixels.end(),
              [&](const HmLibColor& p) { return p.r == paint.r && p.g == paint.g && p.b == paint.b; }))
              << "the car shows no paint";
        }
        if (row != 0) continue;

        uint16_t* planes = racing.GetTrackPlanes();
        std::fill_n(planes, hmrace::kTrackPlaneValues, uint16_t{0});
        hmrace::RaceState& race = racing.GetRaceState();
        for (const auto& [ahead, view] : {std::pair{1, 2}, std::pair{7, 6}}) {
          // The police car's views 2 to 8 are one picture: it is seen near.
          if (police && view != 2) continue;
          race.Init(planes, RaceKindFor(0, version.game), hmrace::CarParams(), hmrace::CarParams(), 1, false,
                    hmrace::SnapshotRaceOptions());
          racing.SetOpponentPresent(true);
          race.PlacePlayer(400, 0, 0, 2400, 0);
          race.PlaceOpponent(400 + ahead, 2400);
          for (int i = 0; i < 24; ++i) race.UpdateOpponentView();
          ASSERT_EQ(race.GetOpponentAi().viewState, view);
          racing.DrawRaceView();
          EXPECT_TRUE(Shows(racing.GetViewSurface(), expected[view]))
              << "the view does not show the set's picture of view " << view;
          racing.SetOpponentPresent(false);
          racing.DrawRaceView();
          EXPECT_FALSE(Shows(racing.GetViewSurface(), expected[view]))
              << "the picture of view " << view << " stands there without the car";
        }
      }
    }
  }
}

// The Aqueduct's opponent six segments ahead, high on the right wall (tilt column 6), the player on
// the channel's floor, in the second game's two versions: the Amiga family draws each tilt column from
// a picture of its own, the DOS set turns its straight view; both stand by their turned offsets.
TEST_F(RacingOpponentView, OnTheAqueductsWallTheOpponentLeansWithTheWall) {
  ASSERT_EQ(hmrace::AqueductCarView(3400, hmrace::AqueductPoseShifts{}, 0).view, 6);
  for (const bool dos : {false, true}) {
    SCOPED_TRACE(dos ? "DOS" : "Amiga");
    AssetManager assets;
    dostest::Start(assets, dos ? CachedSyntheticDosGameDir(1, false) : CachedSyntheticGameDir(1, false), 1,
                   dos);
    OpponentRace opponentRace(assets, dos ? ART_DOS_SECOND : ART_AMIGA, FamilyCar(2));
    Racing& racing = *opponentRace.racing;
    racing.SetAqueductRace(true);
    racing.SetupRace();
    hmrace::RaceState& race = racing.GetRaceState();
    race.PlacePlayer(70, 0, 0, 2400, 0);
    race.PlaceOpponent(76, 3400);
    for (int i = 0; i < 24; ++i) race.UpdateOpponentView();
    racing.SetOpponentPresent(true);
    racing.DrawRaceView();
    const std::vector<unsigned char> rgba = ViewSurfaceRgba(racing.GetViewSurface());
    golden::ExpectMatchesGolden("race", "opponent_view", dos ? "aqueduct_wall_dos" : "aqueduct_wall_amiga",
                                rgba, 320, 120);
  }
}

// The race makes its DOS sets' pictures straight from the libraries; one that LIB2 lacks is noted
// missing as any scene's picture is: here the police car's and set 3's, past a LIB2 cut at 1240.
TEST_F(RacingOpponentView, ADosSetPictureTheLibraryLacksIsNotedMissing) {
  const std::filesystem::path dir = dostest::FreshDir("short-lib2");
  dostest::AddAmiga(dir, 0);
  dostest::AddDos(dir, 0, false, dostest::AllBut(kDosLib2Name));
  WriteFileBytes(dir / kDosLib2Name, MakeSyntheticDosLibrary(0, 1, 240));
  AssetManager assets;
  dostest::Start(assets, dir, 0, true);
  CarModel model;
  model.bodySprite = GameDataReader().ReadDosCarSpriteRefs(assets.GetDosDataFile()).at(3).bodySprite;
  auto opponent = std::make_shared<Opponent>();
  opponent->car = std::make_shared<Car>(model);
  Career career;
  career.GetRoster().SetPendingOpponent(opponent);
  career.GetRoster().NextOpponent();
  SceneContext context;
  context.assets = &assets;
  context.career = &career;
  context.artSource = [] { return ART_DOS_FIRST; };
  ClearMissingPictures();
  Racing racing(context);
  racing.SetupOpponentCar();
  const std::vector<std::string> missing = MissingPictures();
  for (const char* name : {"DOS picture 1249", "DOS picture 1246"})
    EXPECT_NE(std::find(missing.begin(), missing.end(), name), missing.end()) << name;
  ClearMissingPictures();
}

}  // namespace
