#pragma once

// Where the music, the engine sound and the effects come from. The engine and effect sources are
// plain numbers in the order the settings store them.
enum MusicSource {
  MUSIC_SOURCE_NONE = 0,
  MUSIC_SOURCE_PC_SPEAKER = 1,
  MUSIC_SOURCE_AMIGA = 2,
  MUSIC_SOURCE_ADLIB = 3,
  MUSIC_SOURCE_C64 = 4
};
// Engine: 0 amiga, 1 adlib, 2 pcspeaker, 3 c64.
enum EngineSource {
  ENGINE_SOURCE_AMIGA = 0,
  ENGINE_SOURCE_ADLIB = 1,
  ENGINE_SOURCE_PC_SPEAKER = 2,
  ENGINE_SOURCE_C64 = 3
};
// Effects: 0 amiga, 1 pcspeaker, 2 adlib, 3 c64.
enum EffectsSource {
  EFFECTS_SOURCE_AMIGA = 0,
  EFFECTS_SOURCE_PC_SPEAKER = 1,
  EFFECTS_SOURCE_ADLIB = 2,
  EFFECTS_SOURCE_C64 = 3
};
