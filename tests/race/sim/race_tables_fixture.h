#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/formats/library_log.h"
#include "race/sim/car_performance.h"
#include "race/sim/course_pieces.h"
#include "race/sim/fixed_rotation.h"
#include "race/sim/road_segments.h"

// The race tables are process-wide: a test that loads them puts the built-in ones back, and the
// warnings are collected instead of printed.
class RaceTablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Warnings().clear();
    SetLibraryLogSink([](const std::string& line) { Warnings().push_back(line); });
  }
  void TearDown() override {
    SetLibraryLogSink(nullptr);
    hmrace::ResetCarTables();
    hmrace::ResetTrackVariantTables();
    hmrace::ResetSineTable();
    hmrace::ResetHazardShapeTable();
  }
  static std::vector<std::string>& Warnings() {
    static std::vector<std::string> warnings;
    return warnings;
  }
};
