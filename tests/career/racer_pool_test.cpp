#include "career/racer_pool.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "data/formats/art_source.h"

namespace {

HmCarSpecEntry Spec(unsigned price, unsigned weight, unsigned engine = 1, unsigned carburetor = 1,
                    unsigned transmission = 1, unsigned tires = 0) {
  HmCarSpecEntry s;
  s.bytes[0] = static_cast<uint8_t>(price >> 8);
  s.bytes[1] = static_cast<uint8_t>(price);
  s.bytes[2] = static_cast<uint8_t>(weight);
  const unsigned packed = engine | carburetor << 6 | transmission << 8 | tires << 10;
  s.bytes[4] = static_cast<uint8_t>(packed >> 8);
  s.bytes[5] = static_cast<uint8_t>(packed);
  s.bytes[16] = 1;
  return s;
}

class RacerPoolTest : public ::testing::Test {
 protected:
  void SetUp() override { RacerPool::SetSeedForTest(1234); }
  void TearDown() override {
    RacerPool::SetSeedForTest(std::nullopt);
    gDosVersion = false;
  }
  RacerPool pool;
};

TEST_F(RacerPoolTest, InitFillsThreeWeightGroupsOfSeven) {
  // Light: 3 car records, middle: 9, heavy: none; car record 1 has no price.
  std::vector<HmCarSpecEntry> specs = {Spec(500, 0), Spec(0, 1), Spec(600, 2), Spec(700, 1)};
  for (int i = 0; i < 9; ++i) specs.push_back(Spec(800 + 10 * i, 3 + i % 3));
  pool.Init(specs, {});
  ASSERT_EQ(pool.size(), 21u);
  EXPECT_EQ(pool.CountActive(), 21);
  std::set<int> light;
  for (int i = 0; i < 21; ++i) {
    const RacerEntry& e = *pool.GetEntry(i);
    EXPECT_EQ(e.driver, i);
    EXPECT_EQ(e.state, RACER_AVAILABLE);
    EXPECT_LE(e.paint, 12);
    EXPECT_EQ(e.races + e.wins + e.downgraded, 0);
    if (i < 7) {
      light.insert(e.carSpec);
    } else if (i < 14) {
      EXPECT_GE(e.carSpec, 4) << i;
      EXPECT_NE(e.carSpec, 1);
    } else {
      EXPECT_EQ(e.carSpec, 0) << "no heavy specs: spec 0 fills the group";
    }
  }
  EXPECT_EQ(light, (std::set<int>{0, 2, 3}));
  for (int i = 3; i < 7; ++i) EXPECT_EQ(pool.GetEntry(i)->carSpec, 0);
  // Seven distinct middle car records of the nine.
  std::set<int> middle;
  for (int i = 7; i < 14; ++i) middle.insert(pool.GetEntry(i)->carSpec);
  EXPECT_EQ(middle.size(), 7u);

  // The same seed gives the same pool.
  RacerPool again;
  again.Init(specs, {});
  for (int i = 0; i < 21; ++i) {
    EXPECT_EQ(again.GetEntry(i)->carSpec, pool.GetEntry(i)->carSpec);
    EXPECT_EQ(again.GetEntry(i)->paint, pool.GetEntry(i)->paint);
    EXPECT_EQ(again.GetEntry(i)->looks, pool.GetEntry(i)->looks);
  }
  // Even without car records the pool has its 21 racers.
  RacerPool none;
  none.Init({}, {});
  EXPECT_EQ(none.size(), 21u);
  EXPECT_EQ(none.GetScore(0), 70);
}

TEST_F(RacerPoolTest, PaintsAndLooks) {
  // Heavy big-engine cars whose models allow everything: every kind of look turns up.
  std::vector<HmCarSpecEntry> specs(30, Spec(900, 8, 2));
  const std::vector<uint8_t> flags(30, RACER_FLAG_ROOF | RACER_FLAG_BUMPERS);
  std::map<int, int> paints;
  std::set<int> decals;
  bool roof = false, bumpers = false;
  for (uint32_t seed = 0; seed < 60; ++seed) {
    RacerPool::SetSeedForTest(seed);
    gDosVersion = seed % 2 == 1;
    pool.Init(specs, flags);
    for (const RacerEntry& e : pool.GetEntries()) {
      EXPECT_TRUE(e.looks & 8) << "big engine";
      EXPECT_TRUE((e.looks & 3) == 0 || (e.looks & 3) == 3);
      decals.insert(e.looks >> 4);
      roof |= (e.looks & 4) != 0;
      bumpers |= (e.looks & 3) == 3;
      if (gDosVersion) {
        EXPECT_LE(e.paint, 5);
        ++paints[e.paint];
      }
    }
  }
  EXPECT_EQ(decals.size(), 9u);
  EXPECT_TRUE(roof && bumpers);
  // In the DOS version paint 5 comes about half as often as each other paint.
  ASSERT_EQ(paints.size(), 6u);
  EXPECT_LT(paints[5], paints[0] * 3 / 4);
  EXPECT_GT(paints[5], paints[0] / 4);

  // Without the model's leave, no roof and no bumpers.
  pool.Init(specs, {});
  for (const RacerEntry& e : pool.GetEntries()) EXPECT_EQ(e.looks & 7, 0);
}

// Racers 0..5 drive car record A, 6..8 car record B (near A's score but heavy), the rest car record C (far
// off).
class PickTest : public RacerPoolTest {
 protected:
  void SetUp() override {
    RacerPoolTest::SetUp();
    specs = {Spec(900, 4, 1, 1, 1, 0), Spec(900, 8, 1, 1, 1, 0), Spec(900, 0, 2, 2, 3, 2)};
    pool.Init(specs, {});
    for (int i = 0; i < 21; ++i) pool.SetCarSpec(i, i < 6 ? 0 : i < 9 ? 1 : 2);
    a = RateCarSpec(specs[0]);
    const int b = RateCarSpec(specs[1]);
    const int c = RateCarSpec(specs[2]);
    ASSERT_LT(std::abs(a - b), std::abs(a - c)) << a << " " << b << " " << c;
  }
  // How often each racer is picked over n picks, each racer released again.
  std::map<int, int> Picks(int weightClass, int exclude, int n = 900) {
    std::map<int, int> count;
    for (int k = 0; k < n; ++k) {
      const int i = pool.PickOpponent(a, weightClass, exclude);
      if (i < 0) return count;
      EXPECT_EQ(pool.GetEntry(i)->state, RACER_PICKED);
      ++count[i];
      pool.Release(i);
    }
    return count;
  }
  std::vector<HmCarSpecEntry> specs;
  int a = 0;
};

TEST_F(PickTest, NineNearestWithTiesByIndex) {
  // Within one class of B's weight: the nine nearest are 0..8, ties kept in index order.
  const std::map<int, int> picks = Picks(7, -1);
  ASSERT_EQ(picks.size(), 9u);
  EXPECT_EQ(picks.begin()->first, 0);
  EXPECT_EQ(picks.rbegin()->first, 8);
}

TEST_F(PickTest, HeavyRacersGiveWayToTheNearest) {
  // B is four classes off: places 6, 7, 8 become copies of 0, 1, 2, which come twice as often.
  const std::map<int, int> picks = Picks(4, -1, 1800);
  ASSERT_EQ(picks.size(), 6u);
  EXPECT_EQ(picks.rbegin()->first, 5);
  EXPECT_GT(picks.at(0) + picks.at(1) + picks.at(2), 3 * (picks.at(3) + picks.at(4) + picks.at(5)) / 2);
}

TEST_F(PickTest, ExclusionPickedRacersAndRetirement) {
  EXPECT_EQ(Picks(4, 2).count(2), 0u);
  // The King's index is not in the pool: nothing is removed.
  EXPECT_EQ(Picks(4, 21).size(), 6u);
  // A picked racer can be picked again.
  std::set<int> picked;
  for (int k = 0; k < 100; ++k) picked.insert(pool.PickOpponent(a, 4, -1));
  EXPECT_GT(picked.size(), 1u);
  EXPECT_EQ(pool.CountActive(), 21);
  // Retired racers are never candidates; with all retired nobody comes.
  for (int i = 0; i < 6; ++i) pool.GetEntry(i)->state = RACER_RETIRED;
  const std::map<int, int> rest = Picks(8, -1);
  EXPECT_EQ(rest.begin()->first, 6);
  for (int i = 0; i < 21; ++i) pool.GetEntry(i)->state = RACER_RETIRED;
  EXPECT_EQ(pool.CountActive(), 0);
  EXPECT_EQ(pool.PickOpponent(a, 4, -1), -1);
  EXPECT_TRUE(pool.IsRetired(0));
}

TEST_F(RacerPoolTest, RecordsSettlementAndDowngrades) {
  // Car record 0 is the lightest; car records 1 and 2 middle and heavy; car record 3 has no price.
  const std::vector<HmCarSpecEntry> specs = {Spec(500, 1), Spec(700, 4), Spec(900, 7), Spec(0, 0)};
  pool.Init(specs, {});
  const int heavy = 14;
  ASSERT_EQ(pool.GetEntry(heavy)->carSpec, 2);
  for (int k = 0; k < 300; ++k) pool.RecordRace(heavy, k % 3 == 0);
  EXPECT_EQ(pool.GetEntry(heavy)->races, 255);
  EXPECT_EQ(pool.GetEntry(heavy)->wins, 100);
  EXPECT_EQ(pool.GetWinMargin(heavy), 2 * 100 - 255);
  pool.RecordRace(heavy, true);
  EXPECT_EQ(pool.GetEntry(heavy)->races, 255);

  pool.GetEntry(heavy)->state = RACER_PICKED;
  pool.SettleWin(heavy, false);
  EXPECT_EQ(pool.GetEntry(heavy)->state, RACER_AVAILABLE);
  EXPECT_EQ(pool.GetEntry(heavy)->races, 255);
  // Beaten for pink slips: a lighter priced car and a fresh record; the second time, retired.
  pool.SettleWin(heavy, true);
  const RacerEntry& e = *pool.GetEntry(heavy);
  EXPECT_TRUE(e.carSpec == 0 || e.carSpec == 1);
  EXPECT_EQ(e.downgraded, 1);
  EXPECT_EQ(e.races + e.wins, 0);
  EXPECT_EQ(e.state, RACER_AVAILABLE);
  EXPECT_LE(e.paint, 12);
  pool.SettleWin(heavy, true);
  EXPECT_EQ(pool.GetEntry(heavy)->state, RACER_RETIRED);
  EXPECT_EQ(pool.CountActive(), 20);
  // The lightest racer has nothing lighter to fall back on.
  ASSERT_EQ(pool.GetEntry(0)->carSpec, 0);
  pool.SettleWin(0, true);
  EXPECT_EQ(pool.GetEntry(0)->state, RACER_RETIRED);

  // Indices outside the pool change nothing and give the defaults.
  for (int bad : {-1, 21, 1000}) {
    pool.SettleWin(bad, true);
    pool.Release(bad);
    pool.RecordRace(bad, true);
    pool.UpdateRacerLooks(bad);
    pool.SetCarSpec(bad, 0);
    EXPECT_EQ(pool.GetScore(bad), 70);
    EXPECT_EQ(pool.GetWinMargin(bad), 0);
    EXPECT_TRUE(pool.IsRetired(bad));
  }
  pool.SetCarSpec(3, 99);
  EXPECT_EQ(pool.GetScore(3), 70);
  EXPECT_EQ(pool.GetScore(7), RateCarSpec(specs[1]));
}

TEST_F(RacerPoolTest, LooksGrowWithRaces) {
  const std::vector<HmCarSpecEntry> specs = {Spec(900, 8)};
  pool.Init(specs, {RACER_FLAG_ROOF | RACER_FLAG_BUMPERS});
  RacerEntry& e = *pool.GetEntry(0);
  // Few races: nothing changes.
  e.looks = 8;
  e.races = 5;
  for (int k = 0; k < 50; ++k) pool.UpdateRacerLooks(0);
  EXPECT_EQ(e.looks, 8);
  // Seasoned: a decal in time, then roof and bumpers; the engine bit stays.
  e.races = 9;
  for (int k = 0; k < 200; ++k) pool.UpdateRacerLooks(0);
  EXPECT_EQ(e.looks & 15, 8 | 4 | 3);
  EXPECT_NE(e.looks >> 4, 0);
}

TEST(RateCarSpec, BetterPartsRateHigher) {
  const int plain = RateCarSpec(Spec(500, 4, 0, 0, 0, 0));
  const int hot = RateCarSpec(Spec(500, 4, 2, 2, 3, 2));
  EXPECT_GT(hot, plain);
  EXPECT_LE(hot, 130);
  EXPECT_GT(plain, 0);
}

}  // namespace
