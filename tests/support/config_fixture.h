#pragma once

// Tests of config.txt: the file in the test's own preference folder, removed before and after each
// test, and the race options back at their start values.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "career/car_set_def.h"
#include "data/asset_manager.h"
#include "race/sim/race_options.h"
#include "support/text_file.h"

namespace configtest {

namespace fs = std::filesystem;

using ::ReadText;
using ::WriteText;

inline std::vector<std::string> Keys(const std::map<std::string, std::string>& config) {
  std::vector<std::string> keys;
  for (const auto& entry : config) keys.push_back(entry.first);
  return keys;
}

inline int CarSetIndex(const char* key) {
  const std::vector<CarSetDef>& defs = GetCarSetDefs();
  for (size_t i = 0; i < defs.size(); ++i) {
    if (defs[i].key == key) return static_cast<int>(i);
  }
  return -1;
}

class ConfigFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    file_ = AssetManager::GetConfigFilePath();
    ASSERT_FALSE(file_.empty());
    fs::remove_all(file_);
    hmrace::SetRaceSpeed(12);
    hmrace::SetUncapTopSpeed(false);
    hmrace::SetHm2FixBugs(false);
    if (reset_) reset_();
  }
  void TearDown() override { fs::remove_all(file_); }

  fs::path file_;
  // Restores process-wide settings a test program keeps elsewhere (the window settings).
  void (*reset_)() = nullptr;
};

}  // namespace configtest
