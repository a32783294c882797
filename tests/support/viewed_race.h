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

// The race object with a race of the kind set up from a career made in code: its seed the course
// seed, its track variant the course seed mod 10, the kind as its pending race; the race seed fixed.
// assets and career must outlive it.
inline std::unique_ptr<Racing> MakeScriptedRacing(int game, ScriptedKind kind, uint32_t courseSeed,
                                                  uint32_t raceSeed, AssetManager& assets, Career& career) {
  assets.SetUpForTest(game, false, nullptr);
  career.SetRandomSeed(courseSeed);
  career.SetTrackVariant(static_cast<int>(courseSeed % 10));
  const RaceType type = kind == ScriptedKind::Drag       ? RACE_DRAG
                        : kind == ScriptedKind::Grudge   ? RACE_GRUDGE_NIGHT
                        : kind == ScriptedKind::Aqueduct ? RACE_AQUEDUCT
                                                         : RACE_ROAD;
  career.SetPendingRace(type, 0, false);
  SceneContext context;
  context.assets = &assets;
  context.career = &career;
  auto racing = std::make_unique<Racing>(context);
  racing->FixRaceSeed(raceSeed);
  racing->SetDragRace(kind == ScriptedKind::Drag);
  racing->SetAqueductRace(kind == ScriptedKind::Aqueduct);
  racing->SetupRace();
  return racing;
}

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
    racing_ = MakeScriptedRacing(setup.game, setup.kind, setup.courseSeed, setup.raceSeed, assets_, career_);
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
