// The second game's DOS timing view: the music pauses while the engine pulses every 54 ms, and comes
// back afterwards unless the player had paused it before.
#include "audio/sound_service.h"
#include "garage/garage.h"

void Garage::Hm2TuningSoundStart() {
  SoundService* sound = GetContext().sound;
  hm2MusicWasPaused = false;
  if (!sound) return;
  hm2MusicWasPaused = sound->IsMusicPaused();
  sound->PauseMusic();
}

void Garage::Hm2TuningPulse(int tuneStep, bool odd) {
  if (SoundService* sound = GetContext().sound) sound->PulseBayEngine(tuneStep, odd);
}

void Garage::Hm2TuningSoundStop() {
  SoundService* sound = GetContext().sound;
  if (!sound) return;
  sound->StopPulsedBayEngine();
  if (!hm2MusicWasPaused) sound->ResumeMusic();
}
