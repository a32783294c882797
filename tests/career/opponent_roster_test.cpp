/*
 * Tests the opponent roster that a career builds. The fixture registers four synthetic car models
 * from a first-game data file and a picture directory. SetDrivers then loads the driver tables,
 * and BuildRoster casts the opponents from a seeded mt19937. The tests check how stock drivers,
 * fallback names and custom faces become profiles. They also check that opponent cars are random
 * but keep their car record's price and weight class, that the King is made once, that
 * NextOpponent puts a pending opponent first, and that shared pointers keep a held opponent alive
 * across rebuilds.
 */
#include "career/opponent_roster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "career/career.h"
#include "career_log_capture.h"
#include "data/formats/game_data_reader.h"
#include "support/pure/car_data_writer.h"
#include "support/pure/lib_p_builder.h"

namespace {

// A first-game career with four car models (the third without a bumper or a chopped roof) and the
// driver tables given.
class RosterTest : public ::testing::Test {
 protected:
  // Builds four rows, k = 0..3, with price 1000 + 100k, weight class 2k and body sprites 179, 183,
  // 187 and 191. Row 2 (body 187) gets -1 for its chopped and rear-bumper sprites, so that model
  // has neither.
  void SetUp() override {
    std::vector<SyntheticCarRow> rows;
    for (int k = 0; k < 4; ++k) {
      SyntheticCarRow c;
      c.price = static_cast<uint16_t>(1000 + 100 * k);
      c.weightClass = static_cast<uint8_t>(2 * k);
      c.bodySprite = 179 + 4 * k;
      c.choppedSprite = k == 2 ? -1 : c.bodySprite + 1;
      c.rearBumperSprite = k == 2 ? -1 : c.bodySprite + 2;
      c.placement[0] = 9;
      c.adHeader = "0" + std::to_string(c.bodySprite) + " CAR";
      c.adLines = {"$" + std::to_string(c.price)};
      rows.push_back(c);
    }
    // The 380 bitmap entries reach past the highest sprite number the tests read back, which is
    // 363.
    data = BuildHm1DataFile(rows);
    LibPDirectory lib;
    lib.count = 380;
    for (int i = 0; i < lib.count; ++i) lib.entries.push_back(MakeBitmapEntry(96, 40, 5));
    // The same data goes into the model registry and into the merged spec tables, both as set 0,
    // so each model lines up with its car record.
    career.GetCarModelRegistry().AddCarSet(0, data, lib);
    const GameDataReader reader;
    AppendSetSpecs(career.GetMergedTables(), 0, reader.ReadHm1CarSpecs(data),
                   reader.ReadCarSpriteRefs(data, 0));
  }

  // Replaces the merged driver tables with count stock drivers. Clearing first keeps a second call
  // from adding to the earlier drivers.
  void SetDrivers(int count) {
    MergedCarTables& t = career.GetMergedTables();
    t.drivers.clear();
    t.driverNames.clear();
    t.driverCarSets.clear();
    std::vector<HmDriverData> records(count);
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
      records[i].bytes[5] = static_cast<uint8_t>(100 + i);  // face 99 + i
      names.push_back("Stock " + std::to_string(i));
    }
    AppendSetDrivers(t, 0, true, records, names);
    // Passing the merged tables on is what lets BuildRoster and MakeStockProfile see the new
    // drivers.
    career.GetRoster().SetDriverTables(t.drivers, t.driverNames, t.driverCarSets);
  }

  std::vector<uint8_t> data;
  Career career;
  // A reference into career, so it names that career's roster for the whole test.
  OpponentRoster& roster = career.GetRoster();
  // The fixed seed makes every random cast repeat exactly from run to run.
  std::mt19937 rng{7};
};

