#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "audio/chips/adlib_notes.h"
#include "support/pure/c64_test_programs.h"

// The synthetic game data's sound files that the kit lays beside the pictures: the second game's
// AdLib bank and songs, and the C64 disk with its four programs. The Amiga music and the PC-speaker
// tables have their writers in amiga_music_writer.h and pcspk_table_writer.h.

// Every instrument the AdLib effects and bay tone name, plus "lead" (a pure sine: its carrier alone
// sounds) and "bass"; all of them sound at once and hold while keyed.
std::vector<hm2mus::Patch> SyntheticAdlibPatches();
std::vector<uint8_t> MakeSyntheticAdlibBank();
// Song 0..2: a melody of eight half-second notes over a bass line, a different one each.
std::vector<uint8_t> MakeSyntheticAdlibSong(int song);
// The win piece: "lead" holding note 69 (block 4, F-number 579: 439.2 Hz) for two seconds.
std::vector<uint8_t> MakeSyntheticAdlibWinPiece();
constexpr int kSyntheticAdlibWinNote = 69;
// The files by their names: MHM.SND, MHMBEG.MUS, MHM24.MUS, MHM2.MUS, MHM21.MUS.
std::vector<std::pair<std::string, std::vector<uint8_t>>> MakeSyntheticAdlibFiles();

// The C64 programs: "seqbeg", "seqgar1" (also the effects and engine program) and "seqgar2" loop their
// tones; the win piece "wseq.o" stops by itself after two seconds.
c64test::TuneOptions SyntheticC64TuneOptions(const std::string& name);
std::vector<uint8_t> MakeSyntheticC64Program(const std::string& name);
// HOLLOWM1.D64 holding the four programs.
std::vector<uint8_t> MakeSyntheticC64Disk();
