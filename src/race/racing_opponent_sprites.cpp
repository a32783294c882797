/*
 * Builds the opponent's sprite tables for each art source and draws the race backdrop.
 * SetupOpponentCar reads the current opponent's car and sets opponentKind, opponentFamily,
 * dosCarSet and useFirstGameSprites, which the builders read afterwards. It then calls
 * BuildOpponentSprites, which dispatches to DOS data pictures, second-game lib.p pictures, or
 * first-game lib.p pictures recoloured with the paint. Far views are made by keeping the masked
 * rows and columns of a nearer picture. Tilted views come from rotation or from rotation bounds,
 * and their placement offsets are stored in rotatedOffsetX and rotatedOffsetY.
 */
#include <algorithm>
#include <functional>
#include <string>

#include "career/car.h"
#include "career/car_set_def.h"
#include "career/career.h"
#include "career/paint_ramps.h"
#include "data/asset_manager.h"
#include "data/formats/game_data_reader.h"
#include "data/missing_pictures.h"
#include "race/picture_pixels.h"
#include "race/racing.h"
#include "race/sim/opponent_pictures.h"

namespace {

using hmrace::ColorImage;
using hmrace::kOpponentViews;
using hmrace::kTiltColumns;

// An empty image yields an empty Bitmap rather than null, so a slot given it is cleared.
std::unique_ptr<Bitmap> MakeBitmapFromImage(const ColorImage& image, bool keepAlpha) {
  auto bitmap = std::make_unique<Bitmap>();
  if (image.Empty()) return bitmap;
  bitmap->LoadFromColors(image.pixels, image.width, image.height, !keepAlpha, false, keepAlpha);
  bitmap->SetSize(image.width, image.height);
  return bitmap;
}

// The picture's pixels as colours with their alpha; empty without a surface.
ColorImage ReadImage(Bitmap* picture) {
  ColorImage image;
  if (!picture) return image;
  PicturePixels pixels(picture->GetSurface());
  if (!pixels.Valid() || pixels.Width() <= 0 || pixels.Height() <= 0) return image;
  image.width = pixels.Width();
  image.height = pixels.Height();
  image.pixels.reserve(static_cast<size_t>(image.width) * image.height);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const uint32_t c = pixels.At(x, y);
      // The packed colour is split low byte first, the top byte going to the fourth field.
      image.pixels.push_back({static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 8),
                              static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 24)});
    }
  }
  return image;
}

// A copy of the picture keeping the rows and columns of the mask; empty when nothing survives.
std::unique_ptr<Bitmap> DownscaleByKeepMask(const Bitmap* source, uint8_t mask) {
  // ReadImage takes a non-const pointer but only reads the surface's pixels.
  return MakeBitmapFromImage(hmrace::DownscaleByMasks(ReadImage(const_cast<Bitmap*>(source)), mask), true);
}

// Whether the game's lib.p holds the picture; one it does not hold is noted missing. A library that
// was never read holds nothing to miss.
bool InLibrary(const LibPDirectory& table, int id, int game) {
  // An id of 40 in a 30-entry table that has entries is noted as missing and refused.
  if (id >= 0 && id < static_cast<int>(table.entries.size())) return true;
  if (!table.entries.empty())
    NoteMissingPicture("lib.p picture " + std::to_string(id) + " of game " + std::to_string(game));
  return false;
}

void Replace(Bitmap& slot, std::unique_ptr<Bitmap> made) {
  // A null result empties the slot; otherwise the made bitmap is assigned into the slot.
  slot = made ? *made : Bitmap();
}

// The police pictures' ramp: only the shades the picture maker places.
std::vector<uint16_t> PoliceRamp() {
  std::vector<uint16_t> ramp(9, 0);
  ramp[2] = 0xAAA;
  ramp[6] = 0xFFF;
  return ramp;
}

}  // namespace

std::shared_ptr<Opponent> Racing::CurrentOpponent() const {
  // Null when there is no career.
  return context_.career ? context_.career->GetRoster().GetCurrentOpponent() : nullptr;
}

bool Racing::UsesHm2DosOpponentArt() const {
  // Second-game DOS art stands aside whenever first-game sprites are in use.
  return Art() == ART_DOS_SECOND && !useFirstGameSprites;
}

