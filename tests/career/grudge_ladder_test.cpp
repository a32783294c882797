/*
 * Tests the grudge-night ladder helpers: breakout times by key and skill, the prize per place, the
 * field sort that interleaves the fast half with the slow half, player and partner lookup,
 * GrudgeProgress's status, stage and phase, and the text formatters. A night runs in a fixed order
 * each run: find the partner, record the run, advance the ladder with the stage from before the
 * run, then read the player's place. The player is id -1, empty slots show id -2, and level -1
 * marks an entry that is out.
 */
#include "career/grudge_ladder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "race/sim/race_random.h"

namespace {

using Field = std::array<hmrace::GrudgeFieldEntry, 10>;

// Ids in slot order, for comparing a sorted field with an expected order.
std::vector<int> Ids(const Field& f) {
  std::vector<int> ids;
  for (const auto& e : f) ids.push_back(e.id);
  return ids;
}

TEST(GrudgeLadder, BreakoutTable) {
  struct Case {
    int key, skill, base;
  } cases[] = {
      {0, 3, 158}, {18, 9, 158}, {2, 0, 171},  {2, 4, 143},  {2, 5, 136},  {3, 2, 135},  {4, 1, 147},
      {5, 9, 90},  {6, 0, 87},   {8, 2, 122},  {11, 2, 122}, {10, 7, 122}, {12, 4, 80},  {13, 0, 94},
      {13, 5, 88}, {14, 3, 115}, {15, 1, 151}, {16, 6, 90},  {17, 4, 100}, {19, 0, 161}, {19, 2, 151},
      {20, 8, 90}, {21, 0, 71},  {-1, 0, 71},  {179, 3, 71}, {268, 0, 71},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GrudgeBreakoutBase(c.key, c.skill), c.base) << c.key << "/" << c.skill;
    // The breakout is the base scaled by 10/6 with truncation, e.g. 158 * 10 / 6 = 263 for key 0.
    EXPECT_EQ(GrudgeBreakout(c.key, c.skill), c.base * 10 / 6);
  }
  EXPECT_EQ(GrudgeBreakout(0, 0), 263);
  // Keys outside the table fall back to base 71, and 71 * 10 / 6 truncates to 118.
  EXPECT_EQ(GrudgeBreakout(200, 0), 118);
  // Places 0 to 2 win 150, 100 and 50; any other place, including -1, wins 0.
  EXPECT_EQ((std::vector<int>{GrudgePrizeForPlace(-1), GrudgePrizeForPlace(0), GrudgePrizeForPlace(1),
                              GrudgePrizeForPlace(2), GrudgePrizeForPlace(3)}),
            (std::vector<int>{0, 150, 100, 50, 0}));
}

TEST(GrudgeLadder, SortInterleavesFirstWithSixthAndKeepsEqualTimesInOrder) {
  Field f;
  // Times 100..109 in reverse order: id i has time 109 - i.
  for (int i = 0; i < 10; ++i) f[i] = {i, 0, 109 - i};
  GrudgeSortField(f.data(), 10);
  // Sorted: ids 9, 8, ... 0 (s0..s9); then s0, s5, s1, s6, s2, s7, s3, s8, s4, s9.
  EXPECT_EQ(Ids(f), (std::vector<int>{9, 4, 8, 3, 7, 2, 6, 1, 5, 0}));

  // Every opponent ties at 150 and the player at 90 is fastest.
  Field same;
  for (int i = 0; i < 10; ++i) same[i] = {i, 0, 150};
  same[9] = {-1, 0, 90};
  GrudgeSortField(same.data(), 10);
  // The fastest player is swapped to the front (the first entry to his place); the equal times
  // are not swapped among themselves.
  EXPECT_EQ(Ids(same), (std::vector<int>{-1, 5, 1, 6, 2, 7, 3, 8, 4, 0}));

  // A null field and a single entry only have to return; nothing else is checked.
  GrudgeSortField(nullptr, 10);
  GrudgeSortField(f.data(), 1);
}

