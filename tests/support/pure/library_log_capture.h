#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "data/formats/library_log.h"

// Collects the library log's lines while it lives; standard error gets them again afterwards. One at
// a time.
class LibraryLogCapture {
 public:
  LibraryLogCapture() {
    Lines().clear();
    SetLibraryLogSink(&Collect);
  }
  ~LibraryLogCapture() { SetLibraryLogSink(nullptr); }
  LibraryLogCapture(const LibraryLogCapture&) = delete;
  LibraryLogCapture& operator=(const LibraryLogCapture&) = delete;

  // The lines logged since the last call.
  std::vector<std::string> Take() { return std::exchange(Lines(), {}); }

 private:
  static std::vector<std::string>& Lines() {
    static std::vector<std::string> lines;
    return lines;
  }
  static void Collect(const std::string& line) { Lines().push_back(line); }
};

// The library log's lines while `action` runs; whatever reaches standard error instead fails the test.
template <typename Action>
std::vector<std::string> LibraryLogOf(Action&& action) {
  LibraryLogCapture log;
  testing::internal::CaptureStderr();
  action();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "written to standard error, not the library log";
  return log.Take();
}
