#include "support/synthetic_game_data.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <tuple>

#include "data/formats/amiga_exe_font.h"
#include "data/formats/dos_exe_font.h"
#include "data/formats/game_data_reader.h"
#include "data/formats/game_text.h"
#include "data/formats/pointer_image.h"
#include "data/game_files.h"
#include "gfx/builtin_fonts.h"
#include "race/sim/course_pieces.h"
#include "race/sim/fixed_rotation.h"
#include "race/sim/opponent_pictures.h"
#include "race/sim/road_segments.h"
#include "race/sim/sprite_animation_table.h"
#include "support/pure/adf_writer.h"
#include "support/pure/amiga_exe_builder.h"
#include "support/pure/amiga_music_writer.h"
#include "support/pure/amiga_wave_writer.h"
#include "support/pure/asked_pictures.h"
#include "support/pure/car_data_writer.h"
#include "support/pure/dos_exe_builder.h"
#include "support/pure/dos_lib_builder.h"
#include "support/pure/hash_forge.h"
#include "support/pure/intro_data_writer.h"
#include "support/pure/lib_p_builder.h"
#include "support/pure/pcspk_table_writer.h"
#include "support/pure/sav_writer.h"
#include "support/pure/synthetic_sound.h"
#include "support/pure/zip_writer.h"

namespace {

// The second game's lib.p reaches the last of its opponent families' pictures, 390.
constexpr int kPictureCount[2] = {380, 391};
constexpr int kSmallWidth = 40;
constexpr int kSmallHeight = 16;
constexpr int kDepth = 5;

constexpr int kCarBodyWidth = 96;
constexpr int kCarBodyHeight = 40;

// The speech balloons, the first game's pictures 0 to 2 (in the DOS libraries 1072 to 1074 of the
// first game, 1057 to 1059 of the second): wide and high enough for two lines of a message, which
// the program writes in black over them.
constexpr int kLastBalloonPicture = 2;
constexpr int kBalloonWidth = 224;
constexpr int kBalloonHeight = 40;

// The car models of each game: a body picture followed by its chopped roof, hood, rear and front
// bumper pictures. The first game's bodies are at the real game's picture numbers; the second game's
// stand on pictures that no scene, map or table of it asks for. Each game's last car is the one the
// King drives (197 in the first game, 205 in the second game's own set).
//
// Each row takes classes of its own, as a real game's rows do, so that every value of a field stands
// in some row of each game: the weight classes spread over 0 to 8; the engines V-6 (0), small V-8 (1)
// and big V-8 (2); the manifold classes 0 to 4, each with carburettors it takes (a V-6 the 2-barrel
// or the triple 2-barrel, a V-8 every other one; the 2-barrel and the triple 2-barrel a 2-barrel
// carburettor, the others a 4-barrel or a racing 4-barrel); the tire classes 0 to 2; the gearboxes 0
// (automatic) to 3; and in the second game the exhaust and the muffler fitted or not, the
// differentials 0 to 2, the cockpit styles 0 to 2 and the picture families 0 to 4.
//
// The cars a new player drives (each game's first, which a career without a purchase holds, and the cheapest,
// the fourth row, which the scripts buy) are automatics: a manual box climbs past the red line at full
// throttle in top gear and blows the engine within half a minute. The first cars keep the middle classes that
// the recorded races were drawn with (a faster one outruns the police that bust it and the opponents that
// take its pink slip). The cheapest weigh in the heaviest class, whose cars run strongest, with the big
// engine and the racing tires, so that they beat the diner's visitors and the ladder night's field, which
// chop roofs and strip bumpers; the second game's compact keeps a manifold of one carburettor, which the
// scripts take out. A manual rates higher than the same car with an automatic, so the second game's manuals,
// which the ladder night's field may drive as well, have small engines and light classes. Each cockpit style
// has an automatic: the car of family 3, whose cockpit has a hood and a pillar of its own, is one of style 1,
// so that its cockpit shows the style's clock as well. The second game's families differ from the family its
// race gives a car whose row names none.
struct SyntheticModel {
  int body;
  int makeCode;  // 0 GM, 1 Ford, 2 Chrysler
  uint16_t price;
  const char* name;
  int engineClass;        // 0 V-6, 1 small V-8, 2 big V-8
  int transmissionClass;  // 0 automatic, 1 three-speed, 2 and 3 four-speed
  uint8_t weightClass;
  int manifoldClass;
  int carburetorClass;  // 0 2-barrel, 1 4-barrel, 2 racing 4-barrel
  int tireClass;
  uint8_t dashboard = 0;      // cockpit style (second game)
  uint8_t pictureFamily = 0;  // the race's picture family, the cockpit's body code (second game)
  int exhaust = 0;            // second game
  int muffler = 0;
  int differential = 1;
};

constexpr SyntheticModel kFirstGameModels[] = {
    {179, 0, 1200, "0179 SYNTHETIC GM COUPE", 1, 0, 4, 0, 0, 0},
    {183, 1, 950, "0183 SYNTHETIC SEDAN", 0, 1, 2, 2, 0, 0},
    {187, 2, 1500, "0187 SYNTHETIC HARDTOP", 1, 2, 6, 3, 1, 0},
    {200, 2, 700, "0200 SYNTHETIC WAGON", 2, 0, 8, 4, 2, 2},
    {206, 0, 2100, "0206 SYNTHETIC ROADSTER", 0, 3, 0, 0, 0, 1},
    {197, 0, 3200, "0197 SYNTHETIC KING", 1, 0, 7, 1, 2, 2},
};
constexpr SyntheticModel kSecondGameModels[] = {
    {185, 0, 1800, "0185 SYNTHETIC MUSCLE", 1, 0, 4, 0, 0, 0, 0, 1},
    {190, 1, 1300, "0190 SYNTHETIC PONY CAR", 0, 2, 1, 2, 0, 0, 0, 2, 0, 1, 0},
    {195, 2, 2400, "0195 SYNTHETIC SUPER CAR", 1, 0, 2, 3, 1, 0, 1, 3, 1, 1, 1},
    {200, 0, 650, "0200 SYNTHETIC COMPACT", 2, 0, 8, 1, 2, 2, 2, 4, 0, 0, 0},
    {210, 1, 1100, "0210 SYNTHETIC FASTBACK", 1, 1, 3, 4, 1, 0, 1, 1, 0, 1, 2},
    {205, 0, 3400, "0205 SYNTHETIC KING", 0, 3, 0, 0, 0, 1, 2, 0, 1, 0, 1},
};

// Runs of pictures of a DOS library that no car body may stand on: the wheels of the three tire
// classes (the first game's set and the special edition at 28, 65 and 106, the second game's set at
// 14, 50 and 84) and the special edition's gas cap; in the second game's LIB2 also the engine bay's
// pictures and those the first game's pictures map to between its wheels (54 to 83), and the King's
// own body (90).
struct PictureRun {
  int first;
  int last;
};
constexpr PictureRun kFirstGameSetPictures[] = {{28, 31}, {65, 68}, {106, 109}, {138, 138}};
constexpr PictureRun kSecondGameSetPictures[] = {{14, 17}, {50, 90}};

// `count` car bodies from `first` on, five pictures apart (the body and its four overlays), each run
// of five stepping over the set's own pictures.
template <size_t N>
std::vector<int> DosBodies(int first, size_t count, const PictureRun (&set)[N]) {
  std::vector<int> bodies;
  for (int body = first; bodies.size() < count;) {
    const auto shared = std::find_if(std::begin(set), std::end(set), [&](const PictureRun& run) {
      return run.first <= body + 4 && body <= run.last;
    });
    if (shared != std::end(set)) {
      body = shared->last + 1;
      continue;
    }
    bodies.push_back(body);
    body += 5;
  }
  return bodies;
}

// The special edition has a car in each of its 25 rows, bodies in its own DOS library from 40 on.
constexpr size_t kSpecialEditionCars = 25;
constexpr int kFirstSpecialEditionBody = 40;

std::vector<int> SpecialEditionBodies() {
  return DosBodies(kFirstSpecialEditionBody, kSpecialEditionCars, kFirstGameSetPictures);
}

// In the games' DOS libraries the cars' pictures stand from 145 (first game) or 25 (second game) on:
// pictures that no map from lib.p pictures and no scene asks for, so that a scene never shows a car
// body in place of its own picture.
std::vector<int> GameDosBodies(int game) {
  return game == 1 ? DosBodies(25, std::size(kSecondGameModels), kSecondGameSetPictures)
                   : DosBodies(145, std::size(kFirstGameModels), kFirstGameSetPictures);
}

template <size_t N>
bool IsCarBody(const SyntheticModel (&models)[N], int id) {
  for (const SyntheticModel& m : models) {
    if (m.body == id) return true;
  }
  return false;
}

// The row of model `m` with body picture `body`. Each car's placement, click boxes and points stand a
// few pixels from the others' by its `shift` (0 to 5), all of them on the 96x40 body: the wheels
// under it from row 9, the face in the side window, the hood, the engine's box and the front bumper
// at the front (right), the rear bumper at the back.
SyntheticCarRow CarRow(const SyntheticModel& m, int body, int shift) {
  SyntheticCarRow c;
  c.price = m.price;
  c.makeCode = m.makeCode;
  c.weightClass = m.weightClass;
  c.engineClass = m.engineClass;
  c.manifoldClass = m.manifoldClass;
  c.carburetorClass = m.carburetorClass;
  c.transmissionClass = m.transmissionClass;
  c.tireClass = m.tireClass;
  c.exhaust = m.exhaust;
  c.muffler = m.muffler;
  c.differential = m.differential;
  c.dashboard = m.dashboard;
  c.pictureFamily = m.pictureFamily;
  c.bodySprite = body;
  c.choppedSprite = body + 1;
  c.hoodSprite = body + 2;
  c.rearBumperSprite = body + 3;
  c.frontBumperSprite = body + 4;
  const auto at = [](int v) { return static_cast<uint8_t>(v); };
  const int d = shift - 2;      // -2 to 3 across
  const int e = shift % 3 - 1;  // -1 to 1 up and down
  // Wheels, face, roof, hood, bumpers and sticker.
  c.placement = {at(14 + 2 * d), at(70 - shift), at(40 + d), 14,         at(30 + d), at(60 + d),
                 at(10 + e),     at(24 + e),     at(84),     at(24 + e), at(46 + d), at(22 + e)};
  c.clickBoxes = {0,  at(20 + e), 12,         12, at(30 + d), 0,  40,         12, at(40 + d), at(28 + e), 20,
                  10, at(64 + d), at(12 + e), 28, 14,         84, at(20 + e), 12, 12};
  // The gas cap behind the rear wheel, clear of the pump beside which the car parks. The first game's
  // Amiga gas station stands the window boxes from the first placement byte, not from the car: they
  // step against the rear wheel, so that the front window's middle stays right of the pump.
  c.points = {at(68 + d), at(18 + e), at(30 - d), 4, at(58 - d), 4};
  c.adHeader = m.name;
  c.adLines = {"Runs good.", "+Clean.", "$" + std::to_string(m.price)};
  return c;
}

// Under DOS the King drives a body of his own, named by the data file's last car row (the first game's
// 26th, the second game's 22nd), with his wheels and face placed by that row: the first game takes
// only those four bytes of it (1216..1219), the rest of his layout from the car he is listed with. His
// body is a picture that nothing else asks for (in the first game the slot after the cars'; in the
// second game that slot holds a wheel), and his wheels stand other than that car's, so that a King
// drawn by the listed car's row shows.
constexpr size_t kDosCarRows[2] = {26, 22};
constexpr int kKingDosBody[2] = {175, 90};
constexpr uint8_t kKingWheelsAndFace[4] = {16, 68, 42, 14};

// The King's own car record, the Amiga car table's last row (the first game's 26th, the second game's
// 22nd), to which his car is fitted: a weight class that no car of the game has, and classes that no
// car has together. It has no price: a priced row would be a car of the racer pool's and of the
// newspaper's, which are the six above.
SyntheticCarRow KingCarRecord(int game) {
  SyntheticCarRow king = EmptyCarRow();
  king.weightClass = game == 1 ? 6 : 5;
  king.engineClass = 2;
  king.manifoldClass = 3;
  king.carburetorClass = 2;
  king.transmissionClass = 2;
  king.tireClass = 2;
  king.exhaust = 1;
  king.muffler = 1;
  king.differential = 2;
  return king;
}

// The car rows of a game's data file, Amiga (dos false) or DOS: the same cars in the same places,
// with the pictures of the version's library; the King's own row last (under DOS his body, in the
// Amiga file his car record).
template <size_t N>
std::vector<SyntheticCarRow> CarRows(const SyntheticModel (&models)[N], bool dos, int game) {
  const int second = game == 1 ? 1 : 0;
  const std::vector<int> dosBodies = GameDosBodies(game);
  std::vector<SyntheticCarRow> rows;
  for (size_t k = 0; k < N; ++k)
    rows.push_back(CarRow(models[k], dos ? dosBodies[k] : models[k].body, static_cast<int>(k)));
  rows.resize(kDosCarRows[second] - 1, EmptyCarRow());
  if (!dos) {
    rows.push_back(KingCarRecord(game));
    return rows;
  }
  SyntheticCarRow king = CarRow(models[N - 1], kKingDosBody[second], static_cast<int>(N - 1));
  king.choppedSprite = king.hoodSprite = king.rearBumperSprite = king.frontBumperSprite = -1;
  std::copy(std::begin(kKingWheelsAndFace), std::end(kKingWheelsAndFace), king.placement.begin());
  rows.push_back(king);
  return rows;
}

// The third has no price: the special edition's models have none of their own anyway. Its rows take
// the classes in turn, each engine with manifolds and carburettors it takes.
std::vector<SyntheticCarRow> SpecialEditionRows() {
  std::vector<SyntheticCarRow> rows;
  const std::vector<int> bodies = SpecialEditionBodies();
  for (int k = 0; k < static_cast<int>(kSpecialEditionCars); ++k) {
    const int body = bodies[static_cast<size_t>(k)];
    const std::string number = std::to_string(body);
    const std::string name =
        std::string(4 - number.size(), '0') + number + " SYNTHETIC SE CAR " + std::to_string(k);
    const int engine = k % 3;
    constexpr int kV6Manifolds[2] = {0, 2};
    constexpr int kV8Manifolds[4] = {0, 1, 3, 4};
    const int manifold = engine == 0 ? kV6Manifolds[k % 2] : kV8Manifolds[k % 4];
    const int carburetor = manifold == 0 || manifold == 2 ? 0 : 1 + k % 2;
    const SyntheticModel model{body,
                               k % 3,
                               static_cast<uint16_t>(k == 2 ? 0 : 1000 + 50 * k),
                               name.c_str(),
                               engine,
                               k % 4,
                               static_cast<uint8_t>(k % 9),
                               manifold,
                               carburetor,
                               k % 3};
    rows.push_back(CarRow(model, body, k % 6));
  }
  return rows;
}

std::vector<SyntheticCarRow> GameCarRows(int game, bool dos) {
  return game == 1 ? CarRows(kSecondGameModels, dos, 1) : CarRows(kFirstGameModels, dos, 0);
}

// A data file grown to the 4096 bytes the synthetic files have.
std::vector<uint8_t> Padded(std::vector<uint8_t> file) {
  if (file.size() < 4096) file.resize(4096, 0);
  return file;
}

std::vector<SyntheticAd> PartAds(int game) {
  std::vector<SyntheticAd> ads;
  for (int k = 0; k < SyntheticPartAdCount(game); ++k) {
    const std::string price = std::to_string(20 + 5 * k);
    ads.push_back({(k < 10 ? "000" : "00") + std::to_string(k) + " SYNTHETIC PART " + std::to_string(k),
                   {"Like new.", "+Call now.", "$" + price}});
  }
  return ads;
}

// The data file of the game's Amiga version with its car tables, drivers, challenge tables and
// parts' ads filled.
std::vector<uint8_t> MakeSyntheticDataFile(int game) {
  std::vector<uint8_t> file =
      game == 1 ? BuildHm2DataFile(GameCarRows(1, false)) : BuildHm1DataFile(GameCarRows(0, false));
  WriteChallengeTables(file, {10, 12, 14, 12, 14, 16, 14, 16, 18}, {0, 2, 4, 1, 3, 5, 2, 4, 6},
                       {40, 60, 80, 30, 50, 70, 20, 40, 60, 10, 20, 30});
  WriteDrivers(file, SyntheticDrivers(game));
  WritePartClassifieds(file, game == 1, PartAds(game));
  return file;
}

// The first game's DOS car rows name the opponent's picture set in the first byte of their picture
// rows (656 + 10 i): the rows of the cars take the sets 0 to 4 in turn.
void WriteDosCarSets(std::vector<uint8_t>& file) {
  for (size_t row = 0; row < kDosCarRows[0]; ++row)
    file[656 + 10 * row] = static_cast<uint8_t>(SyntheticFirstGameDosCarSet(static_cast<int>(row)));
}

void PutLE16At(std::vector<uint8_t>& bytes, size_t at, int value) {
  bytes[at] = static_cast<uint8_t>(value & 0xFF);
  bytes[at + 1] = static_cast<uint8_t>(value >> 8 & 0xFF);
}

// The second game's DOS data file names the opponent's five picture sets and the police car's: the
// picture words from 2246, 14 bytes a set, and the keep masks in the bytes of the 22-byte records
// from 1850.
void WriteHm2DosOpponentSets(std::vector<uint8_t>& file) {
  for (int k = 0; k < 5; ++k) {
    const hmrace::DosCarSet set = SyntheticHm2DosCarSet(k);
    const size_t words = 2246 + 14 * static_cast<size_t>(k);
    for (int j = 0; j < 3; ++j) PutLE16At(file, words + 2 * static_cast<size_t>(j), set.slotPictures[j]);
    PutLE16At(file, words + 10, set.slotPictures[3]);
    for (int t = 0; t < 3; ++t)
      for (int b = 0; b < 3; ++b) file[1850 + 22 * static_cast<size_t>(3 * k + t) + 9 + b] = set.masks[t][b];
  }
  const hmrace::DosPoliceSet police = SyntheticHm2DosPoliceSet();
  PutLE16At(file, 2318, police.slot1);
  PutLE16At(file, 2320, police.slot2);
  PutLE16At(file, 2326, police.slot9);
  file[1850 + 22 * 15] = police.slotMask;
  for (int b = 0; b < 3; ++b) file[1850 + 22 * 17 + static_cast<size_t>(b)] = police.masks[b];
}

// The DOS data file ("HOT_DATA" or "HM2_DATA") with the game's cars and the opponent's picture sets.
std::vector<uint8_t> MakeSyntheticDosDataFile(int game) {
  std::vector<uint8_t> file =
      Padded(game == 1 ? BuildHm2DosDataFile(GameCarRows(1, true)) : BuildDosDataFile(GameCarRows(0, true)));
  if (game == 1) {
    WriteHm2DosOpponentSets(file);
  } else {
    WriteDosCarSets(file);
  }
  return file;
}

// Scene backgrounds of each game: the newspaper front page, the diner, the gas station, the garage;
// the first game's hall of fame, save scene and name entry (the ending's garage is the garage), the
// second game's name entry.
bool IsBackground(int game, int id) {
  if (game == 1) return id == 32 || id == 120 || id == 132 || id == 142 || id == 144;
  return id == 5 || id == 296 || id == 300 || id == 305 || id == 318 || id == 340 || id == 365;
}

// The foreground masks and the parts of each that stand for the scene's front, placed where the game's
// own fronts stand: the first game's pump (from the rows and columns its hose variant pastes the pump
// without its nozzle into) and, in its DOS forecourt, the kerb of the pump island where the program's
// pixel test reaches below the car; the second game's two pumps over their pump rectangles; a post in
// each diner's front, narrow enough that the walking figure shows on both sides of it.
struct SyntheticFrontMask {
  int game;
  bool dos;
  int id;
  std::vector<SyntheticRect> parts;
};

const std::vector<SyntheticFrontMask>& SyntheticFrontMasks() {
  static const std::vector<SyntheticFrontMask> masks = {
      {0, false, 341, {{56, 7, 24, 62}}},
      {0, true, 1096, {{56, 10, 24, 70}, {88, 65, 48, 15}}},
      {1, false, 143, {{56, 34, 16, 53}, {176, 34, 16, 53}}},
      {0, false, 334, {{112, 0, 16, 48}}},
      {0, true, 1140, {{112, 0, 16, 41}}},
      {1, true, 1112, {{232, 0, 16, 52}}},
  };
  return masks;
}

// The Amiga pictures whose mask-coloured pixels say where a scene's foreground hides the car or the
// walking figure: the first game's diner and forecourt fronts, the second game's gas station front.
bool IsMaskPicture(int game, int id) {
  return !SyntheticFrontParts(game, false, id).empty();
}

// The first game's Amiga jail bars, drawn over the whole diner: the top edge, the bottom band, the sides
// and five bars between them, as the DOS version builds its bars; the diner shows between them.
constexpr int kJailBarsPicture = 368;
const std::vector<SyntheticRect>& JailBars() {
  static const std::vector<SyntheticRect> bars = {{0, 0, 320, 5},    {0, 154, 320, 36}, {0, 5, 32, 149},
                                                  {288, 5, 32, 149}, {40, 5, 16, 149},  {96, 5, 16, 149},
                                                  {152, 5, 16, 149}, {208, 5, 16, 149}, {264, 5, 16, 149}};
  return bars;
}

bool InParts(const std::vector<SyntheticRect>& parts, int x, int y) {
  return std::any_of(parts.begin(), parts.end(), [&](const SyntheticRect& r) {
    return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
  });
}

// The colour that marks a mask picture's opaque part.
constexpr uint16_t kMaskColor = 0x810;

// A rectangle the program cuts from a picture: an animation frame, a cell of a grid or a part that a
// scene shows. Pictures with cuts are as large as their cuts reach, and each cut is outlined with its
// index written in it, so a frame shown out of order, from a wrong grid or for a wrong time shows.
struct PictureCut {
  int x;
  int y;
  int w;
  int h;
};

// Frames of equal size in `rows` rows of `columns`, row by row, from (x, y).
std::vector<PictureCut> Grid(int columns, int rows, int w, int h, int x = 0, int y = 0) {
  std::vector<PictureCut> cuts;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) cuts.push_back({x + c * w, y + r * h, w, h});
  return cuts;
}

// The frames of an animation record of the first game's table.
std::vector<PictureCut> RecordCuts(int recordId) {
  std::vector<PictureCut> cuts;
  const SpriteAnimationInfo* info = FindSpriteAnimationInfo(static_cast<int16_t>(recordId));
  for (int f = 0; info && f < info->frameCount; ++f)
    cuts.push_back({info->frames[f].x, info->frames[f].y, info->frames[f].w, info->frames[f].h});
  return cuts;
}

bool IsRoadsidePicture(int game, int id);

// The first game's lib.p pictures that the race view draws through their animation records: the arch
// banners, the cruise's destination signs, the start light and every picture of the roadside table.
bool IsRaceViewAnimation(int id) {
  return id == 14 || id == 15 || id == 16 || id == 17 || id == 33 || id == 35 || id == 97 ||
         IsRoadsidePicture(0, id);
}

// The second game's arch banners are framed by the first game's banner records: the start and finish
// banner 41 by record 14, the banners of the arches with flag 0x8000 (58) and 0x4000 (60) by records 33
// and 35. -1 for every other picture.
int SecondGameBannerRecord(int id) {
  return id == 41 ? 14 : id == 58 ? 33 : id == 60 ? 35 : -1;
}

// The mirror scales its town banners (the first game's lib.p 43 and 44, the second game's 68 and 69) by
// eleven rectangles, smallest first: the frames of the start banner's record.
std::vector<PictureCut> MirrorBannerCuts() {
  return RecordCuts(14);
}

// The second game's grudge start tree (lib.p 291, DOS 2069): its body in three sizes side by side, then
// right of them the lamps of each size, two columns each, lit three ways (row and height per lamp).
std::vector<PictureCut> StartTreeCuts() {
  std::vector<PictureCut> cuts = {{0, 0, 32, 58}, {32, 0, 40, 69}, {72, 0, 56, 87}};
  constexpr int kLampWidth[3][2] = {{16, 16}, {24, 18}, {24, 24}};
  constexpr int kLampY[3][3] = {{0, 66, 33}, {9, 72, 42}, {18, 78, 51}};
  constexpr int kLampHeight[3][3] = {{7, 4, 7}, {8, 5, 8}, {11, 7, 11}};
  for (int size = 0; size < 3; ++size)
    for (int lamp = 0; lamp < 3; ++lamp)
      for (int column = 0; column < 2; ++column)
        cuts.push_back({128 + (column == 0 ? 0 : kLampWidth[size][0]), kLampY[size][lamp],
                        kLampWidth[size][column], kLampHeight[size][lamp]});
  return cuts;
}

// A DOS picture that the race view scales: seven sizes side by side along its top, smallest first.
std::vector<PictureCut> ScaledDosPictureCuts() {
  return {{256, 0, 8, 8},   {240, 0, 16, 13}, {208, 0, 32, 19}, {168, 0, 40, 24},
          {120, 0, 48, 30}, {64, 0, 56, 37},  {0, 0, 64, 43}};
}

// The DOS pictures the race view scales: the sign on the town's posts and the start arch (the first
// game's LIB2 1258, the second game's 2047), the cruise destinations' signs (1236 to 1238; 2032 to 2034)
// and the town arches' banners (1261 and 1262; 2049 and 2050).
bool IsScaledDosPicture(int game, int dosId) {
  if (game == 1) return (dosId >= 2032 && dosId <= 2034) || dosId == 2047 || dosId == 2049 || dosId == 2050;
  return (dosId >= 1236 && dosId <= 1238) || dosId == 1258 || dosId == 1261 || dosId == 1262;
}

std::vector<PictureCut> SecondGameRoadsideCuts(int id);

