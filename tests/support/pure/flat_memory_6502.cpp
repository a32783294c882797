/*
 * Backs a 6502 core's read and write callbacks with one global 64 KB array, and loads the
 * functional test image.
 */
#include "support/pure/flat_memory_6502.h"

#include <fstream>
#include <iterator>

namespace cpu6502test {

std::array<uint8_t, 65536> g_memory;

// Any uint16_t address indexes inside the 65536 entries.
uint8_t ReadMemory(uint16_t address) {
  return g_memory[address];
}
void WriteMemory(uint16_t address, uint8_t value) {
  g_memory[address] = value;
}

std::vector<uint8_t> FunctionalTestImage(const std::string& refdata_dir) {
  std::ifstream in(refdata_dir + "/6502/6502_functional_test.bin", std::ios::binary);
  std::vector<uint8_t> image{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // A missing file reads as empty, and any size other than 64 KB is cleared.
  if (image.size() != g_memory.size()) image.clear();
  return image;
}

}  // namespace cpu6502test
