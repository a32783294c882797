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
  const uint64_t end = uint64_t(offset) + 4 * uint64_t(height);
  if (end > imageSize) return false;
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = image + offset + 4 * y;
    const unsigned p0 = unsigned(row[0]) << 8 | row[1];
    const unsigned p1 = unsigned(row[2]) << 8 | row[3];
    for (int x = 0; x < width; ++x) {
      const unsigned bit = 15u - unsigned(x);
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