void Racing::ShowPoliceCar() {
  // Only the first switch saves the kind and sprite choice, so repeated calls keep the original
  // values; a negative savedOpponentKind marks that nothing is saved yet.
  if (savedOpponentKind < 0) {
    savedOpponentKind = opponentKind;
    savedUseFirstGameSprites = useFirstGameSprites;
  }
  opponentKind = hmrace::kPoliceKind;
  useFirstGameSprites = false;
  BuildOpponentSprites();
}

void Racing::SetupOpponentCar() {
  const std::shared_ptr<Opponent> opponent = CurrentOpponent();
  // Without an opponent or a car, the opponent is hidden and the sprite tables are left as they
  // were.
  if (!opponent || !opponent->car) {
    opponentPresent = false;
    return;
  }
  opponentPresent = true;
  opponentPaint = opponent->car->GetColor();
  const CarModel m = opponent->car->GetModel();
  // Cleared first; only the second game's first-game branch sets it again.
  useFirstGameSprites = false;
  AssetManager* assets = context_.assets;
  const std::vector<CarSetDef>& sets = GetCarSetDefs();
  // A set outside the definitions is treated as unknown, with game 0.
  const bool setKnown = m.carSet >= 0 && m.carSet < static_cast<int>(sets.size());
  const int setGame = setKnown ? sets[m.carSet].game : 0;
  // A first-game set car raced under second-game DOS art takes its references from the first
  // game's DOS data.
  const bool firstSetInHm2Dos = Art() == ART_DOS_SECOND && m.usesSetArt && setKnown && setGame == 0;
  if (Art() == ART_DOS_FIRST || firstSetInHm2Dos) {
    static const std::vector<uint8_t> kNone;
    const std::vector<uint8_t>* data = &kNone;
    // The data file is the first game's DOS file for such a car, the main DOS file for set art or
    // set 0, and otherwise the set's own data.
    if (assets) {
      if (firstSetInHm2Dos) {
        data = &assets->GetFirstGameDosDataFile();
      } else if (m.usesSetArt || m.carSet == 0) {
        data = &assets->GetDosDataFile();
      } else {
        data = &assets->GetCarSetData(m.carSet);
      }
    }
    const std::vector<CarSpriteRefs> refs = GameDataReader().ReadDosCarSpriteRefs(*data);
    dosCarSet = 2;
    for (size_t i = 0; i < refs.size(); ++i) {
      // Each reference's set byte sits at 656 + 10*i, so the third (i = 2) is at 676; the last
      // matching body sprite wins, and the value is clamped to 0..4.
      const size_t at = 656 + 10 * i;
      // The set byte lies beside the references; one beyond the data is not read.
      if (refs[i].bodySprite == m.bodySprite && at < data->size())
        dosCarSet = hmrace::Clamp((*data)[at], 0, 4);
    }
    opponentKind = 0;
    // Family from the model id: model 7 gives 7 % 4 + 1 = 4, so families run 1..4.
    if (firstSetInHm2Dos) opponentFamily = m.modelId % 4 + 1;
    BuildOpponentSprites();
    // Refills the DOS car table from first-game pictures without police, leaving the police table
    // as BuildOpponentSprites left it.
    if (firstSetInHm2Dos) LoadDosOpponentSprites(true);
    return;
  }
  // In the second game, a car uses second-game lib art when its set is a second-game set, when it
  // is the king's, or when first-game data cannot be had; otherwise first-game sprites are used
  // and tilted.
  if (Game() == 1) {
    const bool hm2Car = setKnown && setGame == 1;
    const bool king = context_.career && context_.career->GetRoster().IsKing(opponent.get());
    bool firstGameMissing = !assets;
    // First-game data is loaded on demand, and a failed load counts as missing.
    if (assets && !assets->IsGameLoaded(0)) {
      std::string error;
      firstGameMissing = !assets->LoadGame(0, &error);
    }
    if (hm2Car || king || firstGameMissing) {
      int family = m.pictureFamily;
      // The king keeps the model's picture family as given; any other car outside a second-game
      // set, or with a family outside 1..4, takes modelId % 4 + 1.
      if (!king && (!hm2Car || family < 1 || family > 4)) family = m.modelId % 4 + 1;
      opponentFamily = family;
      opponentKind = 0;
      BuildOpponentSprites();
      return;
    }
    useFirstGameSprites = true;
  }
  // Set 0 is keyed by body sprite and other sets by model id; an unknown kind becomes 1 for make 0
  // and 0 otherwise.
  const int body = m.carSet == 0 ? m.bodySprite : m.modelId;
  const int kind = hmrace::BodySpriteKind(body);
  opponentKind = kind >= 0 ? kind : (m.make == 0 ? 1 : 0);
  BuildOpponentSprites();
}

