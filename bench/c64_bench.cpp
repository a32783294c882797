#include <benchmark/benchmark.h>

#include <vector>

#include "audio/chips/c64_machine.h"
#include "support/pure/c64_test_programs.h"

namespace {

constexpr int kRate = 44100;
constexpr int kSeconds = 60;

// One machine rendering a minute of a playing tune in audio-callback-sized blocks; the
// "x_realtime" counter is how many times faster than real time that runs.
void BM_C64MachineMinute(benchmark::State& state) {
  c64test::TuneOptions options;
  options.busy_rounds = static_cast<uint8_t>(state.range(0));
  C64Machine machine;
  if (!machine.Load(c64test::TuneProgram(options), kRate)) {
    state.SkipWithError("load failed");
    return;
  }
  std::vector<int16_t> block(1024);
  for (auto _ : state) {
    machine.Start(10);
    for (int done = 0; done < kRate * kSeconds; done += static_cast<int>(block.size())) {
      machine.Render(block.data(), static_cast<int>(block.size()));
    }
    benchmark::DoNotOptimize(block.data());
  }
  state.counters["x_realtime"] = benchmark::Counter(kSeconds, benchmark::Counter::kIsIterationInvariantRate);
}
// Play routines of about 20 and about 2000 instructions a frame.
BENCHMARK(BM_C64MachineMinute)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace
