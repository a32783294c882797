// The unpacked DOS executables of both games and the second game's shape files: the first game's
// shapes, both games' PC-speaker loop tables, songs and text fonts, and HM2_SHP with its index. The first
// input byte chooses; for the shape files the next two give the index's length.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "audio/chips/pcspk_loops.h"
#include "audio/chips/pcspk_music.h"
#include "data/formats/dos_exe.h"
#include "data/formats/dos_exe_font.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t what = data[0] % 4;
  ++data;
  --size;
  switch (what) {
    case 0: {
      const std::vector<uint8_t> image(data, data + size);
      (void)ReadDosExeShapes(image);
      (void)ReadHm1PcSpeakerLoops(data, size);
      (void)ReadHm2PcSpeakerLoops(data, size);
      std::vector<PcSpeakerSong> segments;
      std::vector<PcSpeakerSong> songs;
      if (ReadHm1PcSpeakerSegments(data, size, segments)) (void)BuildHm1PcSpeakerSongs(segments, songs);
      (void)ReadHm2PcSpeakerSongs(data, size, songs);
      DosExeFontGlyphs glyphs;
      (void)ReadDosExeFont(image, 0, 0, &glyphs);
      break;
    }
    case 1:
    case 2: {
      const bool second = what == 2;
      const int segment = second ? kHm2DosFontSegment : kHm1DosFontSegment;
      const int offset = second ? kHm2DosFontOffset : kHm1DosFontOffset;
      DosExeFontGlyphs glyphs;
      (void)ReadDosExeFont(qwfuzz::AtOffset(static_cast<size_t>(segment) * 16, data, size), segment, offset,
                           &glyphs);
      break;
    }
    default: {
      if (size < 2) return 0;
      size_t indexSize = static_cast<size_t>(data[0]) | static_cast<size_t>(data[1]) << 8;
      data += 2;
      size -= 2;
      if (indexSize > size) indexSize = size;
      const std::vector<uint8_t> index(data, data + indexSize);
      const std::vector<uint8_t> shp(data + indexSize, data + size);
      (void)ReadDosShapes(shp, index);
      (void)ReadDosShapeGrids(shp, index);
      break;
    }
  }
  return 0;
}