// What the race view cuts from picture `id` of the game: a lib.p picture, or with `dos` a DOS picture
// (library * 1000 + index). The second game's start panel lamps (lib.p 290, DOS 2068) are three frames
// of 48 x 82; the first game's DOS start light (LIB2 1013) has the frames of lib.p 97's record.
std::vector<PictureCut> RaceViewCuts(int game, int id, bool dos) {
  if (dos) {
    if (IsScaledDosPicture(game, id)) return ScaledDosPictureCuts();
    if (game == 0 && id == 1013) return RecordCuts(97);
    if (game == 1 && id == 2068) return Grid(3, 1, 48, 82);
    if (game == 1 && id == 2069) return StartTreeCuts();
    return {};
  }
  if (game == 0) {
    if (IsRaceViewAnimation(id)) return RecordCuts(id);
    if (id == 43 || id == 44) return MirrorBannerCuts();
    return {};
  }
  if (const int record = SecondGameBannerRecord(id); record >= 0) return RecordCuts(record);
  if (std::vector<PictureCut> cuts = SecondGameRoadsideCuts(id); !cuts.empty()) return cuts;
  if (id == 68 || id == 69) return MirrorBannerCuts();
  if (id == 290) return Grid(3, 1, 48, 82);
  if (id == 291) return StartTreeCuts();
  return {};
}

// What the garage, the engine bay and the under-car view cut from a picture of the game: a lib.p
// picture, or with `dos` a DOS picture (library * 1000 + index).
std::vector<PictureCut> GarageCuts(int game, int id, bool dos) {
  if (dos) {
    // The first game's timing light: three strobe frames, then the ignition knob.
    if (game == 0 && id == 1075) {
      std::vector<PictureCut> cuts = Grid(3, 1, 16, 94);
      cuts.push_back({48, 0, 8, 11});
      return cuts;
    }
    return {};
  }
  // The first game's tuning view runs the engine's parts through their records.
  if (game == 0 && id >= 273 && id <= 278) return RecordCuts(id);
  // The jack of either game plays the first game's record 366, three cells in a row; the cell after
  // them is the jack's mask.
  if ((game == 0 && id == 366) || (game == 1 && id == 145)) return Grid(4, 1, 32, 29);
  // The second game's timing machine slides in showing more of its 76 columns; the notch that marks
  // the setting is column 79.
  if (game == 1 && id == 131) return {{0, 0, 76, 38}, {79, 16, 1, 9}};
  return {};
}

// What the diner, the gas station and the newspaper cut from a picture of the game (as GarageCuts).
std::vector<PictureCut> TownCuts(int game, int id, bool dos) {
  // The frames the program takes of a grid: its first `count` cells.
  const auto firstCells = [](std::vector<PictureCut> cells, size_t count) {
    cells.resize(count);
    return cells;
  };
  // The first game's walking figure, both directions: 11 frames 6 to a row, whose size the program
  // takes from the picture's (a sixth of its width, half its height).
  const auto walker = [&] { return firstCells(Grid(6, 2, 40, 56), 11); };
  // The newspaper's page edges: the left 64 columns, then the right.
  const auto pageEdges = [] { return Grid(2, 1, 64, 190); };
  // The DOS jail: the sides (left, then right), the ends (top edge, then the bottom band) and a bar.
  const auto jail = [](int part) -> std::vector<PictureCut> {
    if (part == 0) return Grid(2, 1, 32, 149);
    if (part == 1) return {{0, 0, 320, 5}, {0, 5, 320, 36}};
    return {{0, 0, 16, 149}};
  };
  if (game == 0 && !dos) {
    switch (id) {
      case 315:
      case 374: {
        // The standing figure's two sprites: five frames of 40x60 over five of 40x64.
        std::vector<PictureCut> cuts = Grid(5, 1, 40, 60);
        for (const PictureCut& c : Grid(5, 1, 40, 64, 0, 60)) cuts.push_back(c);
        return cuts;
      }
      case 335:
      case 336:
        return walker();
      case 337:
        return Grid(4, 1, 47, 47);  // the attendant
      case 177:
        return pageEdges();
    }
  } else if (game == 0) {
    switch (id) {
      case 1141:
      case 1142:
        return walker();
      case 1225:
        return Grid(7, 2, 40, 50);  // the standing figure
      case 1233:
        return {{96, 0, 48, 64}};  // the attendant who has served the car
      case 1255:
      case 1256:
      case 1257:
        return jail(id - 1255);
      case 1027:
        return pageEdges();
    }
  } else if (!dos) {
    switch (id) {
      case 141:
        return Grid(7, 1, 32, 32);  // the attendant
      case 151:
        return Grid(2, 1, 16, 60);  // the pumps' overlays, left and right
      case 102:
        return pageEdges();
    }
  } else {
    switch (id) {
      case 1000:
        // The pumps' overlays: four strips, the third as wide as two.
        return {{0, 0, 8, 58}, {8, 0, 8, 58}, {24, 0, 16, 58}, {40, 0, 8, 58}};
      case 1113:
        return firstCells(Grid(6, 2, 32, 52), 11);  // the walker going out
      case 1114:
        return firstCells(Grid(10, 2, 32, 52), 11);  // and coming back
      case 1150:
        return Grid(6, 1, 24, 20);  // the attendant
      case 1153:
      case 1154:
      case 1155:
        return jail(id - 1153);
      case 1013:
        return pageEdges();
    }
  }
  return {};
}

// The DOS cockpits' shifter records, in the order the executable holds them (automatic, three-speed,
// every other gearbox): each names a plate and a knob of its own, on pictures nothing else asks for
// (the first game's in LIB2, the second game's in LIB3), and the gates of the knob's top-left corner
// from the plate's, one for each position (the automatic's out of drive and in drive, the manuals'
// neutral and each gear), all of them inside the plate.
struct SyntheticDosShifter {
  int plate[2];  // first game, second game
  int knob[2];
  int gateCount;
  int gates[5][2];
};
constexpr SyntheticDosShifter kDosShifters[3] = {
    {{1037, 2040}, {1038, 2041}, 2, {{16, 6}, {16, 30}}},
    {{1039, 2042}, {1040, 2043}, 4, {{16, 18}, {2, 2}, {2, 35}, {30, 2}}},
    {{1041, 2044}, {1042, 2046}, 5, {{16, 18}, {2, 2}, {2, 35}, {30, 2}, {30, 35}}},
};
constexpr int kDosShifterPlateWidth = 56;
constexpr int kDosShifterPlateHeight = 48;
constexpr int kDosShifterKnobWidth = 24;
constexpr int kDosShifterKnobHeight = 11;

// What the DOS scenes cut from DOS pictures that stand for no lib.p picture: the second game's engine
// tuning plays its two animation pictures in turns, in frames of 32x45 and of 16x33; each shifter
// plate marks its gates, the size of its knob, so that a knob off its gate shows.
std::vector<PictureCut> DosSceneCuts(int game, int dosId) {
  if (game == 1 && dosId == 1060) return Grid(2, 1, 32, 45);
  if (game == 1 && dosId == 1076) return Grid(2, 1, 16, 33);
  for (const SyntheticDosShifter& shifter : kDosShifters) {
    if (shifter.plate[game == 1 ? 1 : 0] != dosId) continue;
    std::vector<PictureCut> gates;
    for (int g = 0; g < shifter.gateCount; ++g)
      gates.push_back(
          {shifter.gates[g][0], shifter.gates[g][1], kDosShifterKnobWidth, kDosShifterKnobHeight});
    return gates;
  }
  return {};
}

// The first game's ending: the figure's sheet (lib.p 297, DOS LIB1 5) in twenty frames, whose DOS
// form has frames 3 to 5 of its own, and the overlay's sheet (lib.p 298, DOS LIB1 6) in nine.
std::vector<PictureCut> EndingCuts(int game, int id, bool dos) {
  if (game != 0) return {};
  if (id == (dos ? 6 : 298))
    return {{208, 54, 8, 2},   {200, 54, 8, 3},   {184, 54, 16, 4}, {160, 54, 24, 10}, {160, 86, 40, 10},
            {160, 65, 48, 20}, {160, 1, 112, 52}, {0, 1, 160, 97},  {0, 99, 224, 101}};
  if (id != (dos ? 5 : 297)) return {};
  std::vector<PictureCut> cuts = {
      {0, 0, 48, 24},     {48, 0, 32, 24},   {80, 0, 32, 24},   {112, 0, 48, 24},   {0, 25, 40, 43},
      {40, 25, 40, 43},   {80, 24, 40, 44},  {120, 24, 40, 44}, {0, 68, 40, 44},    {40, 68, 40, 44},
      {80, 68, 40, 44},   {120, 68, 40, 44}, {0, 112, 40, 44},  {40, 112, 40, 44},  {80, 112, 40, 44},
      {120, 112, 40, 44}, {0, 156, 48, 44},  {48, 156, 56, 44}, {104, 156, 56, 44}, {160, 156, 40, 44},
  };
  if (dos) {
    cuts[3] = {112, 0, 64, 24};
    cuts[4] = {0, 24, 40, 44};
    cuts[5] = {40, 24, 40, 44};
  }
  return cuts;
}

// The cuts the program takes from picture `id` of the game's lib.p, in frame order; empty for a
// picture shown whole.
std::vector<PictureCut> LibPCuts(int game, int id) {
  for (const auto& cuts : {RaceViewCuts(game, id, false), GarageCuts(game, id, false),
                           TownCuts(game, id, false), EndingCuts(game, id, false)})
    if (!cuts.empty()) return cuts;
  return {};
}

// The cuts the program takes from a DOS picture of the game (library * 1000 + index).
std::vector<PictureCut> DosCuts(int game, int dosId) {
  for (const auto& cuts :
       {RaceViewCuts(game, dosId, true), GarageCuts(game, dosId, true), TownCuts(game, dosId, true),
        DosSceneCuts(game, dosId), EndingCuts(game, dosId, true)})
    if (!cuts.empty()) return cuts;
  return {};
}

// A picture of `size` grown to hold its cuts, the width a whole number of bytes.
std::pair<int, int> AtLeastCuts(std::pair<int, int> size, const std::vector<PictureCut>& cuts) {
  if (cuts.empty()) return size;
  auto [w, h] = size;
  for (const PictureCut& c : cuts) {
    w = std::max(w, c.x + c.w);
    h = std::max(h, c.y + c.h);
  }
  return {(w + 7) / 8 * 8, h};
}

// The roadside table: for every kind of object the race view draws, a picture of each game's lib.p.
// The first game's are pictures that its animation records frame, as the game's signs, posts, trees
// and buildings are, and for kinds 12 to 14 the banners that its mirror shows over the arches (kind 13
// over the start arch, 12 over the arches with flag 0x4000, 14 over the others). The second game's are
// pictures that nothing else shows, of the size given here, and for 12 to 14 its own arch banners; its
// kinds 7 and 8 are its hazards, whose records come from the hazard table.
struct SyntheticRoadsideObject {
  int kind;
  int id[2];  // first game, second game; -1 for none
  int width;  // the second game's picture; 0 where a record frames it
  int height;
};

constexpr SyntheticRoadsideObject kRoadsideObjects[] = {
    {0, {24, 240}, 32, 56},  {1, {22, 241}, 24, 40},  {2, {21, 242}, 40, 48},  {3, {30, 243}, 32, 32},
    {4, {26, 244}, 40, 64},  {5, {25, 245}, 80, 40},  {6, {23, 246}, 48, 32},  {7, {32, -1}, 0, 0},
    {8, {31, -1}, 0, 0},     {9, {27, 247}, 48, 32},  {10, {37, 248}, 32, 48}, {11, {36, 249}, 24, 40},
    {12, {35, 60}, 0, 0},    {13, {14, 41}, 0, 0},    {14, {33, 58}, 0, 0},    {15, {34, 250}, 32, 40},
    {16, {28, 251}, 32, 40}, {17, {29, 252}, 32, 40}, {18, {38, 253}, 40, 48}, {19, {39, 254}, 64, 40},
    {20, {-1, 255}, 40, 56}, {21, {-1, 256}, 32, 48},
};

bool IsRoadsidePicture(int game, int id) {
  for (const SyntheticRoadsideObject& o : kRoadsideObjects)
    if (o.id[game == 1 ? 1 : 0] == id) return true;
  return false;
}

// The size at each distance in percent of the nearest, as the game's pictures shrink.
constexpr int kRoadsideScale[11] = {100, 60, 42, 34, 27, 23, 20, 18, 16, 13, 11};

// The rectangles of the second game's roadside picture `id` at each distance, nearest first: the
// nearest of the object's size at the top left, the other ten shrunk by the scale side by side below
// it, so that each frame of the picture is its own and shows its index whole where it fits. The
// hazards' pictures have the rectangles of the game's hazard table. Empty for every other picture.
std::vector<PictureCut> SecondGameRoadsideCuts(int id) {
  std::vector<PictureCut> cuts;
  for (int h = 0; h < hmrace::kHazardCount; ++h) {
    if (hmrace::HazardShapeSpriteId(h) != id) continue;
    for (int r = 0; r < hmrace::kHazardDistanceRows; ++r) {
      const uint8_t* rect = hmrace::BuiltinHazardShapeRect(h, r);
      cuts.push_back({rect[0], rect[1], rect[2], rect[3]});
    }
    return cuts;
  }
  for (const SyntheticRoadsideObject& o : kRoadsideObjects) {
    if (o.id[1] != id || o.width == 0) continue;
    int x = 0;
    for (int d = 0; d < 11; ++d) {
      const int w = std::max(1, o.width * kRoadsideScale[d] / 100);
      const int h = std::max(1, o.height * kRoadsideScale[d] / 100);
      cuts.push_back({d == 0 ? 0 : x, d == 0 ? 0 : o.height, w, h});
      if (d > 0) x += w;
    }
  }
  return cuts;
}

