#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "race/sim/aqueduct_channel.h"
#include "race/sim/race_records.h"

// Whole races without the game: a course built as the race set-up builds it, the race started on
// it, and a scripted player that turns the race record into each tick's input.

// The scripted players.
enum class RacePolicy {
  Idle,               // no input at all
  FullThrottle,       // throttle from the green light, shifting up at a fixed rpm, no steering
  JumpStart,          // throttle and first gear while staging, then as FullThrottle
  ThrottleSteerLeft,  // as FullThrottle with the left key held
  Drive,              // as FullThrottle, lifting off at the red line in top gear, steering to keep
                      // the car in its lane along the road
  BrakeLate,          // as Drive, braking hard only just before a curve or a narrowing
};

// The races the tool and the tests run; a road race is the second game's in game 1.
enum class ScriptedKind { Drag, Road, Grudge, Aqueduct };

bool ParseRacePolicy(const std::string& name, RacePolicy& out);
bool ParseScriptedKind(const std::string& name, ScriptedKind& out);
// The name ParseRacePolicy reads, e.g. "full-throttle".
const char* RacePolicyName(RacePolicy policy);

// Above this rpm an upshift stresses the gearbox and may break it.
constexpr int kStressRpm = 5000;
// The rpm at which the scripted players shift up: below the stress point.
constexpr int kScriptShiftRpm = 4800;
// Held at the red line with the throttle open an engine blows within a second or two; a driver
// lifts off in top gear from here.
constexpr int kScriptLiftRpm = 5600;

// The input flags of a scripted player for the coming tick.
uint16_t PolicyInput(RacePolicy policy, const hmrace::RaceState& race);

struct ScriptedRaceSetup {
  int game = 0;
  ScriptedKind kind = ScriptedKind::Drag;
  uint32_t courseSeed = 1;
  uint32_t raceSeed = 1;
  RacePolicy policy = RacePolicy::Idle;
  int raceSpeed = 12;
  bool fastCar = false;  // a tuned car for both drivers instead of the default record
};

// The options of the tools that run a scripted race, filled in as they are read.
struct ScriptedRaceArgs {
  ScriptedRaceSetup setup;
  bool haveGame = false, haveKind = false, haveCourseSeed = false, haveRaceSeed = false, havePolicy = false;
  // Game, kind, both seeds and the policy given.
  bool Complete() const { return haveGame && haveKind && haveCourseSeed && haveRaceSeed && havePolicy; }
};
// One "--game|--kind|--course-seed|--race-seed|--policy|--speed VALUE" option: 1 when taken, 0 when
// arg is none of them, -1 when its value is missing or out of range.
int TakeScriptedRaceArg(const std::string& arg, const char* value, ScriptedRaceArgs& args);

// The player's physics input for a setup; the opponent drives a copy capped at 100 mph, as the race
// set-up gives a race without an opponent car.
hmrace::CarParams ScriptedCarParams(bool fastCar);

// "result=won|lost endFlags=0x%04x opponentFlags=0x%04x finishTick=N"
std::string RaceResultLine(bool won, const hmrace::RaceState& race, int finishTick);
// One line of the state after a tick: tick, segment, lateral, speed, rpm, gear, the opponent's
// segment and the cop's state.
std::string RaceTraceLine(int tick, const hmrace::RaceState& race);

// One race, owning its course. Not copyable: the race record points into the course.
class ScriptedRace {
 public:
  static constexpr int kTickCap = 100000;

  explicit ScriptedRace(const ScriptedRaceSetup& setup);
  ScriptedRace(const ScriptedRace&) = delete;
  ScriptedRace& operator=(const ScriptedRace&) = delete;

  // Runs one tick with the policy's input; false (and nothing done) once the race has ended or the
  // tick cap is reached.
  bool Step();
  // Steps until the end or the cap.
  void Run();

  // A race ends when the player carries a race-ending flag or either car has finished.
  bool Ended() const;
  // Won: no race-ending flag, a car finished, and the player was ahead at the line.
  bool Won() const;
  int ticks() const { return ticks_; }
  // The tick on which the race ended, 0 while it runs.
  int finishTick() const { return finishTick_; }
  const hmrace::RaceState& race() const { return race_; }
  hmrace::RaceState& race() { return race_; }

  // "result=won|lost endFlags=0x%04x opponentFlags=0x%04x finishTick=N"
  std::string ResultLine() const;
  // One line of the state after the last tick: tick, segment, lateral, speed, rpm, gear, the
  // opponent's segment and the cop's state.
  std::string TraceLine() const;

 private:
  ScriptedRaceSetup setup_;
  std::vector<uint16_t> planes_;
  uint16_t channel_[hmrace::kAqueductChannelEntries] = {};
  hmrace::RaceState race_;
  int ticks_ = 0;
  int finishTick_ = 0;
};
