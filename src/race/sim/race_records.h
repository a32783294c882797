#pragma once

#include <cstdint>

#include "race/sim/race_options.h"

// The plain records a race is simulated on: the physics input of a car, its gearing, its moving
// state, the opponent's decisions and the whole race. Copied by value; pointers are borrowed.
namespace hmrace {

// Physics input of one car, filled from a career car (or a car record) before it is rated or raced.
struct CarParams {
  int carburetorKind = 0;     // 0..2
  int transmissionClass = 2;  // 0..3; 0 is the automatic
  int engineClass = 2;        // 0 V6, 1 small V8, 2 big V8
  int manifoldClass = 0;      // 0..4 with the first game's tables, 0..8 with the second's
  int tireClass = 0;          // 0 stock, 1 brand name, 2 racing
  int weightClass = 4;        // 0..8
  int tuneDeviation = 0;      // first game: abs(8 - tune level), 0..8
  int tuneOffset = 0;         // second game: tune-bolt setting, -128..127
  int carburetorWear = 0;     // wear in hundredths of a percent, 0..10000
  int engineWear = 0;
  int transmissionWear = 0;
  int tireWear = 0;
  bool roofChopped = false;
  bool bumperStripped1 = false;
  bool bumperStripped2 = false;
  int exhaustKind = 0;  // 1 = tube headers
  int mufflerKind = 0;  // 1 = glass pack
  bool mufflerRemoved = false;
  int differentialKind = 1;  // 0 = 2.78:1, 1 = 3.73:1, 2 = 4.11:1
  int topSpeedCap = 130;     // 130 for the player, 100 for an opponent
  int driverAggression = 8;  // lower is more aggressive
  int driverReaction = 10;
};

// Engine behaviour of one gear index: band 0 up to band1Rpm, band 1 up to band2Rpm, band 2 up to
// band3Rpm (the red line, 5700). Gains are rpm added per tick with the throttle open, decays rpm
// lost per tick with it closed.
struct GearBands {
  int16_t band1Rpm = 0;
  int16_t gain0 = 0;
  int16_t decay0 = 0;
  int16_t band2Rpm = 0;
  int16_t gain1 = 0;
  int16_t decay1 = 0;
  int16_t band3Rpm = 0;
  int16_t gain2 = 0;
  int16_t decay2 = 0;
};

// Gear indices 0 (neutral) to 4; forward gears are 1..gearCount.
constexpr int kGearIndices = 5;

// Gearing and ratings derived from CarParams at race start.
struct CarPerformance {
  int gearCount = 4;  // forward gears, 3 or 4
  bool automatic = false;
  int16_t rpmPerMph[kGearIndices] = {};  // rpm = speed * rpmPerMph[gear] / 100
  GearBands gears[kGearIndices] = {};
  int16_t shiftRpm = 4500;   // the automatic's shift point, also every gear's band2Rpm
  int16_t drift = 2;         // how strongly curves push the car sideways
  int16_t performance = 70;  // the performance score, also the opponent's reference speed in mph
  int16_t topSpeed = 91;     // mph
};

// Bits of CarState::endFlags.
struct EndFlag {
  enum : uint16_t {
    Finished = 0x001,
    HitOpponent = 0x002,
    EngineBlown = 0x004,
    TireBlown = 0x008,
    TransmissionDropped = 0x010,
    Crashed = 0x020,
    Busted = 0x040,
    JumpedStart = 0x080,
    LeftLane = 0x100,
    GaveUp = 0x200,  // opponent only
  };
};
constexpr uint16_t kRaceOverMask = 0x1F6;  // the flags that end a race
constexpr uint16_t kCrashMask = 0x22;
constexpr uint16_t kDamageMask = 0x36;  // not set on an invulnerable player

// The simulation's own numbering; the career's race types differ.
struct RaceKind {
  enum : int { Drag = 0, Road = 1, Hm2Road = 2, Grudge = 3, Aqueduct = 4 };
};

struct RacePhase {
  enum : uint8_t { Staging = 0, Running = 1, Over = 2 };
};

// Moving state of one car.
struct CarState {
  int16_t speed = 0;  // mph, 0..130
  int16_t rpm = 1500;
  int16_t gear = 0;  // 0 neutral, 1..gearCount
  bool driveEngaged = false;
  int16_t steer = 0;  // -24..24, negative to the left
  int16_t yaw = 0;    // -24..24
  int16_t heading = 0;
  int16_t elevation = 0;
  int16_t lateral = 2560;
  int segment = 200;
  int16_t eighths = 0;  // 0..7
  int16_t scrollStep = 0;
  uint16_t endFlags = 0;
  bool onShoulder = false;
  int engineTicks = 0;
  int overRevTicks = 0;
  int lapDistance = 0;
  int engineStress = 0;
  int transmissionStress = 0;