// The room each picture takes on the screen where it is larger than a small picture and no scene's
// row of the asked pictures gives it: the second game's roadside pictures, the Aqueduct's and the
// hazards' pictures with their largest rectangle.
std::pair<int, int> LargePictureSize(int game, int id) {
  if (const auto asked = AskedPictureSize(game, false, id)) return *asked;
  if (game != 1) return {0, 0};
  for (const SyntheticRoadsideObject& o : kRoadsideObjects) {
    if (o.id[1] == id && o.width > 0) return {o.width, o.height};
  }
  for (const hmrace::AqueductShapeRecord& r : hmrace::BuiltinAqueductShapeTable()) {
    if (r.storedId - 1 != id) continue;
    int w = 8;
    int h = 1;
    for (const auto& rect : r.rects) {
      w = std::max(w, rect[0] + rect[2]);
      h = std::max(h, rect[1] + rect[3]);
    }
    return {(w + 7) / 8 * 8, h};
  }
  for (int k = 0; k < hmrace::kHazardCount; ++k) {
    if (hmrace::HazardShapeSpriteId(k) == id) return {48, 24};
  }
  return {0, 0};
}

// The second game's race paints its opponent's library pictures by turning the colours 0xF0C and
// 0xB0A of the cars' table (table 1) into the car's paint: the synthetic table holds them at these
// entries, and the opponent and police car pictures carry them in every third band of their stripes.
constexpr uint8_t kHm2PaintMarkerEntries[2] = {20, 26};
constexpr uint16_t kHm2PaintMarkers[2] = {0xF0C, 0xB0A};

// The race's ground colour, (0, 112, 0), in the cars' table of the second game, whose skyline (lib.p 40)
// takes its colours from that table.
constexpr uint8_t kHm2GroundEntry = 27;

// The race view stands a skyline on the horizon by its lowest row that holds more than the ground
// colour: the second game's skylines (lib.p 40 and its DOS stand-in 2055) end, from the bottom, in a
// clear row, a ground row, a clear row and a ground row, which it passes over.
constexpr int kSkylineFootRows = 4;
bool IsSkyline(int game, bool dos, int id) {
  return game == 1 && id == (dos ? 2055 : 40);
}
void DrawSkylineFoot(std::vector<uint8_t>& idx, int w, int h, uint8_t ground) {
  for (int r = 0; r < kSkylineFootRows; ++r)
    std::fill_n(idx.begin() + static_cast<std::ptrdiff_t>(h - 1 - r) * w, w, r % 2 == 0 ? 0 : ground);
}

// The second game's nine colour tables: colours scattered over the whole 12-bit range, each table
// differently, with black first.
std::vector<std::vector<uint16_t>> SyntheticExePalettes() {
  std::vector<std::vector<uint16_t>> tables;
  for (int t = 0; t < 9; ++t) {
    std::vector<uint16_t> words(1, 0);
    for (int i = 1; i < 32; ++i) {
      const int r = (i * 7 + t * 3) % 16;
      const int g = (i * 3 + t * 5) % 16;
      const int b = (i * 11 + t) % 16;
      words.push_back(static_cast<uint16_t>(r << 8 | g << 4 | b));
    }
    tables.push_back(words);
  }
  // The gas station's mask picture takes its colours from the first table.
  tables[0][1] = kMaskColor;
  for (int m = 0; m < 2; ++m) tables[1][kHm2PaintMarkerEntries[m]] = kHm2PaintMarkers[m];
  tables[1][kHm2GroundEntry] = 0x070;
  return tables;
}

int Brightness(uint16_t word) {
  return (word >> 8 & 15) * 3 + (word >> 4 & 15) * 6 + (word & 15);
}

// Writes the decimal number with the 5x7 glyphs scaled by `scale`, ink index `ink`, on a paper box,
// centred in the region (rx, ry, rw, rh) of the picture.
void DrawNumberIn(std::vector<uint8_t>& idx, int width, int height, const PictureCut& region, int number,
                  int scale, uint8_t ink, uint8_t paper) {
  const std::string text = std::to_string(number);
  const int textW = static_cast<int>(text.size()) * 6 * scale - scale;
  const int textH = 7 * scale;
  const int x0 = region.x + std::max(0, (region.w - textW) / 2);
  const int y0 = region.y + std::max(0, (region.h - textH) / 2);
  const int right = std::min(width, region.x + region.w);
  const int bottom = std::min(height, region.y + region.h);
  for (int y = std::max(region.y, y0 - scale); y < std::min(bottom, y0 + textH + scale); ++y)
    for (int x = std::max(region.x, x0 - scale); x < std::min(right, x0 + textW + scale); ++x)
      idx[static_cast<size_t>(y) * width + x] = paper;
  for (size_t c = 0; c < text.size(); ++c) {
    const uint8_t* rows = BuiltinGlyphRows(text[c]);
    for (int gy = 0; gy < 7; ++gy) {
      for (int gx = 0; gx < 5; ++gx) {
        if (!(rows[gy] >> (4 - gx) & 1)) continue;
        for (int sy = 0; sy < scale; ++sy) {
          for (int sx = 0; sx < scale; ++sx) {
            const int x = x0 + (static_cast<int>(c) * 6 + gx) * scale + sx;
            const int y = y0 + gy * scale + sy;
            if (x < right && y < bottom) idx[static_cast<size_t>(y) * width + x] = ink;
          }
        }
      }
    }
  }
}

void DrawNumber(std::vector<uint8_t>& idx, int width, int height, int number, int scale, uint8_t ink,
                uint8_t paper) {
  DrawNumberIn(idx, width, height, {0, 0, width, height}, number, scale, ink, paper);
}

// Outlines each cut in `ink` and writes its index in it where the index fits, so that every frame of
// a picture looks other than the rest.
void MarkCuts(std::vector<uint8_t>& idx, int width, int height, const std::vector<PictureCut>& cuts,
              uint8_t ink, uint8_t paper) {
  for (size_t k = 0; k < cuts.size(); ++k) {
    const PictureCut& c = cuts[k];
    for (int y = c.y; y < std::min(height, c.y + c.h); ++y)
      for (int x = c.x; x < std::min(width, c.x + c.w); ++x)
        if (x == c.x || y == c.y || x == c.x + c.w - 1 || y == c.y + c.h - 1)
          idx[static_cast<size_t>(y) * width + x] = ink;
    const int digits = static_cast<int>(std::to_string(k).size());
    if (c.w >= digits * 6 + 3 && c.h >= 11)
      DrawNumberIn(idx, width, height, {c.x + 1, c.y + 1, c.w - 2, c.h - 2}, static_cast<int>(k), 1, ink,
                   paper);
  }
}

// Writes the number small on `paper` in the lower right corner of the picture, clear of the lines of
// text that the program writes from its top and left.
void DrawCornerNumber(std::vector<uint8_t>& idx, int w, int h, int number, uint8_t ink, uint8_t paper) {
  constexpr int kTagWidth = 30;
  constexpr int kTagHeight = 11;
  std::vector<uint8_t> tag(static_cast<size_t>(kTagWidth) * kTagHeight, paper);
  DrawNumber(tag, kTagWidth, kTagHeight, number, 1, ink, paper);
  for (int y = 0; y < kTagHeight; ++y)
    for (int x = 0; x < kTagWidth; ++x)
      idx[static_cast<size_t>(h - 1 - kTagHeight + y) * w + (w - 1 - kTagWidth + x)] =
          tag[static_cast<size_t>(y) * kTagWidth + x];
}

// A balloon or a ticket, which the program writes text over: `fill` inside a one-pixel `outline`,
// its number small in the lower right corner.
std::vector<uint8_t> PaperIndices(int w, int h, int number, uint8_t fill, uint8_t outline) {
  std::vector<uint8_t> idx(static_cast<size_t>(w) * h, fill);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (x == 0 || y == 0 || x == w - 1 || y == h - 1) idx[static_cast<size_t>(y) * w + x] = outline;
  DrawCornerNumber(idx, w, h, number, outline, fill);
  return idx;
}

// The pictures the program writes names over, the tickets: plain paper with the number in a corner,
// so that the names read whole.
bool CarriesNames(int game, bool dos, int id) {
  const AskedPicture* p = FindAskedPicture(game, dos, id);
  return p && p->writtenOn;
}

// The race's opponent and police car pictures of the game's lib.p.
bool IsOpponentPicture(int game, int id) {
  if (game == 1) return id >= hmrace::kHm2PoliceFirstPicture && id < kPictureCount[1];
  for (int kind = 0; kind < hmrace::kFirstGameCarKinds; ++kind)
    for (int view = 0; view < hmrace::kOpponentViews; ++view)
      if (hmrace::FirstGameKindPicture(kind, view) == id) return true;
  return false;
}

// The lib.p pictures that the race view draws: the roadside table's, the hazards', the opponent's and
// those it cuts frames from, the second game's sky and start panel.
bool IsRaceViewPicture(int game, int id) {
  if (IsRoadsidePicture(game, id) || IsOpponentPicture(game, id) || !RaceViewCuts(game, id, false).empty())
    return true;
  if (game != 1) return false;
  for (int k = 0; k < hmrace::kHazardCount; ++k)
    if (hmrace::HazardShapeSpriteId(k) == id) return true;
  return id == 285 || id == 289;
}

// The cockpit's door mirror (the first game's lib.p 42, the second game's 67), drawn at (240, 19): its
// window, clear, lies over the rear view that the race view draws into columns 242..317 of screen rows
// 22..43.
bool IsMirrorFrame(int game, int id) {
  return id == (game == 1 ? 67 : 42);
}
constexpr PictureCut kMirrorWindow{2, 3, 76, 22};

// The car bodies' side window, in colour 0, which the game draws clear: the driver's face, which the
// rows place at column 40 (the DOS King's at 42) with its 40x16 picture hanging from the roof, shows
// through it, as it is drawn before the body. The roof above the window keeps the face's drop; the
// wheels, drawn between the face and the body, start below it (row 9 of the Amiga bodies).
constexpr PictureCut kCarWindow{44, 2, 32, 7};
// The DOS bodies leave their leftmost columns clear as well: the first game's DOS shadow stands under
// the body's leftmost opaque column.
constexpr int kDosBodyClearColumns = 5;

// Paints the rectangle of the w x h picture's indices with colour 0, as far as it lies in the picture.
void ClearIndices(std::vector<uint8_t>& idx, int w, int h, const PictureCut& r) {
  for (int y = std::max(r.y, 0); y < std::min(r.y + r.h, h); ++y)
    for (int x = std::max(r.x, 0); x < std::min(r.x + r.w, w); ++x) idx[static_cast<size_t>(y) * w + x] = 0;
}

// The King's Amiga bodies, which he drives with the layout of the car he is listed with.
constexpr int kKingAmigaBody[2] = {272, 263};

// The Amiga car bodies: the models' and the King's own.
bool IsAmigaCarBody(int game, int id) {
  return id == kKingAmigaBody[game == 1 ? 1 : 0] ||
         (game == 1 ? IsCarBody(kSecondGameModels, id) : IsCarBody(kFirstGameModels, id));
}

