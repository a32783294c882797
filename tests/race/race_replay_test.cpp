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
  RaceRecording h;
  h.game = c.game;
  h.kind = c.kind;
  h.courseSeed = c.courseSeed;
  h.raceSeed = c.raceSeed;
  return h;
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

}  // namespace
