// The Amiga music files of the game disk: the note data ("mhm.note"), the instruments ("hml.ins"),
// the envelopes ("hml.env") and the two wave files, parsed and loaded as the player does, then one
// song played through its sequencer, and the scenes' chime notes, all rendered offline.
//
// Input: a byte whose lowest bit chooses the second game's instrument records and whose next two
// bits the song (0..2 one of the songs Play picks from, started as Play starts it; 3 the win piece
// with the instruments the program gives it), the lengths of the note data, the instruments, the
// envelopes and hml0.wave (big-endian 16-bit each, cut to what is there), those four files, and
// hml1.wave, which is the rest.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "audio/amiga_music.h"
#include "audio/chips/amiga_music_data.h"

namespace {

// At the sequencer's fastest (timer 1000, one step a tick) this is some 130 steps; at the player's
// default some two.
constexpr int kSamplesPerSong = 8192;
constexpr int kRenderChunk = 1024;

void Render(AmigaMusic& music, int samples) {
  static int16_t out[kRenderChunk];
  for (int done = 0; done < samples; done += kRenderChunk)
    music.Render(out, std::min(kRenderChunk, samples - done));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 9) return 0;
  const bool secondGame = (data[0] & 1) != 0;
  std::array<const uint8_t*, 5> file{};
  std::array<size_t, 5> length{};
  size_t at = 9;
  for (size_t i = 0; i < 4; ++i) {
    length[i] = std::min<size_t>(static_cast<size_t>(data[1 + 2 * i]) << 8 | data[2 + 2 * i], size - at);
    file[i] = data + at;
    at += length[i];
  }
  file[4] = data + at;
  length[4] = size - at;

  // The parsers on their own, as the player's load calls them.
  std::vector<AmigaSongStarts> songs;
  std::vector<AmigaInstrumentDef> instruments;
  std::vector<AmigaEnvelopeDef> envelopes;
  (void)ParseAmigaNoteData(file[0], length[0], songs);
  (void)ParseAmigaInstruments(file[1], length[1], secondGame, instruments);
  (void)ParseAmigaEnvelopes(file[2], length[2], envelopes);

  AmigaMusic music;
  music.SeedRandom(1);
  if (!music.Load(file[0], length[0], file[4], length[4], file[3], length[3], file[1], length[1], file[2],
                  length[2], secondGame)) {
    return 0;
  }
  const int song = (data[0] >> 1) & 3;
  if (song < 3) {
    music.PlaySong(song, AmigaMusic::kDefaultTimer, {0, 0, 0, 0}, {64, 64, 64, 64});
  } else {
    music.PlaySong(3, 42000, {0, 5, 1, 2}, {64, 22, 64, 64});
  }
  Render(music, kSamplesPerSong);
  music.Stop();
  music.PlayNote(0, 6, 400, 50);
  music.PlayNote(1, 6, 401, 50);
  Render(music, kRenderChunk);
  return 0;
}
