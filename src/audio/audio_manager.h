#pragma once

// The sound facade. Only what the application core calls exists so far; the sound back-ends come
// later. No instance is made yet, so every caller sees a run without sound.
class AudioManager {
 public:
  AudioManager() = default;
  virtual ~AudioManager() = default;

  // Once a frame while the game runs: starts another song when the current one has ended.
  void Update() {}
  // Pauses the music and every playing device (remembering which); ResumeAll undoes exactly that.
  void PauseAll() {}
  void ResumeAll() {}
  // Plays sound effect id at the given sample rate (0 = its own) and volume (0..1).
  void PlaySound(int id, int rate, float volume) { (void)id, (void)rate, (void)volume; }
};
