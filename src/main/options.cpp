/*
 * Turns the argument vector into StartupOptions, or into text to print before exiting. Arguments
 * are read left to right, and each recognised one sets its field, so a later one overrides an
 * earlier one. The first "--version", "--help" or "-h" stops reading and returns only that text.
 * Any other unrecognised argument adds a warning line and is otherwise skipped.
 */
#include "main/options.h"

#include <algorithm>
#include <cstdlib>

namespace {
constexpr const char* kVersion = "0.7.0";
}

std::string UsageText(const std::string& program) {
  return "Usage: " + program +
         " [options]\n"
         "Options:\n"
         "  --scale N        Window scale, 320x200 times N (default 4, or the largest that fits)\n"
         "  --original-size  Same as --scale 1\n"
         "  --fullscreen     Start fullscreen\n"
         "  --windowed       Start in a window\n"
         "  --mute           Mute all audio\n"
         "  --selftest-save  Save/load round-trip check, then exit (0 = pass)\n"
         "  --hm1            Start Hollowmere without asking\n"
         "  --hm2            Start Hollowmere 2 without asking\n"
         "  --dos            With --hm1 / --hm2: the DOS version\n"
         "  -config          Show setup screen\n"
         "  --version        Print version and exit\n"
         "  --help, -h       Show this help message\n";
}

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
  ParsedCommandLine result;
  StartupOptions& o = result.options;
  // args[0] is the program name; an empty vector gives an empty name, and the loop then reads
  // nothing.
  const std::string program = args.empty() ? std::string() : args[0];
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--original-size") {
      o.scale = 1;
    } else if (a == "--scale" && i + 1 < args.size()) {
      // Consumes the next argument as the number. atoi gives 0 for text that is not a number, so
      // "--scale x", "--scale 0" and negative values all become 1; "--scale 3" gives 3.
      o.scale = std::max(1, std::atoi(args[++i].c_str()));
    } else if (a == "--fullscreen") {
      o.fullscreen = 1;
    } else if (a == "--windowed") {
      o.fullscreen = 0;
    } else if (a == "--mute") {
      o.mute = true;
    } else if (a == "-config") {
      o.showSetup = true;
    } else if (a == "--selftest-save") {
      o.selfTest = true;
    } else if (a == "--hm1") {
      o.game = 0;
      o.gameGiven = true;
    } else if (a == "--dos") {
      o.dos = true;
    } else if (a == "--hm2") {
      o.game = 1;
      o.gameGiven = true;
    } else if (a == "--version") {
      // Returning here drops every later argument; options and warnings gathered so far stay in
      // the result.
      result.exitNow = true;
      result.output = std::string("Quernwick ") + kVersion + "\n";
      return result;
    } else if (a == "--help" || a == "-h") {
      result.exitNow = true;
      result.output = UsageText(program);
      return result;
    } else if (a == "--scale") {
      result.warnings.push_back("warning: --scale without a number ignored");
    } else {
      result.warnings.push_back("warning: unknown option " + a + " ignored; --help lists the options");
    }
  }
  return result;
}
