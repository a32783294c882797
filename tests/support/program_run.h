#pragma once

// Helpers of the tests that run the real program or other programs.
#include <stdlib.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace progrun {

// The standard output of a shell command.
inline std::string CommandOutput(const std::string& command) {
  std::string out;
  FILE* f = popen(command.c_str(), "r");
  if (!f) return out;
  std::array<char, 256> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), f)) > 0) out.append(buf.data(), n);
  pclose(f);
  return out;
}

// In a child about to become the program: the game data in `data` and a fresh preference folder
// below it, so nothing an earlier run remembered steers this one.
inline void UseGameData(const std::filesystem::path& data) {
  setenv("HOLLOWMERE_DATA", data.c_str(), 1);
  const std::filesystem::path home = data / "child-home";
  std::filesystem::create_directories(home);
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
}

// The configuration file the program started by UseGameData(data) reads, with the lines given, so a
// run can start with settings (say "skip_intro=1").
inline void WriteChildConfig(const std::filesystem::path& data, const std::string& lines) {
  const std::filesystem::path dir = data / "child-home" / "data" / "Tessvold" / "quernwick";
  std::filesystem::create_directories(dir);
  FILE* f = std::fopen((dir / "config.txt").c_str(), "w");
  if (!f) return;
  std::fputs(lines.c_str(), f);
  std::fclose(f);
}

}  // namespace progrun
