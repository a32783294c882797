/*
 * Sends each race warning through one replaceable function pointer; by default it is printed with
 * a newline on standard error.
 */
#include "race/sim/race_warnings.h"

#include <cstdio>

namespace hmrace {
namespace {

void WarnToStderr(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
}

RaceWarningSink gSink = WarnToStderr;

}  // namespace

void SetRaceWarningSink(RaceWarningSink sink) {
  gSink = sink != nullptr ? sink : WarnToStderr;
}

void RaceWarning(const std::string& message) {
  gSink(message);
}

}  // namespace hmrace
