#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// A flat 64 KB memory for a Cpu6502 under test, reached through the core's plain callbacks (one
// core at a time), and the public 6502 functional test that runs in it.
namespace cpu6502test {

extern std::array<uint8_t, 65536> g_memory;
uint8_t ReadMemory(uint16_t address);
void WriteMemory(uint16_t address, uint8_t value);

// The functional test starts at 0x0400 (not through the reset vector) and has passed when it
// traps, jumping or branching to itself, at 0x3469.
constexpr uint16_t kFunctionalTestStart = 0x0400;
constexpr uint16_t kFunctionalTestSuccess = 0x3469;
// The 64 KB image from the reference folder, or empty when it is missing or not 64 KB.
std::vector<uint8_t> FunctionalTestImage(const std::string& refdata_dir);

}  // namespace cpu6502test