// With 22 stock drivers the cast holds 21, indices 0..20, each named and faced from its own
// record. Driver 21 is kept back for the King.
TEST_F(RosterTest, StockDriversAndTheKing) {
  SetDrivers(22);
  CareerLogCapture log;
  career.BuildRoster(rng);
  ASSERT_EQ(roster.GetOpponentCount(), 21);
  EXPECT_TRUE(log.HasInfo("--- Opponent roster (21) ---"));
  std::set<int> stock;
  for (int i = 0; i < 21; ++i) {
    const std::shared_ptr<Opponent> o = roster.GetOpponent(i);
    ASSERT_NE(o, nullptr);
    stock.insert(o->profile.stockIndex);
    EXPECT_EQ(o->profile.name, "Stock " + std::to_string(o->profile.stockIndex));
    EXPECT_EQ(o->profile.faceSprite, 99 + o->profile.stockIndex);
    ASSERT_NE(o->car, nullptr);
    // Every car is one of the four models, fitted to its car record.
    EXPECT_EQ(o->car->GetModelRef().modelId, o->profile.carModelId);
    // Body sprites are 179 + 4k, so every registered model passes this check; for example 187
    // gives (187 - 179) % 4 = 0.
    EXPECT_EQ((o->profile.carModelId - 179) % 4, 0);
    EXPECT_TRUE(log.HasInfo("  " + std::to_string(i + 1) + ". " + o->profile.name + " (stock sprite " +
                            std::to_string(o->profile.faceSprite) + ")"));
  }
  EXPECT_EQ(stock.size(), 21u);
  // Twenty-one distinct indices with 20 as the largest can only be 0..20.
  EXPECT_EQ(*stock.rbegin(), 20) << "entry 21 is the King's";
  // Indices past the last opponent or below zero give null.
  EXPECT_EQ(roster.GetOpponent(21), nullptr);
  EXPECT_EQ(roster.GetOpponent(-1), nullptr);

  // The King's profile comes from driver 21, whose face is 99 + 21 = 120. His car follows
  // kingSpec: price byte 200 and weight-class byte 7.
  HmCarSpecEntry kingSpec;
  kingSpec.bytes[1] = 200;  // price 200
  kingSpec.bytes[2] = 7;
  const std::shared_ptr<Opponent> king = roster.GetKing(career.GetCarModelRegistry(), kingSpec, 0);
  EXPECT_EQ(king->profile.name, "Stock 21");
  EXPECT_EQ(king->profile.stockIndex, 21);
  EXPECT_EQ(king->profile.faceSprite, 120);
  // Model 197 is none of the four registered bodies 179..191. Its model has body sprite 272 and no
  // hood (-1).
  EXPECT_EQ(king->profile.carModelId, 197);
  EXPECT_TRUE(roster.IsKing(king.get()));
  EXPECT_FALSE(roster.IsKing(roster.GetOpponent(0).get()));
  EXPECT_FALSE(roster.IsKing(nullptr));
  EXPECT_EQ(roster.FindOpponent("Stock 21"), nullptr) << "the King is not searched";
  const CarModel model = king->car->GetModelRef();
  EXPECT_EQ(model.bodySprite, 272);
  EXPECT_EQ(model.hoodSprite, -1);
  // GetKing takes no random generator, so colour 13 and decal 17 are fixed values, unlike the
  // draws in MakeOpponentCar.
  EXPECT_EQ(king->car->GetColor(), 13);
  EXPECT_EQ(king->car->GetDecal(), 17);
  EXPECT_EQ(king->car->GetWeightClass(), 7);
  EXPECT_EQ(king->car->GetValue(), 200);
  // Built once: the same car on the next call.
  const std::shared_ptr<Car> car = king->car;
  // Even with an empty spec and set 1, this call returns the car built first, so the arguments are
  // not applied again while that car stands.
  EXPECT_EQ(roster.GetKing(career.GetCarModelRegistry(), HmCarSpecEntry(), 1)->car, car);
}

