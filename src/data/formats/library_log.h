#pragma once

#include <string>

// Where the warnings of the libraries that link no logging library go (the file readers, the race
// tables, the sound chips): standard error until the program points them at its own log. The sink
// may be called from a sound device's thread.

using LibraryLogSink = void (*)(const std::string& line);

// Replaces the sink; null restores standard error.
void SetLibraryLogSink(LibraryLogSink sink);

void LibraryLogWarning(const std::string& line);
