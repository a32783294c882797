#pragma once

#include <string>

#include "core/scene.h"

// Vodada Divad. Stand-in: a plain scene that keeps the last run it was told of and counts the runs
// and the wins; it has no ladder, prize or labels yet, and its round text is empty.
class GrudgeNight : public Scene {
 public:
  struct Run {
    bool won = false;
    bool failed = false;
    int runTime = 0;
    int losingMargin = 0;
    bool leftLane = false;
  };

  // Resets and starts the event.
  void Start() {
    runs_ = 0;
    wins_ = 0;
    lastRun_ = Run();
  }

  // The race end's report of one run.
  void OnRunFinished(bool won, bool failed, int runTime, int losingMargin, bool leftLane) {
    lastRun_ = Run{won, failed, runTime, losingMargin, leftLane};
    ++runs_;
    if (won) ++wins_;
  }
  // The text shown after a run.
  std::string RoundResultText() const { return std::string(); }

  int GetRuns() const { return runs_; }
  int GetWins() const { return wins_; }
  const Run& GetLastRun() const { return lastRun_; }

 private:
  int runs_ = 0;
  int wins_ = 0;
  Run lastRun_;
};
