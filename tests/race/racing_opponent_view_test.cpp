// The opponent's car ahead of the player on the synthetic game of every version: the race view draws
// the picture of the opponent's own set (the first game's car kind or DOS set, the second game's
// picture family), near and far, and the police car's in its place once it comes.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "career/car.h"
#include "career/career.h"
#include "career/paint_ramps.h"
#include "core/scene_context.h"
#include "data/formats/amiga_palette.h"
#include "data/formats/game_data_reader.h"
#include "data/game_files.h"
#include "data/missing_pictures.h"
#include "race/picture_pixels.h"
#include "race/racing.h"
#include "race/sim/opponent_pictures.h"
#include "race/sim/plane_lookup.h"
#include "race/sim/race_options.h"
#include "support/dos_fixture.h"
#include "support/synthetic_game_data.h"

namespace {

using hmrace::ColorImage;

struct OpponentCase {
  const char* name;
  int game;
  bool dos;
  int set;    // first game: the car kind (Amiga) or the DOS car row; second game: the picture family
  int ahead;  // segments ahead of the player
  int view;   // the view the race shows from there
  bool police;
};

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

// A lib.p picture of the game in the colours given, as the race decodes its opponent's pictures.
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

// The picture of the view made from the set's drawn picture of slot 2 (views 2..8) or 9 (9..12) and its
// mask triples, as the sets' slots are laid out.
ColorImage Reduced(const ColorImage& drawn, int view, const uint8_t (&masks)[3][3]) {
  if (view == 2 || view == 9) return drawn;
  if (view >= 10) return hmrace::DownscaleByMasks(drawn, masks[2][view - 10]);
  if (view <= 5) return hmrace::DownscaleByMasks(drawn, masks[0][view - 3]);
  return hmrace::DownscaleByMasks(hmrace::DownscaleByMasks(drawn, masks[0][2]), masks[1][view - 6]);
}

// What the view of the case should show, from the synthetic game's own description of its sets.
ColorImage ExpectedPicture(const OpponentCase& c, AssetManager& assets, int paint) {
  const int slot = c.view <= 8 ? 2 : 9;
  if (c.dos && c.police) {
    // The police car's own ramp; its slots 2 to 8 are all one reduced copy of its slot 2 picture.
    std::vector<uint16_t> ramp(9, 0);
    ramp[2] = 0xAAA;
    ramp[6] = 0xFFF;
    const hmrace::DosPoliceSet police =
        c.game == 1 ? SyntheticHm2DosPoliceSet() : hmrace::FirstGameDosPoliceSet();
    const ColorImage drawn =
        ImageOf(assets.MakeDosBitmap(slot == 2 ? police.slot2 : police.slot9, ramp, 12, 3, false).get());
    if (slot == 2) return hmrace::DownscaleByMasks(drawn, police.slotMask);
    return c.view == 9 ? drawn : hmrace::DownscaleByMasks(drawn, police.masks[c.view - 10]);
  }
  if (c.dos) {
    const hmrace::DosCarSet set = c.game == 1
                                      ? SyntheticHm2DosCarSet(c.set)
                                      : hmrace::FirstGameDosCarSet(SyntheticFirstGameDosCarSet(c.set));
    const int id = set.slotPictures[slot == 2 ? 2 : 3];
    return Reduced(ImageOf(assets.MakeDosBitmap(id, GetPaintRamp(paint), 12, 3, false).get()), c.view,
                   set.masks);
  }
  const uint16_t base = GetPaintBaseColor(paint);
  if (c.game == 0) {
    const int id = hmrace::FirstGameKindPicture(c.police ? hmrace::kPoliceKind : c.set, c.view);
    std::vector<uint16_t> colours = GameDataReader().GetPictureColors(1, id, 0, {});
    colours[7] = base;
    for (uint16_t& w : colours)
      if (w == 0xF0C) w = base;
    return LibPicture(assets, 0, id, colours);
  }
  std::vector<uint16_t> colours = ReadHm2ExePalettes(assets.GetExeData(1)).at(1);
  for (uint16_t& w : colours)
    if (w == 0xF0C || w == 0xB0A) w = base;
  if (c.police) return LibPicture(assets, 1, hmrace::kHm2PoliceFirstPicture + c.view, colours);
  // The straight view (tilt column 3) of the family: views 2..8 from picture base + 5, 9..12 from
  // base + 12, reduced by the family's masks of that column.
  const int id = hmrace::Hm2FamilyBase(c.set) + (slot == 2 ? 5 : 12);
  uint8_t masks[3][3];
  for (int t = 0; t < 3; ++t)
    for (int s = 0; s < 3; ++s) masks[t][s] = hmrace::Hm2FamilyMask(c.set, t, 3, s);
  return Reduced(LibPicture(assets, 1, id, colours), c.view, masks);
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

class RacingOpponentView : public dostest::DosTest {};

TEST_F(RacingOpponentView, TheOpponentAheadShowsItsOwnSetNearAndFarInEveryVersion) {
  const OpponentCase cases[] = {
      {"first game, Amiga, kind 6", 0, false, 6, 1, 2, false},
      {"first game, Amiga, kind 6, far", 0, false, 6, 7, 6, false},
      {"first game, DOS, set of row 3", 0, true, 3, 1, 2, false},
      {"first game, DOS, set of row 3, far", 0, true, 3, 7, 6, false},
      {"second game, Amiga, family 2", 1, false, 2, 1, 2, false},
      {"second game, Amiga, family 2, far", 1, false, 2, 7, 6, false},
      {"second game, DOS, set 4", 1, true, 4, 1, 2, false},
      {"second game, DOS, set 4, far", 1, true, 4, 7, 6, false},
      // The police car comes to the first game's road race in place of the opponent.
      {"first game, DOS, police", 0, true, 3, 1, 2, true},
      {"first game, Amiga, police, far", 0, false, 6, 7, 6, true},
      // The second game has the police car's pictures too, though its road race never arms the cop.
      {"second game, Amiga, police", 1, false, 2, 1, 2, true},
      {"second game, DOS, police, far", 1, true, 4, 7, 6, true},
  };
  for (const OpponentCase& c : cases) {
    SCOPED_TRACE(c.name);
    AssetManager assets;
    dostest::Start(assets,
                   c.dos ? CachedSyntheticDosGameDir(c.game, false) : CachedSyntheticGameDir(c.game, false),
                   c.game, c.dos);
    const ArtSource art = !c.dos ? ART_AMIGA : c.game == 1 ? ART_DOS_SECOND : ART_DOS_FIRST;
    ASSERT_EQ(GetArtSource(), art);

    CarModel model;
    if (c.game == 1) {
      model.carSet = 2;  // the second game's own cars
      model.pictureFamily = static_cast<uint8_t>(c.set);
    } else if (c.dos) {
      model.bodySprite = GameDataReader().ReadDosCarSpriteRefs(assets.GetDosDataFile()).at(c.set).bodySprite;
    } else {
      model.bodySprite = 214;  // the body of car kind 6
    }
    auto opponent = std::make_shared<Opponent>();
    opponent->car = std::make_shared<Car>(model);
    opponent->car->SetColor(3);
    Career career;
    career.GetRoster().SetPendingOpponent(opponent);
    career.GetRoster().NextOpponent();
    SceneContext context;
    context.assets = &assets;
    context.career = &career;
    context.artSource = [art] { return art; };
    Racing racing(context);
    racing.SetupOpponentCar();
    if (c.police) racing.ShowPoliceCar();

    uint16_t* planes = racing.GetTrackPlanes();
    std::fill_n(planes, hmrace::kTrackPlaneValues, uint16_t{0});
    hmrace::RaceState& race = racing.GetRaceState();
    race.Init(planes, RaceKindFor(0, c.game), hmrace::CarParams(), hmrace::CarParams(), 1, false,
              hmrace::SnapshotRaceOptions());
    race.PlacePlayer(400, 0, 0, 2400, 0);
    race.PlaceOpponent(400 + c.ahead, 2400);
    for (int i = 0; i < 24; ++i) race.UpdateOpponentView();
    ASSERT_EQ(race.GetOpponentAi().viewState, c.view);

    const ColorImage expected = ExpectedPicture(c, assets, 3);
    ASSERT_GT(expected.width, 0);
    racing.DrawRaceView();
    EXPECT_TRUE(Shows(racing.GetViewSurface(), expected)) << "the view does not show the set's picture";
    racing.SetOpponentPresent(false);
    racing.DrawRaceView();
    EXPECT_FALSE(Shows(racing.GetViewSurface(), expected)) << "the picture stands there without the car";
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
