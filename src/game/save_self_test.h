#pragma once

#include <string>

class State;

// The save round-trip check of "--selftest-save": a known career is put into the State, described,
// saved to a unique temporary file, loaded back and described again. True when both descriptions
// are equal; the file is always removed.
bool RunSaveSelfTest();
bool RunSaveSelfTest(State& state);
// The known career: the player "SELFTEST" with fixed money, clock, reputation, a tuned current car
// and two spare parts, and, with a racer pool, two known opponents and three changed racers.
void BuildSelfTestState(State& state);
// The career as text: money, clock, reputation, every owned car, the spare lists, the known
// opponents and the racer pool.
std::string DumpStateForSelfTest(State& state);
