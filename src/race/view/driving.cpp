#include "race/view/driving.h"

#include "core/state.h"

void Driving::OnSceneEnter() {
  int destination = -1;
  destination_ = GetState().TakePendingDestination(&destination) ? destination : -1;
}

void Driving::StartCruise(int, int destination) {
  destination_ = destination;
}
