/*
 * Checks the car model registry, which reads a car set's data file with its picture directory into
 * CarModel entries keyed by id, plus the metadata (layout, click boxes, classified ad) kept for
 * each id. AddCarSet reads a set's Amiga data and may also take a DOS data file and DOS directory
 * together, whose pictures replace the Amiga ones row by row; AddSpecialEditionCars reads the
 * special-edition set from DOS data alone. Tests build data files and directories in memory and
 * read the registry's log through CareerLogCapture for skip and failure messages.
 */
#include "career/car_model_registry.h"

#include <gtest/gtest.h>

#include <vector>

#include "career/car_set_def.h"
#include "career/part.h"
#include "career_log_capture.h"
#include "support/pure/car_data_writer.h"
#include "support/pure/dos_lib_builder.h"
#include "support/pure/lib_p_builder.h"

namespace {

// A directory of `count` pictures, 40x16 but for the given sizes.
LibPDirectory Library(int count, const std::vector<std::pair<int, std::pair<int, int>>>& sizes = {}) {
  LibPDirectory dir;
  dir.count = count;
  for (int i = 0; i < count; ++i) dir.entries.push_back(MakeBitmapEntry(40, 16, 5));
  // Entries named in sizes get their own width and height; a body picture's height is what the
  // wheel-top layout value is measured from.
  for (const auto& [index, size] : sizes) {
    dir.entries[index].width = static_cast<uint16_t>(size.first);
    dir.entries[index].height = static_cast<uint16_t>(size.second);
  }
  return dir;
}

// The DOS-directory counterpart of Library, with 40x16 entries.
DosLibDirectory DosLibrary(int count, const std::vector<std::pair<int, std::pair<int, int>>>& sizes = {}) {
  DosLibDirectory dir;
  dir.count = count;
  for (int i = 0; i < count; ++i) dir.entries.push_back(MakeDosEntry(40, 16, 0, false));
  for (const auto& [index, size] : sizes) {
    dir.entries[index].width = static_cast<uint16_t>(size.first);
    dir.entries[index].height = static_cast<uint16_t>(size.second);
  }
  return dir;
}

// Each row's chopped-roof and rear-bumper pictures follow its body, placement values run 1 to 12,
// the first two points are 70 and 71, and the ad's only line is the price.
SyntheticCarRow Car(int body, int makeCode, uint16_t price, const std::string& name) {
  SyntheticCarRow c;
  c.price = price;
  c.makeCode = makeCode;
  c.bodySprite = body;
  c.choppedSprite = body + 1;
  c.rearBumperSprite = body + 2;
  c.dashboard = 1;
  c.pictureFamily = 2;
  for (int i = 0; i < 12; ++i) c.placement[i] = static_cast<uint8_t>(i + 1);
  c.points = {70, 71, 0, 0, 0, 0};
  c.adHeader = name;
  c.adLines = {"$" + std::to_string(price)};
  return c;
}

TEST(CarSetDefs, ListAndBuiltInSets) {
  const std::vector<CarSetDef>& defs = GetCarSetDefs();
  // Three built-in sets: amiga, the special edition, then one for game 1.
  ASSERT_EQ(defs.size(), 3u);
  EXPECT_EQ(defs[0].key, "amiga");
  EXPECT_EQ(defs[1].displayName, "Hollowmere SE");
  EXPECT_EQ(defs[1].dosArt, 1);
  EXPECT_EQ(defs[1].archive, "hmsepc.zip");
  EXPECT_EQ(defs[1].libFile, "HMSE/LIB2");
  EXPECT_EQ(defs[1].dataFile, "HMSE/HOT_DATA");
  EXPECT_EQ(defs[1].folder, "HMSE");
  EXPECT_TRUE(defs[1].hasCars);
  EXPECT_FALSE(defs[1].hasDrivers);
  EXPECT_EQ(defs[2].game, 1);
  // FindBuiltinCarSet maps a game to its set index, and a game with no set, such as 0 or 5, to 0.
  EXPECT_EQ(FindBuiltinCarSet(1), 2);
  EXPECT_EQ(FindBuiltinCarSet(0), 0);
  EXPECT_EQ(FindBuiltinCarSet(5), 0);
}

TEST(CarModelRegistry, ModelsFromAnAmigaSet) {
  SyntheticCarRow unpriced = Car(191, 0, 0, "0191 NO PRICE");
  SyntheticCarRow outside = Car(300, 0, 900, "0300 TOO FAR");
  // Six rows: the unpriced one and the one whose body lies past the 250 pictures are skipped,
  // leaving 4.
  const std::vector<uint8_t> data = BuildHm1DataFile(
      {Car(183, 1, 1200, "0183 FORD``COUPE"), unpriced, outside, Car(187, 2, 800, "0187 MOPAR"),
       Car(194, 0, 950, "0194 CHEVY"), Car(197, 3, 700, "0197 ODD MAKE")});
  const LibPDirectory lib = Library(250, {{183, {96, 40}}, {187, {80, 30}}, {194, {80, 31}}});
  CarModelRegistry registry;
  CareerLogCapture log;
  EXPECT_EQ(registry.AddCarSet(0, data, lib), 4);
  EXPECT_TRUE(log.HasInfo("Car set 'amiga': added 4 cars"));
  // Car numbers in the log count from 0, so car 2 is the third row.
  EXPECT_TRUE(
      log.HasWarning("Car set 'amiga': car 2 names body sprite 300, outside the 250-entry lib.p - skipping"));
  ASSERT_EQ(registry.GetModelCount(), 4u);

  const CarModel ford = registry.FindModel(183);
  EXPECT_EQ(ford.modelId, 183);
  EXPECT_EQ(ford.carSet, 0);
  // The two backticks in the ad header read back as one space.
  EXPECT_EQ(ford.name, "0183 FORD COUPE");
  EXPECT_EQ(ford.price, 1200);
  // Make code 1 becomes MAKE_FORD; further down, 0 gives GM, 2 Chrysler and 3 MAKE_ANY.
  EXPECT_EQ(ford.make, MAKE_FORD);
  EXPECT_EQ(ford.bodySprite, 183);
  EXPECT_EQ(ford.choppedSprite, 184);
  EXPECT_EQ(ford.rearBumperSprite, 185);
  EXPECT_EQ(ford.frontBumperSprite, -1);
  EXPECT_EQ(ford.dashboard, 1);
  EXPECT_EQ(ford.pictureFamily, 2);
  // Width and height come from the directory entry at the body index, 96x40 here.
  EXPECT_EQ(ford.bodyWidth, 96);
  EXPECT_EQ(ford.bodyHeight, 40);
  EXPECT_FALSE(ford.usesSetArt);
  EXPECT_TRUE(ford.CanChopRoof());
  EXPECT_TRUE(ford.HasBumpers());
  EXPECT_EQ(ford.layout[0], 1);
  EXPECT_EQ(ford.layout[11], 12);
  // The wheel top: 40 rows against the Amiga body's 31.
  EXPECT_EQ(ford.layout[12], 9);
  // Layout values 13 and 14 are the row's first two points.
  EXPECT_EQ(ford.layout[13], 70);
  EXPECT_EQ(ford.layout[14], 71);
  EXPECT_TRUE(log.HasInfo("Found model 0183 FORD COUPE\n"));

  const CarMetadata_t meta = registry.GetCarMetadata(183);
  EXPECT_EQ(meta.layout[12], 9);
  EXPECT_EQ(meta.ad.price, 1200);
  // The gas-cap click box takes its x from the first point.
  EXPECT_EQ(meta.clickBoxes[CLICK_GAS_CAP].x, 70);

  // Body heights of 30 and 31 rows leave the wheels at 0; the makes convert from GM, Ford, Chrysler.
  EXPECT_EQ(registry.FindModel(187).layout[12], 0);
  EXPECT_EQ(registry.FindModel(194).layout[12], 0);
  EXPECT_EQ(registry.FindModel(187).make, MAKE_CHRYSLER);
  EXPECT_EQ(registry.FindModel(194).make, MAKE_GM);
  EXPECT_EQ(registry.FindModel(197).make, MAKE_ANY);

  // The car record without a price is skipped.
  const CarModel none = registry.FindModel(191);
  // FindModel never fails: an unknown id logs a warning and returns a default model, and
  // GetCarMetadata likewise returns empty metadata.
  EXPECT_TRUE(log.HasWarning("No model found for id 191"));
  EXPECT_EQ(none.bodySprite, -1);
  EXPECT_EQ(none.price, 0);
  EXPECT_EQ(none.make, 0);
  EXPECT_TRUE(none.name.empty());
  EXPECT_TRUE(none.canTakeSticker);
  const CarMetadata_t empty = registry.GetCarMetadata(191);
  EXPECT_EQ(empty.bodySprite, -1);
  EXPECT_TRUE(empty.ad.header.empty());
  EXPECT_TRUE(
      log.HasInfo("Warning: GetCarMetadata carIndex 191 not known (4 entries), returning empty metadata"));
}

TEST(CarModelRegistry, SecondGameSetAndRefills) {
  const std::vector<uint8_t> hm2 =
      BuildHm2DataFile({Car(183, 1, 1500, "0001 LATER"), Car(40, 0, 600, "0002 SMALL")});
  const LibPDirectory lib = Library(200, {{40, {64, 33}}});
  CarModelRegistry registry;
  CareerLogCapture log;
  EXPECT_EQ(registry.AddCarSet(2, hm2, lib), 2);
  EXPECT_TRUE(log.HasInfo("Car set 'hm2amiga': added 2 cars"));
  // Set 2 ids are 2000 plus the body sprite; set 0 ids are the body sprite alone.
  EXPECT_EQ(registry.FindModel(2183).name, "0001 LATER");
  EXPECT_EQ(registry.FindModel(2040).carSet, 2);
  // 33 rows against the Amiga reference of 31 gives 2.
  EXPECT_EQ(registry.FindModel(2040).layout[12], 2);

  // A second fill keeps the first model of an id and takes the last metadata.
  const std::vector<uint8_t> again = BuildHm2DataFile({Car(183, 1, 1700, "0001 RENAMED")});
  // The refill reports one car added although the model count does not grow.
  EXPECT_EQ(registry.AddCarSet(2, again, lib), 1);
  EXPECT_EQ(registry.GetModelCount(), 2u);
  EXPECT_EQ(registry.FindModel(2183).name, "0001 LATER");
  EXPECT_EQ(registry.GetCarMetadata(2183).ad.header, "0001 RENAMED");
  EXPECT_EQ(registry.GetCarMetadata(2183).ad.price, 1700);
}

TEST(CarModelRegistry, DosPicturesOfAnAmigaSet) {
  SyntheticCarRow amiga = Car(183, 1, 1200, "0183 FORD");
  SyntheticCarRow dos = Car(37, 1, 0, "");
  // DOS rows pair with Amiga rows by position, so these overrides belong to the Ford.
  dos.placement[0] = 99;
  dos.clickBoxes[0] = 77;
  // A body sprite of -1 marks a row without a DOS picture.
  SyntheticCarRow noDosPicture = Car(-1, 0, 0, "");
  const std::vector<uint8_t> hm1 = BuildHm1DataFile({amiga, Car(187, 2, 800, "0187 MOPAR")});
  const std::vector<uint8_t> hotData = BuildDosDataFile({dos, noDosPicture});
  const DosLibDirectory dosLib = DosLibrary(60, {{37, {80, 38}}});
  CarModelRegistry registry;
  CareerLogCapture log;
  EXPECT_EQ(registry.AddCarSet(0, hm1, Library(250), &hotData, &dosLib), 2);

  const CarModel ford = registry.FindModel(183);
  EXPECT_TRUE(ford.usesSetArt);
  // With DOS art the sprites and sizes come from the DOS directory, 80x38 at entry 37.
  EXPECT_EQ(ford.bodySprite, 37);
  EXPECT_EQ(ford.choppedSprite, 38);
  EXPECT_EQ(ford.bodyWidth, 80);
  EXPECT_EQ(ford.layout[0], 99);
  EXPECT_EQ(ford.layout[12], 10) << "38 rows against the first game's DOS body of 28";
  EXPECT_EQ(ford.name, "0183 FORD") << "the name and price stay the Amiga ad's";
  EXPECT_EQ(ford.price, 1200);
  const CarMetadata_t meta = registry.GetCarMetadata(183);
  EXPECT_EQ(meta.layout[0], 99);
  EXPECT_EQ(meta.layout[12], 10);
  // The DOS row's first click box sets the rear bumper's x.
  EXPECT_EQ(meta.clickBoxes[CLICK_REAR_BUMPER].x, 77);
  EXPECT_EQ(meta.ad.header, "0183 FORD");
  // A car without a DOS picture keeps its Amiga one.
  EXPECT_FALSE(registry.FindModel(187).usesSetArt);
  EXPECT_EQ(registry.FindModel(187).bodySprite, 187);

  // The second game's DOS bodies stand on 26 rows; one DOS argument alone counts as none.
  const std::vector<uint8_t> hm2 = BuildHm2DataFile({Car(40, 0, 500, "0040 A")});
  const std::vector<uint8_t> hm2Dos = BuildHm2DosDataFile({Car(12, 0, 0, "")});
  const DosLibDirectory hm2Lib = DosLibrary(20, {{12, {64, 30}}});
  CarModelRegistry second;
  EXPECT_EQ(second.AddCarSet(2, hm2, Library(150), &hm2Dos, &hm2Lib), 1);
  EXPECT_EQ(second.FindModel(2040).bodySprite, 12);
  // 30 rows less the 26-row reference gives 4.
  EXPECT_EQ(second.FindModel(2040).layout[12], 4);
  CarModelRegistry half;
  // Without the DOS directory the DOS data is ignored and the Amiga art stays.
  EXPECT_EQ(half.AddCarSet(2, hm2, Library(150), &hm2Dos, nullptr), 1);
  EXPECT_FALSE(half.FindModel(2040).usesSetArt);
}

TEST(CarModelRegistry, SpecialEditionCars) {
  SyntheticCarRow unpriced = Car(45, 2, 0, "0045 NO PRICE");
  const std::vector<uint8_t> hotData =
      BuildDosDataFile({Car(40, 1, 1700, "0040 FASTBACK"), unpriced, Car(500, 0, 900, "0500 TOO FAR")});
  const DosLibDirectory lib = DosLibrary(194, {{40, {96, 40}}});
  CarModelRegistry registry;
  CareerLogCapture log;
  // The unpriced row is kept here, unlike in AddCarSet; only the out-of-range body is skipped.
  EXPECT_EQ(registry.AddSpecialEditionCars(1, hotData, lib), 2);
  EXPECT_TRUE(log.HasInfo("Added 2 Hollowmere SE cars"));
  EXPECT_TRUE(
      log.HasWarning("Car set 'hmse': car 2 names body sprite 500, outside the 194-entry lib - skipping"));
  const CarModel fastback = registry.FindModel(1040);
  // Special-edition ids are 1000 plus the body sprite.
  EXPECT_EQ(fastback.carSet, 1);
  EXPECT_EQ(fastback.name, "0040 FASTBACK");
  EXPECT_EQ(fastback.price, 0) << "special-edition models have no list price";
  EXPECT_EQ(fastback.make, MAKE_FORD);
  EXPECT_FALSE(fastback.usesSetArt);
  // 40 rows against the DOS reference of 28 gives 12.
  EXPECT_EQ(fastback.layout[12], 12);
  EXPECT_EQ(registry.GetCarMetadata(1040).ad.price, 1700);
  // A car record without a price still gives a model.
  EXPECT_EQ(registry.FindModel(1045).make, MAKE_CHRYSLER);

  std::vector<uint8_t> cut = hotData;
  // One byte cut from the end leaves the classifieds unreadable, while 1903 zero bytes fail
  // earlier as too short to parse; an empty directory adds nothing either.
  cut.resize(cut.size() - 1);
  EXPECT_EQ(registry.AddSpecialEditionCars(1, cut, lib), 0);
  EXPECT_TRUE(log.HasWarning("Car set 'hmse': classifieds unreadable, no cars added"));
  EXPECT_EQ(registry.AddSpecialEditionCars(1, std::vector<uint8_t>(1903, 0), lib), 0);
  EXPECT_TRUE(log.HasWarning("Car set 'hmse': data file too short to parse, no cars added"));
  EXPECT_EQ(registry.AddSpecialEditionCars(1, hotData, DosLibDirectory{}), 0);
}

TEST(CarModelRegistry, UnreadableDataAddsNothing) {
  CarModelRegistry registry;
  CareerLogCapture log;
  std::vector<uint8_t> shortFile(583, 0);
  // 583 bytes is too short for the Amiga data file.
  EXPECT_EQ(registry.AddCarSet(0, shortFile, Library(300)), 0);
  EXPECT_TRUE(log.HasWarning("Car set 'amiga': data file too short to parse, no cars added"));

  std::vector<uint8_t> cutAds = BuildHm1DataFile({Car(183, 1, 1200, "0183 A")});
  cutAds.resize(cutAds.size() - 1);
  EXPECT_EQ(registry.AddCarSet(0, cutAds, Library(300)), 0);
  EXPECT_TRUE(log.HasWarning("Car set 'amiga': classifieds unreadable, no cars added"));

  // Set indexes outside the list, 7 and -1, add nothing.
  EXPECT_EQ(registry.AddCarSet(7, cutAds, Library(300)), 0);
  EXPECT_EQ(registry.AddCarSet(-1, cutAds, Library(300)), 0);
  EXPECT_EQ(registry.GetModelCount(), 0u);

  // A directory that claims more pictures than it holds is taken at what it holds.
  LibPDirectory lying = Library(100);
  // Only 100 entries exist, so body 183 is out of range despite the claimed 5000 and the only car
  // is skipped.
  lying.count = 5000;
  EXPECT_EQ(registry.AddCarSet(0, BuildHm1DataFile({Car(183, 1, 1200, "0183 A")}), lying), 0);
}

}  // namespace
