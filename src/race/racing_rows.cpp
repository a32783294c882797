/*
 * Derives the car states the view draws from, and projects the road rows through the shared
 * row-projection helpers. A crash drop is passed to those helpers only when Game() is 1.
 */
#include "data/asset_manager.h"
#include "race/racing.h"
#include "race/sim/race_math.h"
#include "race/sim/road_geometry.h"

void Racing::InterpolateCarStates() {
  viewPlayer = race.PlayerCar();
  viewOpponent = race.OpponentCar();
  // During a crash slide, no blending happens. The player's car moves sideways by the slide times
  // n*100 and sinks by n(n+1)/2, so after 3 ticks it is 6 lower.
  if (crashSlideTicks > 0) {
    const int n = crashSlideTicks;
    viewPlayer.lateral = hmrace::Wrap16(viewPlayer.lateral + race.GetCrashSlide() * n * 100);
    viewPlayer.elevation = hmrace::Wrap16(viewPlayer.elevation - n * (n + 1) / 2);
    return;
  }
  const bool smooth = context_.assets && context_.assets->smooth_racing;
  if (flybyActive || !havePrevStates || !smooth) return;
  // The fraction of the current tick already elapsed, clamped to 0..1. Blending runs only with the
  // smooth option on, when previous states exist and no flyby is running.
  const float t =
      hmrace::ClampFloat(tickAccumulator / hmrace::TickSeconds(race.options.raceSpeed), 0.0f, 1.0f);
  prevPlayer.InterpolateInto(viewPlayer, t);
  prevOpponent.InterpolateInto(viewOpponent, t);
}

int Racing::ProjectX(const hmrace::CarState& viewer, int depth, int curve, int lateral) const {
  return hmrace::ProjectRowX(viewer.lateral, depth, curve, lateral);
}

int Racing::ProjectY(int depth, int elevation, int height) const {
  return hmrace::ProjectRowY(Game(), depth, elevation, height, Game() == 1 ? CrashDrop() : 0);
}

bool Racing::IsHm2RoadRace() const {
  return race.GetRaceKind() == hmrace::RaceKind::Hm2Road && !aqueductRace;
}

int Racing::ProjectRoadRows() {
  const int game = Game();
  return hmrace::ProjectRoadRows(trackPlanes, viewPlayer, race.GetRaceKind(), game,
                                 game == 1 ? CrashDrop() : 0, rows);
}
