#pragma once

#include "core/scene.h"

// Cruising through town and racing. Stand-in: a plain scene that takes the cruise destination on
// entry.
class Driving : public Scene {
 public:
  void OnSceneEnter() override;
  // Starts a cruise towards scene 0, 1 or 2.
  void StartCruise(int startSegment, int destination);
  // Debug panel only: a faked race result ending with a speeding ticket.
  void DebugShowTicket() {}
  // The destination of the cruise under way; -1 when none.
  int GetCruiseDestination() const { return destination_; }

 private:
  int destination_ = -1;
};
