#pragma once

#include <cstdint>
#include <random>

// The program's one shared engine, seeded from a random device (or from a test's seed). Main thread
// only: a sound back-end that needs random numbers keeps an engine of its own.
std::mt19937& GetRandomEngine();

// Test seam: the same seed gives the same run.
void ReseedRandomEngineForTest(uint32_t seed);
