// The synthetic game keeps its cars' pictures on pictures that nothing else asks for, in the lib.p of
// each game and in the DOS libraries: no map from lib.p pictures, no table and no scene. A car body
// standing where a scene takes its own picture would hide a wrong map entry or a scene's wrong number,
// since the scene would show a picture either way.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "car/car_pictures.h"
#include "career/car_model.h"
#include "data/formats/dos_asset_maps.h"
#include "data/formats/game_data_reader.h"
#include "data/game_files.h"
#include "garage/bay/hm2_bay_layout.h"
#include "race/sim/aqueduct_tables.h"
#include "race/sim/opponent_pictures.h"
#include "race/sim/race_view_tables.h"
#include "race/sim/road_segments.h"
#include "race/sim/sprite_animation_table.h"
#include "support/pure/asked_pictures.h"
#include "support/synthetic_game_data.h"

namespace {

// The pictures of a DOS picture library that are asked for, by index, each with who asks for it.
using Askers = std::map<int, std::string>;

// A DOS picture id (library * 1000 + index); the cars' pictures lie in LIB2.
void AskDos(Askers& askers, int dosId, const std::string& who) {
  if (dosId >= 1000 && dosId < 2000) askers.emplace(dosId - 1000, who);
}

void AskMap(Askers& askers, const char* name, int (*map)(int)) {
  for (int id = 0; id < 1000; ++id)
    AskDos(askers, map(id), std::string(name) + " of lib.p " + std::to_string(id));
}

// The four wheel pictures of each tire class that a car of the set takes from the set's library.
void AskWheels(Askers& askers, int carSet, bool setArt) {
  CarModel model;
  model.carSet = carSet;
  model.usesSetArt = setArt;
  const CarModelPictures pictures(nullptr, model);
  for (int tires = 0; tires < 3; ++tires)
    for (int frame = 0; frame < 4; ++frame)
      askers.emplace(pictures.GetWheelBaseSprite(tires) + frame,
                     "a wheel of tire class " + std::to_string(tires));
}

// The game's DOS pictures of the rows of the asked pictures, among them those the executable's tables
// name (the cockpit's shifter plates and knobs); the race's opponent and police pictures only with
// withRaceCars. The King's DOS body has a row for its size only: it is the last car row's own body.
void AskRows(Askers& askers, int game, bool withRaceCars = true) {
  for (const AskedPicture& p : AskedPictures()) {
    const std::string asker = p.asker;
    if (p.game != game || !p.dos || asker == "the King's DOS body") continue;
    if (!withRaceCars && (asker == "race opponent" || asker == "race police car")) continue;
    AskDos(askers, p.id, asker);
  }
}

struct SceneAsk {
  const char* scene;
  std::vector<int> pictures;  // LIB2 indices
};

void AskScenes(Askers& askers, const std::vector<SceneAsk>& scenes) {
  for (const SceneAsk& s : scenes)
    for (int index : s.pictures) askers.emplace(index, s.scene);
}

// The first game's LIB2, which the second game also draws the first game's cars from.
Askers FirstGameLib2() {
  Askers askers;
  AskMap(askers, "MapHm1AssetToDos", MapHm1AssetToDos);
  for (int set = 0; set < 5; ++set)
    for (int id : hmrace::FirstGameDosCarSet(set).slotPictures) AskDos(askers, id, "an opponent's set");
  const hmrace::DosPoliceSet police = hmrace::FirstGameDosPoliceSet();
  for (int id : {police.slot1, police.slot2, police.slot9}) AskDos(askers, id, "the police car");
  AskWheels(askers, 0, true);
  AskRows(askers, 0);
  // The numbers the scenes take their pictures by, which they keep to themselves.
  AskScenes(askers, {{"the jack and the spare wheel", {34, 35, 36}},
                     {"the engine bay", {69, 71, 75, 87, 88, 89, 222}},
                     {"the transmission's screw", {103}},
                     {"the paint can", {32}},
                     {"the stickers", {186, 187, 188, 189, 190, 191, 192, 193}},
                     {"the car's hub and shadow", {181, 223}},
                     {"the diner", {140, 225, 255, 256, 257}},
                     {"the gas station", {96, 97, 98, 137, 139, 224, 226, 233}},
                     {"the race's backdrop, mirror and signs", {5, 8, 9, 236, 237, 238, 258, 261, 262, 267}},
                     {"the cockpit", {0, 1, 2, 6, 7, 14, 240, 259, 260, 264, 265, 266}}});
  return askers;
}

// The pictures the synthetic second game's DOS data file names for the opponent's five sets and the
// police car, read back as the race reads them.
std::vector<int> SecondGameOpponentPictures() {
  static const std::vector<uint8_t> data = SyntheticFileNamed(MakeSyntheticDosFiles(1), kSecondDosDataName);
  std::vector<int> ids;
  for (int set = 0; set < 5; ++set) {
    hmrace::DosCarSet s;
    EXPECT_TRUE(hmrace::ReadHm2DosCarSet(data, set, s));
    ids.insert(ids.end(), std::begin(s.slotPictures), std::end(s.slotPictures));
  }
  hmrace::DosPoliceSet police;
  EXPECT_TRUE(hmrace::ReadHm2DosPoliceSet(data, police));
  ids.insert(ids.end(), {police.slot1, police.slot2, police.slot9});
  return ids;
}

Askers SecondGameLib2(bool withOpponentSets = true) {
  Askers askers;
  if (withOpponentSets)
    for (int id : SecondGameOpponentPictures()) AskDos(askers, id, "an opponent's set or the police car");
  AskMap(askers, "MapHm2AssetToDos", MapHm2AssetToDos);
  AskMap(askers, "MapHm1AssetToHm2Dos", MapHm1AssetToHm2Dos);
  for (int engine = 0; engine < 3; ++engine) {
    for (int manifold = 0; manifold < 9; ++manifold) {
      for (int carburetor = 0; carburetor < 3; ++carburetor) {
        for (int mounts = 0; mounts <= 3; ++mounts) {
          const Hm2DosBayLayout bay = BuildHm2DosBayLayout(engine, manifold, carburetor, mounts);
          AskDos(askers, bay.engine.pictureId, "the engine bay's engine");
          AskDos(askers, bay.manifold.pictureId, "the engine bay's manifold");
          for (const Hm2DosBaySprite& c : bay.carburetors)
            AskDos(askers, c.pictureId, "the engine bay's carburettor");
        }
      }
    }
  }
  AskWheels(askers, 2, true);
  AskRows(askers, 1, withOpponentSets);
  AskScenes(askers, {{"the jack", {20, 21, 22}},
                     {"the transmission's screw", {81}},
                     {"the engine bay", {54, 74, 75, 147, 186}},
                     {"the engine tuning", {56, 60, 76}},
                     {"the paint can", {18}},
                     {"the car's hub", {148}},
                     {"the diner", {112, 113, 114, 149, 153, 154, 155}},
                     {"the gas station", {0, 110, 150}},
                     {"the newspaper", {188}},
                     {"the ending", {83, 181, 195, 211}}});
  return askers;
}

// The special edition's own library: every car of the set takes its wheels, hub and gas cap from it,
// and the stickers come from it.
Askers SpecialEditionLib2() {
  Askers askers;
  AskWheels(askers, 1, false);
  AskDos(askers, MapHm1AssetToDos(308), "the gas cap");
  AskScenes(askers, {{"the car's hub", {223}}, {"the stickers", {186, 187, 188, 189, 190, 191, 192, 193}}});
  return askers;
}

// --- The lib.p of each game ---

void AskLibPMap(Askers& askers, const char* name, int (*map)(int)) {
  for (int id = 0; id < 1000; ++id)
    if (map(id) >= 0) askers.emplace(id, std::string(name) + " to DOS picture " + std::to_string(map(id)));
}

// The rows of the asked pictures, the roadside table of the game's executable and the drivers' faces.
void AskTables(Askers& askers, int game) {
  for (const AskedPicture& p : AskedPictures())
    if (p.game == game && !p.dos) askers.emplace(p.id, p.asker);
  const std::vector<uint8_t> exe = MakeSyntheticExe(game);
  const RoadsideTable roadside =
      game == 1 ? LoadRoadsideTable(exe, kHm2RoadsideOffset, kHm2RoadsideRecords, nullptr)
                : LoadRoadsideTable(exe, kHm1RoadsideOffset, kHm1RoadsideRecords, nullptr);
  for (int kind = 0; kind < roadside.count; ++kind)
    if (roadside.ids[kind] >= 0) askers.emplace(roadside.ids[kind], "the roadside table");
  for (const SyntheticDriver& d : SyntheticDrivers(game)) askers.emplace(d.faceSprite, "a driver's face");
}

Askers FirstGameLibP() {
  Askers askers;
  AskLibPMap(askers, "MapHm1AssetToDos", MapHm1AssetToDos);
  AskLibPMap(askers, "MapHm1AssetToHm2Dos", MapHm1AssetToHm2Dos);
  AskTables(askers, 0);
  for (int id = 0; id < SyntheticPictureCount(0); ++id)
    if (FindSpriteAnimationInfo(static_cast<int16_t>(id))) askers.emplace(id, "an animation record");
  for (int id = 342; id <= 363; ++id) askers.emplace(id, "a stock face");
  AskScenes(askers, {{"the cockpit", {4,  11, 18, 20, 42, 46, 47, 48, 49, 50, 51, 57, 58, 59, 60,
                                      61, 62, 63, 64, 65, 66, 67, 68, 71, 73, 74, 75, 76, 77, 78}},
                     {"the race view", {12, 13, 14, 33, 35, 43, 44, 82, 97}},
                     {"the ticket", {124, 125}},
                     {"the newspaper", {5, 6, 7, 8, 9, 10, 177}},
                     {"the car's sticker sheet, hub, gas cap and wheels", {280, 287, 308, 321, 322, 323}},
                     {"the garage, its calendar and the jack", {279, 319, 320, 365, 366}},
                     {"the transmission and the engine bay", {273, 274, 275, 276, 277, 278, 281, 286}},
                     {"the diner", {305, 315, 334, 335, 336, 368, 374}},
                     {"the gas station", {307, 337, 338, 339, 340, 341}},
                     {"the ending, the hall of fame, saves and the name entry",
                      {296, 297, 298, 299, 300, 302, 303, 304, 318}}});
  return askers;
}

Askers SecondGameLibP() {
  Askers askers;
  AskLibPMap(askers, "MapHm2AssetToDos", MapHm2AssetToDos);
  AskTables(askers, 1);
  for (int h = 0; h < hmrace::kHazardCount; ++h) askers.emplace(hmrace::HazardShapeSpriteId(h), "a hazard");
  for (int shape = 0; shape < hmrace::kAqueductShapes; ++shape)
    askers.emplace(hmrace::AqueductShapeSpriteId(shape), "an Aqueduct shape");
  for (int engine = 0; engine < 3; ++engine) {
    for (int manifold = 0; manifold < 9; ++manifold) {
      for (int carburetor = 0; carburetor < 3; ++carburetor) {
        for (int mounts = 0; mounts <= 3; ++mounts) {
          const Hm2BayLayout bay = BuildHm2BayLayout(engine, manifold, carburetor, mounts);
          askers.emplace(bay.engine.pictureId, "the engine bay's engine");
          askers.emplace(bay.manifold.pictureId, "the engine bay's manifold");
          for (const Hm2BaySprite& c : bay.carburetors)
            askers.emplace(c.pictureId, "the engine bay's carburettor");
          for (const Hm2BaySprite& f : bay.filters) askers.emplace(f.pictureId, "the engine bay's filter");
        }
      }
    }
  }
  AskScenes(askers,
            {{"the cockpit", {45, 46, 47, 67, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80,
                              81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 94, 96}},
             {"the race view", {39, 40, 41, 58, 60, 68, 69, 99, 274, 285, 288, 289, 290, 291, 292, 293, 294}},
             {"the ticket", {100, 101}},
             {"the newspaper", {32, 33, 34, 35, 36, 37, 102, 152, 153, 154, 155, 156, 157, 158}},
             {"the engine bay and its timing machine", {6, 7, 10, 11, 112, 113, 131}},
             {"the car's hub, gas cap and wheels", {111, 123, 135, 136, 137}},
             {"the garage, the jack and the under-car view", {144, 145, 264, 265, 269, 270}},
             {"the diner, the name entry and the grudge night", {120, 132, 297}},
             {"the gas station", {122, 141, 142, 143, 151}}});
  return askers;
}

// Checks every picture of the cars against the askers of their library.
void ExpectNoneAsked(const Askers& askers, const std::vector<CarSpriteRefs>& cars) {
  int pictures = 0;
  for (const CarSpriteRefs& car : cars) {
    for (int id :
         {car.bodySprite, car.choppedSprite, car.hoodSprite, car.rearBumperSprite, car.frontBumperSprite}) {
      if (id < 0) continue;
      ++pictures;
      const auto asked = askers.find(id);
      EXPECT_TRUE(asked == askers.end()) << "picture " << id << " of the car with body " << car.bodySprite
                                         << " is asked for by " << asked->second;
    }
  }
  EXPECT_GT(pictures, 0) << "no car rows";
}

TEST(CarPictureIds, TheAmigaCarsPicturesAreNoPicturesAMapATableOrASceneAsksFor) {
  const GameDataReader reader;
  for (int game : {0, 1}) {
    SCOPED_TRACE(game == 1 ? "the second game's lib.p" : "the first game's lib.p");
    ExpectNoneAsked(game == 1 ? SecondGameLibP() : FirstGameLibP(),
                    reader.ReadCarSpriteRefs(MakeSyntheticAmigaFiles(game).dataFile, game));
  }
}

TEST(CarPictureIds, TheDosCarsPicturesAreNoPicturesAMapOrASceneAsksFor) {
  const GameDataReader reader;
  struct Library {
    const char* name;
    Askers askers;
    std::vector<CarSpriteRefs> cars;
  };
  const std::vector<Library> libraries = {
      {"the first game's LIB2", FirstGameLib2(),
       reader.ReadDosCarSpriteRefs(SyntheticFileNamed(MakeSyntheticDosFiles(0), kFirstDosDataName))},
      {"the second game's LIB2", SecondGameLib2(),
       reader.ReadHm2DosCarSpriteRefs(SyntheticFileNamed(MakeSyntheticDosFiles(1), kSecondDosDataName))},
      {"the special edition's LIB2", SpecialEditionLib2(),
       reader.ReadDosCarSpriteRefs(
           SyntheticFileNamed(MakeSyntheticSpecialEditionFiles(), kSpecialEditionDataMember))},
  };
  for (const Library& library : libraries) {
    SCOPED_TRACE(library.name);
    ExpectNoneAsked(library.askers, library.cars);
  }
}

// Each of the second game's DOS opponent sets and its police car shows pictures of its own, which no
// map, scene or car asks for: a set drawn in place of another, or a scene's picture drawn for the
// opponent, shows.
TEST(CarPictureIds, TheSecondGamesDosOpponentSetsNamePicturesOfTheirOwn) {
  Askers others = SecondGameLib2(false);
  for (const CarSpriteRefs& car : GameDataReader().ReadHm2DosCarSpriteRefs(
           SyntheticFileNamed(MakeSyntheticDosFiles(1), kSecondDosDataName)))
    for (int id :
         {car.bodySprite, car.choppedSprite, car.hoodSprite, car.rearBumperSprite, car.frontBumperSprite})
      if (id >= 0) others.emplace(id, "a car");
  const std::vector<int> ids = SecondGameOpponentPictures();
  EXPECT_EQ(std::set<int>(ids.begin(), ids.end()).size(), ids.size()) << "two slots share a picture";
  for (int id : ids) {
    EXPECT_GE(id, 1000) << "not a LIB2 picture";
    const auto asked = others.find(id - 1000);
    EXPECT_TRUE(asked == others.end()) << "picture " << id << " is asked for by " << asked->second;
  }
}

}  // namespace
