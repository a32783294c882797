#include "audio/chips/pcspk_music.h"

bool ReadHm1PcSpeakerSegments(const uint8_t*, size_t, std::vector<PcSpeakerSong>&) {
  return false;
}

bool BuildHm1PcSpeakerSongs(const std::vector<PcSpeakerSong>&, std::vector<PcSpeakerSong>&) {
  return false;
}

bool ReadHm2PcSpeakerSongs(const uint8_t*, size_t, std::vector<PcSpeakerSong>&) {
  return false;
}
