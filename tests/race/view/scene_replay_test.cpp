// A race's keys recorded frame by frame on the game clock while a scripted player drives through the
// driving scene, written, read back and replayed on a fresh career, end alike: the race's end flags,
// fine, stresses and finish tick, and what the scene's settlement left on the career and the car.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "core/core_test_env.h"
#include "support/scene_race.h"
#include "support/synthetic_game_data.h"

namespace {

// What a race's end and settlement show. Each row of the table is there for one of them, and between
// them the rows show them all.
enum class Outcome { Won, Lost, Jailed, FinePaid, PinkSlipWon, PinkSlipLost, Breakdown };

const struct {
  Outcome outcome;
  const char* name;
} kOutcomes[] = {{Outcome::Won, "Won"},
                 {Outcome::Lost, "Lost"},
                 {Outcome::Jailed, "Jailed"},
                 {Outcome::FinePaid, "FinePaid"},
                 {Outcome::PinkSlipWon, "PinkSlipWon"},
                 {Outcome::PinkSlipLost, "PinkSlipLost"},
                 {Outcome::Breakdown, "Breakdown"}};

const char* OutcomeName(Outcome o) {
  for (const auto& n : kOutcomes) {
    if (n.outcome == o) return n.name;
  }
  return "?";
}

struct SceneCase {
  Outcome shows;
  int game;
  bool dos;
  ScriptedKind kind;
  RacePolicy policy;
  uint32_t courseSeed;
  uint32_t raceSeed;
  int opponent = -1;  // an index of the roster, -1 none
  bool pinkSlip = false;
  int grudgeBreakout = 0;
  int bankroll = 400;
  bool manualBox = false;  // the player drives the career's first car, an automatic, which never over-revs
};

// A failing instance's parameter as its name rather than its bytes.
void PrintTo(const SceneCase& c, std::ostream* out);

const SceneCase kCases[] = {
    {Outcome::Won, 0, false, ScriptedKind::Drag, RacePolicy::FullThrottle, 3, 11},
    {Outcome::Lost, 0, false, ScriptedKind::Drag, RacePolicy::JumpStart, 3, 12},
    {Outcome::Won, 0, false, ScriptedKind::Road, RacePolicy::Drive, 5, 21},
    // Held at the red line.
    {Outcome::Breakdown, 0, false, ScriptedKind::Road, RacePolicy::FullThrottle, 1, 31, -1, false, 0, 400,
     true},
    // Busted: a fine of $75 the bankroll cannot pay, then one of $50 that it can.
    {Outcome::Jailed, 0, false, ScriptedKind::Road, RacePolicy::Drive, 6, 18, -1, false, 0, 60},
    {Outcome::FinePaid, 0, false, ScriptedKind::Road, RacePolicy::BrakeLate, 1, 23, -1, false, 0, 60},
    {Outcome::Lost, 0, false, ScriptedKind::Drag, RacePolicy::FullThrottle, 3, 14, 0},
    {Outcome::PinkSlipWon, 0, false, ScriptedKind::Drag, RacePolicy::FullThrottle, 3, 15, 0, true, 0, 400,
     true},
    {Outcome::PinkSlipLost, 0, false, ScriptedKind::Drag, RacePolicy::Idle, 3, 16, 2, true},
    {Outcome::PinkSlipLost, 1, false, ScriptedKind::Road, RacePolicy::Drive, 6, 53, 0, true},
    {Outcome::Won, 0, true, ScriptedKind::Drag, RacePolicy::FullThrottle, 4, 13},
    {Outcome::Lost, 0, true, ScriptedKind::Road, RacePolicy::ThrottleSteerLeft, 5, 22},
    {Outcome::Won, 0, true, ScriptedKind::Grudge, RacePolicy::FullThrottle, 8, 64, -1, false, 150},
    {Outcome::Won, 1, false, ScriptedKind::Drag, RacePolicy::FullThrottle, 4, 41},
    {Outcome::Won, 1, false, ScriptedKind::Road, RacePolicy::BrakeLate, 6, 51},
    {Outcome::Won, 1, false, ScriptedKind::Grudge, RacePolicy::FullThrottle, 8, 61},
    {Outcome::Won, 1, false, ScriptedKind::Grudge, RacePolicy::FullThrottle, 8, 62, -1, false, 150},
    {Outcome::Lost, 1, false, ScriptedKind::Grudge, RacePolicy::JumpStart, 8, 63, -1, false, 150},
    {Outcome::Lost, 1, false, ScriptedKind::Aqueduct, RacePolicy::Drive, 9, 71},
    {Outcome::Lost, 1, true, ScriptedKind::Road, RacePolicy::Drive, 6, 52},
    {Outcome::Lost, 1, true, ScriptedKind::Aqueduct, RacePolicy::Drive, 9, 72},
};

std::filesystem::path DataDir(int game, bool dos) {
  return dos ? CachedSyntheticDosGameDir(game, false) : CachedSyntheticGameDir(game, false);
}

RaceRecording Header(const SceneCase& c) {
  RaceRecording h = RecordingHeader(c.game, c.kind, c.courseSeed, c.raceSeed);
  h.scene = true;
  h.sceneSetup.dos = c.dos;
  h.sceneSetup.careerSeed = c.raceSeed + 100;
  h.sceneSetup.bankroll = c.bankroll;
  h.sceneSetup.bet = 50;
  h.sceneSetup.opponent = c.opponent;
  h.sceneSetup.pinkSlip = c.pinkSlip;
  h.sceneSetup.grudgeBreakout = c.grudgeBreakout;
  h.sceneSetup.manualBox = c.manualBox;
  return h;
}

// "full-throttle" as "FullThrottle".
std::string Camel(const char* name) {
  std::string out;
  bool upper = true;
  for (const char* p = name; *p; ++p) {
    if (*p == '-') {
      upper = true;
      continue;
    }
    out += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*p))) : *p;
    upper = false;
  }
  return out;
}

