/*
 * Installs a career log sink for the lifetime of one object, files each line into warnings or
 * infos by its level, and clears the sink on destruction; tests then look lines up by exact match.
 */
#pragma once

#include <string>
#include <vector>

#include "career/career_log.h"

// Collects the career's log lines while it lives.
class CareerLogCapture {
 public:
  CareerLogCapture() {
    // The lambda captures this, so the object must stay put; copying is deleted, which also
    // suppresses the implicit move, and the destructor clears the sink before the vectors are
    // destroyed.
    SetCareerLogSink([this](CareerLogLevel level, const std::string& line) {
      (level == CareerLogLevel::Warning ? warnings_ : infos_).push_back(line);
    });
  }
  ~CareerLogCapture() { SetCareerLogSink(nullptr); }
  CareerLogCapture(const CareerLogCapture&) = delete;
  CareerLogCapture& operator=(const CareerLogCapture&) = delete;

  const std::vector<std::string>& Warnings() const { return warnings_; }
  const std::vector<std::string>& Infos() const { return infos_; }
  bool HasWarning(const std::string& line) const { return Contains(warnings_, line); }
  bool HasInfo(const std::string& line) const { return Contains(infos_, line); }

 private:
  // Linear search for a whole-line match; an empty list gives false.
  static bool Contains(const std::vector<std::string>& lines, const std::string& line) {
    for (const std::string& l : lines) {
      if (l == line) return true;
    }
    return false;
  }
  std::vector<std::string> warnings_;
  std::vector<std::string> infos_;
};
