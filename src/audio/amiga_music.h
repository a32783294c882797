#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "audio/sound_player.h"

// Stand-in: the Amiga music player never opens its device, so the facade drops it and no Amiga
// music exists.
class AmigaMusic : public MusicPlayer {
 public:
  virtual bool Open(int) { return false; }
  // The five files: notes, hml1.wave, hml0.wave, instruments, envelopes.
  virtual bool Load(const uint8_t*, size_t, const uint8_t*, size_t, const uint8_t*, size_t, const uint8_t*,
                    size_t, const uint8_t*, size_t, bool) {
    return false;
  }
  // Song `song` at `timer`, with the instrument and volume of each voice.
  virtual void PlaySong(int, int, const std::array<int, 4>&, const std::array<int, 4>&) {}
  // One note: voice 0..3, instrument, Amiga period, volume 0..64.
  virtual void PlayNote(int, int, int, int) {}
  virtual void SetVolume(float) {}
};
