#pragma once

#include <cstdint>

// The seed every test of this run starts from: QW_TEST_SEED, or the test main's default.
uint32_t TestRunSeed();
