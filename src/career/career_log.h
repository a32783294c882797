#pragma once

#include <functional>
#include <string>

// Where the career's log lines go. The career links no logging library; the program installs a sink
// that writes to its application log. Without one, warnings go to standard error and info lines are
// dropped.

enum class CareerLogLevel { Info, Warning };

using CareerLogSink = std::function<void(CareerLogLevel, const std::string&)>;

// Replaces the sink; an empty function restores the default.
void SetCareerLogSink(CareerLogSink sink);

// printf-style; the format is always the program's own text, never one read from a file.
void CareerLogInfo(const char* format, ...) __attribute__((format(printf, 1, 2)));
void CareerLogWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
