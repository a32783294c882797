// ctest lists the tests of every test program when it starts, before it runs any; a listing that
// runs out of time stops the whole run. A busy machine must have minutes for it, not CMake's default
// 5 seconds, which a sanitizer build of a large test program can miss.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

namespace fs = std::filesystem;

namespace {

TEST(TestListing, EveryTestProgramHasMinutesToListItsTests) {
  static const std::regex kTimeout(R"(TEST_DISCOVERY_TIMEOUT \[==\[([0-9]+)\]==\])");
  int programs = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(QW_TEST_BINARY_DIR)) {
    const std::string name = entry.path().filename().string();
    if (name.size() < 14 || name.compare(name.size() - 14, 14, "_include.cmake") != 0) continue;
    SCOPED_TRACE(name);
    std::ifstream in(entry.path());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::smatch m;
    ASSERT_TRUE(std::regex_search(text, m, kTimeout)) << text;
    EXPECT_GE(std::stoi(m[1]), 300) << "seconds for the listing";
    ++programs;
  }
  EXPECT_GT(programs, 1) << "no listing scripts in " << QW_TEST_BINARY_DIR;
}

}  // namespace