// A row's name as a test's: the game and version, the race and the player, the seeds and the outcome,
// e.g. Hm1Amiga_Drag_FullThrottle_3_11_Won.
std::string Name(const SceneCase& c) {
  return "Hm" + std::to_string(c.game + 1) + (c.dos ? "Dos_" : "Amiga_") + Camel(ScriptedKindName(c.kind)) +
         "_" + Camel(RacePolicyName(c.policy)) + "_" + std::to_string(c.courseSeed) + "_" +
         std::to_string(c.raceSeed) + "_" + OutcomeName(c.shows);
}

void PrintTo(const SceneCase& c, std::ostream* out) {
  *out << Name(c);
}

bool Shows(const SceneCase& c, const RaceRecording& r, Outcome o) {
  switch (o) {
    case Outcome::Won:
      return r.end.won;
    case Outcome::Lost:
      return !r.end.won;
    case Outcome::Jailed:
      return r.settled.jailed;
    case Outcome::FinePaid:
      return r.end.copFine > 0 && r.settled.bankroll == c.bankroll - r.end.copFine;
    case Outcome::PinkSlipWon:
      return c.pinkSlip && r.settled.carKept && r.end.won;
    case Outcome::PinkSlipLost:
      return c.pinkSlip && !r.settled.carKept;
    case Outcome::Breakdown:
      return (r.end.endFlags & (hmrace::EndFlag::EngineBlown | hmrace::EndFlag::TransmissionDropped)) != 0;
  }
  return false;
}

RaceRecording Record(const SceneCase& c) {
  return RecordSceneRace(Header(c), c.policy, c.raceSeed * 7, DataDir(c.game, c.dos), 25, 45);
}

