#include "support/pure/amiga_music_writer.h"

namespace {

void PutU16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v >> 8));
  out.push_back(static_cast<uint8_t>(v));
}

// Sequencer commands.
enum : uint8_t {
  kInstrument = 0x80,
  kMark = 0x81,
  kRepeat = 0x83,
  kRest = 0x90,
  kNextSong = 0x95,
  kVolume = 0x96,
};

}  // namespace

std::vector<uint8_t> AmigaSongBytes(const std::array<std::vector<uint8_t>, 4>& voices, bool endMark) {
  std::vector<uint8_t> out;
  for (const std::vector<uint8_t>& voice : voices) {
    out.insert(out.end(), voice.begin(), voice.end());
    out.push_back(0xFF);
  }
  if (endMark) out.push_back(0xEF);
  return out;
}

std::vector<uint8_t> AmigaInstrumentBytes(const std::vector<AmigaInstrumentDef>& instruments,
                                          bool secondGame) {
  std::vector<uint8_t> out;
  for (const AmigaInstrumentDef& i : instruments) {
    for (uint16_t v : {i.envelope, i.oneShot, i.wave, i.length, i.offset}) PutU16(out, v);
    if (secondGame) out.resize(out.size() + 8, 0);
  }
  return out;
}

std::vector<uint8_t> AmigaEnvelopeBytes(const std::vector<AmigaEnvelopeDef>& envelopes) {
  std::vector<uint8_t> out;
  for (const AmigaEnvelopeDef& e : envelopes) {
    for (int16_t w : e) PutU16(out, static_cast<uint16_t>(w));
  }
  return out;
}

SyntheticAmigaMusic MakeSyntheticAmigaMusic(bool secondGame) {
  // Envelope 0 rises at once and holds; envelope 1 rises at once and falls to silence in a few ticks.
  const AmigaEnvelopeDef hold = {64, 64, 64, 64, 64, 64, 64, 64, 0x4000, 0, 0, 0, 0, 0, 0, 0};
  const AmigaEnvelopeDef decay = {64, 0, 0, 0, 0, 0, 0, 0, 0x4000, 0x0800, 0, 0, 0, 0, 0, 0};
  // hml1.wave: a square of 8-byte cycles from 0 (2352 bytes used), one of 20-byte cycles from 2400.
  const AmigaInstrumentDef lead = {0, 0, 1, 2352, 0};
  const AmigaInstrumentDef bass = {0, 0, 1, 600, 2400};
  const AmigaInstrumentDef pluck = {1, 0, 1, 2352, 0};
  const std::vector<AmigaInstrumentDef> instruments = {lead, bass, pluck, bass, lead, pluck, pluck};

  std::vector<uint8_t> notes;
  auto add = [&notes](const std::array<std::vector<uint8_t>, 4>& voices) {
    const std::vector<uint8_t> song = AmigaSongBytes(voices);
    notes.insert(notes.end(), song.begin(), song.end());
  };
  // Song 0: an arpeggio played twice over a bass line.
  add({{{kInstrument, 0, kVolume, 64, kMark, 0, 12, 4, 16, 4, 19, 4, 24, 4, kRepeat, 0x10, kNextSong},
        {kInstrument, 1, 0, 8, 7, 8, 5, 8, 7, 8, kNextSong},
        {kRest, 32, kNextSong},
        {kRest, 32, kNextSong}}});
  // Song 1: a falling phrase.
  add({{{kInstrument, 0, kVolume, 48, 24, 3, 23, 3, 21, 3, 19, 6, 17, 3, 16, 6, kNextSong},
        {kInstrument, 1, 0, 6, 5, 6, 7, 6, 0, 6, kNextSong},
        {kInstrument, 2, 12, 12, 19, 12, kNextSong},
        {kRest, 24, kNextSong}}});
  // Song 2: one held note.
  add({{{kInstrument, 0, kVolume, 64, 12, 200, kNextSong},
        {kRest, 200, kNextSong},
        {kRest, 200, kNextSong},
        {kRest, 200, kNextSong}}});
  // Song 3, the win piece: its instruments are the player's choice.
  add({{{12, 2, 16, 2, 19, 2, 24, 12, kNextSong},
        {0, 4, 7, 4, 12, 12, kNextSong},
        {19, 2, 24, 2, 28, 2, 31, 12, kNextSong},
        {kRest, 24, kNextSong}}});
  return {notes, AmigaInstrumentBytes(instruments, secondGame), AmigaEnvelopeBytes({hold, decay})};
}
