#pragma once

// A race run through the game's own driving scene on a career started on game files, frame by frame
// on a game clock of its own: the frame's keys go to the race object, the scene decides the end and
// settles it on the career (money, wear, fuel, reputation, the police), and the result screens
// follow. Recording drives it with a scripted player over frames of uneven length drawn from a seed;
// replaying feeds a recording's frames back on a fresh career. The program's renderer (gRenderer)
// must exist; needs the game group (quernwick_core) at link time.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>

#include "audio/sound_service.h"
#include "career/car.h"
#include "career/career.h"
#include "career/part.h"
#include "career/part_compatibility.h"
#include "career/racer_pool.h"
#include "core/game_clock.h"
#include "core/random_engine.h"
#include "core/state.h"
#include "race/racing.h"
#include "race/sim/race_options.h"
#include "race/view/driving.h"
#include "support/pure/race_recording.h"
#include "town/grudge_night.h"

// The race type a scripted kind is challenged as.
inline RaceType SceneRaceType(ScriptedKind kind) {
  return kind == ScriptedKind::Drag       ? RACE_DRAG
         : kind == ScriptedKind::Grudge   ? RACE_GRUDGE_NIGHT
         : kind == ScriptedKind::Aqueduct ? RACE_AQUEDUCT
                                          : RACE_ROAD;
}

// The keys of a recorded frame of a scene race (up 01, down 02, left 04, right 08, space 10).
inline RaceInput SceneRaceKeys(uint16_t flags) {
  RaceInput in;
  in.up = (flags & 0x01) != 0;
  in.down = (flags & 0x02) != 0;
  in.left = (flags & 0x04) != 0;
  in.right = (flags & 0x08) != 0;
  in.space = (flags & 0x10) != 0;
  return in;
}

class SceneRace {
 public:
  // A fresh career on the game files in dataDir, made from the recording's career seed, with the
  // recording's money, its race pending against the recording's challenger (a grudge race as a run of a new
  // Vodada Divad night) and the driving scene entered.
  SceneRace(const RaceRecording& header, const std::filesystem::path& dataDir) {
    const SceneRaceSetup& setup = header.sceneSetup;
    SetTickSourceForTest([this] { return now_; });
    ReseedRandomEngineForTest(setup.careerSeed);
    RacerPool::SetSeedForTest(setup.careerSeed);
    State& state = GetState();
    state.Shutdown();
    try {
      state.Init(false, dataDir, true, header.game, setup.dos);
    } catch (...) {
      Restore();
      throw;
    }
    // The settings of the data folder's config stand aside for the recording's.
    hmrace::SetRaceSpeed(header.raceSpeed);
    hmrace::SetUncapTopSpeed(setup.uncapTopSpeed);
    hmrace::SetHm2FixBugs(setup.fixBugs);
    Career& career = state.GetCareer();
    career.SetRandomSeed(header.courseSeed);
    career.SetTrackVariant(static_cast<int>(header.courseSeed % 10));
    career.SetBankroll(setup.bankroll);
    const RaceType type = SceneRaceType(header.kind);
    if (type == RACE_GRUDGE_NIGHT) {
      night_ = state.GetGrudgeNight();
      night_->Start();
      if (setup.grudgeBreakout > 0) {
        // As the night pairs the player after a clean breakout run.
        night_->OnRunFinished(true, false, setup.grudgeBreakout, 0, false);
        const auto& field = night_->GetField();
        const int partner = GrudgeFindPartner(field.data(), 10);
        if (partner >= 0 && field[partner].id >= 0) Challenge(career, field[partner].id);
      }
      career.SetPendingRace(type, 0, false);
    } else {
      if (setup.opponent >= 0) Challenge(career, setup.opponent);
      career.SetPendingRace(type, setup.bet, setup.pinkSlip);
    }
    car_ = career.GetCurrentCarRef();
    if (setup.manualBox && car_) car_->SetGearbox(MakeTransmissionPart(TRANSMISSION_3SPEED_CHRYSLER));

    SceneContext context = state.MakeSceneContext();
    context.clock = [this] { return now_; };
    context.sound = &sound_;
    // The result screens' way out is a key after them, which a recording does not press.
    context.setScene = [](int) {};
    DrivingServices services;
    services.takePendingDestination = [](int*) { return false; };
    services.forceScene = [](int) {};
    services.frameDelta = [this] { return frameMs_; };
    services.grudgeNight = [this] { return night_; };
    driving_ = std::make_unique<Driving>();
    driving_->SetServices(services);
    driving_->Init(context, false);
    racing_ = driving_->GetRacing();
    racing_->FixRaceSeed(header.raceSeed);
    racing_->SetInputProvider([this] { return keys_; });
    driving_->OnSceneEnter();
  }
  ~SceneRace() {
    driving_->OnSceneLeave();
    driving_.reset();
    GetState().Shutdown();
    Restore();
  }
  SceneRace(const SceneRace&) = delete;
  SceneRace& operator=(const SceneRace&) = delete;

  // The race has been settled and its result shown.
  bool ResultShown() const { return driving_->IsResultShown() || driving_->HasWreckDialog(); }

