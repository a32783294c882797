#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "audio/chips/amiga_music_data.h"

// Writes the Amiga version's music files in the layouts the player reads: "mhm.note" (songs of four
// voice sequences, each ended by 0xFF, the song by 0xEF), "hml.ins" (10-byte records, 18 for the
// second game) and "hml.env" (32-byte records), all big-endian.

// One song: four voice sequences as they are, each followed by 0xFF; then 0xEF when `endMark`.
std::vector<uint8_t> AmigaSongBytes(const std::array<std::vector<uint8_t>, 4>& voices, bool endMark = true);
std::vector<uint8_t> AmigaInstrumentBytes(const std::vector<AmigaInstrumentDef>& instruments,
                                          bool secondGame);
std::vector<uint8_t> AmigaEnvelopeBytes(const std::vector<AmigaEnvelopeDef>& envelopes);

// The synthetic kit's music, over the synthetic hml1.wave (support/pure/amiga_wave_writer.h): four
// songs and seven instruments. Instrument 0 is a held square of 8-byte cycles (note n sounds at
// 3579545 / period(n + 84) / 8 Hz), 1 a held square of 20-byte cycles, 2, 5 and 6 decaying notes; song
// 2 holds note 12 on voice 0 for 200 sequencer steps (about 414 Hz), song 3 is the win piece.
struct SyntheticAmigaMusic {
  std::vector<uint8_t> notes;
  std::vector<uint8_t> instruments;
  std::vector<uint8_t> envelopes;
};
SyntheticAmigaMusic MakeSyntheticAmigaMusic(bool secondGame);
// Bytes per cycle of the square waves of instrument 0 and instrument 1.
constexpr int kSyntheticAmigaLeadCycle = 8;
constexpr int kSyntheticAmigaBassCycle = 20;
