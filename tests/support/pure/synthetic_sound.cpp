/*
 * Builds the synthetic sound data in memory: eleven AdLib instruments written as a bank, three
 * eight-beat songs and a win piece as AdLib song files, and four C64 programs laid on a D64 image.
 * The songs choose instruments by their place in SyntheticAdlibPatches, so lead must stay first
 * and bass second.
 */
#include "support/pure/synthetic_sound.h"

#include "support/pure/adlib_bank_writer.h"
#include "support/pure/adlib_song_writer.h"
#include "support/pure/d64_writer.h"

namespace {

// An instrument that sounds at once and holds while keyed: the modulator (level `modulation`, 63 off)
// drives a carrier at full level.
hm2mus::Patch Audible(const char* name, int modulation, int multiplier, int waveform) {
  hm2mus::Patch p;
  p.name = name;
  // Every operator gets the same quick attack and held sustain; the first operator is then given
  // the caller's level, multiplier and waveform.
  for (hm2mus::OperatorParams& op : p.ops) {
    op.multiplier = 1;
    op.attack = 15;
    op.decay = 2;
    op.sustain_level = 2;
    op.sustaining = 1;
    op.release = 6;
  }
  p.ops[0].total_level = modulation;
  p.ops[0].multiplier = multiplier;
  p.ops[0].waveform = waveform;
  // Feedback is added only while the modulator sounds; at level 63, as for lead, it stays 0.
  p.feedback = modulation < 63 ? 2 : 0;
  return p;
}

constexpr uint32_t kBeat = 240;  // ticks, at the songs' 480 a second

}  // namespace

std::vector<hm2mus::Patch> SyntheticAdlibPatches() {
  return {Audible("lead", 63, 1, 0),   Audible("bass", 20, 2, 1),  Audible("hitcar", 10, 7, 3),
          Audible("crash", 0, 11, 3),  Audible("turn", 24, 3, 2),  Audible("turn1", 28, 5, 1),
          Audible("part", 18, 4, 2),   Audible("paint", 30, 6, 0), Audible("piano1", 32, 1, 1),
          Audible("police", 40, 2, 0), Audible("motor", 16, 1, 3)};
}

std::vector<uint8_t> MakeSyntheticAdlibBank() {
  return WriteAdlibBank(SyntheticAdlibPatches());
}

std::vector<uint8_t> MakeSyntheticAdlibSong(int song) {
  static const int kMelodies[3][8] = {
      {60, 64, 67, 72, 67, 64, 60, 55}, {72, 71, 69, 67, 65, 64, 62, 60}, {57, 60, 64, 69, 64, 60, 57, 52}};
  // Wraps any index onto the three melodies: song 4 gives 1, and song -1 gives (-1 + 3) % 3 = 2.
  const int* melody = kMelodies[((song % 3) + 3) % 3];
  // Program changes at tick 0 put instrument 0 (lead) on channel 0 for the melody and instrument 1
  // (bass) on channel 1.
  std::vector<hm2mus::MusEvent> events = {{0, 0xC0, 0, 0}, {0, 0xC1, 1, 0}};
  for (uint32_t beat = 0; beat < 8; ++beat) {
    const uint32_t t = beat * kBeat;
    const auto note = static_cast<uint8_t>(melody[beat]);
    events.push_back({t, 0x90, note, 110});
    // The bass sits two octaves below the melody's first note (60 gives 36); it is struck on beats
    // 0 and 4 and released on beats 3 and 7, so it holds through each half.
    if (beat % 4 == 0) events.push_back({t, 0x91, static_cast<uint8_t>(melody[0] - 24), 100});
    // Each note ends 40 ticks before the next beat, at t + 200, which leaves a short gap.
    events.push_back({t + kBeat - 40, 0x80, note, 0});
    if (beat % 4 == 3) events.push_back({t + kBeat - 40, 0x81, static_cast<uint8_t>(melody[0] - 24), 0});
  }
  return WriteAdlibSong(events, true);
}

std::vector<uint8_t> MakeSyntheticAdlibWinPiece() {
  // Lead on channel 0 holds the win note from tick 0 to 4 * 240 = 960 ticks, which is two seconds
  // at 480 ticks a second.
  return WriteAdlibSong({{0, 0xC0, 0, 0},
                         {0, 0x90, kSyntheticAdlibWinNote, 127},
                         {4 * kBeat, 0x80, kSyntheticAdlibWinNote, 0}});
}

std::vector<std::pair<std::string, std::vector<uint8_t>>> MakeSyntheticAdlibFiles() {
  return {{"MHM.SND", MakeSyntheticAdlibBank()},
          {"MHMBEG.MUS", MakeSyntheticAdlibSong(0)},
          {"MHM24.MUS", MakeSyntheticAdlibSong(1)},
          {"MHM2.MUS", MakeSyntheticAdlibSong(2)},
          {"MHM21.MUS", MakeSyntheticAdlibWinPiece()}};
}

c64test::TuneOptions SyntheticC64TuneOptions(const std::string& name) {
  c64test::TuneOptions o;
  if (name == "seqgar1") {
    o.frequency = 0x1700;  // 350 Hz
    o.loop_start = 10;
    o.loop_end = 150;
  } else if (name == "seqgar2") {
    o.frequency = 0x2200;  // 517 Hz
    o.loop_start = 0;
    o.loop_end = 120;
  } else if (name == "wseq.o") {
    o.frequency = 0x2B00;  // 654 Hz
    o.stop_frame = 100;
  }
  return o;
}

std::vector<uint8_t> MakeSyntheticC64Program(const std::string& name) {
  return c64test::TuneProgram(SyntheticC64TuneOptions(name));
}

std::vector<uint8_t> MakeSyntheticC64Disk() {
  D64Writer d64;
  for (const char* name : {"seqbeg", "seqgar1", "seqgar2", "wseq.o"})
    d64.AddFile(name, MakeSyntheticC64Program(name));
  return d64.Image();
}
