// Scene layouts: the TOML text of a scene's zones.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/scene_layout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  (void)SceneLayout::Load(text.c_str());
  return 0;
}