void Racing::BuildOpponentSprites() {
  // The order of these checks decides the source: first-game DOS, then second-game DOS, then
  // second-game lib, and last the recoloured first-game lib pictures.
  if (Art() == ART_DOS_FIRST) {
    LoadDosOpponentSprites(false);
    return;
  }
  if (UsesHm2DosOpponentArt()) {
    LoadHm2DataOpponentSprites();
    BuildRotatedSprites(true);
    return;
  }
  if (Game() == 1 && !useFirstGameSprites) {
    BuildHm2LibOpponentSprites();
    return;
  }
  // An out-of-range kind is reset to 0 before it indexes opponentSprites.
  if (opponentKind < 0 || opponentKind >= hmrace::kFirstGameCarKinds) opponentKind = 0;
  for (int v = 0; v < kOpponentViews; ++v)
    Replace(opponentSprites[opponentKind][v],
            MakeRecolouredLibPicture(hmrace::FirstGameKindPicture(opponentKind, v)));
  // Tilted copies are rotated from these pictures only when first-game sprites are drawn in the
  // second game.
  if (useFirstGameSprites) BuildRotatedSprites(false);
}

// Decodes a first-game lib.p picture and repaints palette entry 7 and every 0xF0C entry with the
// paint's base colour before mapping the planar data. Returns null without assets, for a negative
// or absent id, or when the decode is short or zero-sized.
std::unique_ptr<Bitmap> Racing::MakeRecolouredLibPicture(int id) {
  AssetManager* assets = context_.assets;
  if (!assets || id < 0) return nullptr;
  const std::vector<uint8_t>& lib = assets->GetLibP(0);
  const LibPDirectory& table = assets->GetLibTable(0);
  if (!InLibrary(table, id, 0)) return nullptr;
  const BitmapEntry_t& entry = table.entries[id];
  const GameDataReader reader;
  const std::vector<uint8_t> planar = reader.DecodeLibPPicture(lib, id, table.count, entry);
  std::vector<uint16_t> colours = reader.GetPictureColors(1, id, 0, {});
  const uint16_t paint = GetPaintBaseColor(opponentPaint);
  if (colours.size() > 7) colours[7] = paint;
  for (uint16_t& c : colours)
    if (c == 0xF0C) c = paint;
  const std::vector<HmLibColor> palette = reader.MakeAmigaPalette(colours, true);
  const std::vector<HmLibColor> pixels = reader.PlanarToColors(planar, palette, {}, id, entry, 0);
  if (pixels.size() < static_cast<size_t>(entry.width) * entry.height || entry.width == 0 ||
      entry.height == 0)
    return nullptr;
  auto bitmap = std::make_unique<Bitmap>();
  bitmap->LoadFromColors(pixels, entry.width, entry.height, false, false, false);
  bitmap->SetSize(entry.width, entry.height);
  return bitmap;
}

namespace {

// The colours come from the executable's second palette, and both 0xF0C and 0xB0A take the paint;
// with fewer than two palettes or a short decode, the image is empty.
ColorImage DecodeHm2LibImage(AssetManager& assets, const std::vector<std::vector<uint16_t>>& exePalettes,
                             int id, int paint) {
  ColorImage image;
  const LibPDirectory& table = assets.GetLibTable(1);
  if (!InLibrary(table, id, 1) || exePalettes.size() < 2) return image;
  const BitmapEntry_t& entry = table.entries[id];
  const GameDataReader reader;
  const std::vector<uint8_t> planar = reader.DecodeLibPPicture(assets.GetLibP(1), id, table.count, entry);
  std::vector<uint16_t> colours = exePalettes[1];
  const uint16_t base = GetPaintBaseColor(paint);
  for (uint16_t& c : colours)
    if (c == 0xF0C || c == 0xB0A) c = base;
  const std::vector<HmLibColor> palette = reader.MakeAmigaPalette(colours, true);
  image.pixels = reader.PlanarToColors(planar, palette, {}, id, entry, 1);
  if (image.pixels.size() < static_cast<size_t>(entry.width) * entry.height) return ColorImage();
  image.width = entry.width;
  image.height = entry.height;
  return image;
}

}  // namespace

