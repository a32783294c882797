// Stand-in: the DOS tuning view is silent. The engine does not pulse and the music plays on, since
// the sound service has no pulsed bay engine and no music pause yet; these record nothing.
#include "garage/garage.h"

void Garage::Hm2TuningSoundStart() {
  hm2MusicWasPaused = false;
}

void Garage::Hm2TuningPulse(int tuneStep, bool odd) {
  (void)tuneStep;
  (void)odd;
}

void Garage::Hm2TuningSoundStop() {}