// Picture `id` of the game's lib.p drawn at w x h.
LibPPicture LibPPictureAt(int game, int id, int w, int h,
                          const std::vector<std::vector<uint16_t>>& exePalettes) {
  CheckSyntheticPictureSize(game, false, id, w, h);
  const std::vector<uint16_t> words = GameDataReader().GetPictureColors(1, id, game, exePalettes);
  // The brightest and darkest colours of the picture's own table carry the number. The race view draws
  // black as clear, so there the paper is the darkest colour that is not black.
  const bool blackClear = IsRaceViewPicture(game, id);
  uint8_t ink = 31;
  uint8_t paper = 0;
  for (int i = 1; i < 32 && i < static_cast<int>(words.size()); ++i) {
    if (Brightness(words[i]) > Brightness(words[ink])) ink = static_cast<uint8_t>(i);
    if (blackClear && words[i] == 0) continue;
    if (paper == 0 || Brightness(words[i]) < Brightness(words[paper])) paper = static_cast<uint8_t>(i);
  }
  if (CarriesNames(game, false, id))
    return MakeIndexedPicture(PaperIndices(w, h, id, ink, paper), w, h, kDepth);
  if (game == 0 && id <= kLastBalloonPicture)
    return MakeIndexedPicture(PaperIndices(kBalloonWidth, kBalloonHeight, id, ink, paper), w, h, kDepth);
  std::vector<uint8_t> idx(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      idx[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>(1 + (x / 8 + y / 8 + id) % 31);
  if (game == 1 && IsOpponentPicture(game, id)) {
    // Bands 8 pixels wide: every keep mask leaves some of each, so the smallest views show the paint too.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if ((x / 8 + y / 8) % 3 == 0)
          idx[static_cast<size_t>(y) * w + x] = kHm2PaintMarkerEntries[(x / 8 + y / 8) / 3 % 2];
  }
  if (IsMirrorFrame(game, id)) {
    // Black is clear; the frame is too thin to carry the number.
    if (words.empty() || words[0] != 0) throw std::logic_error("synthetic mirror frame has no clear colour");
    for (int y = kMirrorWindow.y; y < kMirrorWindow.y + kMirrorWindow.h; ++y)
      std::fill_n(idx.begin() + static_cast<std::ptrdiff_t>(y) * w + kMirrorWindow.x, kMirrorWindow.w, 0);
    return MakeIndexedPicture(idx, w, h, kDepth);
  }
  if (const std::vector<PictureCut> cuts = LibPCuts(game, id); !cuts.empty()) {
    MarkCuts(idx, w, h, cuts, ink, paper);
    return MakeIndexedPicture(idx, w, h, kDepth);
  }
  if (game == 0 && id == kJailBarsPicture) {
    // Black is the game's clear colour: the number stands in the bottom band.
    const auto black = std::find(words.begin(), words.end(), 0);
    const SyntheticRect& band = JailBars()[1];
    DrawNumberIn(idx, w, h, {band.x, band.y, band.w, band.h}, id, 2, ink, paper);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (black != words.end() && !InParts(JailBars(), x, y))
          idx[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>(black - words.begin());
    return MakeIndexedPicture(idx, w, h, kDepth);
  }
  DrawNumber(idx, w, h, id, w >= 200 && h >= 100 ? 8 : 1, ink, paper);
  if (IsSkyline(game, false, id)) DrawSkylineFoot(idx, w, h, kHm2GroundEntry);
  if (IsAmigaCarBody(game, id)) {
    if (words.empty() || words[0] != 0) throw std::logic_error("synthetic car body has no clear colour");
    ClearIndices(idx, w, h, kCarWindow);
  }
  if (IsMaskPicture(game, id)) {
    const auto found = std::find(words.begin(), words.end(), kMaskColor);
    if (found == words.end()) throw std::logic_error("synthetic mask picture has no mask colour");
    // The mask colour stands in the front's parts and nowhere else.
    const auto mask = static_cast<uint8_t>(found - words.begin());
    const std::vector<SyntheticRect> front = SyntheticFrontParts(game, false, id);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        uint8_t& v = idx[static_cast<size_t>(y) * w + x];
        if (InParts(front, x, y)) {
          v = mask;
        } else if (v == mask) {
          v = static_cast<uint8_t>(mask % 31 + 1);
        }
      }
  }
  return MakeIndexedPicture(idx, w, h, kDepth);
}

std::vector<uint8_t> MakeLibP(int game, const std::vector<std::vector<uint16_t>>& exePalettes) {
  std::vector<LibPPicture> pictures;
  for (int id = 0; id < kPictureCount[game]; ++id) {
    const auto [w, h] = SyntheticPictureSize(game, id);
    pictures.push_back(LibPPictureAt(game, id, w, h, exePalettes));
  }
  return BuildLibP(pictures);
}

// A proportional font from the built-in 5x7 glyphs, each as wide as its ink, advancing one more.
void PlaceFont(AmigaExeBuilder& exe) {
  std::vector<uint8_t> rows(size_t{kAmigaFontRows} * (kAmigaFontStride / 8), 0);
  std::vector<std::pair<uint16_t, uint16_t>> locations(1, {0, 0});
  std::vector<int16_t> advances(1, 4);
  int column = 0;
  for (char c = '!'; c <= 'z'; ++c) {
    const uint8_t* glyph = BuiltinGlyphRows(c);
    int first = 5;
    int last = -1;
    for (int gy = 0; gy < 7; ++gy)
      for (int gx = 0; gx < 5; ++gx)
        if (glyph[gy] >> (4 - gx) & 1) {
          first = std::min(first, gx);
          last = std::max(last, gx);
        }
    const int width = last < first ? 1 : last - first + 1;
    if (column + width > kAmigaFontStride) throw std::logic_error("synthetic font does not fit");
    for (int gy = 0; gy < 7; ++gy)
      for (int gx = 0; gx < width; ++gx)
        if (glyph[gy] >> (4 - (first + gx)) & 1) {
          const int x = column + gx;
          rows[static_cast<size_t>(gy) * (kAmigaFontStride / 8) + x / 8] |=
              static_cast<uint8_t>(0x80 >> (x % 8));
        }
    locations.emplace_back(static_cast<uint16_t>(column), static_cast<uint16_t>(width));
    advances.push_back(static_cast<int16_t>(width + 1));
    column += width;
  }
  exe.SetFont(rows, locations, advances);
}

// An arrow, outlined in colour 1 and filled with colour 2 (pointer 2 a cross), so the pointers differ.
std::vector<std::pair<uint16_t, uint16_t>> PointerRows(int entry) {
  const PointerImageEntry& e = PointerImageTable[entry];
  const int tail = e.height - 4;
  std::vector<std::pair<uint16_t, uint16_t>> rows;
  for (int y = 0; y < e.height; ++y) {
    uint16_t outline = 0;
    uint16_t fill = 0;
    if (entry == 2) {
      outline = y == e.height / 2 ? uint16_t{0xFFE0} : uint16_t{0x0400};
    } else {
      const int len = std::min(y + 1, 10);
      const auto run = static_cast<uint16_t>(0xFFFF << (16 - len));
      const auto edges = static_cast<uint16_t>(0x8000 | (0x8000 >> (len - 1)));
      if (y < tail) {
        outline = edges;
        fill = static_cast<uint16_t>(run & ~edges);
      } else if (y == tail) {
        outline = run;
      } else {
        outline = static_cast<uint16_t>(0x8000 >> (y - tail));
      }
    }
    rows.emplace_back(outline, fill);
  }
  return rows;
}

// The second game's scoring matrix: by carburettor, the worth of each of the nine manifolds.
constexpr int kHm2ScoreMatrix[27] = {0,  10, 20, 30, 40, 50, 60, 70, 80, 10, 20, 30, 40, 50,
                                     60, 70, 80, 90, 20, 30, 40, 50, 60, 70, 80, 90, 100};

}  // namespace

// Entry 0 and 81 as the game has them, the lines between on the arc from the one to the other over
// the top of the dial.
std::vector<NeedleLine> SyntheticNeedleLines() {
  const double pi = std::acos(-1.0);
  const double from = std::atan2(13.0, -10.0);
  const double to = std::atan2(13.0, 11.0) + 2 * pi;
  std::vector<NeedleLine> lines;
  for (int i = 0; i < 82; ++i) {
    const double a = from + (to - from) * i / 81;
    const auto at = [a](double r, bool y) {
      return static_cast<int8_t>(std::lround(r * (y ? std::sin(a) : std::cos(a))));
    };
    lines.push_back({at(4.5, false), at(4.5, true), at(16.4, false), at(16.4, true)});
  }
  lines.front() = {-2, 4, -10, 13};
  lines.back() = {3, 4, 11, 13};
  return lines;
}

namespace {

// Each dashboard's speedometer and tachometer: a needle from below left up, across and down to
// below right, 48 steps.
std::vector<AmigaExeBuilder::Hm2Dial> SyntheticHm2Dials() {
  const std::vector<uint8_t> path = {6 << 5 | 15, 4 << 5 | 15, 1 << 5 | 15};
  std::vector<AmigaExeBuilder::Hm2Dial> dials;
  for (int style = 0; style < 3; ++style) {
    for (const int16_t x : {196, 145})
      dials.push_back({x, static_cast<int16_t>(30 + 4 * style), -8, -8, path});
  }
  return dials;
}

// The message ids whose rows have a second line in both games: a garage refusal, the diner's empty
// call list, the ending's last words and a slow crash.
constexpr int kTwoLineMessageIds[] = {27, 42, 67, 93};

// Vodada Divad's rows of the second game's table, with the marks the event fills in: a time in the
// four places that start two before ". ." or ".  ", the runs done at the first three blanks, the
// place at "?", the prize at "$   " and a line break at the two grave accents before "you" or "for".
const std::vector<std::pair<int, std::vector<std::string>>>& SyntheticLadderMessages() {
  static const std::vector<std::pair<int, std::vector<std::string>>> rows = {
      {102, {"102: your breakout is   . ."}},
      {103, {"103: won in   . . Runs   done.", "Next comes a harder rung."}},
      {105, {"105: lost by   .  seconds."}},
      {107, {"107: you finished in the money.", "Place ? pays $   .``you earned it."}},
      {111, {"111: out of the ladder.", "No more runs``for you tonight."}},
  };
  return rows;
}

// Every row of the message table, and the nine fixed strings of the race screens. A message's first
// number is its row's: a message shown with a number (a shortfall, a price, the scrap value) has its
// first number replaced, which must not be the second game's "2". The fixed strings carry the
// conversions the race screens fill in (times, speeds, the fine) or the number a repair replaces.
void PlaceGameTexts(AmigaExeBuilder& exe, const std::string& title) {
  const bool second = exe.game() == 1;
  std::vector<std::vector<std::string>> rows;
  for (int row = 0; row < exe.messageRows(); ++row)
    rows.push_back({"Synthetic message " + std::to_string(row) + " of " + title});
  for (const int id : kTwoLineMessageIds)
    rows[static_cast<size_t>(GameText::IndexFor(id, second))].push_back("Second line of message " +
                                                                        std::to_string(id));
  if (second) {
    for (const auto& [row, lines] : SyntheticLadderMessages()) rows[static_cast<size_t>(row)] = lines;
    // The ladder night's stage title (a format with the stage), its breakout call and its standings.
    exe.PlaceText(264448, "Ladder run %d");
    exe.PlaceText(264486, "Make your breakout run");
    exe.PlaceText(264526, "Final standings");
  }
  for (int row = 0; row < exe.messageRows(); ++row) exe.SetMessage(row, rows[static_cast<size_t>(row)]);
  const char* const fixed[GameText::kFixedStringCount] = {"Run: %d.%d seconds, %d mph",
                                                          "You won the run",
                                                          "Run: %d.%d sec, %d%% done",
                                                          "Average speed %d mph",
                                                          "Speeding fine $%d",
                                                          "Your tires blew too",
                                                          "Your car is wrecked",
                                                          "Repair costs $7, a fast crash",
                                                          "Repair costs $8, a slow crash"};
  for (int i = 0; i < GameText::kFixedStringCount; ++i) exe.SetFixedString(i, fixed[i]);
}

// The table's rectangles of the second game's pictures are their frames; its banners take their
// records' frames. The first game frames its pictures by their records instead, so there the
// rectangles, which it does not use, shrink about the picture's centre and differ from every frame.
void PlaceRoadsideTable(AmigaExeBuilder& exe) {
  const int game = exe.game();
  for (const SyntheticRoadsideObject& o : kRoadsideObjects) {
    const int id = o.id[game];
    if (id < 0) continue;
    const SpriteAnimationInfo* record =
        game == 1 ? FindSpriteAnimationInfo(static_cast<int16_t>(SecondGameBannerRecord(id))) : nullptr;
    std::vector<std::array<uint8_t, 4>> rects;
    for (int d = 0; d < 11; ++d) {
      PictureCut c{};
      if (record) {
        const SpriteAnimationFrame& f = record->frames[FrameForDistance(*record, d)];
        c = {f.x, f.y, f.w, f.h};
      } else if (game == 1) {
        c = SecondGameRoadsideCuts(id)[static_cast<size_t>(d)];
      } else {
        const auto [width, height] = SyntheticPictureSize(0, id);
        c.w = std::max(1, width * kRoadsideScale[d] / 100);
        c.h = std::max(1, height * kRoadsideScale[d] / 100);
        c.x = (width - c.w) / 2;
        c.y = (height - c.h) / 2;
      }
      rects.push_back({static_cast<uint8_t>(c.x), static_cast<uint8_t>(c.y), static_cast<uint8_t>(c.w),
                       static_cast<uint8_t>(c.h)});
    }
    exe.SetRoadsideShapeRecord(o.kind, static_cast<uint16_t>(id + 1), rects);
  }
}

// The race's tables: the program's built-in physics, scoring, pieces and hills, the sine computed as
// the program computes it, the roadside table with the hazards' records, and the gauges.
void PlaceRaceTables(AmigaExeBuilder& exe) {
  const bool second = exe.game() == 1;
  PlaceRoadsideTable(exe);
  exe.SetPhysicsTables(hmrace::BuiltinPhysicsTables());
  hmrace::ScoringTables scoring = hmrace::BuiltinScoringTables();
  if (second) std::copy(std::begin(kHm2ScoreMatrix), std::end(kHm2ScoreMatrix), scoring.scoreMatrix);
  exe.SetScoringTables(scoring);
  std::vector<std::vector<int>> rows;
  for (int r = 0; r < hmrace::kTrackVariantRows; ++r) {
    const int32_t* row = hmrace::BuiltinTrackVariantRow(exe.game(), r);
    rows.emplace_back(row, row + (second ? 13 : 12));
  }
  exe.SetTrackVariantTable(rows);
  if (!second) {
    exe.SetNeedleTable(SyntheticNeedleLines());
    return;
  }
  const int16_t* hill = hmrace::BuiltinHillSteps();
  exe.SetHillSteps(std::vector<int>(hill, hill + hmrace::kHillSteps));
  exe.SetSineTable(hmrace::ComputedSineTable());
  // The hazards are records 7, 22 and 8 of the roadside table.
  constexpr int kHazardRecords[hmrace::kHazardCount] = {7, 22, 8};
  for (int h = 0; h < hmrace::kHazardCount; ++h) {
    std::vector<std::array<uint8_t, 4>> rects;
    for (int r = 0; r < hmrace::kHazardDistanceRows; ++r) {
      const uint8_t* rect = hmrace::BuiltinHazardShapeRect(h, r);
      rects.push_back({rect[0], rect[1], rect[2], rect[3]});
    }
    exe.SetRoadsideShapeRecord(kHazardRecords[h], static_cast<uint16_t>(hmrace::HazardShapeSpriteId(h) + 1),
                               rects);
  }
  exe.SetHm2Dials(SyntheticHm2Dials());
}

// --- DOS versions ---

// Entries per library: enough for every DOS picture the maps name, and for the decals at 186..193; the
// second game's LIB2 reaches the opponent's pictures that its data file names.
constexpr int kDosPictureCount[2][3] = {{10, 268, 0}, {10, kSyntheticHm2DosPolicePictures - 1000 + 3, 78}};
constexpr int kDecalPictureFirst = 186;
constexpr int kDecalPictureLast = 193;
// The special edition's library reaches the hub, 223, that every car of a set with a library takes.
constexpr int kSpecialEditionPictures = 224;

// DOS pictures drawn where a scene background is: the first game's (its diner 1093 and gas station
// 1090 among them), and the second game's own (its ending's 1211) and those that stand in for the first
// game's under its art (its diner 1073 and gas station 1072).
bool IsDosBackground(int game, int dosId) {
  if (game == 1)
    return dosId == 1007 || dosId == 1001 || dosId == 1209 || dosId == 1073 || dosId == 1072 || dosId == 1211;
  return dosId == 4 || dosId == 1015 || dosId == 1016 || dosId == 1021 || dosId == 1032 || dosId == 1090 ||
         dosId == 1093;
}

bool IsPointerSheet(int dosId) {
  return dosId == 1;
}

// The body pictures of the DOS car rows and the King's, as large as the Amiga ones so that the rows'
// click boxes and placements fit them.
bool IsDosCarBody(int game, int dosId) {
  const std::vector<int> bodies = GameDosBodies(game);
  return std::find(bodies.begin(), bodies.end(), dosId - 1000) != bodies.end() ||
         dosId == 1000 + kKingDosBody[game == 1 ? 1 : 0];
}

// The cockpits' windscreen frames and the second game's mirror picture, drawn over the road and the
// rear view.
bool IsDosWindowFrame(int game, int dosId) {
  return game == 1 ? dosId == 2003 || dosId == 2022 : dosId == 1006;
}
// The frame's border, the number written in its top edge.
constexpr int kDosFrameBorder = 8;

bool IsDecal(int dosId) {
  return dosId >= 1000 + kDecalPictureFirst && dosId <= 1000 + kDecalPictureLast;
}

// The pointer cells one below the other, 16 rows each: an arrow, outlined in white and filled in
// light red, on the transparent colour 0 (palette type 1); cell 2 a cross.
DosLibPicture PointerSheet(int game) {
  const int width = game == 1 ? 16 : 24;
  const int cells = game == 1 ? 3 : 4;
  std::vector<uint8_t> idx(static_cast<size_t>(width) * 16 * cells, 0);
  for (int cell = 0; cell < cells; ++cell) {
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < width; ++x) {
        uint8_t v = 0;
        if (cell == 2) {
          v = (y == 7 || x == 7) && x < 15 && y < 15 ? 4 : 0;
        } else if (y < 12 && x <= y / 2 + y / 3) {
          v = x == 0 || x == y / 2 + y / 3 || y == 11 ? 4 : 11;
        }
        idx[static_cast<size_t>(cell * 16 + y) * width + x] = v;
      }
    }
  }
  return MakeDosPicture(idx, width, 16 * cells, 1);
}