void Racing::BuildHm2LibOpponentSprites() {
  AssetManager* assets = context_.assets;
  if (!assets) return;
  // The executable palettes are read once and kept for later builds.
  if (!hm2ExePalettesRead_) {
    hm2ExePalettes_ = ReadHm2ExePalettes(assets->GetExeData(1));
    hm2ExePalettesRead_ = true;
  }
  const auto decode = [&](int id) { return DecodeHm2LibImage(*assets, hm2ExePalettes_, id, opponentPaint); };
  // Police views are single pictures, one per view, numbered on from kHm2PoliceFirstPicture, with
  // no tilt columns.
  if (opponentKind == hmrace::kPoliceKind) {
    for (int i = 0; i < kOpponentViews; ++i)
      Replace(copSprites[i], MakeBitmapFromImage(decode(hmrace::kHm2PoliceFirstPicture + i), false));
    return;
  }
  const int f = hmrace::Clamp(opponentFamily, 0, 4);
  // Views 0 and 1 are pictures b and b+1; views 2 and 9 have one picture per tilt column, at b+2+j
  // and b+9+j.
  const int b = hmrace::Hm2FamilyBase(f);
  ColorImage g[kOpponentViews][kTiltColumns];
  g[0][3] = decode(b);
  g[1][3] = decode(b + 1);
  for (int j = 0; j < kTiltColumns; ++j) {
    g[2][j] = decode(b + 2 + j);
    g[9][j] = decode(b + 9 + j);
    // Views 3..5 shrink view 2 and views 10..12 shrink view 9, using the family masks of groups 0
    // and 2.
    for (int s = 0; s < 3; ++s) {
      g[3 + s][j] = hmrace::DownscaleByMasks(g[2][j], hmrace::Hm2FamilyMask(f, 0, j, s));
      g[10 + s][j] = hmrace::DownscaleByMasks(g[9][j], hmrace::Hm2FamilyMask(f, 2, j, s));
    }
    // Views 6..8 shrink view 5, so they must come after the loop that makes it.
    for (int s = 0; s < 3; ++s)
      g[6 + s][j] = hmrace::DownscaleByMasks(g[5][j], hmrace::Hm2FamilyMask(f, 1, j, s));
  }
  for (int v = 0; v < kOpponentViews; ++v)
    for (int c = 0; c < kTiltColumns; ++c)
      Replace(rotatedSprites[v][c], v > 1 || c == 3 ? MakeBitmapFromImage(g[v][c], false) : nullptr);
  std::fill(&rotatedOffsetX[0][0], &rotatedOffsetX[0][0] + kOpponentViews * kTiltColumns, 0);
  std::fill(&rotatedOffsetY[0][0], &rotatedOffsetY[0][0] + kOpponentViews * kTiltColumns, 0);
  struct Anchor {
    int view, steps, group;
  };
  // For each anchor view the upright offset is half its width, tilted columns get offsets from
  // RotatedBounds about that pivot, and the shrunk views that follow scale those offsets.
  for (const Anchor& a : {Anchor{2, 2, 0}, Anchor{5, 3, 1}, Anchor{9, 3, 2}}) {
    const int pivot = g[a.view][3].width / 2;
    rotatedOffsetX[a.view][3] = static_cast<int8_t>(pivot);
    for (int c = 0; c < kTiltColumns; ++c) {
      if (c == 3) continue;
      hmrace::RotatedBounds(g[a.view][c].width, g[a.view][c].height, hmrace::kTiltAngles[c], pivot,
                            rotatedOffsetX[a.view][c], rotatedOffsetY[a.view][c]);
    }
    for (int s = 1; s <= a.steps; ++s) {
      // The scale is the number of bits kept out of the mask's eight, taken from column 0's mask
      // for every column.
      const int scale = hmrace::CountBits8(hmrace::Hm2FamilyMask(f, a.group, 0, s - 1));
      for (int c = 0; c < kTiltColumns; ++c) {
        // An offset of 20 with 6 of 8 bits kept gives (20*6)>>3 = 15.
        rotatedOffsetX[a.view + s][c] = static_cast<int8_t>((rotatedOffsetX[a.view][c] * scale) >> 3);
        rotatedOffsetY[a.view + s][c] = static_cast<int8_t>((rotatedOffsetY[a.view][c] * scale) >> 3);
      }
    }
  }
}

