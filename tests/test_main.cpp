// Test entry: every test runs headless, with HOME and the XDG folders in a fresh temporary folder
// so that nothing a test writes reaches the user's own configuration.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <string>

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
  const int rc = RUN_ALL_TESTS();
  if (const char* home = getenv("HOME")) {
    std::error_code ec;
    if (std::string(home).find("quernwick-test-") != std::string::npos) {
      std::filesystem::remove_all(home, ec);
    }
  }
  return rc;
}
