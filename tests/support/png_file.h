#pragma once

#include <filesystem>
#include <fstream>
#include <vector>

#include "gfx/bitmap.h"

// Writes a w x h PNG of one opaque colour (red by default) and makes its folder; false when it
// could not.
inline bool WriteSolidPng(const std::filesystem::path& file, unsigned w, unsigned h, unsigned char r = 255,
                          unsigned char g = 0, unsigned char b = 0) {
  std::vector<unsigned char> rgba;
  for (unsigned i = 0; i < w * h; ++i) rgba.insert(rgba.end(), {r, g, b, 255});
  const std::vector<unsigned char> png = EncodeRgbaPng(rgba, w, h);
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  return !png.empty() && static_cast<bool>(out);
}
