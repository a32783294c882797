#pragma once

// A race's input as the player gave it, frame by frame on the game clock, with the race it was
// given to and how that race ended, in a small text format of our own:
//
//   quernwick-race 1
//   race game 0 kind drag course-seed 5 race-seed 7 speed 12
//   frames DT FLAGS STEER COUNT     one line per run of equal frames: the frame's game-clock step
//   ...                             in ms (0..1000), its input flags in hex (accelerate 01, brake
//                                   02, left 04, right 08, shift 10), the steering strength in
//                                   percent (0..100) and how many frames in a row had them
//   end result=won|lost endFlags=0x0000 opponentFlags=0x0000 finishTick=N fine=N engineStress=N
//       transmissionStress=N tireBlown=0|1   (one line)
//
// A shift flag stands in every frame the shift was asked for, as the driving scene sees a press.
#include <cstdint>
#include <string>
#include <vector>

#include "support/pure/race_script.h"

struct RecordedFrame {
  uint16_t dtMs = 16;
  uint16_t flags = 0;
  uint8_t steerPercent = 100;
};

// What a replay must give again: money (the police fine), wear, the end flags and the finish tick.
struct RaceEndRecord {
  bool won = false;
  uint16_t endFlags = 0;
  uint16_t opponentFlags = 0;
  int finishTick = 0;
  int copFine = 0;
  int engineStress = 0;
  int transmissionStress = 0;
  bool tireBlown = false;

  std::string Line() const;
  bool operator==(const RaceEndRecord& o) const { return Line() == o.Line(); }
};

struct RaceRecording {
  int game = 0;
  ScriptedKind kind = ScriptedKind::Drag;
  uint32_t courseSeed = 1;
  uint32_t raceSeed = 1;
  int raceSpeed = 12;
  std::vector<RecordedFrame> frames;
  RaceEndRecord end;
};

// A recording holds at most this many frames (over an hour at 60 frames a second).
constexpr size_t kMaxRecordedFrames = 250000;

std::string WriteRaceRecording(const RaceRecording& r);
// False with a message naming the line on anything out of place; untrusted text is read whole
// before anything is made of it, and counts are bounded.
bool ParseRaceRecording(const std::string& text, RaceRecording& out, std::string& error);
const char* ScriptedKindName(ScriptedKind kind);
