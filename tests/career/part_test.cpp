/*
 * Tests the part records and their helpers: default Part and EnginePart values, the builders that
 * set price, vendor and code for each kind, display names, list prices and wear percent. It also
 * tests converting first-game part ids into engine types and kinds, the engine-bay manifold
 * sprites and the career's spare part lists. Out-of-table inputs get fixed fallbacks or zero
 * prices, and refused id conversions leave their outputs untouched.
 */
#include "career/part.h"

#include <gtest/gtest.h>

#include <vector>

#include "career/career.h"

namespace {

TEST(Part, DefaultsAndConstructors) {
  const Part p;
  EXPECT_EQ(p.kind, 12);
  EXPECT_EQ(p.vendor, MAKE_ANY);
  EXPECT_EQ(p.code, 290);
  EXPECT_TRUE(p.name.empty());

  const EnginePart e;
  EXPECT_EQ(e.type, 5);
  EXPECT_EQ(e.vendor, MAKE_GM);
  EXPECT_EQ(e.cubicInches, 327);
  // A type outside the table takes the figures of type 5 but keeps its number.
  const EnginePart odd(9, 0, 0, 2, 290);
  EXPECT_EQ(odd.type, 9);
  EXPECT_EQ(odd.cubicInches, 327);
  EXPECT_EQ(odd.lowRating, 300);
  EXPECT_EQ(odd.highRating, 360);
  // The name goes by the type number, so type 9 reads "Unknown Engine" even though it borrows type
  // 5's figures.
  EXPECT_EQ(EngineDisplayName(odd), "Unknown Engine");
  const EnginePart ford(8, 1, 2, 1, 291);
  EXPECT_EQ(ford.cubicInches, 351);
  EXPECT_EQ(ford.lowRating, 320);
  EXPECT_EQ(ford.highRating, 380);
  EXPECT_EQ(EngineDisplayName(ford), "Ford V8 351");
  // EngineListPrice gives 0 for types past the table instead of falling back to type 5.
  EXPECT_EQ(EngineListPrice(8), 475);
  EXPECT_EQ(EngineListPrice(0), 100);
  EXPECT_EQ(EngineListPrice(9), 0);
}

TEST(Part, BuildersGivePricesVendorsAndCodes) {
  struct Case {
    Part part;
    int cost, vendor, code, kind;
  };
  // Transmission codes follow the part-list order, not the kind: kinds 9 and 11 take codes 10 and
  // 12, and the any-make kind 12 takes code 9. Kinds 13 and -1 get cost 0, code 0 and MAKE_ANY.
  const Case cases[] = {
      {MakeTransmissionPart(0), 130, MAKE_GM, 0, 0},
      {MakeTransmissionPart(5), 170, MAKE_CHRYSLER, 5, 5},
      {MakeTransmissionPart(7), 260, MAKE_FORD, 7, 7},
      {MakeTransmissionPart(9), 400, MAKE_GM, 10, 9},
      {MakeTransmissionPart(11), 410, MAKE_CHRYSLER, 12, 11},
      {MakeTransmissionPart(12), 275, MAKE_ANY, 9, 12},
      // Only a damaged save asks for these.
      {MakeTransmissionPart(13), 0, MAKE_ANY, 0, 13},
      {MakeTransmissionPart(-1), 0, MAKE_ANY, 0, -1},
      {MakeManifoldPart(0, MAKE_FORD), 20, MAKE_FORD, 331, 0},
      {MakeManifoldPart(1, MAKE_GM), 25, MAKE_GM, 330, 1},
      {MakeManifoldPart(2, MAKE_GM), 35, MAKE_GM, 329, 2},
      {MakeManifoldPart(3, MAKE_GM), 35, MAKE_GM, 333, 3},
      {MakeManifoldPart(4, MAKE_GM), 60, MAKE_GM, 328, 4},
      {MakeManifoldPart(7, MAKE_GM), 0, MAKE_GM, 328, 7},
      {MakeManifoldPart(8, MAKE_GM), 0, MAKE_GM, 328, 8},
      {MakeManifoldPart(12, MAKE_GM), 20, MAKE_GM, 331, 12},
      {MakeCarburetorPart(0), 25, MAKE_ANY, 325, 0},
      {MakeCarburetorPart(2), 60, MAKE_ANY, 327, 2},
      {MakeCarburetorPart(3), 0, MAKE_ANY, 0, 3},
      {Part(PART_EXHAUST, 1, 3), 60, 3, 290, 1},
      {Part(PART_EXHAUST, 0, MAKE_FORD), 10, MAKE_FORD, 290, 0},
      {Part(PART_EXHAUST, 1, MAKE_CHRYSLER), 65, MAKE_CHRYSLER, 290, 1},
      {Part(PART_MUFFLER, 1, MAKE_CHRYSLER), 15, MAKE_ANY, 290, 1},
      {Part(PART_MUFFLER, 0, MAKE_GM), 5, MAKE_ANY, 290, 0},
      {Part(PART_DIFFERENTIAL, 2, MAKE_GM), 150, MAKE_ANY, 290, 2},
      {Part(PART_DIFFERENTIAL, 1, MAKE_GM), 80, MAKE_ANY, 290, 1},
      {Part(PART_DIFFERENTIAL, 0, MAKE_GM), 50, MAKE_ANY, 290, 0},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    EXPECT_EQ(c.part.wear, 0) << i;
    EXPECT_EQ(c.part.cost, c.cost) << i;
    EXPECT_EQ(c.part.vendor, c.vendor) << i;
    EXPECT_EQ(c.part.code, c.code) << i;
    EXPECT_EQ(c.part.kind, c.kind) << i;
  }
  EXPECT_EQ(UnderCarPrice(4, 1, 0), 0);
  for (int kind : {0, 1, 2, 3}) {
    EXPECT_EQ(TireListPrice(kind), kind == 0 ? 50 : kind == 1 ? 80 : kind == 2 ? 150 : 0);
    // Tire codes are 321 for kind 1, 322 for kind 2, and 323 for both kind 0 and kind 3.
    EXPECT_EQ(TireCodeForKind(kind), kind == 1 ? 321 : kind == 2 ? 322 : 323);
  }
  EXPECT_EQ(CarburetorListPrice(1), 40);
  EXPECT_EQ(ManifoldListPrice(3), 35);
}

TEST(Part, EnginesFromPlainRecordsAndWear) {
  // The engine type is chosen from vendor and kind: Chrysler kind 4 gives type 2, Ford kind 0
  // gives type 8, and any-make kind 0 gives type 5. Wear, cost and code carry over.
  const EnginePart chrysler = MakeEngineFromPart(Part(120, 300, MAKE_CHRYSLER, 291, 4));
  EXPECT_EQ(chrysler.type, 2);
  EXPECT_EQ(chrysler.wear, 120);
  EXPECT_EQ(chrysler.cost, 300);
  EXPECT_EQ(chrysler.code, 291);
  EXPECT_EQ(MakeEngineFromPart(Part(0, 0, MAKE_FORD, 290, 0)).type, 8);
  EXPECT_EQ(MakeEngineFromPart(Part(0, 0, MAKE_ANY, 290, 0)).type, 5);

  // WearPercent clamps to 0..100, and 9999 rounds down to 99.
  EXPECT_EQ(WearPercent(12345), 100);
  EXPECT_EQ(WearPercent(-5), 0);
  EXPECT_EQ(WearPercent(9999), 99);
}

TEST(Part, UnderCarNames) {
  // Exhaust names take the make and read MAKE_ANY as GM. Muffler and differential names ignore the
  // make, differential kind 7 reads 2.78:1, and the engine category has no name here.
  EXPECT_EQ(PartDisplayName(PART_EXHAUST, Part(0, 0, MAKE_ANY, 290, 0)), "GM stock exhaust manifold");
  EXPECT_EQ(PartDisplayName(PART_EXHAUST, Part(0, 0, MAKE_FORD, 290, 1)), "Ford tube headers");
  EXPECT_EQ(PartDisplayName(PART_EXHAUST, Part(0, 0, MAKE_CHRYSLER, 290, 0)),
            "Chrysler stock exhaust manifold");
  EXPECT_EQ(PartDisplayName(PART_MUFFLER, Part(0, 0, 4, 290, 1)), "Glass Pack Muffler");
  EXPECT_EQ(PartDisplayName(PART_MUFFLER, Part(0, 0, 4, 290, 0)), "Stock Muffler");
  EXPECT_EQ(PartDisplayName(PART_DIFFERENTIAL, Part(0, 0, 4, 290, 2)), "Differential 4.11:1");
  EXPECT_EQ(PartDisplayName(PART_DIFFERENTIAL, Part(0, 0, 4, 290, 1)), "Differential 3.73:1");
  EXPECT_EQ(PartDisplayName(PART_DIFFERENTIAL, Part(0, 0, 4, 290, 7)), "Differential 2.78:1");
  EXPECT_EQ(PartDisplayName(PART_ENGINE, Part()), "");
}

TEST(Part, FirstGamePartIds) {
  // Ids 0..8 are engines, three per code: code = 289 + id / 3, so id 5 gives 290.
  const int engineTypes[9] = {3, 6, 0, 4, 7, 1, 5, 8, 2};
  for (int id = 0; id < 9; ++id) {
    int type = -1;
    int code = -1;
    ASSERT_TRUE(EngineTypeFromPartId(id, &type, &code));
    EXPECT_EQ(type, engineTypes[id]);
    EXPECT_EQ(code, 289 + id / 3);
  }
  // Ids 9..21 are transmissions; id 18 is kind 12, which moves kinds 9..11 up one id.
  const int transmissions[13] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 12, 9, 10, 11};
  for (int id = 9; id <= 21; ++id) {
    int kind = -1;
    ASSERT_TRUE(TransmissionKindFromPartId(id, &kind));
    EXPECT_EQ(kind, transmissions[id - 9]);
    // The transmission's code is its place in the part list.
    EXPECT_EQ(MakeTransmissionPart(kind).code, id - 9);
  }
  // Ids 25..39 are manifolds, three ids per kind, in kind order 0, 1, 3, 2, 4.
  const int manifolds[15] = {0, 0, 0, 1, 1, 1, 3, 3, 3, 2, 2, 2, 4, 4, 4};
  for (int id = 25; id <= 39; ++id) {
    int kind = -1;
    ASSERT_TRUE(ManifoldKindFromPartId(id, &kind));
    EXPECT_EQ(kind, manifolds[id - 25]) << id;
  }
  // The carburettors stand between the transmissions and the manifolds, the tires last.
  for (int id = 22; id <= 24; ++id) {
    int kind = -1;
    ASSERT_TRUE(CarburetorKindFromPartId(id, &kind));
    EXPECT_EQ(kind, id - 22);
  }
  for (int id = 40; id <= 42; ++id) {
    int kind = -1;
    ASSERT_TRUE(TireKindFromPartId(id, &kind));
    EXPECT_EQ(kind, id - 40);
  }
  // Outside its range every conversion refuses and writes nothing; 43 is past every range.
  int a = 77;
  int b = 77;
  // Ids on both sides of each range, such as 8 and 22 around the transmissions, must be refused.
  for (int id : {-1, 9, 43}) EXPECT_FALSE(EngineTypeFromPartId(id, &a, &b));
  for (int id : {8, 22, 43}) EXPECT_FALSE(TransmissionKindFromPartId(id, &a));
  for (int id : {21, 25, 39, 43}) EXPECT_FALSE(CarburetorKindFromPartId(id, &a));
  for (int id : {24, 40, 43}) EXPECT_FALSE(ManifoldKindFromPartId(id, &a));
  for (int id : {22, 39, 43}) EXPECT_FALSE(TireKindFromPartId(id, &a));
  EXPECT_EQ(a, 77);
  EXPECT_EQ(b, 77);
}

