#pragma once

#include <cstdint>
#include <vector>

#include "audio/chips/adlib_song.h"

// Writes an AdLib song in the layout of the second game's MHM*.MUS files: a 70-byte header, then
// for each event its delay (0xF8 bytes of one tick each, then a byte 0..255), its status (left
// out for a repeated status when `running_status`) and its data bytes. Events must rise in time.
std::vector<uint8_t> WriteAdlibSong(const std::vector<hm2mus::MusEvent>& events, bool running_status = false);

// A song file made of the 70-byte header and `body` as it is.
std::vector<uint8_t> AdlibSongFromBody(const std::vector<uint8_t>& body);
