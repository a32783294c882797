#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "audio/sound_player.h"

// Stand-in: the C64 music player refuses every song, so no C64 music exists.
class C64Music : public SongListPlayer {
 public:
  virtual bool Open() { return false; }
  virtual bool AddSong(const std::string&, const std::vector<uint8_t>&) { return false; }
  virtual bool SetWinPiece(const std::string&, const std::vector<uint8_t>&) { return false; }
};
