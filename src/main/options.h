#pragma once

#include <string>
#include <vector>

// What the command line asks for. Later options override earlier ones.
struct StartupOptions {
  bool debug = false;  // no option sets it: the debug mode is always off
  bool mute = false;
  bool showSetup = false;
  bool selfTest = false;
  bool gameGiven = false;
  int game = 0;  // 0 first game, 1 second game
  bool dos = false;
  int scale = 0;        // 0: not given
  int fullscreen = -1;  // -1 not given, 1 full screen, 0 windowed
};

// The result of reading the command line: either options to start with, or text to print on
// standard output before ending with exit code 0 ("--version", "--help", "-h").
struct ParsedCommandLine {
  StartupOptions options;
  bool exitNow = false;
  std::string output;
  // One line (without newline) per argument that matched no option, for standard error. Such an
  // argument is still ignored.
  std::vector<std::string> warnings;
};

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);

// The usage text for "--help", with the program name as given in argv[0].
std::string UsageText(const std::string& program);
