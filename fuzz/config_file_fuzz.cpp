// The settings file "config.txt", read from the configuration folder as the program does; that folder
// is put in a temporary folder of this process's own.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/config_file.h"

namespace {
std::filesystem::path gConfig;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const std::filesystem::path home =
      std::filesystem::temp_directory_path() / ("qw-fuzz-config-" + std::to_string(getpid()));
  std::filesystem::create_directories(home);
  setenv("XDG_DATA_HOME", home.c_str(), 1);
  gConfig = ConfigFile::GetFilePath();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (gConfig.empty()) return 0;
  if (std::FILE* f = std::fopen(gConfig.c_str(), "wb")) {
    if (size > 0) std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  (void)ConfigFile::Read();
  return 0;
}
