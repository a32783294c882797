#include "data/formats/library_log.h"

#include <atomic>
#include <cstdio>

namespace {

void ToStderr(const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
}

// Atomic because a sound device's thread reads it while the program may set it again.
std::atomic<LibraryLogSink> gSink{&ToStderr};

}  // namespace

void SetLibraryLogSink(LibraryLogSink sink) {
  gSink = sink != nullptr ? sink : &ToStderr;
}

void LibraryLogWarning(const std::string& line) {
  gSink.load()(line);
}