bool IsDosBalloon(int game, int dosId) {
  const int first = game == 1 ? 1057 : 1072;
  return dosId >= first && dosId <= first + kLastBalloonPicture;
}

// Diagonal stripes of the sixteen colours but 0, shifted by the id; a checkerboard in one plane (type 2).
std::vector<uint8_t> DosStripes(int dosId, int w, int h, int type) {
  std::vector<uint8_t> idx(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      idx[static_cast<size_t>(y) * w + x] =
          static_cast<uint8_t>(type == 2 ? (x / 8 + y / 8) % 2 : 1 + (x / 8 + y / 8 + dosId) % 15);
  return idx;
}

// The second game's DOS garage shows the paint can in the car's paint by recolouring the picture's
// colour-12 pixels: the synthetic garage has them only in a can standing right of the car, so the
// overlay paints the can and nothing else.
void PaintCanInGarage(std::vector<uint8_t>& idx, int w, int h) {
  constexpr uint8_t kCan = 12;
  constexpr PictureCut kCanRect{208, 166, 16, 20};
  for (uint8_t& i : idx)
    if (i == kCan) i = 15;
  for (int y = kCanRect.y; y < std::min(h, kCanRect.y + kCanRect.h); ++y)
    for (int x = kCanRect.x; x < std::min(w, kCanRect.x + kCanRect.w); ++x)
      // A lid two columns narrower on each side over the body.
      if (y > kCanRect.y + 1 || (x > kCanRect.x + 1 && x < kCanRect.x + kCanRect.w - 2))
        idx[static_cast<size_t>(y) * w + x] = kCan;
}

// The second game's DOS cockpit by dashboard style, as its table names it.
struct SyntheticDosCockpitStyle {
  int dashboard;
  int wheels[3];  // straight, turned left, turned right
  int mirror;
  int mirrorAt[2];
  int clock;
  int clockAt[2];  // row - 100
};
constexpr SyntheticDosCockpitStyle kSyntheticDosCockpitStyles[3] = {
    {2014, {2017, 2018, 2020}, 2022, {248, 22}, 2026, {102, 29}},
    {2015, {2001, 2004, 2006}, 2007, {250, 22}, 2008, {196, 26}},
    {2016, {2010, 2027, 2028}, 2035, {246, 22}, 2036, {179, 20}},
};
// The second game's DOS dials, array by array (one word per style): the tachometer's column, row - 100,
// inner and outer radius, then the speedometer's.
constexpr int kSyntheticDosDials[8][3] = {{100, 220, 203}, {45, 46, 40}, {3, 3, 3}, {14, 14, 9},
                                          {220, 120, 110}, {45, 46, 40}, {3, 3, 3}, {14, 14, 9}};

// The DOS cockpits' clock faces, over which the program draws the clock's hands: plain paper, on which
// the hands show whole.
bool IsDosClockFace(int game, int dosId) {
  if (game != 1) return dosId == 1240;
  return std::any_of(std::begin(kSyntheticDosCockpitStyles), std::end(kSyntheticDosCockpitStyles),
                     [dosId](const SyntheticDosCockpitStyle& style) { return style.clock == dosId; });
}

// A DOS car body's clear parts, in colour 0 of palette type 1: its side window and its leftmost
// columns.
void ClearDosBodyParts(std::vector<uint8_t>& idx, int w, int h) {
  ClearIndices(idx, w, h, kCarWindow);
  ClearIndices(idx, w, h, {0, 0, kDosBodyClearColumns, h});
}

// A numbered DOS picture drawn at w x h: stripes of the sixteen colours but 0 with the id written
// large on backgrounds; palette type 1 for the decals, the car bodies and the second game's skyline
// (their colour 0 is clear), 2 (one plane) for every seventh small picture, else 0.
DosLibPicture DosPictureAt(int game, int dosId, int w, int h) {
  CheckSyntheticPictureSize(game, true, dosId, w, h);
  const bool background = IsDosBackground(game, dosId) || AskedPictureSize(game, true, dosId);
  const bool body = IsDosCarBody(game, dosId);
  const std::vector<PictureCut> cuts = DosCuts(game, dosId);
  // White paper with a black edge in the base palette and in the second game's EGA colours.
  if (CarriesNames(game, true, dosId) || IsDosClockFace(game, dosId))
    return MakeDosPicture(PaperIndices(w, h, dosId, 4, 1), w, h, 0);
  const bool frame = IsDosWindowFrame(game, dosId);
  // Palette type 1 has the clear colour 0; the skyline's foot takes it.
  const bool clear = IsDecal(dosId) || frame || body || IsSkyline(game, true, dosId);
  const int type = clear ? 1 : (!background && dosId % 7 == 6) ? 2 : 0;
  std::vector<uint8_t> idx = DosStripes(dosId, w, h, type);
  if (game == 1 && dosId == 1018) PaintCanInGarage(idx, w, h);
  if (frame) {
    // A border with the number in its top edge, and a clear window the view shows through.
    DrawNumber(idx, w, kDosFrameBorder, dosId, 1, 4, 1);
    for (int y = kDosFrameBorder; y < h - kDosFrameBorder; ++y)
      for (int x = kDosFrameBorder; x < w - kDosFrameBorder; ++x) idx[static_cast<size_t>(y) * w + x] = 0;
    return MakeDosPicture(idx, w, h, type);
  }
  // White on black in the base palette and in the second game's EGA colours; black on white in one plane.
  const uint8_t ink = type == 2 ? 1 : 4;
  const uint8_t paper = type == 2 ? 0 : 1;
  if (!cuts.empty()) {
    MarkCuts(idx, w, h, cuts, ink, paper);
    return MakeDosPicture(idx, w, h, type);
  }
  DrawNumber(idx, w, h, dosId, std::clamp(std::min(w / 40, h / 16), 1, 8), ink, paper);
  if (body) ClearDosBodyParts(idx, w, h);
  // Colour 9 of the DOS palettes is the race's ground, (0, 170, 0).
  if (IsSkyline(game, true, dosId)) DrawSkylineFoot(idx, w, h, 9);
  // A foreground mask's front is where the colour's lowest bit, its first plane, is clear.
  if (const std::vector<SyntheticRect> front = SyntheticFrontParts(game, true, dosId); !front.empty()) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        uint8_t& v = idx[static_cast<size_t>(y) * w + x];
        v = InParts(front, x, y) ? static_cast<uint8_t>(v & ~1) : static_cast<uint8_t>(v | 1);
      }
  }
  return MakeDosPicture(idx, w, h, type);
}

// DOS picture `dosId` of the game at its own size.
DosLibPicture NumberedDosPicture(int game, int dosId) {
  if (IsPointerSheet(dosId)) return PointerSheet(game);
  // White with a black edge in the base palette.
  if (IsDosBalloon(game, dosId))
    return MakeDosPicture(PaperIndices(kBalloonWidth, kBalloonHeight, dosId, 4, 1), kBalloonWidth,
                          kBalloonHeight, 0);
  const bool body = IsDosCarBody(game, dosId);
  int w = IsDosBackground(game, dosId) ? 320 : IsDecal(dosId) ? 32 : body ? kCarBodyWidth : 40;
  int h = IsDosBackground(game, dosId) ? 200 : body ? kCarBodyHeight : 16;
  if (const auto asked = AskedPictureSize(game, true, dosId)) std::tie(w, h) = *asked;
  std::tie(w, h) = AtLeastCuts({w, h}, DosCuts(game, dosId));
  return DosPictureAt(game, dosId, w, h);
}

// A picture of the special edition's library, numbered as the first game's LIB2 pictures are: the car
// bodies as large as the Amiga ones with the DOS bodies' clear parts, the stickers as the first game's,
// every other picture (the wheels, the hub and the gas cap among them) small. The set's library holds
// none of the first game's scene pictures.
DosLibPicture SpecialEditionPicture(int index) {
  const int dosId = 1000 + index;
  const std::vector<int> bodies = SpecialEditionBodies();
  const bool body = std::find(bodies.begin(), bodies.end(), index) != bodies.end();
  const int w = IsDecal(dosId) ? 32 : body ? kCarBodyWidth : kSmallWidth;
  const int h = body ? kCarBodyHeight : kSmallHeight;
  const int type = IsDecal(dosId) || body ? 1 : dosId % 7 == 6 ? 2 : 0;
  std::vector<uint8_t> idx = DosStripes(dosId, w, h, type);
  DrawNumber(idx, w, h, dosId, body ? 2 : 1, type == 2 ? 1 : 4, type == 2 ? 0 : 1);
  if (body) ClearDosBodyParts(idx, w, h);
  return MakeDosPicture(idx, w, h, type);
}

std::vector<uint8_t> MakeDosLibrary(int game, int library, int count) {
  std::vector<DosLibPicture> pictures;
  for (int i = 0; i < count; ++i) pictures.push_back(NumberedDosPicture(game, library * 1000 + i));
  // The second game's own libraries have 28-byte entries; every first-game library 30-byte ones.
  return BuildDosLib(pictures, game == 1);
}

// The built-in 5x7 glyphs in bold (each ink column doubled to its right), as wide as their ink plus
// one column: a face plainly other than the Amiga font's.
std::vector<uint8_t> SyntheticDosFont() {
  std::vector<DosFontRecord> records(kDosFontRecords);
  records[0].width = 4;
  for (int r = 1; r < kDosFontRecords; ++r) {
    const uint8_t* glyph = BuiltinGlyphRows(static_cast<char>(32 + r));
    uint8_t ink = 0;
    for (int gy = 0; gy < 7; ++gy) ink |= glyph[gy];
    int first = 0;
    while (first < 5 && !(ink >> (4 - first) & 1)) ++first;
    int last = 4;
    while (last > first && !(ink >> (4 - last) & 1)) --last;
    DosFontRecord& rec = records[static_cast<size_t>(r)];
    if (first == 5) {
      rec.width = 2;
      continue;
    }
    rec.width = static_cast<uint8_t>(last - first + 3);
    for (int gy = 0; gy < 7; ++gy) {
      const auto row = static_cast<uint8_t>((glyph[gy] << (3 + first)) & 0xF8);
      rec.rows[static_cast<size_t>(gy)] = static_cast<uint8_t>(row | row >> 1);
    }
  }
  return BuildDosFontBlock(records);
}