// With no driver tables, each cast falls back to 19 distinct named drivers, none with a stock
// index. Building twice shows the fallback names are available again for the second cast.
TEST_F(RosterTest, WithoutDriverTablesTheFallbackNamesServeEveryCast) {
  SetDrivers(0);
  for (int build = 0; build < 2; ++build) {
    career.BuildRoster(rng);
    ASSERT_EQ(roster.GetOpponentCount(), 19) << build;
    std::set<std::string> names;
    for (int i = 0; i < 19; ++i) {
      const DriverProfile& p = roster.GetOpponent(i)->profile;
      names.insert(p.name);
      EXPECT_EQ(p.stockIndex, -1);
      // Buck alone has face 363; every other fallback face lies in 342..362.
      if (p.name == "Buck") {
        EXPECT_EQ(p.faceSprite, 363);
      } else {
        EXPECT_GE(p.faceSprite, 342);
        EXPECT_LE(p.faceSprite, 362);
      }
    }
    EXPECT_EQ(names.size(), 19u);
    EXPECT_TRUE(names.count("Vinnie") && names.count("Mike") && names.count("Buck"));
  }
  HmCarSpecEntry kingSpec;
  // Without a driver 21 the King gets a fixed profile: the name "The King", face 342 and model
  // 2205, whose body is sprite 263 in picture family 0.
  const std::shared_ptr<Opponent> king = roster.GetKing(career.GetCarModelRegistry(), kingSpec, 1);
  EXPECT_EQ(king->profile.name, "The King");
  EXPECT_EQ(king->profile.faceSprite, 342);
  EXPECT_EQ(king->profile.carModelId, 2205);
  EXPECT_EQ(king->car->GetModelRef().bodySprite, 263);
  EXPECT_EQ(king->car->GetModelRef().pictureFamily, 0);
}

