/*
 * Advances a car one tick at a time: engine and gearbox, steering, sideways drift and forward
 * movement along the segments. StepEngine turns throttle, brake and shift into rpm, gear and speed
 * using the car's CarPerformance bands. AdvanceCar turns that speed into eighths of a segment and
 * stores the step in scrollStep. ApplyDrift reads scrollStep, so its push follows the step of the
 * latest AdvanceCar. Curve and elevation are read from planes at the car's segment, and each of
 * those reads is skipped while planes is null. Damage to the player goes through SetPlayerEndFlag,
 * so invulnerability can hold it back.
 */
#include "race/sim/car_motion.h"

#include <algorithm>
#include <cstdlib>

#include "race/sim/aqueduct_channel.h"
#include "race/sim/plane_lookup.h"
#include "race/sim/race_math.h"
#include "race/sim/race_random.h"
#include "race/sim/race_records.h"

namespace hmrace {
namespace {

// An automatic is capped at 5690 rpm, below the 5700 red line, so its over-rev test never fires.
constexpr int kIdleRpm = 1500;
constexpr int kRedLine = 5700;
constexpr int kAutomaticLimit = 5690;
constexpr int kStressRpm = 5000;
// Engine or gearbox wear plus stress above 9899 ends the race for that part.
constexpr int kWornOut = 9899;

// A gear count may claim more forward gears than the per-gear records hold; the car never shifts
// beyond the last record, and every gear index is kept inside them.
int TopGear(const CarPerformance& perf) {
  // The gear count is clamped into 0..kGearIndices-1, so a table claiming more gears than there
  // are records cannot index past them.
  return Clamp(perf.gearCount, 0, kGearIndices - 1);
}
int GearIndex(int gear, const CarPerformance& perf) {
  return Clamp(gear, 0, TopGear(perf));
}

}  // namespace

int ScrollStepForSpeed(int mph) {
  if (mph <= 0) return 0;
  // For example, 50 mph gives 50/14 + 1 = 4 and 97 mph gives 7, while 98 mph gives 8 and 129 mph
  // gives 8 + 31/4 = 15, so the two ranges join without a gap.
  if (mph < 98) return mph / 14 + 1;
  if (mph < 130) return 8 + (mph - 98) / 4;
  return 16;
}

int16_t LerpShort(float t, int16_t a, int16_t b) {
  return Wrap16(a + RoundToInt(static_cast<float>(b - a) * t));
}

void CarState::InterpolateInto(CarState& next, float t) const {
  const int a = Position();
  const int d = next.Position() - a;
  // Positions more than 256 apart are not blended, and next keeps all its own fields.
  if (std::abs(d) > 256) return;
  const int p = a + RoundToInt(static_cast<float>(d) * t);
  // Splits the blended position back into segment and eighths of a segment.
  next.segment = p / 8;
  next.eighths = Wrap16(p % 8);
  next.lateral = LerpShort(t, lateral, next.lateral);
  next.heading = LerpShort(t, heading, next.heading);
  next.elevation = LerpShort(t, elevation, next.elevation);
}

bool RaceState::SetPlayerEndFlag(uint16_t flag) {
  // If the flag carries any damage bit, none of its bits are set under invulnerability, including
  // non-damage bits in the same flag.
  if (invulnerable && (flag & kDamageMask)) return false;
  player.endFlags |= flag;
  return true;
}

void RaceState::StepPlayerEngine(uint16_t inputFlags) {
  bool throttle = (inputFlags & InputFlag::Accelerate) != 0;
  // The lock counts down once per call and forces throttle off while positive; brake and shift
  // still pass through.
  if (throttleLockTicks > 0) {
    --throttleLockTicks;
    throttle = false;
  }
  StepEngine(player, playerPerf, throttle, (inputFlags & InputFlag::Brake) != 0,
             (inputFlags & InputFlag::Shift) != 0);
}

void RaceState::StepEngine(CarState& car, const CarPerformance& perf, bool throttle, bool brake, bool shift) {
  // The player is recognised by address, so only the player member uses playerParams and the
  // invulnerability check.
  const bool isPlayer = &car == &player;
  const CarParams& params = isPlayer ? playerParams : opponentParams;
  const auto fail = [&](uint16_t flag) {
    if (isPlayer) {
      SetPlayerEndFlag(flag);
    } else {
      car.endFlags |= flag;
    }
  };

  const GearBands& bands = perf.gears[GearIndex(car.gear, perf)];
  int rpm = car.rpm;
  int speed = car.speed;
  int gain = bands.gain0;
  int decay = bands.decay0;
  // Picks the band from the rpm before this tick: with band1Rpm 2900 and band2Rpm 4500, rpm 3000
  // takes gain1 and decay1, and rpm 4600 takes gain2 and decay2.
  if (rpm > bands.band2Rpm) {
    gain = bands.gain2;
    decay = bands.decay2;
  } else if (rpm > bands.band1Rpm) {
    gain = bands.gain1;
    decay = bands.decay1;
  }

  // Past the finish the inputs become brake only, and 15 mph more is taken off on top of the brake
  // cut below.
  if (car.segment > finishSegment) {
    throttle = false;
    brake = true;
    if (speed > 15) speed -= 15;
  }
  if (throttle) {
    rpm += gain;
  } else if (rpm > kIdleRpm) {
    rpm = std::max(kIdleRpm, rpm - decay);
  }
  if (perf.automatic) rpm = std::min(rpm, kAutomaticLimit);
  // Over-rev is judged before the clamp, since after it rpm can never exceed the red line.
  const bool overRev = rpm > kRedLine;
  rpm = std::min(rpm, kRedLine);

  if (throttle && overRev) {
    ++car.overRevTicks;
    const int wear = Clamp(params.engineWear + car.engineStress, 0, 10000);
    // Tolerance shrinks with wear: wear 3200 allows 15 − 3 = 12 ticks and blows on the 13th in a
    // row, and wear 10000 allows 5. The counter clears only once rpm drops below the red line.
    if (car.overRevTicks > std::max(1, 15 - wear / 1000)) fail(EndFlag::EngineBlown);
  } else if (rpm < kRedLine) {
    car.overRevTicks = 0;
  }

  if (rpm > kStressRpm) {
    ++car.engineStress;
    ++car.transmissionStress;
  }
  // One stress point every 16 engine ticks, whatever the rpm.
  if ((car.engineTicks + 1) % 16 == 0) ++car.engineStress;
  if (params.engineWear + car.engineStress > kWornOut) fail(EndFlag::EngineBlown);

  const int top = TopGear(perf);
  int gear = GearIndex(car.gear, perf);
  bool shiftNow = false;
  if (shift) {
    // An explicit shift goes up with throttle and down without it, and does nothing already at the
    // top or at 0.
    shiftNow = throttle ? gear < top : gear > 0;
  } else if (perf.automatic && throttle && (!isPlayer || car.driveEngaged)) {
    // The automatic shifts up only under throttle, out of neutral or at shiftRpm; for the player
    // it shifts only while drive is engaged.
    shiftNow = gear == 0 || (rpm >= perf.shiftRpm && gear < top);
  }
  if (shiftNow) {
    // A shift above 5000 rpm adds 15 stress, any other shift 3.
    car.transmissionStress += rpm > kStressRpm ? 15 : 3;
    const int total = params.transmissionWear + car.transmissionStress;
    bool broken = total > kWornOut;
    // The draw is made only for a manual box shifted up hard, so the stream stays as the game's.
    if (!perf.automatic && throttle && rpm > kStressRpm && total / 100 + 99 >= NextRandom(rng, 3277)) {
      broken = true;
    }
    if (broken) fail(EndFlag::TransmissionDropped);
    gear = throttle ? std::min(gear + 1, top) : std::max(gear - 1, 0);
    // After an upshift rpm matches the new ratio: at 40 mph with 10000 rpm per 100 mph it becomes
    // 4000, kept within 1505..5700.
    if (gear > 0) rpm = std::min(std::max(1505, speed * perf.rpmPerMph[gear] / 100), kRedLine);
  }

  // The toggle comes after the shift decision, so it takes effect from the next tick's automatic
  // upshift.
  if (isPlayer && perf.automatic) {
    if (shift) car.driveEngaged = !car.driveEngaged;
    // Drive drops out in neutral, or at 4 mph or less off the throttle while in gear; disengaged
    // drive forces neutral.
    if ((speed <= 4 && !throttle && gear > 0) || gear == 0) car.driveEngaged = false;
    if (!car.driveEngaged) gear = 0;
  }

  // Neutral uses gear 1's ratio, and a ratio of at least 1 keeps the divisions below from dividing
  // by zero.
  const int ratio = std::max<int>(1, perf.rpmPerMph[GearIndex(std::max(gear, 1), perf)]);
  if (brake || (car.onShoulder && speed > 8)) {
    // Braking at 64 mph removes 64/16 + 2 = 6, giving 58, and rpm follows the new speed.
    speed = std::max(0, speed - (speed / 16 + 2));
    rpm = std::max(kIdleRpm, speed * ratio / 100);
  } else if (gear == 0) {
    if (speed > 0) {
      --speed;
      // Neutral coasts down 1 mph a tick, with rpm tied to speed at 30 per mph above idle.
      rpm = speed * 30 + kIdleRpm;
    }
  } else {
    // In gear speed follows rpm: 3000 rpm at 5000 per 100 mph gives 60 mph.
    speed = rpm * 100 / std::max<int>(1, perf.rpmPerMph[gear]);
  }
  speed = Clamp(speed, 0, 130);

  car.gear = Wrap16(gear);
  car.rpm = Wrap16(rpm);
  car.speed = Wrap16(speed);
  // Distance grows by the clamped speed each tick.
  car.lapDistance += speed;
  ++car.engineTicks;
}

void RaceState::StepSteering(uint16_t inputFlags, float strength) {
  const uint16_t lr = inputFlags & (InputFlag::SteerLeft | InputFlag::SteerRight);
  int dir = lr == InputFlag::SteerLeft ? -1 : lr == InputFlag::SteerRight ? 1 : 0;
  if (player.segment > finishSegment) dir = 0;
  // Strength 0.5 allows a lock of 12; out-of-range strength is clamped to 0..1 first.
  const int maxSteer = Clamp(RoundToInt(ClampFloat(strength, 0.0f, 1.0f) * 24), 0, 24);

  int s = player.steer;
  int y = player.yaw;
  // Steering the same way: the lock grows by 2 a tick, starting from the yaw if the yaw already
  // leans further that way. Past the maximum it is held there or, when above it, sinks 2 a tick:
  // with a maximum of 12, a lock of 20 becomes 18.
  if (dir != 0 && (s == 0 || Sign(s) == dir)) {
    if (Sign(y) == dir && std::abs(s) < std::abs(y)) s = y;
    int v = dir * 2 + s;
    if (std::abs(v) > maxSteer) v = Sign(s) * std::max(maxSteer, std::abs(s) - 2);
    s = Clamp(v, -24, 24);
    y = s;
  } else {
    // Releasing or reversing the steering centres it at once.
    s = 0;
  }
  // Yaw eases toward zero by a quarter plus one each tick: 20 becomes 14, −20 becomes −14, and 1
  // or −1 becomes 0.
  if (y < 0) {
    y = y + (-y >> 2) + 1;
  } else if (y > 0) {
    y = y - (y >> 2) - 1;
  }
  player.steer = Wrap16(s);
  player.yaw = Wrap16(y);
  // Heading changes only with the wheel turned, the car moving and planes present.
  if (s == 0 || player.speed == 0 || planes == nullptr) return;

  const int c = SignedPlaneAtSegment(planes, TrackPlane::Curve, player.segment);
  // The halving shifts toward minus infinity, so the game turned a little more to the right than
  // to the left for the same lock.
  if (std::abs(player.heading - s - c) <= 199) player.heading = Wrap16(player.heading - (s >> 1) - 1);
}

void RaceState::ApplyDrift(CarState& car, int drift) {
  if (&car == &player && (car.endFlags & EndFlag::TireBlown)) {
    // A blown tire pulls to the right, and curves no longer push.
    car.lateral = Wrap16(car.lateral + 25);
    return;
  }
  const int c = planes ? SignedPlaneAtSegment(planes, TrackPlane::Curve, car.segment) : 0;
  // Pushes the car across by its heading off the curve, times the step plus tire drift, over four:
  // heading 20 on a straight with step 8 and drift 4 moves it 60 to the left.
  car.lateral = Wrap16(car.lateral - (car.heading - c) * (car.scrollStep + drift) / 4);
}

void RaceState::AdvanceCar(CarState& car) {
  const int before = car.segment;
  int step = ScrollStepForSpeed(car.speed);
  // The block check applies only to the player in the Aqueduct with a channel loaded, and
  // blockedThisTick is cleared at each such call.
  if (&car == &player && raceKind == RaceKind::Aqueduct && aqueductChannel != nullptr) {
    blockedThisTick = false;
    // A stop disarms the test, so the tick after a stop only rearms and the car moves freely.
    // Without a stop the test stays armed.
    if (blockTestArmed) {
      const int b = car.segment + 2;
      // Looks at the channel entry two segments ahead, and only when this step would cross into
      // the next segment; a hit parks the car at eighths 7 without moving.
      if (car.eighths + step > 7 && b >= 0 && b <= kAqueductLastSegment &&
          IsAqueductBlock(aqueductChannel[b]) && AqueductBlockCovers(aqueductChannel[b], car.lateral)) {
        car.eighths = 7;
        step = 0;
        blockTestArmed = false;
        blockedThisTick = true;
      }
    } else {
      blockTestArmed = true;
    }
  }
  car.scrollStep = Wrap16(step);
  int eighths = car.eighths + step;
  // A step of up to 16 can cross two segments: eighths 6 plus step 16 is 22, which moves 2
  // segments and leaves 6.
  if (eighths >= 8) {
    car.segment += eighths >> 3;
    eighths &= 7;
  }
  car.eighths = Wrap16(eighths);
  // Elevation is refreshed, and the finish settling runs, only on ticks that enter a new segment.
  if (car.segment != before && planes != nullptr) {
    car.elevation = Wrap16(SignedPlaneAtSegment(planes, TrackPlane::Elevation, car.segment));
    if (&car == &player && car.segment > finishSegment) SettleAfterFinish();
  }
}

void RaceState::SettleAfterFinish() {
  // The player is steered into the lane away from the opponent: 2080 if the opponent is beyond
  // 2400, else 2560.
  const int lane = opponent.lateral > 2400 ? 2080 : 2560;
  if (std::abs(player.lateral - lane) > 100) {
    // A far car moves to within 100 of the lane in one step and snaps onto it at the next new
    // segment: 2900 becomes 2660 and then 2560.
    player.lateral = Wrap16(player.lateral > lane ? lane + 100 : lane - 100);
  } else {
    player.lateral = Wrap16(lane);
  }
  const int c = planes ? SignedPlaneAtSegment(planes, TrackPlane::Curve, player.segment) : 0;
  if (player.heading != c) {
    // The heading snaps to the curve, and the difference returns as yaw at twice its size, within
    // ±24: 5 off the curve gives yaw 10.
    player.yaw = Wrap16(Clamp((player.heading - c) * 2, -24, 24));
    player.heading = Wrap16(c);
  }
}

}  // namespace hmrace