  // Where the car stands on the course, in eighths of a segment.
  int Position() const { return segment * 8 + eighths; }
  // Called on the previous tick's copy with the current state as next: moves next back to where the
  // car stands after the fraction t of the tick, for drawing between ticks. A jump of more than 32
  // segments (a fly-by move) is left alone.
  void InterpolateInto(CarState& next, float t) const;
};

// The opponent's decision record.
struct OpponentAi {
  int16_t laneTarget = 2400;
  int16_t cruiseSpeed = 0;
  int16_t riskySpeed = 0;
  int16_t stallTicks = 0;
  bool gaveUp = false;
  bool laneLeft = false;
  bool laneSwapPending = false;
  bool canSwerve = false;
  bool inCurve = false;
  int16_t viewState = 0;  // 0..12
  int16_t previousView = 0;
  bool viewHidden = false;
  bool alongside = false;
  bool rammingFromBehind = false;
  uint8_t decision = 0;  // 0..5
  bool throttle = false;
  bool shift = false;
  int16_t easedTo = 0;
};

// One step of the Aqueduct's wall-ride script.
struct WallStep {
  int poseA = 0;  // roll shown by the view
  int lateralDelta = 0;
  int poseB = 0;  // rows the view moves down
  int headingDelta = 0;
};

struct SegmentBounds {
  int start;
  int finish;
};

// Start and finish segments of a race kind; any unknown kind is a first-game road race.
SegmentBounds CourseBounds(int raceKind);

// Bits of a tick's input, made by the race object from keyboard and game controller.
struct InputFlag {
  enum : uint16_t {
    Accelerate = 0x01,
    Brake = 0x02,
    SteerLeft = 0x04,
    SteerRight = 0x08,
    Shift = 0x10,  // one request
  };
};

// The police car's physics input.
CarParams CopCarParams();

// The whole race.
struct RaceState {
  const uint16_t* aqueductChannel = nullptr;  // borrowed, segments 0..370
  bool blockedThisTick = false;
  bool blockTestArmed = false;
  bool blockHit = false;
  WallStep wallSteps[10] = {};
  int wallStepCount = 0;
  int wallStepIndex = 0;
  int wallPoseA = 0;
  int wallPoseB = 0;
  const uint16_t* planes = nullptr;  // borrowed track planes; a tick does nothing without them
  int crashSlide = 0;                // -1, 0, +1
  int raceKind = RaceKind::Road;
  int startSegment = 200;
  int finishSegment = 1020;
  CarParams playerParams;
  CarParams opponentParams;
  CarPerformance playerPerf;
  CarPerformance opponentPerf;
  CarState player;
  CarState opponent;
  OpponentAi opponentAi;
  int16_t bumpTicks = 0;
  bool pushToggle = false;
  int16_t throttleLockTicks = 0;
  bool screechPending = false;
  bool finishDecided = false;
  bool playerAhead = false;
  int16_t opponentShiftRpm = 0;
  int16_t copState = 0;  // 0 not armed, 1 armed, 2 pursuing, 3 pursuing with the siren
  int copTriggerSegment = 0;
  int tireBlowSegment = 0;  // 0: no blow-out
  bool copAppeared = false;
  bool sirenOn = false;
  int16_t bustedSpeed = 0;
  bool invulnerable = false;
  bool againstKing = false;
  int16_t edgeLeft = 1500;
  int16_t edgeRight = 3300;
  int16_t aheadEdgeLeft = 1500;
  int16_t aheadEdgeRight = 3300;
  uint32_t rng = 0x2545F491u;          // the game's own starting value
  uint8_t phase = RacePhase::Running;  // a fresh record runs, for cruising
  int startCountdown = 0;
  int opponentStartDelay = 0;
  // The options snapshot taken at Init; the race reads nothing else of the settings.
  RaceOptions options;
  // The police car's gearing, made at Init so that a pursuit depends on nothing outside the record.
  CarPerformance copPerf;
  // The cause word of the crash the player took, or null (also for the causes that log nothing).
  const char* crashCause = nullptr;

