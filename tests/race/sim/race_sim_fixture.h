#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "race/sim/race_options.h"
#include "race/sim/race_records.h"
#include "race/sim/track_planes.h"

// A race on a flat, straight, empty course (every plane 0) that a test shapes segment by segment.
class RaceSimTest : public ::testing::Test {
 protected:
  void Start(int kind = hmrace::RaceKind::Road, const hmrace::CarParams& car = {}, uint32_t seed = 1,
             const hmrace::RaceOptions& options = {}) {
    race.Init(planes.data(), kind, car, car, seed, false, options);
  }
  // Skips the staging countdown.
  void StartRunning(int kind = hmrace::RaceKind::Road, const hmrace::CarParams& car = {}) {
    Start(kind, car);
    race.phase = hmrace::RacePhase::Running;
    race.startCountdown = 0;
  }
  void Set(hmrace::TrackPlane plane, int segment, int value) {
    hmrace::PlaneAt(planes.data(), plane, segment) = static_cast<uint16_t>(value);
  }
  void SetRange(hmrace::TrackPlane plane, int from, int to, int value) {
    for (int s = from; s <= to; ++s) Set(plane, s, value);
  }

  std::vector<uint16_t> planes = std::vector<uint16_t>(hmrace::kTrackPlaneValues, 0);
  hmrace::RaceState race;
};
