/*
 * Formats printf-style career messages into one string and hands it to a single process-wide sink,
 * held in a function-local static. Each public logging entry point differs only in the level it
 * passes. When no sink is installed, warnings are printed to standard error and info lines are
 * dropped. SetCareerLogSink replaces the sink at any time.
 */
#include "career/career_log.h"

#include <cstdarg>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

CareerLogSink& Sink() {
  static CareerLogSink sink;
  return sink;
}

void Emit(CareerLogLevel level, const char* format, va_list args) {
  va_list copy;
  // Measuring the length consumes a va_list, so it runs on a copy; args stays unread for the
  // second vsnprintf that writes the text.
  va_copy(copy, args);
  const int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (n < 0) return;
  std::vector<char> text(static_cast<size_t>(n) + 1);
  std::vsnprintf(text.data(), text.size(), format, args);
  const std::string line(text.data(), static_cast<size_t>(n));
  if (Sink()) {
    Sink()(level, line);
  } else if (level == CareerLogLevel::Warning) {
    std::fprintf(stderr, "%s\n", line.c_str());
  }
}

}  // namespace

void SetCareerLogSink(CareerLogSink sink) {
  Sink() = std::move(sink);
}

void CareerLogInfo(const char* format, ...) {
  va_list args;
  va_start(args, format);
  Emit(CareerLogLevel::Info, format, args);
  va_end(args);
}

void CareerLogWarning(const char* format, ...) {
  va_list args;
  va_start(args, format);
  Emit(CareerLogLevel::Warning, format, args);
  va_end(args);
}