TEST(Part, BayManifoldPictures) {
  struct Case {
    int kind, engine, sprite;
  };
  // The sprite depends on the engine as well as the kind: kind 0 shows 332 on engines 0, 3 and 6
  // but 331 on 5 and 1. Kinds 9 and -1 show 331.
  for (const Case& c : {Case{0, 0, 332}, Case{0, 3, 332}, Case{0, 6, 332}, Case{0, 5, 331}, Case{0, 1, 331},
                        Case{1, 0, 330}, Case{2, 5, 329}, Case{3, 6, 333}, Case{4, 5, 328}, Case{8, 0, 328},
                        Case{9, 5, 331}, Case{-1, 0, 331}}) {
    EXPECT_EQ(BayManifoldSprite(c.kind, c.engine), c.sprite) << c.kind << " on " << c.engine;
  }
}

TEST(Part, SpareListsRemoveTheFirstOfAKind) {
  Career career;
  // Removing kind 2 drops the first kind-2 manifold, so the one named "kept" survives and the rest
  // keep their order.
  for (int kind : {3, 2, 2}) career.AddSpareManifold(MakeManifoldPart(kind, MAKE_GM));
  career.GetSpareManifolds()[2].name = "kept";
  EXPECT_TRUE(career.RemoveSpareManifold(2));
  ASSERT_EQ(career.GetSpareManifolds().size(), 2u);
  EXPECT_EQ(career.GetSpareManifolds()[0].kind, 3);
  EXPECT_EQ(career.GetSpareManifolds()[1].name, "kept");
  // Removing a kind that is not held returns false and leaves the list as it was.
  EXPECT_FALSE(career.RemoveSpareManifold(4));
  EXPECT_EQ(career.GetSpareManifolds().size(), 2u);

  Career empty;
  EXPECT_FALSE(empty.RemoveSpareManifold(2));
  EXPECT_FALSE(empty.RemoveSpareTransmission(0));
  EXPECT_FALSE(empty.RemoveSpareCarburetor(0));
  EXPECT_FALSE(empty.RemoveSpareEngine(5));
  // Spare engines are matched on their type, 7 here, so asking for type 5 fails.
  empty.AddSpareEngine(EnginePart(7, 0, 340, MAKE_FORD, 290));
  EXPECT_FALSE(empty.RemoveSpareEngine(5));
  EXPECT_TRUE(empty.RemoveSpareEngine(7));
}

}  // namespace
