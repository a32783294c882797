#pragma once

#include <string>

// Where the log lines of the libraries that link no logging library go (the file readers, the race
// simulation, the sound chips): standard error until the program points them at its own log. The
// sink may be called from the sound device's thread.

enum class LibraryLogLevel { Info, Warning };

using LibraryLogSink = void (*)(LibraryLogLevel level, const std::string& line);

// Replaces the sink; null restores standard error.
void SetLibraryLogSink(LibraryLogSink sink);

void LibraryLogInfo(const std::string& line);
void LibraryLogWarning(const std::string& line);
