/*
 * Tests the part ad slot tables: 40 slots for game 0 and 64 for game 1. Each slot names a
 * category, a make and one kind field. PartAdTitle returns the title at the first slot matching
 * the category, make and kind, and an empty string when none matches or the slot is past the
 * titles given.
 */
#include "career/part_ad_slots.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "career/part.h"

namespace {

// Makes n titles "ad 0" to "ad n-1", so a returned title shows which slot index was matched.
std::vector<std::string> Titles(int n) {
  std::vector<std::string> t;
  for (int i = 0; i < n; ++i) t.push_back("ad " + std::to_string(i));
  return t;
}

TEST(PartAdSlots, TablesOfBothGames) {
  EXPECT_EQ(PartAdSlotCountFor(0), 40);
  EXPECT_EQ(PartAdSlotCountFor(1), 64);
  const PartAdSlot* first = PartAdSlotsFor(0);
  EXPECT_EQ(first[15].category, PART_TRANSMISSION);
  EXPECT_EQ(first[15].make, MAKE_ANY);
  EXPECT_EQ(first[15].transmissionKind, 12);
  EXPECT_EQ(first[36].category, PART_MANIFOLD);
  EXPECT_EQ(first[36].make, MAKE_CHRYSLER);
  EXPECT_EQ(first[36].manifoldKind, 4);
  EXPECT_EQ(first[39].tireKind, 2);
  const PartAdSlot* second = PartAdSlotsFor(1);
  EXPECT_EQ(second[49].manifoldKind, 8);
  EXPECT_EQ(second[49].make, MAKE_CHRYSLER);
  EXPECT_EQ(second[58].category, PART_EXHAUST);
  EXPECT_EQ(second[58].otherKind, 1);
  EXPECT_EQ(second[63].category, PART_DIFFERENTIAL);
  // Only the slot's own kind field is set.
  EXPECT_EQ(second[63].engineKind + second[63].manifoldKind + second[63].tireKind, 0);
  EXPECT_EQ(second[63].otherKind, 2);
}

TEST(PartAdSlots, NamesFollowTheFirstMatchingSlot) {
  const std::vector<std::string> t40 = Titles(40);
  const std::vector<std::string> t64 = Titles(64);
  struct Case {
    int game, category, make, kind;
    const char* title;
  } cases[] = {
      {0, PART_TRANSMISSION, MAKE_GM, 0, "ad 6"},
      {0, PART_TRANSMISSION, MAKE_FORD, 12, "ad 15"},
      {0, PART_TRANSMISSION, MAKE_CHRYSLER, 12, "ad 15"},
      {0, PART_CARBURETOR, MAKE_FORD, 1, "ad 20"},
      {1, PART_CARBURETOR, MAKE_GM, 2, "ad 23"},
      {0, PART_ENGINE, MAKE_GM, 3, ""},
      {0, PART_ENGINE, MAKE_CHRYSLER, 0, ""},
      {0, PART_ENGINE, MAKE_FORD, 8, "ad 4"},
      {1, PART_MANIFOLD, MAKE_FORD, 8, ""},
      {1, PART_MANIFOLD, MAKE_GM, 8, "ad 48"},
      {1, PART_MANIFOLD, MAKE_CHRYSLER, 8, "ad 49"},
      {1, PART_EXHAUST, MAKE_FORD, 1, "ad 57"},
      {1, PART_MUFFLER, MAKE_GM, 1, "ad 60"},
      {0, PART_EXHAUST, MAKE_FORD, 1, ""},
  };
  // A MAKE_ANY slot accepts every make: Ford and Chrysler kind-12 transmissions both land on slot
  // 15. A Ford manifold of kind 8 finds no slot in game 1, while GM and Chrysler do.
  for (const Case& c : cases) {
    EXPECT_EQ(PartAdTitle(c.game, c.game ? t64 : t40, c.category, c.make, c.kind), c.title)
        << c.game << " " << c.category << " " << c.make << " " << c.kind;
  }
  // Without the ads every lookup is empty; slots beyond the ads read are never matched.
  EXPECT_EQ(PartAdTitle(0, {}, PART_TRANSMISSION, MAKE_GM, 0), "");
  // GM transmission kind 0 matches slot 6, which is past six titles (indices 0..5), so it yields
  // no title.
  EXPECT_EQ(PartAdTitle(0, Titles(6), PART_TRANSMISSION, MAKE_GM, 0), "");
  // FindPartAdSlot takes the slot count directly and returns the index, here 50 for Ford tires.
  EXPECT_EQ(FindPartAdSlot(1, 64, PART_TIRES, MAKE_FORD, 0), 50);
}

}  // namespace