// A shape of two parts (two colours, then one) so every reader path has spans to read: the parts of
// the hazard grids.
DosShape SyntheticShape(int n) {
  const auto c = static_cast<int8_t>(1 + n % 15);
  const auto x = static_cast<int8_t>(-n);
  return {{{x, 0, 8, c}, {x, 1, 8, c}, {x, 2, 4, 4}}, {{0, static_cast<int8_t>(n), 2, 11}}};
}

// The shapes of a roadside object kind, one a size from the farthest (size 0) to the nearest, each wider
// and taller than the one before: a block in the kind's colour, its top and bottom rows white. Standing
// objects rise from their ground row and start two columns out from the road's edge, as the placement
// faces them away from the road; the arches' banners (kinds 12 to 14) hang centred below the beam.
// The race asks for sizes 0 to 6, and for kind 2 (the town's buildings) up to 7.
DosShape SyntheticRoadsideShape(int kind) {
  const bool banner = kind >= 12 && kind <= 14;
  const auto colour = static_cast<int8_t>(1 + kind % 14);
  DosShape shape;
  for (int size = 0; size < (kind == 2 ? 8 : 7); ++size) {
    const int w = 6 + 5 * size;
    const int h = 6 + 6 * size;
    DosShapePart part;
    for (int row = 0; row < h; ++row) {
      const auto x = static_cast<int8_t>(banner ? -w / 2 : 2);
      const auto y = static_cast<int8_t>(banner ? 1 + row : row - h + 1);
      part.push_back({x, y, static_cast<int8_t>(w - 1), row == 0 || row == h - 1 ? int8_t{15} : colour});
    }
    shape.push_back(part);
  }
  return shape;
}

void PutWord(std::vector<uint8_t>& bytes, int value) {
  bytes.push_back(static_cast<uint8_t>(value & 0xFF));
  bytes.push_back(static_cast<uint8_t>(value >> 8 & 0xFF));
}

// A point at `radius` pixels and `degrees` counter-clockwise from 3 o'clock, y counting upwards.
std::pair<int, int> DialPoint(double degrees, double radius) {
  const double t = degrees * 3.14159265358979 / 180.0;
  return {static_cast<int>(std::lround(std::cos(t) * radius)),
          static_cast<int>(std::lround(std::sin(t) * radius))};
}

// The cockpit tables of a DOS executable: the steering mark's 49 places above the wheel's centre, the
// three shifter records (automatic, three-speed, others) with their gate positions behind them, and
// the gauges: the first game's needle end points for values 0..130 swept from 225 down to -45
// degrees, the second game's dial centres and radii and its quarter sine table.
void PlaceDosCockpitTables(DosExeBuilder& exe, int game) {
  const bool second = game == 1;
  const int segment = second ? 15880 : 16022;
  std::vector<uint8_t> steer;
  for (int s = -24; s <= 24; ++s) {
    steer.push_back(static_cast<uint8_t>(172 + s));
    steer.push_back(61);
  }
  exe.Place(segment, second ? 7248 : 750, steer);
  const int shifterAt = second ? 7376 : 878;
  std::vector<uint8_t> records;
  std::vector<uint8_t> positions;
  for (const SyntheticDosShifter& shifter : kDosShifters) {
    PutWord(records, shifter.gateCount);
    PutWord(records, shifter.plate[second ? 1 : 0]);
    PutWord(records, shifter.knob[second ? 1 : 0]);
    PutWord(records, 0);
    PutWord(records, shifterAt + 30 + static_cast<int>(positions.size()));
    for (int g = 0; g < shifter.gateCount; ++g) {
      positions.push_back(static_cast<uint8_t>(shifter.gates[g][0]));
      positions.push_back(static_cast<uint8_t>(shifter.gates[g][1]));
    }
  }
  records.insert(records.end(), positions.begin(), positions.end());
  exe.Place(segment, shifterAt, records);
  if (!second) {
    std::vector<uint8_t> needles(524);
    for (int v = 0; v <= 130; ++v) {
      const double degrees = 225.0 - v * 270.0 / 130.0;
      const auto [ax, ay] = DialPoint(degrees, 3);
      const auto [bx, by] = DialPoint(degrees, 14);
      needles[static_cast<size_t>(2 * v)] = static_cast<uint8_t>(ax);
      needles[static_cast<size_t>(2 * v + 1)] = static_cast<uint8_t>(ay);
      needles[static_cast<size_t>(262 + 2 * v)] = static_cast<uint8_t>(bx);
      needles[static_cast<size_t>(263 + 2 * v)] = static_cast<uint8_t>(by);
    }
    exe.Place(11847, 0, needles);
    return;
  }
  // Eight arrays of a word per dashboard: tachometer column, row - 100, inner and outer radius, then
  // the same for the speedometer. The tachometer stands where the style's clock does (an automatic
  // shows the clock in its place), the speedometer beside it.
  std::vector<uint8_t> dials;
  for (const auto& style : kSyntheticDosDials)
    for (int d = 0; d < 3; ++d) PutWord(dials, style[d]);
  exe.Place(segment, 7178, dials);
  exe.Place(segment, 5380, hmrace::ComputedSineTable());
  // Per dashboard style: the dashboard; the wheel straight, turned left and right; the mirror and its
  // place; the clock face and its place (row - 100) around the style's clock centre. Each style has
  // pictures of its own, which nothing else asks for.
  std::vector<uint8_t> cockpit;
  for (const SyntheticDosCockpitStyle& style : kSyntheticDosCockpitStyles) PutWord(cockpit, style.dashboard);
  for (const SyntheticDosCockpitStyle& style : kSyntheticDosCockpitStyles)
    for (int id : style.wheels) PutWord(cockpit, id);
  for (const SyntheticDosCockpitStyle& style : kSyntheticDosCockpitStyles)
    for (int value : {style.mirror, style.mirrorAt[0], style.mirrorAt[1]}) PutWord(cockpit, value);
  for (const SyntheticDosCockpitStyle& style : kSyntheticDosCockpitStyles)
    for (int value : {style.clock, style.clockAt[0], style.clockAt[1]}) PutWord(cockpit, value);
  exe.Place(segment, 30920, cockpit);
}

DosExeBuilder SyntheticDosExe(int game) {
  DosExeBuilder exe;
  if (game == 1) {
    exe.Place(kHm2DosFontSegment, kHm2DosFontOffset, SyntheticDosFont());
  } else {
    exe.Place(kHm1DosFontSegment, kHm1DosFontOffset, SyntheticDosFont());
  }
  PlaceDosCockpitTables(exe, game);
  return exe;
}

Hm2ShapeFiles SyntheticHm2Shapes() {
  std::vector<DosShape> shapes;
  for (int kind = 0; kind < 23; ++kind) shapes.push_back(SyntheticRoadsideShape(kind));
  const DosShapeGrid grid = {{SyntheticShape(1)[0], SyntheticShape(2)[0]}, {SyntheticShape(3)[1], {}}};
  return BuildHm2Shapes(shapes, {grid, grid, grid});
}

DosExeBuilder SyntheticDosExeWithShapes(int game) {
  DosExeBuilder exe = SyntheticDosExe(game);
  PlaceSyntheticPcSpeakerMusic(exe, game);
  if (game == 1) {
    exe.Place(kHm2ShapeIndexSegment, kHm2ShapeIndexOffset, SyntheticHm2Shapes().index);
  } else {
    std::vector<DosShape> shapes;
    for (int kind = 0; kind < kHm1ShapeCount; ++kind) shapes.push_back(SyntheticRoadsideShape(kind));
    PlaceHm1Shapes(exe, shapes);
    for (const SyntheticDosIntroPalette& p : SyntheticDosIntroPalettes())
      exe.Place(p.segment, p.offset, p.registers);
    const SyntheticDosIntroPalette hall = SyntheticDosHallOfFamePalette();
    exe.Place(hall.segment, hall.offset, hall.registers);
  }
  return exe;
}

std::filesystem::path CachedDir(const std::string& name,
                                const std::function<void(const std::filesystem::path&)>& write) {
  const char* home = std::getenv("HOME");
  const std::filesystem::path dir =
      std::filesystem::path(home ? home : std::filesystem::temp_directory_path().string()) / name;
  if (!std::filesystem::exists(dir)) {
    const std::filesystem::path partial = dir.string() + ".part";
    std::filesystem::remove_all(partial);
    write(partial);
    std::filesystem::rename(partial, dir);
  }
  return dir;
}

}  // namespace

void CheckSyntheticPictureSize(int game, bool dos, int id, int width, int height) {
  const std::string picture = std::string(game == 1 ? "the second game's " : "the first game's ") +
                              (dos ? "DOS picture " : "lib.p picture ") + std::to_string(id) + " at " +
                              std::to_string(width) + "x" + std::to_string(height);
  if (width <= 0 || height <= 0 || width % 8 != 0)
    throw std::invalid_argument(picture +
                                ": a picture is a whole number of bytes wide (a multiple of 8) and "
                                "at least a row tall");
  if (!dos && IsMirrorFrame(game, id) &&
      (width < kMirrorWindow.x + kMirrorWindow.w || height < kMirrorWindow.y + kMirrorWindow.h))
    throw std::invalid_argument(picture + ": the mirror frame is smaller than its 76x22 window at (2, 3)");
  if (dos && IsDosWindowFrame(game, id) && (width <= 2 * kDosFrameBorder || height <= 2 * kDosFrameBorder))
    throw std::invalid_argument(picture + ": the frame's border of 8 pixels leaves no window");
}

void DrawSyntheticPictureAt(int game, bool dos, int id, int width, int height) {
  if (dos) {
    DosPictureAt(game, id, width, height);
  } else {
    LibPPictureAt(game, id, width, height,
                  game == 1 ? SyntheticExePalettes() : std::vector<std::vector<uint16_t>>{});
  }
}

std::vector<SyntheticRect> SyntheticFrontParts(int game, bool dos, int id) {
  for (const SyntheticFrontMask& m : SyntheticFrontMasks())
    if (m.game == game && m.dos == dos && m.id == id) return m.parts;
  return {};
}

std::vector<std::array<int, 4>> SyntheticEndingFrames(bool overlay, bool dos) {
  std::vector<std::array<int, 4>> frames;
  for (const PictureCut& c : EndingCuts(0, overlay ? (dos ? 6 : 298) : (dos ? 5 : 297), dos))
    frames.push_back({c.x, c.y, c.w, c.h});
  return frames;
}

int SyntheticPictureCount(int game) {
  return kPictureCount[game == 1 ? 1 : 0];
}

int SyntheticFirstGameDosCarSet(int row) {
  return row % 5;
}

hmrace::DosCarSet SyntheticHm2DosCarSet(int set) {
  hmrace::DosCarSet s;
  const int k = std::clamp(set, 0, 4);
  for (int slot = 0; slot < 4; ++slot) s.slotPictures[slot] = kSyntheticHm2DosSetPictures + 4 * k + slot;
  // The straight view's masks of the Amiga family of the same number.
  for (int t = 0; t < 3; ++t)
    for (int b = 0; b < 3; ++b) s.masks[t][b] = hmrace::Hm2FamilyMask(k, t, 3, b);
  return s;
}

hmrace::DosPoliceSet SyntheticHm2DosPoliceSet() {
  hmrace::DosPoliceSet p = hmrace::FirstGameDosPoliceSet();
  p.slot1 = kSyntheticHm2DosPolicePictures;
  p.slot2 = kSyntheticHm2DosPolicePictures + 1;
  p.slot9 = kSyntheticHm2DosPolicePictures + 2;
  return p;
}

namespace {

std::pair<int, int> UncutPictureSize(int game, int id) {
  if (IsBackground(game, id)) return {320, 200};
  const std::pair<int, int> large = LargePictureSize(game, id);
  if (large.first > 0) return large;
  if (game == 0 && id == 280) return {232, 64};
  if (game == 0 && id <= kLastBalloonPicture) return {kBalloonWidth, kBalloonHeight};
  if (game == 1 ? IsCarBody(kSecondGameModels, id) : IsCarBody(kFirstGameModels, id)) {
    return {kCarBodyWidth, kCarBodyHeight};
  }
  return {kSmallWidth, kSmallHeight};
}

}  // namespace

std::pair<int, int> SyntheticPictureSize(int game, int id) {
  return AtLeastCuts(UncutPictureSize(game, id), LibPCuts(game, id));
}

std::vector<uint8_t> MakeSyntheticExe(int game, bool withFont) {
  AmigaExeBuilder exe(game);
  const std::string title = GetGameDef(game).title;
  PlaceGameTexts(exe, title);
  for (int entry = 0; entry < kPointerImageCount; ++entry) exe.SetPointerImage(entry, PointerRows(entry));
  if (withFont) PlaceFont(exe);
  if (game == 1) {
    exe.SetExePalettes(SyntheticExePalettes());
    exe.SetAqueductShapeTable(hmrace::BuiltinAqueductShapeTable());
    exe.SetAqueductSkyPoints(hmrace::BuiltinAqueductSkyPoints());
  }
  PlaceRaceTables(exe);
  return exe.Build();
}

std::vector<int> SyntheticCarModelIds(int game) {
  std::vector<int> ids;
  if (game == 1) {
    // The second game's own set is set 2.
    for (const SyntheticModel& m : kSecondGameModels) ids.push_back(2000 + m.body);
  } else {
    for (const SyntheticModel& m : kFirstGameModels) ids.push_back(m.body);
  }
  return ids;
}

