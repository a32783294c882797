// Test entry: every test runs headless, with HOME and the XDG folders in a fresh temporary folder
// so that nothing a test writes reaches the user's own configuration, and from a known seed: each
// test starts the program's random engines (and the C library's generator) from QW_TEST_SEED, or
// from kDefaultSeed when it is not set, so a run repeats draw for draw. The seed is named when a test
// program starts and again by a failing test.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "data/formats/engine_seed.h"
#include "test_seed.h"

namespace {

constexpr uint32_t kDefaultSeed = 1;

// QW_TEST_SEED, or the default when it is not set or not a number (said on standard error).
uint32_t ReadTestSeed() {
  const char* text = std::getenv("QW_TEST_SEED");
  if (!text || !*text) return kDefaultSeed;
  if (const std::optional<uint32_t> seed = ParseEngineSeed(text)) return *seed;
  std::fprintf(stderr, "QW_TEST_SEED=%s is not a number from 0 to %u: the tests run from seed %u\n", text,
               UINT32_MAX, kDefaultSeed);
  return kDefaultSeed;
}

class SeedEachTest : public ::testing::EmptyTestEventListener {
 public:
  explicit SeedEachTest(uint32_t seed) : seed_(seed) {}

  void OnTestStart(const ::testing::TestInfo&) override {
    FixEngineSeedsForTest(seed_);
    std::srand(seed_);
  }
  void OnTestEnd(const ::testing::TestInfo& info) override {
    if (info.result()->Failed())
      std::printf("%s.%s ran from QW_TEST_SEED=%u: set it to run the same draws again\n",
                  info.test_suite_name(), info.name(), seed_);
  }

 private:
  uint32_t seed_;
};

}  // namespace

uint32_t TestRunSeed() {
  static const uint32_t seed = ReadTestSeed();
  return seed;
}

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("SDL_RENDER_DRIVER", "software", 0);
  std::string tmpl = (std::filesystem::temp_directory_path() / "quernwick-test-XXXXXX").string();
  if (char* dir = mkdtemp(tmpl.data())) {
    std::string root = dir;
    for (const char* sub : {"/config", "/data", "/cache"}) {
      std::filesystem::create_directories(root + sub);
    }
    setenv("HOME", root.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (root + "/cache").c_str(), 1);
  }
  ::testing::InitGoogleTest(&argc, argv);
  const uint32_t seed = TestRunSeed();
  // Said once at the start too, for a test that crashes or is killed before it can say it; not in a
  // listing of the tests, which ctest reads.
  if (!GTEST_FLAG_GET(list_tests)) {
    std::printf("The tests run from QW_TEST_SEED=%u\n", seed);
    std::fflush(stdout);
  }
  // Before anything a test's fixture makes, and for the program's own engines made outside a test;
  // and for the program that a test starts, which reads it too.
  FixEngineSeedsForTest(seed);
  setenv("QW_TEST_SEED", std::to_string(seed).c_str(), 1);
  ::testing::UnitTest::GetInstance()->listeners().Append(new SeedEachTest(seed));
  const int rc = RUN_ALL_TESTS();
  if (const char* home = getenv("HOME")) {
    std::error_code ec;
    if (std::string(home).find("quernwick-test-") != std::string::npos) {
      std::filesystem::remove_all(home, ec);
    }
  }
  return rc;
}
