/*
 * Turns a setup into a course and a started race, then drives it tick by tick with input that a
 * scripted policy computes from the race state. The ScriptedRace constructor builds the course
 * planes, or for an aqueduct race zeroed planes plus a channel. It then starts the race with both
 * cars made by ScriptedCarParams. Step asks PolicyInput for flags on each tick until Ended or the
 * tick cap. Within the policies, ThrottleAndShift picks throttle and gear changes, KeepLane picks
 * steering and BrakeForRoadAhead decides braking, all from the player car and the course planes.
 * The name table and TakeScriptedRaceArg turn tool options into the setup.
 */
#include "support/pure/race_script.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "data/formats/art_source.h"
#include "race/sim/course_pieces.h"
#include "race/sim/plane_lookup.h"
#include "race/sim/race_course.h"
#include "race/sim/race_math.h"
#include "race/sim/track_planes.h"
#include "support/pure/tool_args.h"

namespace {

using hmrace::InputFlag;
using hmrace::RaceState;
using hmrace::TrackPlane;

// Every narrowing leaves the road's edges outside a car kept at its starting place.
constexpr int kLaneLateral = 2560;

// The course's signed curve value at a segment. A curve begins wherever this value differs between
// two neighbouring segments.
int CurveAt(const RaceState& race, int segment) {
  return hmrace::SignedPlaneAtSegment(race.planes, TrackPlane::Curve, segment);
}

// The rpm one more tick at full throttle gives in the gear: the gain of the band the rpm is in.
int RpmAfterATick(int rpm, const hmrace::GearBands& bands) {
  // The comparisons are strict, so an rpm equal to band2Rpm still takes gain1. For example, with
  // band1Rpm 2000 and band2Rpm 4000, rpm 4000 adds gain1 and rpm 4001 adds gain2.
  return rpm + (rpm > bands.band2Rpm ? bands.gain2 : rpm > bands.band1Rpm ? bands.gain1 : bands.gain0);
}

// Returns 0 when lifting off, which is neither throttle nor shift. Otherwise it returns
// Accelerate, with Shift added when a gear change is due.
uint16_t ThrottleAndShift(const RaceState& race, bool liftAtRedLine) {
  const hmrace::CarState& car = race.PlayerCar();
  const hmrace::CarPerformance& perf = race.PlayerPerformance();
  // The lift applies only in top gear (gear at or above gearCount). In lower gears the shift at
  // kScriptShiftRpm normally comes first.
  if (liftAtRedLine && car.gear >= perf.gearCount && car.rpm >= kScriptLiftRpm) return 0;
  uint16_t flags = InputFlag::Accelerate;
  // An automatic box needs Shift only until drive is engaged; after that only throttle is sent.
  if (perf.automatic) {
    if (!car.driveEngaged) flags |= InputFlag::Shift;
  } else if (car.gear == 0) {
    // In gear 0 a shift is asked for on every tick until the car leaves that gear.
    flags |= InputFlag::Shift;
  } else if (car.gear < perf.gearCount) {
    // A tick adds its gain before it shifts: a shift asked for at the shift point lands a tick later.
    // Where the middle band's large gain would carry that tick past the stress point, the driver
    // shifts a tick early instead.
    const hmrace::GearBands& bands = perf.gears[std::clamp<int>(car.gear, 0, hmrace::kGearIndices - 1)];
    const int next = RpmAfterATick(car.rpm, bands);
    // Example with gain2 200 above band2Rpm: at rpm 4700 the next tick gives 4900, which is at
    // least 4800, and the tick after gives 5100, above 5000, so the shift is asked for now. With a
    // gain of 50 the next tick gives 4750, so the driver waits.
    if (car.rpm >= kScriptShiftRpm || (next >= kScriptShiftRpm && RpmAfterATick(next, bands) > kStressRpm))
      flags |= InputFlag::Shift;
  }
  return flags;
}

// Steers for the heading that brings the car back to its lane: the road's direction a little
// ahead, turned toward the lane by the distance from it.
uint16_t KeepLane(const RaceState& race) {
  const hmrace::CarState& car = race.PlayerCar();
  const int road = CurveAt(race, car.segment + 1);
  // The wanted heading is the road's curve one segment ahead plus (lateral - 2560) / 16, limited
  // to ±24. For example, lateral 2880 gives 320 / 16 = 20, so wanted = road + 20, and lateral 3200
  // also gives 24 after the limit.
  const int wanted = road + hmrace::Clamp((car.lateral - kLaneLateral) / 16, -24, 24);
  // A dead band of ±2 around the wanted heading sends no steering key, so the car does not flick
  // between left and right on every tick.
  if (car.heading < wanted - 2) return InputFlag::SteerLeft;
  if (car.heading > wanted + 2) return InputFlag::SteerRight;
  return 0;
}

// Late braking: for a curve only when it begins within three segments and the car is fast; for a
// narrowing within four segments when the car is above the 60 mph that the second game's narrowings
// do not forgive.
bool BrakeForRoadAhead(const RaceState& race) {
  const hmrace::CarState& car = race.PlayerCar();
  // Looks 1 to 4 segments ahead. Curves count only within 3 segments and above speed 70;
  // narrowings count within all 4 segments and above speed 58.
  for (int k = 1; k <= 4; ++k) {
    if (k <= 3 && car.speed > 70 && CurveAt(race, car.segment + k) != CurveAt(race, car.segment + k + 1))
      return true;
    if (car.speed > 58 &&
        (hmrace::PlaneAtSegment(race.planes, TrackPlane::Flags, car.segment + k) & hmrace::kNarrowField)) {
      return true;
    }
  }
  return false;
}

// The one table behind both ParseRacePolicy and RacePolicyName, so that every name read back gives
// the same policy.
const struct {
  const char* name;
  RacePolicy policy;
} kPolicyNames[] = {{"idle", RacePolicy::Idle},
                    {"full-throttle", RacePolicy::FullThrottle},
                    {"jump-start", RacePolicy::JumpStart},
                    {"throttle-steer-left", RacePolicy::ThrottleSteerLeft},
                    {"drive", RacePolicy::Drive},
                    {"brake-late", RacePolicy::BrakeLate}};

}  // namespace