// Clears every table, then copies each view's source into upright column 3. For views 2 and up it
// also rotates the source to each other tilt angle with a transparent fill, recording offsets
// about a pivot at half the width. fromDosSet selects the DOS police or car table; otherwise
// GetOpponentCarSprite supplies the source.
void Racing::BuildRotatedSprites(bool fromDosSet) {
  std::fill(&rotatedOffsetX[0][0], &rotatedOffsetX[0][0] + kOpponentViews * kTiltColumns, 0);
  std::fill(&rotatedOffsetY[0][0], &rotatedOffsetY[0][0] + kOpponentViews * kTiltColumns, 0);
  for (int v = 0; v < kOpponentViews; ++v) {
    for (int c = 0; c < kTiltColumns; ++c) rotatedSprites[v][c] = Bitmap();
    Bitmap* source = fromDosSet
                         ? (opponentKind == hmrace::kPoliceKind ? &dosCopSprites[v] : &dosOpponentSprites[v])
                         : GetOpponentCarSprite(v);
    const ColorImage image = ReadImage(source);
    if (image.Empty()) continue;
    Replace(rotatedSprites[v][3], MakeBitmapFromImage(image, true));
    // Views 0 and 1 are never tilted.
    if (v <= 1) continue;
    const int pivot = image.width / 2;
    rotatedOffsetX[v][3] = static_cast<int8_t>(pivot);
    for (int c = 0; c < kTiltColumns; ++c) {
      if (c == 3) continue;
      const ColorImage turned =
          hmrace::RotateImage(image.pixels, image.width, image.height, hmrace::kTiltAngles[c], HmLibColor{});
      Replace(rotatedSprites[v][c], MakeBitmapFromImage(turned, true));
      hmrace::RotatedBounds(image.width, image.height, hmrace::kTiltAngles[c], pivot, rotatedOffsetX[v][c],
                            rotatedOffsetY[v][c]);
    }
  }
}

namespace {

using DosMaker = std::function<std::unique_ptr<Bitmap>(int id, const std::vector<uint16_t>& ramp)>;

// The thirteen slots of a DOS set: the drawn pictures of slots 0, 1, 2 and 9 and the copies reduced
// from them; with a police set also the police car's thirteen.
void FillDosSets(const DosMaker& make, const hmrace::DosCarSet& set, const std::vector<uint16_t>& ramp,
                 const hmrace::DosPoliceSet* police, Bitmap (&car)[13], Bitmap (&cop)[13]) {
  Replace(car[0], make(set.slotPictures[0], ramp));
  Replace(car[1], make(set.slotPictures[1], ramp));
  Replace(car[2], make(set.slotPictures[2], ramp));
  // The fourth slot picture is view 9's.
  Replace(car[9], make(set.slotPictures[3], ramp));
  for (int s = 0; s < 3; ++s) {
    Replace(car[3 + s], DownscaleByKeepMask(&car[2], set.masks[0][s]));
    Replace(car[10 + s], DownscaleByKeepMask(&car[9], set.masks[2][s]));
  }
  // Views 6..8 shrink view 5, which the loop above makes, so this loop must follow it.
  for (int s = 0; s < 3; ++s) Replace(car[6 + s], DownscaleByKeepMask(&car[5], set.masks[1][s]));
  if (!police) return;
  const std::vector<uint16_t> policeRamp = PoliceRamp();
  // The police car reuses the car's view-0 picture with the police ramp.
  Replace(cop[0], make(set.slotPictures[0], policeRamp));
  Replace(cop[1], make(police->slot1, policeRamp));
  const std::unique_ptr<Bitmap> slot2 = make(police->slot2, policeRamp);
  // Views 2..8 all take the police slot-2 picture shrunk by the single slotMask.
  for (int s = 2; s <= 8; ++s) Replace(cop[s], DownscaleByKeepMask(slot2.get(), police->slotMask));
  Replace(cop[9], make(police->slot9, policeRamp));
  for (int s = 0; s < 3; ++s) Replace(cop[10 + s], DownscaleByKeepMask(&cop[9], police->masks[s]));
}

}  // namespace

