#pragma once

#include <cstdint>
#include <optional>
#include <random>

// Seeds of the program's random engines. In a normal run each comes from the random device. A test
// fixes them, so that the run repeats draw for draw: every engine made after that starts from a seed
// that follows from the test's, and so does every long-lived engine that was made before.

// A seed for an engine being made.
uint32_t NewEngineSeed();

// Seeds an engine that lives to the end of the program now, and again whenever a test fixes the
// seeds; `name` keeps its seed apart from the other such engines'. Main thread only, like the engine.
void SeedLongLivedEngine(std::mt19937& engine, const char* name);

// Test seam: from now on NewEngineSeed() gives a fixed sequence that starts from `seed`, and every
// long-lived engine is seeded again from it.
void FixEngineSeedsForTest(uint32_t seed);

// A seed that a normal run takes from the game clock, `now`, as the original game did: the race's
// draws and the grudge night's ladder. Once FixClockSeedsForTest has run, the n-th seed asked for a
// `stream` is the n-th of a fixed sequence of that stream's instead, so a program started twice from
// one test seed draws the same races. Main thread only.
uint32_t ClockSeed(uint32_t now, const char* stream);

// Test seam for a program that a test starts, whose clock follows the wall's: ClockSeed gives each
// stream's sequence from `seed` (from its start again), or follows the clock again for nothing.
void FixClockSeedsForTest(std::optional<uint32_t> seed);

// A seed written as a decimal number from 0 to 4294967295 (QW_TEST_SEED); nothing for other text.
std::optional<uint32_t> ParseEngineSeed(const char* text);