// On an unknown name it returns false and leaves out as it was.
bool ParseRacePolicy(const std::string& name, RacePolicy& out) {
  for (const auto& n : kPolicyNames) {
    if (name == n.name) {
      out = n.policy;
      return true;
    }
  }
  return false;
}

const char* RacePolicyName(RacePolicy policy) {
  for (const auto& n : kPolicyNames) {
    if (policy == n.policy) return n.name;
  }
  // A value missing from the table gets "?".
  return "?";
}

int TakeScriptedRaceArg(const std::string& arg, const char* value, ScriptedRaceArgs& args) {
  static const char* const kNames[] = {"--game",      "--kind",   "--course-seed",
                                       "--race-seed", "--policy", "--speed"};
  // Arguments that are not these options return 0 before the value is looked at, so the caller can
  // offer them to other parsers.
  if (std::find(std::begin(kNames), std::end(kNames), arg) == std::end(kNames)) return 0;
  if (value == nullptr) return -1;
  ScriptedRaceSetup& s = args.setup;
  long long n = 0;
  bool ok = false;
  if (arg == "--kind") {
    // The have-flag and ok both take the parse result, so a bad value never counts as given.
    ok = args.haveKind = ParseScriptedKind(value, s.kind);
  } else if (arg == "--policy") {
    ok = args.havePolicy = ParseRacePolicy(value, s.policy);
  } else if (arg == "--game") {
    ok = args.haveGame = ParseIntArg(value, 0, 1, n);
    s.game = static_cast<int>(n);
  } else if (arg == "--speed") {
    // The range 6..15 matches the clamp the constructor applies. raceSpeed changes only when the
    // parse succeeds.
    ok = ParseIntArg(value, 6, 15, n);
    if (ok) s.raceSpeed = static_cast<int>(n);
  } else {
    // Seeds take the full uint32 range. The option's name chooses which seed field, and which
    // have-flag, is written.
    ok = ParseIntArg(value, 0, UINT32_MAX, n);
    (arg == "--course-seed" ? s.courseSeed : s.raceSeed) = static_cast<uint32_t>(n);
    (arg == "--course-seed" ? args.haveCourseSeed : args.haveRaceSeed) = ok;
  }
  return ok ? 1 : -1;
}

// On an unknown name it returns false and leaves out unchanged.
bool ParseScriptedKind(const std::string& name, ScriptedKind& out) {
  if (name == "drag") {
    out = ScriptedKind::Drag;
  } else if (name == "road") {
    out = ScriptedKind::Road;
  } else if (name == "grudge") {
    out = ScriptedKind::Grudge;
  } else if (name == "aqueduct") {
    out = ScriptedKind::Aqueduct;
  } else {
    return false;
  }
  return true;
}

uint16_t PolicyInput(RacePolicy policy, const RaceState& race) {
  // While staging, every policy except JumpStart sends nothing. JumpStart holds throttle and shift
  // so that it is in gear at the green light.
  const bool staging = race.IsStaging();
  switch (policy) {
    case RacePolicy::Idle:
      return 0;
    case RacePolicy::JumpStart:
      if (staging) return InputFlag::Accelerate | InputFlag::Shift;
      return ThrottleAndShift(race, false);
    case RacePolicy::FullThrottle:
      return staging ? 0 : ThrottleAndShift(race, false);
    case RacePolicy::ThrottleSteerLeft:
      return staging ? 0 : ThrottleAndShift(race, false) | InputFlag::SteerLeft;
    case RacePolicy::Drive:
      return staging ? 0 : ThrottleAndShift(race, true) | KeepLane(race);
    case RacePolicy::BrakeLate:
      if (staging) return 0;
      // When braking is due, the brake replaces throttle and shifting for that tick, while
      // steering still runs.
      if (BrakeForRoadAhead(race)) return InputFlag::Brake | KeepLane(race);
      return ThrottleAndShift(race, true) | KeepLane(race);
  }
  // Reached only for a value outside the enum.
  return 0;
}

