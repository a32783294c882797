// A race's keys recorded frame by frame on the game clock while a scripted player drives through the
// driving scene, written, read back and replayed on a fresh career, end alike: the race's end flags,
// fine, stresses and finish tick, and what the scene's settlement left on the career and the car.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/core_test_env.h"
#include "support/scene_race.h"
#include "support/synthetic_game_data.h"

namespace {

struct SceneCase {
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

std::string Name(const SceneCase& c) {
  return std::to_string(c.game) + (c.dos ? " dos " : " amiga ") + ScriptedKindName(c.kind) + " " +
         std::to_string(c.courseSeed) + "/" + std::to_string(c.raceSeed);
}

class SceneReplayTest : public CoreTest {};

// All races are recorded first and replayed afterwards in the other order, so that anything one race
// leaves behind for the next shows as a difference.
TEST_F(SceneReplayTest, EveryRaceKindSettlesAlikeWhenItsRecordingIsReplayed) {
  const SceneCase cases[] = {
      {0, false, ScriptedKind::Drag, RacePolicy::FullThrottle, 3, 11},
      {0, false, ScriptedKind::Drag, RacePolicy::JumpStart, 3, 12},
      {0, false, ScriptedKind::Road, RacePolicy::Drive, 5, 21},
      {0, false, ScriptedKind::Road, RacePolicy::FullThrottle, 1, 31, -1, false, 0, 400,
       true},  // held at the red line
      // Busted: a fine of $75 the bankroll cannot pay, then one of $50 that it can.
      {0, false, ScriptedKind::Road, RacePolicy::Drive, 6, 18, -1, false, 0, 60},
      {0, false, ScriptedKind::Road, RacePolicy::BrakeLate, 1, 23, -1, false, 0, 60},
      {0, false, ScriptedKind::Drag, RacePolicy::FullThrottle, 3, 14, 0},
      {0, false, ScriptedKind::Drag, RacePolicy::FullThrottle, 3, 15, 0, true, 0, 400, true},
      {0, false, ScriptedKind::Drag, RacePolicy::Idle, 3, 16, 2, true},
      {1, false, ScriptedKind::Road, RacePolicy::Drive, 6, 53, 0, true},
      {0, true, ScriptedKind::Drag, RacePolicy::FullThrottle, 4, 13},
      {0, true, ScriptedKind::Road, RacePolicy::ThrottleSteerLeft, 5, 22},
      {0, true, ScriptedKind::Grudge, RacePolicy::FullThrottle, 8, 64, -1, false, 150},
      {1, false, ScriptedKind::Drag, RacePolicy::FullThrottle, 4, 41},
      {1, false, ScriptedKind::Road, RacePolicy::BrakeLate, 6, 51},
      {1, false, ScriptedKind::Grudge, RacePolicy::FullThrottle, 8, 61},
      {1, false, ScriptedKind::Grudge, RacePolicy::FullThrottle, 8, 62, -1, false, 150},
      {1, false, ScriptedKind::Grudge, RacePolicy::JumpStart, 8, 63, -1, false, 150},
      {1, false, ScriptedKind::Aqueduct, RacePolicy::Drive, 9, 71},
      {1, true, ScriptedKind::Road, RacePolicy::Drive, 6, 52},
      {1, true, ScriptedKind::Aqueduct, RacePolicy::Drive, 9, 72},
  };
  std::vector<RaceRecording> recorded;
  // What the settlements should cover between them, whatever the game data makes of each race.
  bool won = false, lost = false, jailed = false, finePaid = false, carWon = false, carLost = false,
       breakdown = false;
  for (const SceneCase& c : cases) {
    recorded.push_back(RecordSceneRace(Header(c), c.policy, c.raceSeed * 7, DataDir(c.game, c.dos), 25, 45));
    const RaceRecording& r = recorded.back();
    EXPECT_GT(r.end.finishTick, 0) << Name(c) << ": the race did not end";
    EXPECT_TRUE(r.settled.races > 0 || r.settled.bankroll != c.bankroll || r.settled.engineWear > 0)
        << Name(c) << ": nothing was settled: " << r.settled.Line();
    (r.end.won ? won : lost) = true;
    jailed = jailed || r.settled.jailed;
    finePaid = finePaid || (r.end.copFine > 0 && r.settled.bankroll == c.bankroll - r.end.copFine);
    carWon = carWon || (c.pinkSlip && r.settled.carKept && r.end.won);
    carLost = carLost || (c.pinkSlip && !r.settled.carKept);
    breakdown =
        breakdown || (r.end.endFlags & (hmrace::EndFlag::EngineBlown | hmrace::EndFlag::TransmissionDropped));
  }
  EXPECT_TRUE(won && lost && jailed && finePaid && carWon && carLost && breakdown)
      << "won " << won << ", lost " << lost << ", jailed " << jailed << ", fine paid " << finePaid
      << ", pink slip won " << carWon << ", pink slip lost " << carLost << ", breakdown " << breakdown;
  for (size_t i = recorded.size(); i-- > 0;) {
    const SceneCase& c = cases[i];
    RaceRecording read;
    std::string error;
    ASSERT_TRUE(ParseRaceRecording(WriteRaceRecording(recorded[i]), read, error)) << Name(c) << ": " << error;
    ASSERT_TRUE(read.scene);
    EXPECT_EQ(read.frames.size(), recorded[i].frames.size()) << Name(c);
    RaceEndRecord end;
    SettledRecord settled;
    ReplaySceneRace(read, DataDir(c.game, c.dos), end, settled);
    EXPECT_EQ(end.Line(), recorded[i].end.Line()) << Name(c);
    EXPECT_EQ(settled.Line(), recorded[i].settled.Line()) << Name(c);
  }
}

// The frames matter: the same race with one press of space taken out is another race, and the
// replay says so.
TEST_F(SceneReplayTest, AReplayFollowsTheRecordedKeys) {
  const SceneCase c{0, false, ScriptedKind::Drag, RacePolicy::FullThrottle, 3, 11};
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
