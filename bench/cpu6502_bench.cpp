#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "audio/chips/cpu6502.h"
#include "support/pure/flat_memory_6502.h"

namespace {

// A PAL C64's processor clock, the real time the "x_realtime" counter compares with.
constexpr double kC64ClockHz = 985248.0;

// The public functional test, run to its success trap one instruction at a time (the way the tune
// runner steps the core); reports millions of instructions per second and how many times faster
// than a real C64 the cycles went.
void BM_Cpu6502FunctionalTest(benchmark::State& state) {
  using namespace cpu6502test;
  const std::vector<uint8_t> image = FunctionalTestImage(QW_REFDATA_DIR);
  if (image.empty()) {
    state.SkipWithError("functional test image missing");
    return;
  }
  int64_t total = 0;
  uint64_t cycles = 0;
  for (auto _ : state) {
    std::copy(image.begin(), image.end(), g_memory.begin());
    Cpu6502 cpu(&ReadMemory, &WriteMemory);
    cpu.SetPC(kFunctionalTestStart);
    uint16_t pc = 0;
    do {
      pc = cpu.GetPC();
      cpu.Run(1, cycles, Cpu6502::INSTRUCTIONS);
      ++total;
    } while (cpu.GetPC() != pc);
    if (pc != kFunctionalTestSuccess) state.SkipWithError("functional test failed");
  }
  state.counters["MIPS"] = benchmark::Counter(static_cast<double>(total) / 1e6, benchmark::Counter::kIsRate);
  state.counters["x_realtime"] =
      benchmark::Counter(static_cast<double>(cycles) / kC64ClockHz, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Cpu6502FunctionalTest)->Unit(benchmark::kMillisecond);

}  // namespace
