#pragma once

// A race on the race object driven frame by frame on the game clock: each frame adds its time to
// the tick accumulator (capped at two tick lengths) and runs at most one simulation tick, a shift
// asked for waits for the next tick, and the race object decides the end, as in the driving scene.
// Recording drives it with a scripted player over frames of uneven length drawn from a seed;
// replaying feeds a recording's frames back. Needs the game group (quernwick_core) at link time.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>

#include "race/sim/race_math.h"
#include "race/sim/race_options.h"
#include "support/pure/race_recording.h"
#include "support/viewed_race.h"

class RecordedRace {
 public:
  explicit RecordedRace(const RaceRecording& header) : header_(header) {
    hmrace::SetRaceSpeed(header.raceSpeed);
    racing_ =
        MakeScriptedRacing(header.game, header.kind, header.courseSeed, header.raceSeed, assets_, career_);
  }

  bool Ended() const { return racing_->GetRaceResult() != 0; }

  // One frame with the input held during it; the view is drawn, which is how the Aqueduct's blocks
  // reach the simulation. Nothing once the race has ended.
  void Frame(const RecordedFrame& f) {
    if (Ended()) return;
    hmrace::RaceState& race = racing_->GetRaceState();
    const float tick = hmrace::TickSeconds(header_.raceSpeed);
    accumulator_ = std::min(accumulator_ + static_cast<float>(f.dtMs) / 1000.0f, 2 * tick);
    if (f.flags & hmrace::InputFlag::Shift) shiftPending_ = true;
    if (accumulator_ >= tick) {
      uint16_t flags = f.flags & ~hmrace::InputFlag::Shift;
      if (shiftPending_) flags |= hmrace::InputFlag::Shift;
      shiftPending_ = false;
      race.Tick(flags, static_cast<float>(f.steerPercent) / 100.0f);
      ++ticks_;
      if (race.IsRaceOverForPlayer() && race.GetCrashSlide() != 0 && slideTicks_ <= 7) {
        racing_->SetCrashSlideTicks(++slideTicks_);
      }
      accumulator_ -= tick;
    }
    racing_->CheckRaceEnd();
    if (Ended() && finishTick_ == 0) finishTick_ = ticks_;
    racing_->DrawRaceView();
  }

  RaceEndRecord End() const {
    const hmrace::RaceState& race = racing_->GetRaceState();
    RaceEndRecord e;
    e.won = racing_->GetRaceResult() == 1;
    e.endFlags = race.PlayerCar().endFlags;
    e.opponentFlags = race.OpponentCar().endFlags;
    e.finishTick = finishTick_;
    e.copFine = race.GetCopFine();
    e.engineStress = race.PlayerCar().engineStress;
    e.transmissionStress = race.PlayerCar().transmissionStress;
    e.tireBlown = race.IsTireBlown();
    return e;
  }
  hmrace::RaceState& race() { return racing_->GetRaceState(); }

 private:
  RaceRecording header_;
  AssetManager assets_;
  Career career_;
  std::unique_ptr<Racing> racing_;
  float accumulator_ = 0;
  bool shiftPending_ = false;
  int ticks_ = 0;
  int slideTicks_ = 0;
  int finishTick_ = 0;
};

// Drives a race with a scripted player over frames of 12 to 20 ms drawn from frameSeed, until it
// ends or maxFrames have passed, and returns its recording with the end reached.
inline RaceRecording RecordRace(RaceRecording header, RacePolicy policy, uint32_t frameSeed,
                                size_t maxFrames = 60000) {
  RecordedRace run(header);
  std::mt19937 frames(frameSeed);
  header.frames.clear();
  while (!run.Ended() && header.frames.size() < maxFrames) {
    RecordedFrame f;
    f.dtMs = static_cast<uint16_t>(12 + frames() % 9);
    f.flags = PolicyInput(policy, run.race());
    header.frames.push_back(f);
    run.Frame(f);
  }
  header.end = run.End();
  return header;
}

// The end that the recording's frames give on a fresh race.
inline RaceEndRecord ReplayRace(const RaceRecording& recording) {
  RecordedRace run(recording);
  for (const RecordedFrame& f : recording.frames) run.Frame(f);
  return run.End();
}
