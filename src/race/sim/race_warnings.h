#pragma once

#include <string>

// Where the race code's warnings go (a table the executable lacks, a refused value): standard error
// until the program points them at its own log. Null restores standard error.
namespace hmrace {

using RaceWarningSink = void (*)(const std::string& message);
void SetRaceWarningSink(RaceWarningSink sink);
void RaceWarning(const std::string& message);

}  // namespace hmrace
