#pragma once

// A whole race run through the race object instead of a bare race record: the course comes from a
// career made in code and the race object's own set-up, and with the view every tick is followed by
// a frame of the race view, which is what reports an Aqueduct block ahead to the simulation. Needs
// the game group (quernwick_core) at link time.
#include <cstdint>
#include <memory>
#include <string>

#include "career/career.h"
#include "core/scene_context.h"
#include "data/asset_manager.h"
#include "race/racing.h"
#include "support/pure/race_script.h"

struct ViewedRaceSetup {
  int game = 0;
  ScriptedKind kind = ScriptedKind::Drag;
  uint32_t courseSeed = 1;  // the career's seed; the track variant is the seed mod 10
  uint32_t raceSeed = 1;
  RacePolicy policy = RacePolicy::Idle;
  bool withView = false;
};

class ViewedRace {
 public:
  explicit ViewedRace(const ViewedRaceSetup& setup) : setup_(setup) {
    assets_.SetUpForTest(setup.game, false, nullptr);
    career_.SetRandomSeed(setup.courseSeed);
    career_.SetTrackVariant(static_cast<int>(setup.courseSeed % 10));
    const RaceType type = setup.kind == ScriptedKind::Drag       ? RACE_DRAG
                          : setup.kind == ScriptedKind::Grudge   ? RACE_GRUDGE_NIGHT
                          : setup.kind == ScriptedKind::Aqueduct ? RACE_AQUEDUCT
                                                                 : RACE_ROAD;
    career_.SetPendingRace(type, 0, false);
    SceneContext context;
    context.assets = &assets_;
    context.career = &career_;
    racing_ = std::make_unique<Racing>(context);
    racing_->FixRaceSeed(setup.raceSeed);
    racing_->SetDragRace(setup.kind == ScriptedKind::Drag);
    racing_->SetAqueductRace(setup.kind == ScriptedKind::Aqueduct);
    racing_->SetupRace();
  }

  // One tick with the policy's input, then the frame when viewed; false once the race has ended or
  // the tick cap is reached.
  bool Step() {
    if (Ended() || ticks_ >= ScriptedRace::kTickCap) return false;
    hmrace::RaceState& race = racing_->GetRaceState();
    race.Tick(PolicyInput(setup_.policy, race), 1.0f);
    if (setup_.withView) racing_->DrawRaceView();
    ++ticks_;
    return true;
  }
  bool Ended() const {
    hmrace::RaceState& race = racing_->GetRaceState();
    return race.IsRaceOverForPlayer() || race.AnyCarFinished();
  }
  bool Won() const {
    const hmrace::RaceState& race = racing_->GetRaceState();
    return !race.IsRaceOverForPlayer() && race.AnyCarFinished() && race.IsPlayerAhead();
  }
  int ticks() const { return ticks_; }
  // The lines race-sim prints, as the scripted race gives them.
  std::string ResultLine() const {
    return RaceResultLine(Won(), racing_->GetRaceState(), Ended() ? ticks_ : 0);
  }
  std::string TraceLine() const { return RaceTraceLine(ticks_, racing_->GetRaceState()); }
  Racing& racing() { return *racing_; }
  hmrace::RaceState& race() { return racing_->GetRaceState(); }

 private:
  ViewedRaceSetup setup_;
  AssetManager assets_;
  Career career_;
  std::unique_ptr<Racing> racing_;
  int ticks_ = 0;
};
