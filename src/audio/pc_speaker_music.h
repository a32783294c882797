#pragma once

#include <cstdint>

#include "audio/chips/pcspk_music.h"
#include "audio/sound_player.h"

// Stand-in: the PC-speaker music player never opens its device, so the facade drops it and no
// PC-speaker music exists.
class PCSpeaker : public MusicPlayer {
 public:
  virtual bool Open(int) { return false; }
  // The next song; it sounds from the next Play.
  virtual void SetSong(const PcSpeakerSong&) {}
  // 0..8000.
  virtual void SetAmplitude(uint16_t) {}
  // Whether the song has ended since the last call.
  virtual bool TakeFinished() { return false; }
};
