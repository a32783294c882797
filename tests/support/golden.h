#pragma once

// Golden pictures: a test draws a named case and compares it, pixel for pixel, with
// tests/<area>/golden/<test>/<case>.png. QW_UPDATE_GOLDENS=1 rewrites the golden instead (look at the
// new picture before committing it); a mismatch leaves <test>-<case>-actual.png in the build's tests
// folder to look at.
#include <gtest/gtest.h>
#include <lodepng.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace golden {

inline std::filesystem::path GoldenPath(const std::string& area, const std::string& test,
                                        const std::string& name) {
  return std::filesystem::path(QW_TEST_SOURCE_DIR) / area / "golden" / test / (name + ".png");
}

// rgba holds width x height pixels, four bytes each, rows top to bottom.
inline void ExpectMatchesGolden(const std::string& area, const std::string& test, const std::string& name,
                                const std::vector<unsigned char>& rgba, unsigned width, unsigned height) {
  const std::filesystem::path golden = GoldenPath(area, test, name);
  const char* update = std::getenv("QW_UPDATE_GOLDENS");
  if (update && std::string(update) == "1") {
    std::filesystem::create_directories(golden.parent_path());
    ASSERT_EQ(lodepng::encode(golden.string(), rgba, width, height), 0u) << golden;
    return;
  }
  std::vector<unsigned char> expected;
  unsigned w = 0;
  unsigned h = 0;
  ASSERT_EQ(lodepng::decode(expected, w, h, golden.string()), 0u)
      << golden << " missing: run the test with QW_UPDATE_GOLDENS=1 and look at the picture";
  if (expected == rgba && w == width && h == height) return;
  size_t differing = 0;
  if (w == width && h == height && expected.size() == rgba.size()) {
    for (size_t i = 0; i < rgba.size(); i += 4) {
      if (expected[i] != rgba[i] || expected[i + 1] != rgba[i + 1] || expected[i + 2] != rgba[i + 2] ||
          expected[i + 3] != rgba[i + 3]) {
        ++differing;
      }
    }
  }
  const std::filesystem::path actual =
      std::filesystem::path(QW_TEST_BINARY_DIR) / (test + "-" + name + "-actual.png");
  lodepng::encode(actual.string(), rgba, width, height);
  ADD_FAILURE() << golden << ": " << differing << " pixels differ (or the size does); this run drew "
                << actual;
}

}  // namespace golden
