// Amiga disk images: lists the root directory and extracts every file, as the start-up does when it
// looks for the game's files on a disk image. A whole image is 880 KiB of mostly empty blocks, so the
// input holds only the blocks that are used (see AdfFromBlocks) and the rest stays zero.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/formats/adf_image.h"
#include "sparse_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::vector<uint8_t> image;
  if (!qwfuzz::ImageFromBlocks(qwfuzz::kAdfLayout, data, size, image)) return 0;
  AdfFileList* list = list_adf_files_from_buffer(image.data(), image.size(), nullptr);
  if (list) {
    for (size_t i = 0; i < list->count; ++i)
      free_adf_file(extract_adf_file_from_buffer(image.data(), image.size(), list->names[i]));
    free_adf_file_list(list);
  }
  free_adf_file(extract_adf_file_from_buffer(image.data(), image.size(), "lib.p"));
  return 0;
}
