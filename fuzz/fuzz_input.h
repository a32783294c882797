#pragma once
// Helpers shared by the fuzz targets.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace qwfuzz {

// The input written to a file of this process's own in the temporary folder, for readers that take
// a path.
inline std::filesystem::path WriteInputFile(const char* name, const uint8_t* data, size_t size) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("qw-fuzz-" + std::to_string(getpid()) + "-" + name);
  if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
    if (size > 0) std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  return path;
}

// An executable image of `base` zero bytes followed by the input: the tables the program reads at
// fixed file offsets get the fuzzer's bytes without it having to grow inputs of hundreds of KiB. The
// image is one buffer reused by every call (allocating it afresh would cost more than the readers),
// so it is valid until the next call.
inline std::vector<uint8_t>& AtOffset(size_t base, const uint8_t* data, size_t size) {
  static std::vector<uint8_t> image;
  image.assign(base, 0);
  image.insert(image.end(), data, data + size);
  return image;
}

}  // namespace qwfuzz
