#pragma once

// What the screens and widgets ask of the sound system: play an effect. The sound facade is one; a
// test hands over a recorder instead.
class SoundService {
 public:
  virtual ~SoundService() = default;
  // Plays sound effect id at the given sample rate (0 = its own) and volume (0..1).
  virtual void PlaySound(int id, int rate, float volume) = 0;
};