TEST(GrudgeLadder, PartnerSkipsEmptySlotsAndOtherLevels) {
  Field f;
  // An all-empty field has no player, so it has no partner either; a null field also gives -1.
  EXPECT_EQ(GrudgeFindPlayer(f.data(), 10), -1);
  EXPECT_EQ(GrudgeFindPartner(f.data(), 10), -1);
  EXPECT_EQ(GrudgeFindPlayer(nullptr, 10), -1);
  // Two opponents and the player: empty slots sort to the front and are ignored.
  f[0] = {0, 0, 150};
  f[1] = {1, 0, 120};
  f[9] = {-1, 0, 140};
  GrudgeSortField(f.data(), 10);
  // Seven empty entries first, then 120, the player's 140 and 150, interleaved: the non-empty ones
  // stand at 5, 7 and 9, and the first two met pair up.
  EXPECT_EQ(Ids(f), (std::vector<int>{-2, -2, -2, -2, -2, 1, -2, -1, -2, 0}));
  const int p = GrudgeFindPlayer(f.data(), 10);
  EXPECT_EQ(p, 7);
  EXPECT_EQ(GrudgeFindPartner(f.data(), 10), 5);
  // A player who is out has no partner; nor one left alone on his level.
  f[p].level = -1;
  EXPECT_EQ(GrudgeFindPartner(f.data(), 10), -1);
  // Level 2 puts the player where no one else stands.
  f[p].level = 2;
  EXPECT_EQ(GrudgeFindPartner(f.data(), 10), -1);
}

// A full night: the player wins every run and ends first; the ladder runs 10 -> 8 -> 4 -> 2 + 2.
TEST(GrudgeLadder, AFullNightWonByThePlayer) {
  Field f;
  // Nine opponents timed 120 to 160 in steps of 5; the player takes slot 9 with the recorded
  // breakout.
  for (int i = 0; i < 9; ++i) f[i] = {i, 0, 120 + 5 * i};
  GrudgeProgress progress;
  EXPECT_EQ(progress.Phase(), 0);
  // A clean 150 breakout keeps stage 0 but moves the phase from 0 to 1.
  progress.RecordBreakout(true, 150);
  EXPECT_EQ(progress.stage, 0);
  EXPECT_EQ(progress.Phase(), 1);
  f[9] = {-1, 0, progress.breakout};
  GrudgeSortField(f.data(), 10);
  // Seeded once and passed by reference to every GrudgeAdvanceLadder call, so the ladder's draws
  // repeat between runs.
  uint32_t lcg = 0;
  hmrace::SeedRandom(lcg, 7);
  // After the first run 2 are out, after the second 6, and no more drop out while the last four
  // settle places.
  const int outAfter[] = {2, 6, 6, 6};
  for (int run = 0; run < 4; ++run) {
    const int q = GrudgeFindPartner(f.data(), 10);
    ASSERT_GE(q, 0) << run;
    // Captured before RecordRun, which advances the stage, so the ladder moves on the stage just
    // raced.
    const int stage = progress.stage;
    const bool won = progress.RecordRun(true, f[q].time, 200, false);
    EXPECT_TRUE(won);
    GrudgeAdvanceLadder(f.data(), 10, stage, won, lcg);
    progress.place = GrudgePlayerPlace(f.data(), 10);
    int out = 0;
    for (const auto& e : f) out += e.level == -1;
    EXPECT_EQ(out, outAfter[run]) << run;
  }
  // Status 5 is a finished night: phase 2, place 0, and the top prize 150.
  EXPECT_EQ(progress.status, 5);
  EXPECT_EQ(progress.Phase(), 2);
  EXPECT_EQ(progress.place, 0);
  EXPECT_EQ(progress.Prize(), 150);
  // Places 1, 2, 3 are taken once each among the others.
  std::vector<int> levels;
  for (const auto& e : f) {
    if (e.level >= 0) levels.push_back(e.level);
  }
  std::sort(levels.begin(), levels.end());
  EXPECT_EQ(levels, (std::vector<int>{0, 1, 2, 3}));
}