  CarState& PlayerCar() { return player; }
  const CarState& PlayerCar() const { return player; }
  CarState& OpponentCar() { return opponent; }
  const CarState& OpponentCar() const { return opponent; }
  const CarPerformance& PlayerPerformance() const { return playerPerf; }
  const CarPerformance& OpponentPerformance() const { return opponentPerf; }
  OpponentAi& GetOpponentAi() { return opponentAi; }
  const OpponentAi& GetOpponentAi() const { return opponentAi; }

  int GetRaceKind() const { return raceKind; }
  int GetStartSegment() const { return startSegment; }
  int GetFinishSegment() const { return finishSegment; }
  int GetCrashSlide() const { return crashSlide; }
  uint8_t GetPhase() const { return phase; }
  bool IsStaging() const { return phase == RacePhase::Staging; }
  int GetStartCountdown() const { return startCountdown; }
  void SetBlockHit(bool hit) { blockHit = hit; }
  int GetWallPoseA() const { return wallPoseA; }
  int GetWallPoseB() const { return wallPoseB; }
  // The only kind in which the cop can appear.
  bool IsHm1RoadRace() const { return raceKind == RaceKind::Road; }
  int GetCopState() const { return copState; }
  int GetCopTriggerSegment() const { return copTriggerSegment; }
  int GetBustedSpeed() const { return static_cast<uint16_t>(bustedSpeed); }

  // Both cars at the segment, running, no staging (cruising through town).
  void ResetForCruise(int segment);
  // Staging ticks for the player's delay (at least one) and the opponent's delay relative to it.
  void SetStartDelays(int player, int opponent);
  bool AnyCarFinished() const;
  bool IsPlayerAhead() const { return playerAhead; }
  bool IsRaceOverForPlayer() const { return (player.endFlags & kRaceOverMask) != 0; }
  bool IsPlayerCrashed() const { return (player.endFlags & kCrashMask) != 0; }
  bool IsTireBlown() const { return (player.endFlags & EndFlag::TireBlown) != 0; }
  bool IsPlayerSkidding() const;
  bool IsSirenOn() const { return sirenOn; }
  // Return the event flag and clear it.
  bool TakeScreech();
  bool TakeCopAppeared();
  void SetInvulnerable(bool on) { invulnerable = on; }
  void SetAqueductChannel(const uint16_t* channel) { aqueductChannel = channel; }

  // Race start: both cars on the start line of the kind's course, their gearing, the staging
  // countdown, and whether a cop shows up and a worn tire blows, each drawn from its own stream of
  // the seed. planes are borrowed (null: a tick does nothing).
  void Init(const uint16_t* planes, int raceKind, const CarParams& playerParams,
            const CarParams& opponentParams, uint32_t seed, bool againstKing, const RaceOptions& options);
  // One simulation step with the input flags (InputFlag) and the analog steering strength (0..1).
  // Allocates nothing.
  void Tick(uint16_t inputFlags, float steerStrength);
  // Fly-by camera moves.
  void PlacePlayer(int segment, int eighths, int heading, int lateral, int elevation);
  void PlaceOpponent(int segment, int lateral);
  // The finish decision, once the first car reaches the finish, and the Finished flag once the
  // player stands.
  void CheckFinish();

  // The steps that move a car.
  void StepPlayerEngine(uint16_t inputFlags);
  void StepEngine(CarState& car, const CarPerformance& perf, bool throttle, bool brake, bool shift);
  void StepSteering(uint16_t inputFlags, float strength);
  void ApplyDrift(CarState& car, int drift);
  void AdvanceCar(CarState& car);
  void SettleAfterFinish();
  // Every end flag the player gets for damage goes through here; returns whether it was set (an
  // invulnerable player gets none of kDamageMask).
  bool SetPlayerEndFlag(uint16_t flag);

  // The crash test of a running tick, by race kind.
  void DetectCrash();
  void CheckHazard();
  void DetectAqueductCrash();
  // The crash line on standard error.
  void LogCrash(const char* cause) const;
  void ScrubSpeed();

  // The opponent's driver and the police.
  void SteerOpponent();
  void DriveOpponent();
  void SetOpponentSpeed(int mph);
  void UpdateCop();
  void SpawnCopCar();
  void CheckCopBust();
  void UpdateContact();
  void UpdateOpponentView();
  // Dollars owed after a bust: 20 up to 50 mph, 50 up to 80 mph, 75 above; 0 without a bust.
  int GetCopFine() const;

 private:
  // Sets Crashed through SetPlayerEndFlag; the cause's line is written only when the crash is taken.
  void TakeCrash(const char* cause);
};

}  // namespace hmrace
