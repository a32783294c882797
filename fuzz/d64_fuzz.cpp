// Commodore 1541 disk images: the PRG files the C64 music is taken from. The input holds only the
// sectors that are used (see sparse_image.h).
#include <cstddef>
#include <cstdint>

#include <vector>

#include "audio/chips/d64_reader.h"
#include "sparse_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::vector<uint8_t> image;
  if (!qwfuzz::ImageFromBlocks(qwfuzz::kD64Layout, data, size, image)) return 0;
  for (const char* name : {"seqbeg", "seqgar1", "seqgar2", "wseq.o"})
    (void)ExtractD64File(image.data(), image.size(), name);
  return 0;
}
