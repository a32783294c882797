#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "audio/sound_player.h"

// Stand-in: the AdLib music player recognises no instrument bank, so no AdLib music exists.
class AdlibMusic : public SongListPlayer {
 public:
  virtual bool LoadBank(const uint8_t*, size_t) { return false; }
  virtual bool Open() { return false; }
  virtual bool AddSong(const std::string&, const uint8_t*, size_t) { return false; }
  virtual bool SetWinPiece(const std::string&, const uint8_t*, size_t) { return false; }
};
