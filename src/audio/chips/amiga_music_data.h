#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// The Amiga version's music data as its player reads it: the note data ("mhm.note"), the instruments
// ("hml.ins") and the 8-step volume envelopes ("hml.env"), plus the period table and the envelope
// that shapes each voice. All multi-byte fields are big-endian.

// One instrument record (the first five words of a 10- or 18-byte record).
struct AmigaInstrumentDef {
  uint16_t envelope = 0;  // index into the envelopes; past their end: no envelope
  uint16_t oneShot = 0;   // 0: the sample loops while the voice sounds
  uint16_t wave = 0;      // 0 "hml0.wave", 1 "hml1.wave", anything else silent
  uint16_t length = 0;    // bytes
  uint16_t offset = 0;    // bytes into the wave file
};

// Words 0..7: the target levels of steps 1..8; words 8..15: their rates.
using AmigaEnvelopeDef = std::array<int16_t, 16>;

// Where the four voices of one song start in the note data.
using AmigaSongStarts = std::array<size_t, 4>;

// The songs of the note data: each is four voice sequences ended by 0xFF, the last optionally
// followed by 0xEF. False when a 0xFF is missing, an 0xEF follows the 0xFF of voice 0, 1 or 2, or no
// song is complete.
bool ParseAmigaNoteData(const uint8_t* data, size_t size, std::vector<AmigaSongStarts>& songs);
// Records of 10 bytes, or 18 for the second game (whose instrument 4 always plays from hml1.wave when
// there are more than 4); false when the length is not a multiple of the record size.
bool ParseAmigaInstruments(const uint8_t* data, size_t size, bool secondGame,
                           std::vector<AmigaInstrumentDef>& instruments);
// Records of 32 bytes; false for an empty file or a length that is not a multiple of 32.
bool ParseAmigaEnvelopes(const uint8_t* data, size_t size, std::vector<AmigaEnvelopeDef>& envelopes);

// The Amiga period of note n (negative counts as 0): the octave's period shifted left by
// 10 - n / 12 places, unshifted from note 120 on.
int AmigaNotePeriod(int n);

// The envelope of one voice. Levels run 0..64 (64 full); every division truncates toward zero.
struct AmigaEnvelope {
  const AmigaEnvelopeDef* words = nullptr;
  int levelBefore = 0;  // what step 1 rises or falls from
  int volume = 64;      // at least 1
  int scale = 15;       // at least 1
  int step = 0;         // 0 ended, 1..8 running
  int delay = 0;        // ticks before the next level change
  int level = 0;

  void Start(const AmigaEnvelopeDef* w, int before, int vol, int sc);
  // One tick of the clock; ends (step 0) when the level reaches 0 or step 8 is over.
  void Tick();
  bool Ended() const { return step <= 0 || step > 8; }

 private:
  int Scale(int x) const { return ((x * volume) / 64) * scale / 15; }
  int Target(int k) const { return Scale((*words)[k]); }
  bool Rising(int k) const;
  bool Holding(int k) const;
  void Approach(int k, int amount);
};
