#include "data/formats/engine_seed.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>

#include "test_seed.h"

namespace {

// Every test began from the run's seed: the engines made in it, and the long-lived ones, draw the same
// again once the seed is fixed to it again, and draw otherwise from another seed.
TEST(EngineSeed, EachTestStartsEveryEngineFromTheRunsSeed) {
  static std::mt19937 longLived;
  SeedLongLivedEngine(longLived, "engine-seed-test");
  const uint32_t lived = longLived();
  const uint32_t first = NewEngineSeed();
  const uint32_t second = NewEngineSeed();
  EXPECT_NE(first, second);

  FixEngineSeedsForTest(TestRunSeed());
  EXPECT_EQ(longLived(), lived);
  EXPECT_EQ(NewEngineSeed(), first);
  EXPECT_EQ(NewEngineSeed(), second);

  FixEngineSeedsForTest(TestRunSeed() + 1);
  EXPECT_NE(longLived(), lived);
  EXPECT_NE(NewEngineSeed(), first);
}

// The seeds a normal run takes from the clock (the race's, the grudge night's) follow it until a
// program started by a test fixes them: then each stream repeats its own sequence from the seed.
TEST(EngineSeed, ClockSeedsFollowTheClockUntilATestFixesThem) {
  EXPECT_EQ(ClockSeed(1234, "race"), 1234u);
  FixClockSeedsForTest(7);
  const uint32_t race[] = {ClockSeed(1234, "race"), ClockSeed(1234, "race")};
  const uint32_t ladder = ClockSeed(1234, "grudge night");
  EXPECT_NE(race[0], race[1]);
  EXPECT_NE(race[0], ladder);
  FixClockSeedsForTest(7);
  EXPECT_EQ(ClockSeed(99, "grudge night"), ladder);
  EXPECT_EQ(ClockSeed(99, "race"), race[0]);
  EXPECT_EQ(ClockSeed(99, "race"), race[1]);
  FixClockSeedsForTest(8);
  EXPECT_NE(ClockSeed(1234, "race"), race[0]);
  FixClockSeedsForTest(std::nullopt);
  EXPECT_EQ(ClockSeed(1234, "race"), 1234u);
}

TEST(EngineSeed, ASeedIsADecimalNumberThatFitsInThirtyTwoBits) {
  const struct {
    const char* text;
    std::optional<uint32_t> seed;
  } cases[] = {{"0", 0u},
               {"42", 42u},
               {"4294967295", 4294967295u},
               {"4294967296", std::nullopt},
               {"-1", std::nullopt},
               {"12x", std::nullopt},
               {"", std::nullopt},
               {" 7", std::nullopt},
               {nullptr, std::nullopt}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "(null)");
    EXPECT_EQ(ParseEngineSeed(c.text), c.seed);
  }
}

}  // namespace
