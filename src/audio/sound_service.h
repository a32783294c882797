#pragma once

#include <cstdint>

// What the screens and widgets ask of the sound system: effects, and the engine loop of the car that
// drives through a scene. The sound facade is one; a test hands over a recorder instead. The engine
// operations do nothing unless the sound system has an engine sound.
class SoundService {
 public:
  virtual ~SoundService() = default;
  // Plays sound effect id at the given sample rate (0 = its own) and volume (0..1).
  virtual void PlaySound(int id, int rate, float volume) = 0;
  // As PlaySound, for a sound of a fixed script (the intro's): where a game effect that finds a long
  // backlog of effects waiting is dropped, this one waits its turn, so every sound of the script is
  // heard, in order.
  virtual void PlayScriptedSound(int id, int rate, float volume) { PlaySound(id, rate, volume); }

  // Only loop 0, the engine, exists. volume 0..1.
  virtual int StartLoop(int loop, float volume) {
    (void)loop, (void)volume;
    return 0;
  }
  virtual void StopLoop(int loop) { (void)loop; }
  // The PC-speaker and AdLib engine tones are louder without a muffler.
  virtual void SetMufflerRemoved(bool removed) { (void)removed; }
  // The engine tone as an Amiga period (lower is higher) and an Amiga volume (28 is full).
  virtual void SetEnginePeriod(int16_t period, int volume) { (void)period, (void)volume; }
  // The scene car's distance from where it stops, for the engine sources that follow the motion.
  virtual void SetEngineMotion(int offset) { (void)offset; }
  // The engine bay's idle, offset = how far the engine is out of tune (0 in tune).
  virtual void StartBayEngine(int offset) { (void)offset; }
  virtual void SetBayEngineTune(int offset) { (void)offset; }
  virtual void StopBayEngine() {}
  // The second game's DOS timing view: the engine pulses with the tune step on each phase.
  virtual void PulseBayEngine(int offset, bool phase) { (void)offset, (void)phase; }
  virtual void StopPulsedBayEngine() {}
  // The hum of wheels rolling across the garage floor.
  virtual void StartTireChangeHum() {}
  virtual void StopTireChangeHum() {}
  // The race's engine tone follows the engine speed.
  virtual void SetEngineRpm(int16_t rpm) { (void)rpm; }
  // The C64 effects play their off-road noise while it is on.
  virtual void SetOffRoad(bool on) { (void)on; }

  // One note of the Amiga music's chime instrument on two voices at a Paula period (the intro's cues).
  virtual void PlayAmigaChime(int voiceA, int period, int voiceB) {
    (void)voiceA, (void)period, (void)voiceB;
  }
  // The music of the chosen source: from its start again, stopped, or the source's win piece.
  virtual void RestartMusic() {}
  virtual void StopMusic() {}
  virtual void PlayWinPiece() {}
  virtual void PauseMusic() {}
  virtual void ResumeMusic() {}
  virtual bool IsMusicPaused() const { return false; }
};