// The recording, written and read back, replayed on a fresh career ends and settles as recorded.
void ExpectReplaysAlike(const SceneCase& c, const RaceRecording& recorded) {
  SCOPED_TRACE(Name(c));
  RaceRecording read;
  std::string error;
  ASSERT_TRUE(ParseRaceRecording(WriteRaceRecording(recorded), read, error)) << error;
  ASSERT_TRUE(read.scene);
  EXPECT_EQ(read.frames.size(), recorded.frames.size());
  RaceEndRecord end;
  SettledRecord settled;
  ReplaySceneRace(read, DataDir(c.game, c.dos), end, settled);
  EXPECT_EQ(end.Line(), recorded.end.Line());
  EXPECT_EQ(settled.Line(), recorded.settled.Line());
}

class SceneReplayTest : public CoreTest {};

class SceneReplayRaceTest : public CoreTest, public testing::WithParamInterface<SceneCase> {};

TEST_P(SceneReplayRaceTest, SettlesAlikeWhenItsRecordingIsReplayed) {
  const SceneCase& c = GetParam();
  const RaceRecording r = Record(c);
  ASSERT_GT(r.end.finishTick, 0) << "the race did not end";
  EXPECT_TRUE(r.settled.races > 0 || r.settled.bankroll != c.bankroll || r.settled.engineWear > 0)
      << "nothing was settled: " << r.settled.Line();
  EXPECT_TRUE(Shows(c, r, c.shows)) << "not " << OutcomeName(c.shows) << ": " << r.end.Line() << " / "
                                    << r.settled.Line();
  ExpectReplaysAlike(c, r);
}

INSTANTIATE_TEST_SUITE_P(Races, SceneReplayRaceTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<SceneCase>& info) { return Name(info.param); });

// The rows between them show every outcome a settlement can have.
TEST(SceneReplayTable, CoversEveryOutcome) {
  for (const auto& n : kOutcomes) {
    EXPECT_TRUE(std::any_of(std::begin(kCases), std::end(kCases), [&n](const SceneCase& c) {
      return c.shows == n.outcome;
    })) << n.name;
  }
}

// A few races of both games and versions are recorded one after another and replayed afterwards in
// the other order, so that anything one race leaves behind for the next shows as a difference.
TEST_F(SceneReplayTest, RacesInTurnLeaveNothingBehindForTheNext) {
  std::vector<SceneCase> races;
  for (const char* name : {"Hm1Amiga_Drag_FullThrottle_3_11_Won", "Hm1Dos_Road_ThrottleSteerLeft_5_22_Lost",
                           "Hm2Dos_Aqueduct_Drive_9_72_Lost"}) {
    const auto* row = std::find_if(std::begin(kCases), std::end(kCases),
                                   [name](const SceneCase& c) { return Name(c) == name; });
    ASSERT_NE(row, std::end(kCases)) << name;
    races.push_back(*row);
  }
  std::vector<RaceRecording> recorded;
  for (const SceneCase& c : races) recorded.push_back(Record(c));
  for (size_t i = recorded.size(); i-- > 0;) ExpectReplaysAlike(races[i], recorded[i]);
}

// The frames matter: the same race with one press of space taken out is another race, and the
// replay says so.
TEST_F(SceneReplayTest, AReplayFollowsTheRecordedKeys) {
  const SceneCase c{Outcome::Won, 0, false, ScriptedKind::Drag, RacePolicy::FullThrottle, 3, 11};
  const RaceRecording recorded = RecordSceneRace(Header(c), c.policy, 5, DataDir(c.game, c.dos), 25, 45);
  ASSERT_GT(recorded.end.finishTick, 0);
  RaceRecording changed = recorded;
  const auto shift = std::find_if(changed.frames.begin(), changed.frames.end(),
                                  [](const RecordedFrame& f) { return (f.flags & 0x10) != 0; });
  ASSERT_NE(shift, changed.frames.end());
  shift->flags &= ~0x10;
  RaceEndRecord end;
  SettledRecord settled;
  ReplaySceneRace(changed, DataDir(c.game, c.dos), end, settled);
  EXPECT_NE(end.Line() + settled.Line(), recorded.end.Line() + recorded.settled.Line());
}

}  // namespace
