/*
 * Decodes the Amiga mouse pointers in the game executables into RGBA. DecodeGamePointer picks the
 * byte window and the table entry for a game. DecodePointerImage looks up the offset, size and
 * colours in PointerImageTable, and DecodeAmigaPointer decodes the bit planes.
 */
#include "data/formats/pointer_image.h"

#include "data/formats/amiga_palette.h"

const PointerImageEntry PointerImageTable[kPointerImageCount] = {
    {31400, 16, 16, {0x950, 0xC71, 0xF96}}, {31472, 16, 12, {0x950, 0xC71, 0xF96}},
    {31528, 11, 16, {0xCCC, 0x888, 0xFFF}}, {31600, 16, 14, {0x0F0, 0x0B0, 0x950}},
    {31664, 16, 17, {0x330, 0x970, 0x860}}, {31740, 16, 17, {0x330, 0x970, 0x860}},
};

bool DecodeAmigaPointer(const uint8_t* image, size_t imageSize, int offset, const uint16_t colors[3],
                        int width, int height, uint8_t* rgbaOut) {
  if (image == nullptr || offset < 0 || width < 1 || width > 16 || height < 1) return false;
  // Each row is two big-endian 16-bit plane words (4 bytes), so a 16-row pointer needs 64 bytes
  // from offset.
  const uint64_t end = uint64_t(offset) + 4 * uint64_t(height);
  if (end > imageSize) return false;
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = image + offset + 4 * y;
    const unsigned p0 = unsigned(row[0]) << 8 | row[1];
    const unsigned p1 = unsigned(row[2]) << 8 | row[3];
    for (int x = 0; x < width; ++x) {
      const unsigned bit = 15u - unsigned(x);
      // Bit 15 is the leftmost pixel and plane 1 gives the high index bit. With only the p0 bit
      // set, the index is 1 and the colour is colors[0].
      const unsigned index = 2 * (p1 >> bit & 1) + (p0 >> bit & 1);
      const HmLibColor c = index == 0 ? HmLibColor{} : AmigaColorToLibColor(colors[index - 1]);
      uint8_t* px = rgbaOut + 4 * (size_t(y) * size_t(width) + size_t(x));
      px[0] = c.r;
      px[1] = c.g;
      px[2] = c.b;
      px[3] = c.a;
    }
  }
  return true;
}

bool DecodePointerImage(const uint8_t* image, size_t imageSize, int entry, uint8_t* rgbaOut) {
  if (entry < 0 || entry >= kPointerImageCount) return false;
  const PointerImageEntry& e = PointerImageTable[entry];
  return DecodeAmigaPointer(image, imageSize, e.offset, e.colors, e.width, e.height, rgbaOut);
}

DecodedPicture DecodeGamePointer(const std::vector<uint8_t>& exe, int game, int pointer) {
  DecodedPicture picture;
  if (pointer < 0 || pointer >= kPointerImageCount) return picture;
  // The second game's executable holds the same pointer table further on, and its pointer 2 is
  // table entry 1.
  const size_t shift = game == 1 ? kHm2PointerImageShift : 0;
  // An executable no longer than the shift gives a null image, which DecodeAmigaPointer rejects,
  // so the picture is left empty.
  const uint8_t* image = exe.size() > shift ? exe.data() + shift : nullptr;
  const size_t imageSize = exe.size() > shift ? exe.size() - shift : 0;
  // The RGBA buffer and the picture's size both come from this remapped entry.
  const int entry = game == 1 && pointer == 2 ? 1 : pointer;
  const PointerImageEntry& e = PointerImageTable[entry];
  std::vector<uint8_t> rgba(size_t(e.width) * size_t(e.height) * 4);
  if (!DecodePointerImage(image, imageSize, entry, rgba.data())) return picture;
  picture.width = e.width;
  picture.height = e.height;
  picture.pixels.resize(size_t(e.width) * size_t(e.height));
  for (size_t i = 0; i < picture.pixels.size(); ++i)
    picture.pixels[i] = HmLibColor{rgba[4 * i], rgba[4 * i + 1], rgba[4 * i + 2], rgba[4 * i + 3]};
  return picture;
}