TEST(GrudgeLadder, ASemiFinalLossLeadsToTheRaceForThird) {
  Field f;
  for (int i = 0; i < 9; ++i) f[i] = {i, 0, 120 + 5 * i};
  GrudgeProgress progress;
  progress.RecordBreakout(true, 150);
  f[9] = {-1, 0, 150};
  GrudgeSortField(f.data(), 10);
  // No SeedRandom here; 1 is used as the raw state.
  uint32_t lcg = 1;
  const bool wins[] = {true, true, false, true};
  for (bool w : wins) {
    const int stage = progress.stage;
    // The semi-final at stage 2 is lost, and the night goes on to stage 3 with partner time 0 each
    // run; the fourth win ends it at place 2.
    const bool won = progress.RecordRun(w, 0, 200, false);
    GrudgeAdvanceLadder(f.data(), 10, stage, won, lcg);
  }
  EXPECT_EQ(progress.status, 5);
  EXPECT_EQ(GrudgePlayerPlace(f.data(), 10), 2);
  progress.place = 2;
  EXPECT_EQ(progress.Prize(), 50);
}

TEST(GrudgeLadder, RunOutcomes) {
  struct Case {
    const char* what;
    int stage;
    bool won;
    int partner;
    int time;
    bool foul;
    bool result;
    int status;
    int stageAfter;
  } cases[] = {
      {"lane foul", 0, true, 0, 200, true, false, 2, 0},
      {"broke out by a tenth", 0, true, 0, 149, false, false, 3, 0},
      {"equal to the breakout", 0, true, 0, 150, false, true, 0, 1},
      {"lost early: out", 1, false, 0, 200, false, false, 1, 1},
      {"lost but under the partner's breakout", 1, false, 210, 200, false, true, 0, 2},
      {"lost in the semi-final: on", 2, false, 0, 200, false, false, 0, 3},
      {"fourth run finishes", 3, true, 0, 200, false, true, 5, 4},
  };
  // A foul sets status 2 even on a win; 149 under a 150 breakout sets 3 while 150 passes; an early
  // loss sets 1; a loss timed 200 against the partner's 210 goes on; a win at stage 3 sets 5.
  for (const Case& c : cases) {
    GrudgeProgress p;
    // Each row starts from a clean 150 breakout and jumps straight to its stage.
    p.RecordBreakout(true, 150);
    p.stage = c.stage;
    EXPECT_EQ(p.RecordRun(c.won, c.partner, c.time, c.foul), c.result) << c.what;
    EXPECT_EQ(p.status, c.status) << c.what;
    EXPECT_EQ(p.stage, c.stageAfter) << c.what;
    if (c.status != 5) {
      EXPECT_EQ(p.Prize(), 0) << "no prize unless finished: " << c.what;
    }
    if (c.status != 0) {
      EXPECT_FALSE(p.RecordRun(true, 0, 200, false)) << "nothing changes once the status is set";
      EXPECT_EQ(p.status, c.status);
    }
  }
  // An end with a place wins its prize only with status 5.
  GrudgeProgress done;
  done.status = 5;
  done.place = 1;
  EXPECT_EQ(done.Prize(), 100);

  struct Breakout {
    bool clean;
    int time;
    int status;
    int stage;
  } runs[] = {{false, 100, 1, -1}, {true, 801, 4, -1}, {true, 800, 0, 0}};
  for (const Breakout& b : runs) {
    GrudgeProgress p;
    p.RecordBreakout(b.clean, b.time);
    EXPECT_EQ(p.status, b.status) << b.time;
    EXPECT_EQ(p.stage, b.stage) << b.time;
    // The phase is 3 whenever a status is set, otherwise 1.
    EXPECT_EQ(p.Phase(), b.status ? 3 : 1);
  }
}

