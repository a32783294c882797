/*
 * Tests the race-end rules: RaceCrashOutcome maps end flags, the pink-slip stake and the player's
 * speed to an outcome number, and RaceBetSettled decides whether the bet is paid.
 */
#include "race/sim/race_end.h"

#include <gtest/gtest.h>

namespace {

using hmrace::RaceEndContext;

TEST(RaceEnd, CrashOutcomeBySpeedStakeAndBust) {
  // With flag 0x0002 the outcome steps with speed: 30 gives 2, 31 gives 3 and 91 gives 4. A pink
  // slip at speed 100 gives 1, and adding 0x0040 gives 0.
  struct Case {
    uint16_t flags;
    bool pink;
    int speed;
    int outcome;
  } cases[] = {
      {0x0000, false, 100, 0}, {0x0042, false, 100, 0}, {0x0002, true, 100, 1}, {0x0002, false, 91, 4},
      {0x0020, false, 90, 3},  {0x0002, false, 31, 3},  {0x0002, false, 30, 2},
  };
  for (const Case& c : cases) {
    RaceEndContext ctx;
    ctx.endFlags = c.flags;
    ctx.pinkSlip = c.pink;
    ctx.playerSpeed = c.speed;
    EXPECT_EQ(hmrace::RaceCrashOutcome(ctx), c.outcome) << c.flags << " " << c.speed;
  }
}

TEST(RaceEnd, BetSettledUnlessBustedOrCalledOff) {
  RaceEndContext ctx;
  EXPECT_TRUE(hmrace::RaceBetSettled(ctx));
  ctx.endFlags = 0x0002;
  EXPECT_TRUE(hmrace::RaceBetSettled(ctx));
  // Flag 0x0002 still settles the bet, but 0x0040 or 0x0080 calls it off.
  ctx.endFlags = 0x0040;
  EXPECT_FALSE(hmrace::RaceBetSettled(ctx));
  ctx.endFlags = 0x0080;
  EXPECT_FALSE(hmrace::RaceBetSettled(ctx));
}

}  // namespace
