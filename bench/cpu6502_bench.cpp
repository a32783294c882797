#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "audio/chips/cpu6502.h"

namespace {

std::array<uint8_t, 65536> g_memory;
uint8_t ReadMemory(uint16_t a) {
  return g_memory[a];
}
void WriteMemory(uint16_t a, uint8_t v) {
  g_memory[a] = v;
}

// The public functional test, run to its success trap one instruction at a time (the way the tune
// runner steps the core); reports millions of instructions per second.
void BM_Cpu6502FunctionalTest(benchmark::State& state) {
  std::ifstream in(std::string(QW_REFDATA_DIR) + "/6502/6502_functional_test.bin", std::ios::binary);
  const std::vector<char> image{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (image.size() != g_memory.size()) {
    state.SkipWithError("functional test image missing");
    return;
  }
  int64_t total = 0;
  for (auto _ : state) {
    std::memcpy(g_memory.data(), image.data(), image.size());
    Cpu6502 cpu(&ReadMemory, &WriteMemory);
    cpu.SetPC(0x0400);
    uint64_t cycles = 0;
    uint16_t pc = 0;
    do {
      pc = cpu.GetPC();
      cpu.Run(1, cycles, Cpu6502::INSTRUCTIONS);
      ++total;
    } while (cpu.GetPC() != pc);
    if (pc != 0x3469) state.SkipWithError("functional test failed");
  }
  state.counters["MIPS"] = benchmark::Counter(static_cast<double>(total) / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Cpu6502FunctionalTest)->Unit(benchmark::kMillisecond);

}  // namespace