// MakeStockProfile hands out stock drivers 0, 1 and 2 in order. It then takes fallback names from
// the back of their list, and once that list is empty it gives "Driver" with face 342 on the model
// id passed in.
TEST_F(RosterTest, StockProfilesRunOutIntoFallbackNamesThenDriver) {
  SetDrivers(3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(roster.MakeStockProfile(179, rng).stockIndex, i);
  // The fallback names go from the back of the list.
  EXPECT_EQ(roster.MakeStockProfile(179, rng).name, "Vinnie");
  EXPECT_EQ(roster.MakeStockProfile(183, rng).name, "Bill");
  while (!roster.GetFallbackNames().empty()) roster.MakeStockProfile(179, rng);
  const DriverProfile last = roster.MakeStockProfile(187, rng);
  EXPECT_EQ(last.name, "Driver");
  EXPECT_EQ(last.faceSprite, 342);
  EXPECT_EQ(last.carModelId, 187);
}

// The lister answers "drivers" with two face files and any other folder name with one sticker
// file.
TEST_F(RosterTest, CustomFacesAndStickers) {
  SetDrivers(22);
  roster.SetPictureFolderLister([](const std::string& name) {
    if (name == "drivers")
      return PictureFolder{"/data/drivers", true, {"/data/drivers/rED_devil.PNG", "/data/drivers/zed.png"}};
    return PictureFolder{"/data/stickers", true, {"/data/stickers/flame.png"}};
  });
  CareerLogCapture log;
  career.BuildRoster(rng);
  EXPECT_TRUE(log.HasInfo("LoadCustomDrivers: looking in /data/drivers"));
  EXPECT_TRUE(log.HasInfo("Loaded 2 custom driver faces from drivers/"));
  EXPECT_TRUE(log.HasInfo("Loaded 1 custom sticker paths for roster"));
  // 23 opponents: the 21 from the stock tables plus one for each custom face file.
  ASSERT_EQ(roster.GetOpponentCount(), 23);
  // The two of the folder, beside the 21 stock drivers (who may wear a custom face too).
  std::vector<std::string> custom;
  for (int i = 0; i < roster.GetOpponentCount(); ++i) {
    const DriverProfile& p = roster.GetOpponent(i)->profile;
    if (p.stockIndex >= 0) continue;
    custom.push_back(p.name + " " + p.customFacePath);
    // Custom drivers keep face sprite 342 and show their picture through customFacePath. Their
    // name comes from the file, so rED_devil.PNG becomes Red_devil.
    EXPECT_EQ(p.faceSprite, 342);
  }
  std::sort(custom.begin(), custom.end());
  EXPECT_EQ(custom,
            (std::vector<std::string>{"Red_devil /data/drivers/rED_devil.PNG", "Zed /data/drivers/zed.png"}));

  // Over many cars every decal shows up, the custom sticker among them; over many profiles some stock
  // drivers wear a custom face.
  std::set<int> decals;
  // 400 cars on model 179 are enough to meet every decal. Decal 18 is the custom sticker, stored
  // by its file name only.
  for (int i = 0; i < 400; ++i) {
    const std::shared_ptr<Car> car =
        roster.MakeOpponentCar(career.GetCarModelRegistry().FindModel(179), career.GetRosterTables(), rng);
    decals.insert(car->GetDecal());
    if (car->GetDecal() == 18) {
      EXPECT_EQ(car->GetCustomDecalPath(), "flame.png") << "the file name alone";
    }
  }
  EXPECT_EQ(decals.size(), 19u);  // 0..16, none and the custom one
  // Fresh tables give MakeStockProfile stock drivers to hand out again. A profile that wears a
  // custom face must carry the name made from that file.
  SetDrivers(22);
  int wearing = 0;
  for (int i = 0; i < 200; ++i) {
    const DriverProfile p = roster.MakeStockProfile(179, rng);
    if (!p.customFacePath.empty()) {
      ++wearing;
      EXPECT_EQ(p.name, DisplayNameFromFile(p.customFacePath, ""));
    }
  }
  // The bounds only check that a custom face is sometimes worn and rarely: more than 0 and fewer
  // than 50 of 200 profiles.
  EXPECT_GT(wearing, 0);
  EXPECT_LT(wearing, 50);

  // Without a lister the folders are missing.
  roster.SetPictureFolderLister(nullptr);
  // With no lister, both loaders find no folder and leave their lists empty, which drops what
  // BuildRoster had loaded earlier.
  CareerLogCapture quiet;
  roster.LoadCustomDrivers();
  roster.LoadCustomStickers();
  EXPECT_TRUE(quiet.HasInfo("LoadCustomDrivers: directory not found"));
  EXPECT_TRUE(roster.GetCustomFaces().empty());
  EXPECT_TRUE(roster.GetCustomStickers().empty());
}

// The name is the file name without folder or extension, lowercased with a capital first letter. A
// path ending in a slash has no file name, so the fallback argument is returned.
TEST(DisplayNameFromFile, LowerCaseWithACapital) {
  EXPECT_EQ(DisplayNameFromFile("drivers/rED_devil.png", "x"), "Red_devil");
  EXPECT_EQ(DisplayNameFromFile("/a/b/JOE.PNG", "x"), "Joe");
  EXPECT_EQ(DisplayNameFromFile("/a/b/", "kept"), "kept");
}

// Model 187 has no chopped or bumper sprite, so no car on it may be chopped or stripped. Its value
// 1200 is row 2's price 1000 + 2 * 100, and its weight class 4 is 2 * 2.
TEST_F(RosterTest, OpponentCarsAreRandomButFitTheirCarRecord) {
  const CarModel plain = career.GetCarModelRegistry().FindModel(187);  // no roof, no bumpers
  std::vector<std::pair<const CarModel*, int>> painted;
  // The hook records each body it paints. Set 0 models draw their bodies from lib.p, so it must
  // fire once per car.
  roster.SetPaintedBodyHook([&](const CarModel& m, int paint) { painted.emplace_back(&m, paint); });
  std::set<int> paints, tunes;
  for (int i = 0; i < 300; ++i) {
    const std::shared_ptr<Car> car = roster.MakeOpponentCar(plain, career.GetRosterTables(), rng);
    EXPECT_FALSE(car->IsRoofChopped());
    EXPECT_FALSE(car->IsFrontBumperStripped());
    EXPECT_EQ(car->GetValue(), 1200) << "worth its car record's price";
    EXPECT_EQ(car->GetWeightClass(), 4);
    paints.insert(car->GetColor());
    tunes.insert(car->GetTuneLevel());
  }
  // Over 300 cars exactly 13 paints and 13 tune levels appear.
  EXPECT_EQ(paints.size(), 13u);
  EXPECT_EQ(tunes.size(), 13u);
  EXPECT_EQ(painted.size(), 300u) << "set 0 draws lib.p bodies";
  // The same seed makes the same car.
  std::mt19937 a(99), b(99);
  const CarModel model = career.GetCarModelRegistry().FindModel(179);
  // Two generators with the same seed must give the same colour, decal, tune level and roof.
  const std::shared_ptr<Car> first = roster.MakeOpponentCar(model, career.GetRosterTables(), a);
  const std::shared_ptr<Car> second = roster.MakeOpponentCar(model, career.GetRosterTables(), b);
  EXPECT_EQ(first->GetColor(), second->GetColor());
  EXPECT_EQ(first->GetDecal(), second->GetDecal());
  EXPECT_EQ(first->GetTuneLevel(), second->GetTuneLevel());
  EXPECT_EQ(first->IsRoofChopped(), second->IsRoofChopped());
}

// NextOpponent hands opponents out in turn from 0. A pending opponent is returned first and then
// cleared. After that the turn resumes after the last opponent handed out in turn: after 0 and
// pending 3 it goes 1, 2, 3, 4 and wraps to 0.
TEST_F(RosterTest, HandingOutInTurnWithAPendingOpponent) {
  SetDrivers(5);
  career.BuildRoster(rng);
  ASSERT_EQ(roster.GetOpponentCount(), 5);
  EXPECT_EQ(roster.NextOpponent(), roster.GetOpponent(0));
  EXPECT_EQ(roster.GetCurrentOpponent(), roster.GetOpponent(0));
  roster.SetPendingOpponent(roster.GetOpponent(3));
  EXPECT_TRUE(roster.HasPendingOpponent());
  EXPECT_EQ(roster.NextOpponent(), roster.GetOpponent(3));
  EXPECT_FALSE(roster.HasPendingOpponent());
  // On in turn after the last one handed out in turn, wrapping at the end.
  for (int i : {1, 2, 3, 4, 0}) EXPECT_EQ(roster.NextOpponent(), roster.GetOpponent(i)) << i;

  // Adding "A" twice keeps one entry, in order of first addition.
  roster.AddKnownOpponent("A");
  roster.AddKnownOpponent("B");
  roster.AddKnownOpponent("A");
  EXPECT_EQ(roster.GetKnownOpponents(), (std::vector<std::string>{"A", "B"}));
  // GetFaceSprite gives the raw byte 100 + 4 = 104, one above the profile face of 103 built from
  // it. Index 5 is past the five drivers.
  ASSERT_NE(roster.GetDriverData(4), nullptr);
  EXPECT_EQ(roster.GetDriverData(4)->GetFaceSprite(), 104);
  EXPECT_EQ(roster.GetDriverData(5), nullptr);

  // A new cast forgets the known, the pending and the current opponent.
  roster.SetPendingOpponent(roster.GetOpponent(1));
  career.BuildRoster(rng);
  EXPECT_TRUE(roster.GetKnownOpponents().empty());
  EXPECT_FALSE(roster.HasPendingOpponent());
  EXPECT_EQ(roster.GetCurrentOpponent(), nullptr);

  // A default roster has no opponents, so NextOpponent returns null.
  OpponentRoster empty;
  EXPECT_EQ(empty.NextOpponent(), nullptr);
  EXPECT_FALSE(empty.HasOpponents());
}

// Whoever keeps an opponent keeps him: a new cast leaves him whole (AddressSanitizer watches).
TEST_F(RosterTest, HeldOpponentsOutliveANewCast) {
  // Opponents are shared pointers. One held across two rebuilds keeps its profile and car, and the
  // new casts never contain it.
  SetDrivers(22);
  career.BuildRoster(rng);
  const std::shared_ptr<Opponent> held = roster.NextOpponent();
  const std::shared_ptr<Opponent> king = roster.GetKing(career.GetCarModelRegistry(), HmCarSpecEntry(), 0);
  const std::string name = held->profile.name;
  SetDrivers(22);
  career.BuildRoster(rng);
  career.BuildRoster(rng);
  EXPECT_EQ(held->profile.name, name);
  ASSERT_NE(held->car, nullptr);
  EXPECT_GT(held->car->GetValue(), 0);
  for (int i = 0; i < roster.GetOpponentCount(); ++i) EXPECT_NE(roster.GetOpponent(i), held);
  // The King stays the one object, rebuilt in place on the next request.
  EXPECT_EQ(roster.GetKing(career.GetCarModelRegistry(), HmCarSpecEntry(), 0), king);
  EXPECT_TRUE(roster.IsKing(king.get()));
}

}  // namespace
