// A race's input recorded frame by frame on the game clock, written, read back and replayed on a
// fresh race object, ends the same way for every race kind: money (the fine), wear, end flags and
// the finish tick.
#include <gtest/gtest.h>

#include <string>

#include "support/recorded_race.h"

namespace {

struct ReplayCase {
  int game;
  ScriptedKind kind;
  RacePolicy policy;
  uint32_t courseSeed;
  uint32_t raceSeed;
};

RaceRecording Header(const ReplayCase& c) {
  return RecordingHeader(c.game, c.kind, c.courseSeed, c.raceSeed);
}

TEST(RaceReplayTest, EveryRaceKindEndsAlikeWhenItsRecordingIsReplayed) {
  const ReplayCase cases[] = {
      {0, ScriptedKind::Drag, RacePolicy::FullThrottle, 3, 11},
      {0, ScriptedKind::Drag, RacePolicy::JumpStart, 3, 12},
      {0, ScriptedKind::Road, RacePolicy::Drive, 5, 21},
      {0, ScriptedKind::Road, RacePolicy::ThrottleSteerLeft, 5, 22},
      {0, ScriptedKind::Grudge, RacePolicy::FullThrottle, 7, 31},
      {1, ScriptedKind::Drag, RacePolicy::FullThrottle, 4, 41},
      {1, ScriptedKind::Road, RacePolicy::BrakeLate, 6, 51},
      {1, ScriptedKind::Grudge, RacePolicy::FullThrottle, 8, 61},
      {1, ScriptedKind::Aqueduct, RacePolicy::Drive, 9, 71},
  };
  for (const ReplayCase& c : cases) {
    const std::string name = std::to_string(c.game) + " " + ScriptedKindName(c.kind);
    const RaceRecording recorded = RecordRace(Header(c), c.policy, c.raceSeed * 7);
    ASSERT_GT(recorded.end.finishTick, 0) << name << ": the race did not end";
    RaceRecording read;
    std::string error;
    ASSERT_TRUE(ParseRaceRecording(WriteRaceRecording(recorded), read, error)) << name << ": " << error;
    EXPECT_EQ(read.frames.size(), recorded.frames.size()) << name;
    EXPECT_EQ(ReplayRace(read).Line(), recorded.end.Line()) << name;
  }
}

// The frames matter: the same race with the throttle held one frame less, or with longer frames,
// is another race.
TEST(RaceReplayTest, AReplayFollowsTheRecordedFrames) {
  const RaceRecording recorded = RecordRace(Header({0, ScriptedKind::Drag, RacePolicy::FullThrottle, 3, 11}),
                                            RacePolicy::FullThrottle, 5);
  RaceRecording slower = recorded;
  for (RecordedFrame& f : slower.frames) f.dtMs = 8;
  EXPECT_NE(ReplayRace(slower).finishTick, recorded.end.finishTick);
  RaceRecording idle = recorded;
  for (RecordedFrame& f : idle.frames) f.flags = 0;
  EXPECT_NE(ReplayRace(idle).Line(), recorded.end.Line());
}

TEST(RaceReplayTest, DamagedRecordingsAreRefused) {
  const std::string head = "quernwick-race 1\nrace game 0 kind drag course-seed 1 race-seed 2 speed 12\n";
  const std::string end =
      "end result=won endFlags=0x0000 opponentFlags=0x0000 finishTick=5 fine=0 engineStress=0 "
      "transmissionStress=0 tireBlown=0\n";
  RaceRecording r;
  std::string error;
  ASSERT_TRUE(ParseRaceRecording(head + "frames 16 01 100 3\n" + end, r, error)) << error;
  EXPECT_EQ(r.frames.size(), 3u);
  const std::string bad[] = {
      "",
      "quernwick-race 2\n",
      head,  // no end
      "quernwick-race 1\nrace game 2 kind drag course-seed 1 race-seed 2 speed 12\n" + end,
      "quernwick-race 1\nrace game 0 kind boat course-seed 1 race-seed 2 speed 12\n" + end,
      "quernwick-race 1\nrace game 0 kind drag course-seed 1 race-seed 2 speed 30\n" + end,
      head + "frames 16 01 100\n" + end,                                         // no count
      head + "frames 16 01 100 0\n" + end,                                       // empty run
      head + "frames 16 20 100 1\n" + end,                                       // unknown flag
      head + "frames 2000 01 100 1\n" + end,                                     // a frame of 2 s
      head + "frames 16 01 100 999999999\n" + end,                               // too many frames
      head + "frames 16 01 100 200000\nframes 16 01 100 200000\n" + end,         // too many in all
      head + end + "frames 16 01 100 1\n",                                       // after the end
      head + "end result=won endFlags=0x0000\n",                                 // short end
      head + "frames 16 01 100 1\n" + end.substr(0, end.size() - 1) + " x=1\n",  // extra field
  };
  for (const std::string& text : bad) {
    EXPECT_FALSE(ParseRaceRecording(text, r, error)) << text;
  }
}

// A recording of a race through the driving scene carries its career and what the settlement left,
// in version 2; the lines of one version are refused in the other.
TEST(RaceReplayTest, SceneRecordingsReadBackWhole) {
  RaceRecording r;
  r.game = 1;
  r.kind = ScriptedKind::Grudge;
  r.scene = true;
  r.sceneSetup = {true, 77, 400, 50, true, 4, true, false, 150};
  r.frames = {{25, 0x11, 100}, {30, 0x01, 100}, {30, 0x01, 100}};
  r.end.won = true;
  r.end.finishTick = 3;
  r.settled.bankroll = 370;
  r.settled.carKept = true;
  r.settled.engineWear = 12;
  r.settled.grudge = "0/0/0/000000x0x0";
  const std::string text = WriteRaceRecording(r);
  RaceRecording read;
  std::string error;
  ASSERT_TRUE(ParseRaceRecording(text, read, error)) << error << "\n" << text;
  EXPECT_EQ(WriteRaceRecording(read), text);
  EXPECT_TRUE(read.scene);
  EXPECT_EQ(read.sceneSetup.careerSeed, 77u);
  EXPECT_EQ(read.sceneSetup.grudgeBreakout, 150);
  EXPECT_EQ(read.sceneSetup.opponent, 4);
  EXPECT_TRUE(read.sceneSetup.pinkSlip);
  EXPECT_TRUE(read.settled == r.settled);

  const std::string head = "quernwick-race 2\nrace game 1 kind drag course-seed 1 race-seed 2 speed 12\n";
  const std::string scene =
      "scene dos 0 career-seed 3 bankroll 400 bet 50 pink-slip 0 opponent -1 uncap 0 fix-bugs 0 "
      "grudge-breakout 0\n";
  const std::string end =
      "end result=won endFlags=0x0000 opponentFlags=0x0000 finishTick=5 fine=0 engineStress=0 "
      "transmissionStress=0 tireBlown=0\n";
  const std::string settled =
      "settled bankroll=450 jailed=0 carKept=1 cars=3 engineWear=1 gearboxWear=2 tireWear=3 fuel=155 "
      "tuneOffset=0 "
      "dragRep=1 roadRep=0 aqueductRep=0 races=1 grudge=none\n";
  const std::string frames = "frames 16 11 100 1\n";
  ASSERT_TRUE(ParseRaceRecording(head + scene + frames + end + settled, read, error)) << error;
  std::string v1 = head + frames + end;
  v1.replace(v1.find('2'), 1, "1");
  const std::string bad[] = {
      head + frames + end + settled,                           // no scene line
      head + scene + frames + end,                             // no settled line
      head + frames + scene + end + settled,                   // scene after the frames
      head + scene + scene + frames + end + settled,           // two scene lines
      head + scene + frames + end + settled + settled,         // two settled lines
      v1.substr(0, v1.find("frames")) + scene + frames + end,  // a scene line in version 1
      v1 + settled,                                            // a settled line in version 1
      head +
          "scene dos 2 career-seed 3 bankroll 400 bet 50 pink-slip 0 opponent -1 uncap 0 fix-bugs 0 "
          "grudge-breakout 0\n" +
          frames + end + settled,
      head +
          "scene dos 0 career-seed 3 bankroll 400 bet 50 pink-slip 0 opponent 100 uncap 0 fix-bugs 0 "
          "grudge-breakout 0\n" +
          frames + end + settled,
      head + "scene dos 0 career-seed 3 bankroll 400 bet 50 pink-slip 0 opponent -1 uncap 0 fix-bugs 0\n" +
          frames + end + settled,  // no grudge breakout
      head +
          "scene dos 0 career-seed 3 bankroll 400 bet -5 pink-slip 0 opponent -1 uncap 0 fix-bugs 0 "
          "grudge-breakout 0\n" +
          frames + end + settled,
      head + scene + frames + end + settled.substr(0, settled.find(" grudge")) + "\n",
      head + scene + frames + end + settled.substr(0, settled.find("none")) + "n;ne\n",
  };
  for (const std::string& t : bad) EXPECT_FALSE(ParseRaceRecording(t, read, error)) << t;
}

}  // namespace
