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
//
// A race run through the driving scene on a career is version 2: "quernwick-race 2", a scene line
// after the race line, and a settled line after the end line:
//   scene dos 0|1 career-seed N bankroll N bet N pink-slip 0|1 opponent N uncap 0|1 fix-bugs 0|1
//       grudge-breakout N   (one line)
//   settled bankroll=N jailed=0|1 carKept=0|1 cars=N engineWear=N gearboxWear=N tireWear=N fuel=N
//       tuneOffset=N dragRep=N roadRep=N aqueductRep=N races=N grudge=none|STAGE/STATUS/PLACE/LEVELS
//       (one line)
// Its frames hold the keys down in each frame (up 01, down 02, left 04, right 08, space 10); a shift
// is a press of space. Version 1 files read as before.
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

// The career a scene race starts from: the game's version, the seed of the program's random engine
// and of the racer pool when the career is made, the money and the bet, and the race options
// besides the speed; the challenger is the roster's opponent of that index (-1: none, the race's
// stand-in rival), raced for the bet or the pink slips. A grudge race is a new Vodada Divad night's breakout
// run, or with a breakout time (tenths of a second) its first ladder run against the partner that breakout
// gives.
struct SceneRaceSetup {
  bool dos = false;
  uint32_t careerSeed = 1;
  int bankroll = 1000;
  int bet = 0;
  bool pinkSlip = false;
  int opponent = -1;
  bool uncapTopSpeed = false;
  bool fixBugs = false;
  int grudgeBreakout = 0;
  bool manualBox = false;  // the player's car gets a 3-speed manual box before the race
};

// What the driving scene's settlement leaves on the career and the car that raced (its wear in raw
// units, fuel in tenths of a gallon; the car's figures 0 when it is no longer owned), and on a
// Vodada Divad night: the player's stage, status and place and the field's marks in field order
// (x out, else the digit).
struct SettledRecord {
  int bankroll = 0;
  bool jailed = false;
  bool carKept = false;
  int cars = 0;  // owned
  int engineWear = 0;
  int gearboxWear = 0;
  int tireWear = 0;
  int fuelTenths = 0;
  int tuneOffset = 0;
  int dragRep = 0;
  int roadRep = 0;
  int aqueductRep = 0;
  int races = 0;
  std::string grudge = "none";

  std::string Line() const;
  bool operator==(const SettledRecord& o) const { return Line() == o.Line(); }
};

struct RaceRecording {
  int game = 0;
  ScriptedKind kind = ScriptedKind::Drag;
  uint32_t courseSeed = 1;
  uint32_t raceSeed = 1;
  int raceSpeed = 12;
  bool scene = false;  // run through the driving scene; sceneSetup and settled hold
  SceneRaceSetup sceneSetup;
  std::vector<RecordedFrame> frames;
  RaceEndRecord end;
  SettledRecord settled;
};

// A recording of that race with no frames yet.
inline RaceRecording RecordingHeader(int game, ScriptedKind kind, uint32_t courseSeed, uint32_t raceSeed,
                                     int raceSpeed = 12) {
  RaceRecording r;
  r.game = game;
  r.kind = kind;
  r.courseSeed = courseSeed;
  r.raceSeed = raceSeed;
  r.raceSpeed = raceSpeed;
  return r;
}

// A recording holds at most this many frames (over an hour at 60 frames a second).
constexpr size_t kMaxRecordedFrames = 250000;

std::string WriteRaceRecording(const RaceRecording& r);
// False with a message naming the line on anything out of place; untrusted text is read whole
// before anything is made of it, and counts are bounded.
bool ParseRaceRecording(const std::string& text, RaceRecording& out, std::string& error);
const char* ScriptedKindName(ScriptedKind kind);
