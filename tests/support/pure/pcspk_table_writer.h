#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "audio/chips/pcspk_music.h"
#include "support/pure/dos_exe_builder.h"

// Places the DOS games' PC-speaker tables in a synthetic HM.EXE at the places the readers look.

using PcSpeakerLoopNotes = std::vector<std::pair<uint16_t, uint16_t>>;  // (duration, divisor)
using PcSpeakerVibrato = std::array<uint16_t, 8>;

// The first game: the sound driver's code, the note table (segments each ended by a note of duration
// 0; the first segment must begin with the table's three fixed notes), five loop tunes and the two
// vibrato tables (loops 0..2 use table 1, loop 3 table 0).
void PlaceHm1PcSpeakerMusic(DosExeBuilder& exe, const std::vector<PcSpeakerSong>& segments,
                            const std::array<PcSpeakerLoopNotes, 5>& loops,
                            const std::array<PcSpeakerVibrato, 2>& tables);

// The second game's loop parameters: vibrato table 0..2, scale (0: no vibrato), vibrato length.
struct Hm2LoopParameters {
  uint16_t table = 0;
  uint16_t scale = 0;
  uint16_t length = 8;
};

// The second game, in its data segment: the signature, six loop tunes (loop 4's first note is the
// signature itself, (1, 36488); loop 4's notes given here follow it), the parameters of loops 0..4
// (loop 5 shares loop 3's), three vibrato tables, the song segments and their play order (repeat
// counts; the reader ends it at a negative value or the last segment).
void PlaceHm2PcSpeakerMusic(DosExeBuilder& exe, const std::vector<PcSpeakerSong>& segments,
                            const std::vector<int16_t>& order, const std::array<PcSpeakerLoopNotes, 6>& loops,
                            const std::array<Hm2LoopParameters, 5>& parameters,
                            const std::array<PcSpeakerVibrato, 3>& tables);

// The synthetic kit's tables: the first game's 18 segments (segment 1 begins with the note (3, 2280),
// 523.3 Hz) and loops; the second game's two songs and loops.
void PlaceSyntheticPcSpeakerMusic(DosExeBuilder& exe, int game);