// Fills the DOS tables from the first game's set chosen by dosCarSet, painted with the opponent's
// ramp; with firstGameCars the police table is left untouched.
void Racing::LoadDosOpponentSprites(bool firstGameCars) {
  AssetManager* assets = context_.assets;
  if (!assets) return;
  const DosMaker make = [&](int id, const std::vector<uint16_t>& r) {
    return assets->MakeDosBitmap(id, r, 12, 3, firstGameCars);
  };
  const hmrace::DosPoliceSet police = hmrace::FirstGameDosPoliceSet();
  FillDosSets(make, hmrace::FirstGameDosCarSet(dosCarSet), GetPaintRamp(opponentPaint),
              firstGameCars ? nullptr : &police, dosOpponentSprites, dosCopSprites);
}

void Racing::LoadHm2DataOpponentSprites() {
  AssetManager* assets = context_.assets;
  if (!assets) return;
  const std::vector<uint8_t>& data = assets->GetDosDataFile();
  hmrace::DosCarSet set;
  hmrace::DosPoliceSet police;
  // If either set cannot be read, both tables keep their previous pictures.
  if (!hmrace::ReadHm2DosCarSet(data, opponentFamily, set) || !hmrace::ReadHm2DosPoliceSet(data, police))
    return;
  const DosMaker make = [&](int id, const std::vector<uint16_t>& r) {
    return assets->MakeDosBitmap(id, r, 12, 3, false);
  };
  FillDosSets(make, set, GetPaintRamp(opponentPaint), &police, dosOpponentSprites, dosCopSprites);
}

void Racing::DrawBackdrop() {
  AssetManager* assets = context_.assets;
  if (!assets) return;
  // Both backdrop bands come from DOS pictures 5 and 267; without either, nothing is drawn.
  Bitmap* a = assets->GetDosPaletteVariant(5, {}, false);
  Bitmap* b = assets->GetDosPaletteVariant(267, {}, false);
  if (!a || !b) return;
  const SDL_Rect whole{0, 0, 320, 120};
  // strip clips a band placed at row t to rows 18..100, drops the clipped rows from the source,
  // and draws 14 rows higher: t = 10, h = 29 draws source rows 8..28 at rows 4..24.
  const auto strip = [&](Bitmap* pic, int sx, int sy, int w, int h, int dx, int t) {
    if (w <= 0) return;
    const int first = std::max(t, 18);
    const int last = std::min(t + h, 101);
    if (first >= last) return;
    DrawPictureRegion(pic, SDL_Rect{sx, sy + (first - t), w, last - first}, dx, first - 14);
  };
  // ground fills each row from g through 100 across the view, with the same 14-row shift.
  const auto ground = [&](int g, int colour) {
    for (int y = g; y <= 100; ++y) DrawShapeSpan(0, 319, y - 14, colour, whole);
  };
  // Cruising draws fixed bands and the town picture, without heading scroll or pitch.
  if (cruising) {
    strip(a, 0, 0, 320, 29, 0, 18);
    strip(b, 0, 0, 320, 16, 0, 47);
    if (Bitmap* town = assets->GetDosPaletteVariant(8, {}, false); town && town->GetSurface())
      DrawPictureRegion(town, SDL_Rect{0, 0, town->GetSurface()->w, town->GetSurface()->h}, 44, 45);
    ground(63, 1);
    return;
  }
  // Elevation shifts both bands: elevation 3 gives (720+100)/60 = 13, so r30 = 43 and r60 = 73.
  const int e = (viewPlayer.elevation * 240 + 100) / 60;
  const int r60 = e + 60;
  const int r30 = e + 30;
  // The picture's first b columns land at column a and the next a columns at column 0, which
  // scrolls the band with the heading and wraps it.
  const hmrace::BackdropSplit s1 = hmrace::Split(viewPlayer.heading, 1);
  strip(a, 0, 52 - r30, s1.b, r30, s1.a, 18);
  strip(a, s1.b, 52 - r30, s1.a, r30, 0, 18);
  const hmrace::BackdropSplit s2 = hmrace::Split(viewPlayer.heading, 2);
  strip(b, 0, 0, s2.b, 20, s2.a, r60 - 12);
  strip(b, s2.b, 0, s2.a, 20, 0, r60 - 12);
  // The ground rises from r60 + 8 to the highest road row beyond the nearest, shifted 14 into
  // backdrop rows.
  int g = r60 + 8;
  for (int i = hmrace::kProjectedRows - 1; i >= 1; --i) g = std::min(g, rows[i].yRoad + 14);
  ground(g, 9);
}