TEST(GrudgeLadder, LosingEarlyIsPlaceThree) {
  Field f;
  for (int i = 0; i < 9; ++i) f[i] = {i, 0, 120 + 5 * i};
  f[9] = {-1, 0, 150};
  GrudgeSortField(f.data(), 10);
  GrudgeProgress progress;
  progress.RecordBreakout(true, 150);
  uint32_t lcg = 3;
  // A loss on the first run with partner time 0 puts the player out at stage 0, which reads as
  // place 3 and phase 3.
  const bool won = progress.RecordRun(false, 0, 200, false);
  GrudgeAdvanceLadder(f.data(), 10, 0, won, lcg);
  EXPECT_EQ(GrudgePlayerPlace(f.data(), 10), 3);
  EXPECT_EQ(progress.Phase(), 3);
  Field empty;
  // A field without the player also reports place 3.
  EXPECT_EQ(GrudgePlayerPlace(empty.data(), 10), 3);
  // Advancing a null field only has to return.
  GrudgeAdvanceLadder(nullptr, 10, 0, true, lcg);
}

TEST(GrudgeLadder, Texts) {
  // Times are in tenths: 153 prints as 15.3; signed forms always carry a sign, and -5 keeps its
  // leading zero as -0.5.
  EXPECT_EQ(FormatTenths(153), "15.3");
  EXPECT_EQ(FormatTenths(0), "0.0");
  EXPECT_EQ(FormatSignedTenths(25), "+2.5");
  EXPECT_EQ(FormatSignedTenths(-5), "-0.5");
  EXPECT_EQ(FormatSignedTenths(0), "+0.0");
  EXPECT_EQ(FormatSignedTenths(-25), "-2.5");
  // Row numbers are right-aligned to two characters.
  EXPECT_EQ(FormatFieldRow(1, "Al"), " 1 Al");
  EXPECT_EQ(FormatFieldRow(10, "Al"), "10 Al");
  // The replacement happens only when pos plus count lies inside the text: 2 + 2 fits in abcdef
  // but overruns abc, and npos changes nothing.
  EXPECT_EQ(ReplaceIfFits("abcdef", 2, 2, "XYZ"), "abXYZef");
  EXPECT_EQ(ReplaceIfFits("abc", std::string::npos, 1, "X"), "abc");
  EXPECT_EQ(ReplaceIfFits("abc", 2, 2, "X"), "abc");
  // The four characters from two before the marker take the time.
  EXPECT_EQ(FillTimeIntoText("Time: 00. . s", ". .", 153), "Time: 15.3. s");
  // The marker stands only one character in, so the two characters before it don't exist and the
  // text is returned unchanged.
  EXPECT_EQ(FillTimeIntoText("x. . s", ". .", 153), "x. . s");
  EXPECT_EQ(FillTimeIntoText("no needle", ". .", 153), "no needle");
}

// The stage title comes from the game's executable; it is never handed to a printf.
TEST(GrudgeLadder, StageTitleFillsOnlyOneIntegerConversion) {
  // Only one %d, with an optional width, is filled and %% becomes %; any other conversion or a
  // second one keeps the title literal and appends a space and the number.
  EXPECT_EQ(GrudgeStageTitle("STAGE %d", 2), "STAGE 2");
  EXPECT_EQ(GrudgeStageTitle("STAGE %2d OF 4", 3), "STAGE  3 OF 4");
  EXPECT_EQ(GrudgeStageTitle("100%% STAGE %d", 1), "100% STAGE 1");
  EXPECT_EQ(GrudgeStageTitle("STAGE %s", 2), "STAGE %s 2");
  EXPECT_EQ(GrudgeStageTitle("%d %d", 4), "%d %d 4");
  EXPECT_EQ(GrudgeStageTitle("%n%d", 4), "%n%d 4");
  EXPECT_EQ(GrudgeStageTitle("STAGE", 1), "STAGE 1");
  // An empty title yields just the number.
  EXPECT_EQ(GrudgeStageTitle("", 1), "1");
  // 40 characters plus the number would give 41; the result is capped at 31.
  EXPECT_EQ(GrudgeStageTitle(std::string(40, 'x') + "%d", 1).size(), 31u);
}

}  // namespace
