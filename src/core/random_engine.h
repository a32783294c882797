#pragma once

#include <cstdint>
#include <random>

// The program's one shared engine, seeded once from a random device. Main thread only: a sound
// back-end that needs random numbers keeps an engine of its own.
std::mt19937& GetRandomEngine();

// Test seam: the same seed gives the same run.
void ReseedRandomEngineForTest(uint32_t seed);