  // One frame of the game: the keys held during it, the game clock on by its time, the fade, then
  // the scene's frame.
  void Frame(const RecordedFrame& f) {
    keys_ = SceneRaceKeys(f.flags);
    frameMs_ = f.dtMs;
    now_ += f.dtMs;
    driving_->UpdateFade();
    driving_->RenderFrame();
  }

  // The race's end as the race object holds it; the finish tick is the tick the scene stopped the
  // race on (0 while it runs).
  RaceEndRecord End() const {
    const hmrace::RaceState& race = racing_->GetRaceState();
    RaceEndRecord e;
    e.won = driving_->PlayerWon();
    e.endFlags = race.PlayerCar().endFlags;
    e.opponentFlags = race.OpponentCar().endFlags;
    e.finishTick = driving_->IsRaceOver() || ResultShown() ? racing_->GetTickCount() : 0;
    e.copFine = race.GetCopFine();
    e.engineStress = race.PlayerCar().engineStress;
    e.transmissionStress = race.PlayerCar().transmissionStress;
    e.tireBlown = race.IsTireBlown();
    return e;
  }

  SettledRecord Settled() const {
    Career& career = GetState().GetCareer();
    SettledRecord s;
    s.bankroll = career.GetBankroll();
    s.jailed = career.IsJailed();
    const auto& owned = career.GetOwnedCars();
    s.carKept = car_ && std::find(owned.begin(), owned.end(), car_) != owned.end();
    s.cars = static_cast<int>(owned.size());
    if (s.carKept) {
      s.engineWear = car_->GetEngine().wear;
      s.gearboxWear = car_->GetGearbox().wear;
      s.tireWear = car_->GetTires().wear;
      s.fuelTenths = car_->GetFuelTenths();
      s.tuneOffset = car_->GetTuneOffset();
    }
    const Reputation& rep = career.GetReputation();
    s.dragRep = rep.drag_rep;
    s.roadRep = rep.road_rep;
    s.aqueductRep = rep.aqueduct_rep;
    s.races = rep.races_completed;
    if (night_) {
      const GrudgeProgress& p = night_->GetProgress();
      s.grudge =
          std::to_string(p.stage) + "/" + std::to_string(p.status) + "/" + std::to_string(p.place) + "/";
      for (const hmrace::GrudgeFieldEntry& e : night_->GetField())
        s.grudge += e.level < 0 ? 'x' : static_cast<char>('0' + std::min(e.level, 9));
    }
    return s;
  }

  hmrace::RaceState& race() { return racing_->GetRaceState(); }
  Driving& driving() { return *driving_; }

 private:
  // The program's clock and the racer pool's seed as they were.
  static void Restore() {
    SetTickSourceForTest(nullptr);
    RacerPool::SetSeedForTest(std::nullopt);
  }
  // The roster's opponent of that index becomes the one raced, as when he walks into the diner; an
  // index the roster does not have leaves the race's stand-in rival.
  static void Challenge(Career& career, int opponent) {
    std::shared_ptr<Opponent> challenger = career.GetRoster().GetOpponent(opponent);
    if (!challenger) return;
    career.SetPendingOpponent(challenger);
    career.NextOpponent();
  }

  // Plays nothing: the race's sounds change nothing of its end.
  class SilentSound : public SoundService {
   public:
    void PlaySound(int, int, float) override {}
  };

  SilentSound sound_;
  std::unique_ptr<Driving> driving_;
  Racing* racing_ = nullptr;
  GrudgeNight* night_ = nullptr;
  std::shared_ptr<Car> car_;
  RaceInput keys_;
  uint64_t now_ = 1000;
  uint64_t frameMs_ = 0;
};

// Drives a race through the driving scene with a scripted player over frames of shortestMs to
// longestMs drawn from frameSeed, until the result is shown or maxFrames have passed, and returns its
// recording with the end reached. Space is let go between two shifts, so each shift the player asks
// for is one press.
inline RaceRecording RecordSceneRace(RaceRecording header, RacePolicy policy, uint32_t frameSeed,
                                     const std::filesystem::path& dataDir, uint16_t shortestMs = 12,
                                     uint16_t longestMs = 20, size_t maxFrames = 60000) {
  header.scene = true;
  header.frames.clear();
  SceneRace run(header, dataDir);
  std::mt19937 frames(frameSeed);
  bool spaceHeld = false;
  while (!run.ResultShown() && header.frames.size() < maxFrames) {
    RecordedFrame f;
    f.dtMs = static_cast<uint16_t>(shortestMs + frames() % (longestMs - shortestMs + 1u));
    const uint16_t wanted = run.driving().IsRaceOver() ? 0 : PolicyInput(policy, run.race());
    const bool space = (wanted & 0x10) && !spaceHeld;
    spaceHeld = space;
    f.flags = static_cast<uint16_t>((wanted & 0x0f) | (space ? 0x10 : 0));
    header.frames.push_back(f);
    run.Frame(f);
  }
  header.end = run.End();
  header.settled = run.Settled();
  return header;
}

// The end and settlement that a scene recording's frames give on a fresh career.
inline void ReplaySceneRace(const RaceRecording& recording, const std::filesystem::path& dataDir,
                            RaceEndRecord& end, SettledRecord& settled) {
  SceneRace run(recording, dataDir);
  for (const RecordedFrame& f : recording.frames) run.Frame(f);
  end = run.End();
  settled = run.Settled();
}
