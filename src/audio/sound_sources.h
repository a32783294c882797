#pragma once

// Where the music, the engine sound and the effects come from. The engine and effect sources are
// plain numbers in the order the settings store them.
enum MusicSource { MUSIC_NONE = 0, MUSIC_PC_SPEAKER = 1, MUSIC_AMIGA = 2, MUSIC_ADLIB = 3, MUSIC_C64 = 4 };
// Engine: 0 amiga, 1 adlib, 2 pcspeaker, 3 c64.
enum EngineSource { ENGINE_AMIGA = 0, ENGINE_ADLIB = 1, ENGINE_PC_SPEAKER = 2, ENGINE_C64 = 3 };
// Effects: 0 amiga, 1 pcspeaker, 2 adlib, 3 c64.
enum EffectsSource { SFX_AMIGA = 0, SFX_PC_SPEAKER = 1, SFX_ADLIB = 2, SFX_C64 = 3 };
