/*
 * Tests the functions that turn spare parts into list labels. Wear becomes a percentage suffix.
 * Each part kind has a built-in name, and a lookup for ad names, when given, is asked first with
 * the category, make and kind. A row label joins the part's own name, the ad name or the built-in
 * name with the wear suffix.
 */
#include "garage/spare_part_names.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

// Wear is in hundredths of a percent and truncates: 3700 gives 37% and 9999 gives 99%. Anything
// under 100, negatives included, reads "(new)", and anything past 10000 stays at 100%.
TEST(SparePartNamesTest, WearLabels) {
  const std::pair<int, const char*> cases[] = {
      {0, "(new)"},         {99, "(new)"},        {-5, "(new)"},          {100, "(1% worn)"},
      {3700, "(37% worn)"}, {9999, "(99% worn)"}, {10000, "(100% worn)"}, {25000, "(100% worn)"},
  };
  // Streaming the input names which case failed.
  for (const auto& c : cases) EXPECT_EQ(WearLabel(c.first), c.second) << c.first;
}

// The make argument leaves the name alone: kind 7 with MAKE_GM still reads "(Ford)". Kinds past
// the table, or negative, fall back to the category's "Unknown" name.
TEST(SparePartNamesTest, BuiltInNamesFollowTheKindAlone) {
  EXPECT_EQ(SpareTransmissionName(12, MAKE_FORD), "4-speed (universal)");
  EXPECT_EQ(SpareTransmissionName(7, MAKE_GM), "4-speed (Ford)");
  EXPECT_EQ(SpareTransmissionName(13, MAKE_GM), "Unknown transmission");
  EXPECT_EQ(SpareTransmissionName(-1, MAKE_GM), "Unknown transmission");
  EXPECT_EQ(SpareManifoldName(8, MAKE_GM), "Supercharger");
  EXPECT_EQ(SpareManifoldName(9, MAKE_GM), "Unknown manifold");
  EXPECT_EQ(SpareCarburetorName(2), "Racing 4-barrel carburetor");
  EXPECT_EQ(SpareCarburetorName(3), "Unknown carburetor");
  EXPECT_STREQ(SpareTireName(1), "Brand name tires");
  EXPECT_STREQ(SpareTireName(3), "Unknown tires");
  EXPECT_STREQ(SpareTireName(-2), "Unknown tires");
  EXPECT_EQ(SpareEngineName(EnginePart(4, 0, 0, MAKE_GM, 290)),
            EngineDisplayName(EnginePart(4, 0, 0, MAKE_GM, 290)));
}

TEST(SparePartNamesTest, AdNamesComeFirstWithTheRightMake) {
  std::vector<std::tuple<int, int, int>> asked;
  // Records every call and answers "ad <category>", so each result shows which category was asked.
  const PartAdNameLookup ads = [&asked](int category, int make, int kind) {
    asked.emplace_back(category, make, kind);
    return category == PART_TIRES ? std::string("tire ad") : "ad " + std::to_string(category);
  };
  EXPECT_EQ(SpareTransmissionName(6, MAKE_FORD, ads), "ad 1");
  EXPECT_EQ(SpareManifoldName(2, MAKE_CHRYSLER, ads), "ad 3");
  EXPECT_EQ(SpareCarburetorName(1, ads), "ad 2");
  EXPECT_EQ(SpareEngineName(EnginePart(7, 0, 0, MAKE_FORD, 290), ads), "ad 0");
  // The carburetor is asked with MAKE_ANY, whatever make the other parts pass through.
  const std::vector<std::tuple<int, int, int>> expected = {
      {PART_TRANSMISSION, MAKE_FORD, 6},
      {PART_MANIFOLD, MAKE_CHRYSLER, 2},
      {PART_CARBURETOR, MAKE_ANY, 1},
      {PART_ENGINE, MAKE_FORD, 7},
  };
  EXPECT_EQ(asked, expected);
  // The lookup would answer "tire ad" for tires, yet the label is the built-in one and the call
  // count does not grow, so tire rows never ask the lookup.
  Part tires(0, 0, MAKE_ANY, 323, 0);
  EXPECT_EQ(SpareRowLabel(PART_TIRES, tires, ads), "Stock tires (new)");
  EXPECT_EQ(asked.size(), expected.size());
}

// A part's own name beats the ad name. Wear 1250 truncates to 12% and 5000 to 50%. Without a
// lookup the built-in name is used.
TEST(SparePartNamesTest, RowsPreferThePartsOwnName) {
  const PartAdNameLookup ads = [](int, int, int) { return std::string("ad"); };
  Part named = MakeTransmissionPart(6);
  named.name = "Blue box";
  named.wear = 1250;
  EXPECT_EQ(SpareRowLabel(PART_TRANSMISSION, named, ads), "Blue box (12% worn)");
  EXPECT_EQ(SpareRowLabel(PART_TRANSMISSION, MakeTransmissionPart(6)), "4-speed (GM) (new)");
  EnginePart engine(3, 5000, 0, MAKE_GM, 290);
  engine.name = "Old faithful";
  EXPECT_EQ(SpareRowLabel(engine, ads), "Old faithful (50% worn)");
  // For exhausts the label is PartDisplayName plus the wear suffix.
  const Part exhaust(PART_EXHAUST, 1, MAKE_GM);
  EXPECT_EQ(SpareRowLabel(PART_EXHAUST, exhaust), PartDisplayName(PART_EXHAUST, exhaust) + " (new)");
}

}  // namespace