std::vector<SyntheticDriver> SyntheticDrivers(int game) {
  static const char* const kNames[22] = {"Axle",  "Bud",   "Cruz", "Dutch", "Earl", "Flint",   "Gus",  "Hank",
                                         "Ike",   "Jet",   "Knox", "Lefty", "Moe",  "Nash",    "Otis", "Pete",
                                         "Quint", "Rusty", "Sal",  "Tex",   "Val",  "Big Zeke"};
  std::vector<SyntheticDriver> drivers;
  for (int i = 0; i < 22; ++i) {
    SyntheticDriver d;
    d.tier = static_cast<uint8_t>(i / 7 > 2 ? 2 : i / 7);
    d.reaction = static_cast<uint8_t>(6 + i % 5);
    d.aggression = static_cast<uint8_t>(12 - i % 6);
    // The second game's faces are plain pictures clear of its scene backgrounds: 120 on would take in
    // its wheel strips at 135 to 137 and 141, which are animated and cannot be had as a plain face.
    d.faceSprite = (game == 1 ? 160 : 342) + i;
    d.name = std::string(game == 1 ? "Second " : "") + kNames[i];
    drivers.push_back(d);
  }
  return drivers;
}

int SyntheticPartAdCount(int game) {
  return game == 1 ? 64 : 40;
}

std::vector<int> SyntheticSpecialEditionModelIds() {
  std::vector<int> ids;
  // The special edition is set 1.
  for (int body : SpecialEditionBodies()) ids.push_back(1000 + body);
  return ids;
}

SyntheticAmigaFiles MakeSyntheticAmigaFiles(int game) {
  SyntheticAmigaFiles f;
  f.exe = MakeSyntheticExe(game);
  const std::vector<std::vector<uint16_t>> palettes =
      game == 1 ? SyntheticExePalettes() : decltype(palettes){};
  f.libP = MakeLibP(game, palettes);
  f.libStart = MakeSyntheticIntroLibrary(game);
  f.dataFile = MakeSyntheticDataFile(game);
  if (game == 1) f.ending = BuildHm2End(SyntheticHm2End());
  f.effectWave = MakeSyntheticEffectWave();
  f.toneWave = MakeSyntheticToneWave();
  SyntheticAmigaMusic music = MakeSyntheticAmigaMusic(game == 1);
  f.musicNotes = std::move(music.notes);
  f.musicInstruments = std::move(music.instruments);
  f.musicEnvelopes = std::move(music.envelopes);
  return f;
}

std::vector<SyntheticDiskFile> SyntheticDisk1Files(int game, const SyntheticAmigaFiles& files) {
  std::vector<SyntheticDiskFile> out = {{kAmigaExeName, files.exe}, {kLibStartName, files.libStart}};
  if (!files.effectWave.empty()) out.emplace_back("hml0.wave", files.effectWave);
  if (!files.toneWave.empty()) out.emplace_back("hml1.wave", files.toneWave);
  if (!files.musicNotes.empty()) out.emplace_back("mhm.note", files.musicNotes);
  if (!files.musicInstruments.empty()) out.emplace_back("hml.ins", files.musicInstruments);
  if (!files.musicEnvelopes.empty()) out.emplace_back("hml.env", files.musicEnvelopes);
  if (const char* ending = GetGameDef(game).ending) out.emplace_back(ending, files.ending);
  return out;
}

std::vector<SyntheticDiskFile> SyntheticSampleSaves() {
  // Racer k drives car record k % 5: the five cars of the data file other than the King's.
  std::vector<uint8_t> racers;
  for (uint8_t k = 0; k < 22; ++k) racers.push_back(k % 5);
  std::vector<uint8_t> someKnown(22, 0);
  someKnown[0] = someKnown[2] = someKnown[4] = 1;
  // Car records 0 to 2 are the coupe (GM), the sedan (Ford) and the hardtop (Chrysler); each car's
  // gearbox and engine are of its make, and its manifold and carburettors fit the engine and each
  // other. Looks 0x44 are a chopped roof and decal 3, 0x27 stripped bumpers, a chopped roof and decal 1.
  const std::vector<uint8_t> rookie = SavWriter()
                                          .Name("Ada Rookie")
                                          .Bankroll(750)
                                          .CarCount(1)
                                          .Car(900, 0, 1, 0, 40, 0,
                                               {{0, {{9, 0, 150}}},
                                                {1, {{0, 20, 400}}},
                                                {2, {{25, 0, 60}}},
                                                {3, {{22, 0, 40}}},
                                                {6, {{40, 10, 50}}}})
                                          .Finish(0, 0, 0, 0, 0, 0, racers);
  const std::vector<uint8_t> veteran = SavWriter()
                                           .Name("Cal Veteran")
                                           .Bankroll(4200)
                                           .CarCount(2)
                                           .Car(2600, 2, 5, 0xFE, 80, 0x44,
                                                {{0, {{11, 5, 300}}},
                                                 {1, {{5, 35, 900}}},
                                                 {2, {{28, 0, 150}}},
                                                 {3, {{23, 0, 120}}},
                                                 {6, {{41, 30, 90}}}})
                                           .Car(800, 1, 3, 0, 20, 0,
                                                {{0, {{10, 40, 120}}},
                                                 {1, {{1, 60, 300}}},
                                                 {2, {{25, 0, 50}}},
                                                 {3, {{22, 0, 30}}},
                                                 {6, {{40, 70, 20}}}})
                                           .List({{22, 0, 35}, {42, 0, 120}})
                                           .Finish(12, 5, 3, 0, 36000, 2, racers, someKnown);
  const std::vector<uint8_t> kingpin =
      SavWriter()
          .Name("Dee Kingpin")
          .Bankroll(12500)
          .CarCount(1)
          .Car(5400, 1, 9, 3, 100, 0x27,
               {{0, {{20, 0, 700}}},
                {1, {{7, 5, 2200}}},
                {2, {{37, 0, 500}}},
                {3, {{24, 0, 300}}},
                {4, {{24, 0, 300}}},
                {6, {{42, 0, 160}}}})
          .Finish(40, 14, 12, 1, 180000, 7, racers, std::vector<uint8_t>(22, 1));
  return {{"rookie.sav", rookie}, {"veteran.sav", veteran}, {"kingpin.sav", kingpin}};
}

std::vector<SyntheticDiskFile> SyntheticDisk2Files(int game, const SyntheticAmigaFiles& files) {
  std::vector<SyntheticDiskFile> out = {{kLibPName, files.libP}, {GetGameDef(game).dataFile, files.dataFile}};
  for (SyntheticDiskFile& save : SyntheticSampleSaves()) out.push_back(std::move(save));
  return out;
}

// A double-density disk, as the game's are; the synthetic pictures, each as large as its scene draws
// it, make a lib.p larger than the game's packed one, so files that do not fit go on a high-density
// disk, which the program reads as well.
std::vector<uint8_t> BuildSyntheticDisk(const std::vector<SyntheticDiskFile>& files, uint32_t forgeTo) {
  const auto build = [&files](bool highDensity) {
    AdfWriter::Options options;
    options.volume_name = "Hollowmere";
    options.high_density = highDensity;
    AdfWriter writer(options);
    for (const SyntheticDiskFile& f : files) writer.AddFile(f.first, f.second);
    return writer.Build();
  };
  std::vector<uint8_t> image;
  try {
    image = build(false);
  } catch (const std::runtime_error&) {
    // The writer's only failure: the double-density disk is full.
    image = build(true);
  }
  if (forgeTo != 0) ForgeHash(image, forgeTo);
  return image;
}

SyntheticDisks MakeSyntheticDisks(int game, const SyntheticAmigaFiles& files) {
  const GameDef& def = GetGameDef(game);
  return {BuildSyntheticDisk(SyntheticDisk1Files(game, files), kDiskImageChecksums[def.disk1]),
          BuildSyntheticDisk(SyntheticDisk2Files(game, files), kDiskImageChecksums[def.disk2])};
}

std::string SyntheticDiskName(int game, int disk) {
  const GameDef& def = GetGameDef(game);
  return kDiskImageNames[disk == 2 ? def.disk2 : def.disk1];
}

std::string SyntheticZipName(int game) {
  return GetGameDef(game).zip;
}

void WriteFileBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

void WriteSyntheticGame(const std::filesystem::path& dir, int game, bool zipped) {
  std::filesystem::create_directories(dir);
  const SyntheticDisks disks = MakeSyntheticDisks(game, MakeSyntheticAmigaFiles(game));
  if (zipped) {
    WriteZip(dir / SyntheticZipName(game),
             {{SyntheticDiskName(game, 1), disks.disk1}, {SyntheticDiskName(game, 2), disks.disk2}});
    WriteZip(dir / kC64ZipName, {{kC64DiskName, MakeSyntheticC64Disk()}});
  } else {
    WriteFileBytes(dir / SyntheticDiskName(game, 1), disks.disk1);
    WriteFileBytes(dir / SyntheticDiskName(game, 2), disks.disk2);
    WriteFileBytes(dir / kC64DiskName, MakeSyntheticC64Disk());
  }
}

std::filesystem::path CachedSyntheticGameDir(int game, bool zipped) {
  return CachedDir("synthetic-game-" + std::to_string(game) + (zipped ? "-zip" : "-adf"),
                   [&](const std::filesystem::path& dir) { WriteSyntheticGame(dir, game, zipped); });
}

int SyntheticDosPictureCount(int game, int library) {
  return kDosPictureCount[game == 1 ? 1 : 0][library < 0 ? 0 : library > 2 ? 2 : library];
}

std::vector<uint8_t> MakeSyntheticDosLibrary(int game, int library, int count) {
  return MakeDosLibrary(game, library, count);
}

std::vector<uint8_t> MakeSyntheticDosExeImage(int game) {
  return SyntheticDosExeWithShapes(game).BuildImage();
}

std::vector<SyntheticDiskFile> MakeSyntheticDosFiles(int game) {
  const bool second = game == 1;
  std::vector<SyntheticDiskFile> files = {
      {kDosLib1Name, MakeDosLibrary(game, 0, SyntheticDosPictureCount(game, 0))},
      {kDosLib2Name, MakeDosLibrary(game, 1, SyntheticDosPictureCount(game, 1))},
  };
  if (second) files.emplace_back(kDosLib3Name, MakeDosLibrary(game, 2, SyntheticDosPictureCount(game, 2)));
  files.emplace_back(second ? kSecondDosDataName : kFirstDosDataName, MakeSyntheticDosDataFile(game));
  if (second) files.emplace_back(kDosShapesName, SyntheticHm2Shapes().shp);
  files.emplace_back(kDosExeName, SyntheticDosExeWithShapes(game).BuildPacked());
  if (second) {
    for (auto& file : MakeSyntheticAdlibFiles()) files.push_back(std::move(file));
  }
  return files;
}

const std::vector<uint8_t>& SyntheticFileNamed(const std::vector<SyntheticDiskFile>& files,
                                               const std::string& name) {
  const auto it =
      std::find_if(files.begin(), files.end(), [&](const SyntheticDiskFile& f) { return f.first == name; });
  if (it == files.end()) throw std::runtime_error("no synthetic file " + name);
  return it->second;
}

std::vector<SyntheticDiskFile> MakeSyntheticSpecialEditionFiles() {
  std::vector<DosLibPicture> pictures;
  for (int i = 0; i < kSpecialEditionPictures; ++i) pictures.push_back(SpecialEditionPicture(i));
  return {{kSpecialEditionLib2Member, BuildDosLib(pictures, false)},
          {kSpecialEditionDataMember, Padded(BuildDosDataFile(SpecialEditionRows()))}};
}

void WriteSyntheticDosGame(const std::filesystem::path& dir, int game, bool zipped) {
  std::filesystem::create_directories(dir);
  const std::vector<SyntheticDiskFile> files = MakeSyntheticDosFiles(game);
  if (!zipped) {
    for (const SyntheticDiskFile& f : files) WriteFileBytes(dir / f.first, f.second);
    return;
  }
  const std::string folder = game == 1 ? "" : kFirstDosZipFolder;
  std::vector<ZipWriterEntry> entries;
  for (const SyntheticDiskFile& f : files) entries.push_back({folder + f.first, f.second});
  WriteZip(dir / (game == 1 ? kSecondDosZipName : kFirstDosZipName), entries);
}

void WriteSyntheticSpecialEdition(const std::filesystem::path& dir, bool zipped) {
  const std::vector<SyntheticDiskFile> files = MakeSyntheticSpecialEditionFiles();
  if (zipped) {
    std::vector<ZipWriterEntry> entries;
    for (const SyntheticDiskFile& f : files) entries.push_back({f.first, f.second});
    WriteZip(dir / kSpecialEditionZipName, entries);
    return;
  }
  // The members' names are their places below the game data directory.
  for (const SyntheticDiskFile& f : files) {
    std::filesystem::create_directories((dir / f.first).parent_path());
    WriteFileBytes(dir / f.first, f.second);
  }
}

std::filesystem::path CachedSyntheticDosGameDir(int game, bool zipped) {
  return CachedDir("synthetic-dos-" + std::to_string(game) + (zipped ? "-zip" : "-loose"),
                   [&](const std::filesystem::path& dir) {
                     WriteSyntheticGame(dir, game, zipped);
                     WriteSyntheticDosGame(dir, game, zipped);
                     WriteSyntheticSpecialEdition(dir, zipped);
                   });
}