// Without fastCar the default CarParams are returned untouched.
hmrace::CarParams ScriptedCarParams(bool fastCar) {
  hmrace::CarParams p;
  if (fastCar) {
    p.carburetorKind = 2;
    p.transmissionClass = 3;
    p.engineClass = 2;
    p.manifoldClass = 4;
    p.tireClass = 2;
    p.weightClass = 0;
    p.roofChopped = true;
    p.bumperStripped1 = p.bumperStripped2 = true;
    p.mufflerRemoved = true;
  }
  return p;
}

ScriptedRace::ScriptedRace(const ScriptedRaceSetup& setup)
    : setup_(setup), planes_(hmrace::kTrackPlaneValues, 0) {
  const bool grudge = setup.kind == ScriptedKind::Grudge;
  // The variant is derived from the course seed, so one seed always gives the same course and
  // variant.
  const int variant = static_cast<int>(setup.courseSeed % hmrace::kTrackVariantRows);
  hmrace::BuildRaceCourse(planes_.data(), setup.courseSeed, variant, setup.game, ART_AMIGA, grudge);

  int kind = hmrace::RaceKind::Drag;
  switch (setup.kind) {
    case ScriptedKind::Drag:
      break;
    case ScriptedKind::Road:
      kind = setup.game == 1 ? hmrace::RaceKind::Hm2Road : hmrace::RaceKind::Road;
      break;
    case ScriptedKind::Grudge:
      kind = hmrace::RaceKind::Grudge;
      break;
    case ScriptedKind::Aqueduct:
      kind = hmrace::RaceKind::Aqueduct;
      // An aqueduct race discards the built planes and races on the channel instead.
      std::fill(planes_.begin(), planes_.end(), 0);
      hmrace::BuildAqueductChannel(channel_);
      break;
  }

  hmrace::RaceOptions options;
  // The speed is limited to 6..15, the same range that --speed accepts.
  options.raceSpeed = hmrace::Clamp(setup.raceSpeed, 6, 15);
  const hmrace::CarParams player = ScriptedCarParams(setup.fastCar);
  hmrace::CarParams opponent = player;
  // The opponent drives a copy of the player's car, differing only in a top-speed cap of 100.
  opponent.topSpeedCap = 100;
  race_.Init(planes_.data(), kind, player, opponent, setup.raceSeed, false, options);
  // Only an aqueduct race gets the channel; every other kind gets nullptr.
  race_.SetAqueductChannel(setup.kind == ScriptedKind::Aqueduct ? channel_ : nullptr);
  // A grudge race gives both cars the same start delay of 110.
  if (grudge) race_.SetStartDelays(110, 110);
}

bool ScriptedRace::Ended() const {
  return race_.IsRaceOverForPlayer() || race_.AnyCarFinished();
}

bool ScriptedRace::Won() const {
  // A finish does not count as a win once the player carries a race-ending flag, even if the
  // player was ahead.
  return !race_.IsRaceOverForPlayer() && race_.AnyCarFinished() && race_.IsPlayerAhead();
}

bool ScriptedRace::Step() {
  // The check comes first, so after the end or the cap a call changes nothing.
  if (Ended() || ticks_ >= kTickCap) return false;
  race_.Tick(PolicyInput(setup_.policy, race_), 1.0f);
  ++ticks_;
  // finishTick_ is set on the tick the race ends. If the cap stops the race first, it stays 0.
  if (Ended()) finishTick_ = ticks_;
  return true;
}

void ScriptedRace::Run() {
  while (Step()) {
  }
}

std::string RaceResultLine(bool won, const hmrace::RaceState& race, int finishTick) {
  // The longest line, with "lost" and a finish tick of 11 characters, is about 71 characters, so
  // 96 is enough.
  char line[96];
  std::snprintf(line, sizeof line, "result=%s endFlags=0x%04x opponentFlags=0x%04x finishTick=%d",
                won ? "won" : "lost", race.PlayerCar().endFlags, race.OpponentCar().endFlags, finishTick);
  return line;
}

std::string RaceTraceLine(int tick, const hmrace::RaceState& race) {
  const hmrace::CarState& p = race.PlayerCar();
  char line[128];
  std::snprintf(line, sizeof line, "tick=%d seg=%d lateral=%d speed=%d rpm=%d gear=%d oppseg=%d cop=%d", tick,
                p.segment, p.lateral, p.speed, p.rpm, p.gear, race.OpponentCar().segment, race.GetCopState());
  return line;
}

std::string ScriptedRace::ResultLine() const {
  // Won() is evaluated when this is called, so the result line reflects the race's current state.
  return RaceResultLine(Won(), race_, finishTick_);
}

std::string ScriptedRace::TraceLine() const {
  return RaceTraceLine(ticks_, race_);
}
