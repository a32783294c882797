// The Amiga executables of both games: message tables and fixed strings, the second game's part
// table, value block and palettes, the race tracks and roadside records, the mouse pointers and the
// text font. The first input byte chooses the table; the rest is laid at the table's file offset
// after zeros, so that the fuzzer works on the bytes the reader looks at.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/formats/amiga_exe_font.h"
#include "data/formats/amiga_palette.h"
#include "data/formats/byte_reader.h"
#include "data/formats/exe_table_reader.h"
#include "data/formats/game_text.h"
#include "data/formats/message_table.h"
#include "data/formats/pointer_image.h"
#include "data/formats/track_reader.h"
#include "fuzz_input.h"

namespace {

void Texts(const std::vector<uint8_t>& exe, bool second) {
  GameText::Load(exe, second);
  for (int id = 0; id < 128; ++id) (void)GameText::GetWithNumber(id, 42);
  for (int i = 0; i < GameText::kFixedStringCount; ++i) (void)FormatGameText(i, 1, 2, 3);
  (void)ReadMessageLineOffsets(exe, second ? kHm2MessageTable : kHm1MessageTable);
  if (second) (void)ReadHm2ExeMessages(exe);
}

void Tracks(const std::vector<uint8_t>& exe) {
  TrackReader reader;
  if (!reader.Load(exe)) return;
  for (bool drag : {false, true}) (void)TrackReader::ComputeTrackStats(reader.ReadTrackSegments(drag, 256));
  (void)reader.ReadRoadsideSprites(static_cast<int>(TrackReader::kDragTableOffset), 64);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t table = data[0] % 9;
  ++data;
  --size;
  switch (table) {
    case 0:
      Texts(qwfuzz::AtOffset(kHm1MessageTable.pointerBase, data, size), false);
      break;
    case 1:
      Texts(qwfuzz::AtOffset(kHm2MessagePointerBase, data, size), true);
      break;
    case 2:
    case 3: {
      const bool second = table == 3;
      AmigaExeFontGlyphs glyphs;
      (void)ReadAmigaExeFont(
          qwfuzz::AtOffset(kAmigaFontDataOffset + (second ? kHm2AmigaFontShift : 0), data, size), second,
          &glyphs);
      break;
    }
    case 4:
    case 5: {
      const int game = table - 4;
      const std::vector<uint8_t>& exe =
          qwfuzz::AtOffset(PointerImageTable[0].offset + (game ? kHm2PointerImageShift : 0), data, size);
      for (int pointer = 0; pointer < kPointerImageCount; ++pointer)
        (void)DecodeGamePointer(exe, game, pointer);
      break;
    }
    case 6: {
      // The part names lie far before the part table: both get the input.
      std::vector<uint8_t>& exe =
          qwfuzz::AtOffset(AmigaAddressToFileOffset(kHm2PartTableAddress), data, size);
      std::copy(data, data + std::min<size_t>(size, exe.size() - kHm2PartNameBase),
                exe.begin() + kHm2PartNameBase);
      (void)ReadHm2ExePartTable(exe);
      (void)ReadHm2ExeValueBlock(
          qwfuzz::AtOffset(AmigaAddressToFileOffset(kHm2ValueBlockAddress), data, size));
      break;
    }
    case 7:
      (void)ReadHm2ExePalettes(qwfuzz::AtOffset(kHm2ExePaletteOffset, data, size));
      break;
    default:
      Tracks(qwfuzz::AtOffset(TrackReader::kDragTableOffset, data, size));
      break;
  }
  return 0;
}
