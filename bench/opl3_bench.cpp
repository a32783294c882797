/*
 * Measures the OPL3 chip emulation rendering a minute of dense register traffic. DenseScript
 * builds the time-stamped register writes once, outside the timed loop; each iteration then resets
 * the chip and walks the script in step with the sample clock. Before each generated stereo sample
 * it applies every write that is due. The left samples are summed into a checksum so the rendering
 * cannot be optimized away.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "audio/chips/adlib_notes.h"
#include "audio/chips/opl3.h"

namespace {

constexpr int kSeconds = 60;

// Six melodic voices changing note every 50 ms and the five drums of channels 6..8 every 100 ms,
// for a minute: busier than any of the game's songs.
std::vector<hm2mus::RegWrite> DenseScript() {
  std::vector<hm2mus::RegWrite> w;
  // Both writes are at time 0: per the OPL register map, 0x01 = 0x20 enables waveform select and
  // 0xBD = 0x20 turns on rhythm mode, which the later 0xBD writes depend on.
  hm2mus::AddWrite(w, 0, 0x01, 0x20);
  hm2mus::AddWrite(w, 0, 0xBD, 0x20);
  for (int ch = 0; ch < 6; ++ch) {
    hm2mus::Patch p;
    p.ops[0] = {1, 1 + ch, 15, 4, 1, 3, 6, 20 + ch, 0, ch % 4};
    p.ops[1] = {0, 1, 14, 2, 1, 2, 5, 0, 1, (ch + 1) % 4};
    p.feedback = ch + 1;
    p.additive = ch % 2;
    hm2mus::PlayPatchNote(w, p, ch, 120, 48 + ch * 5, 0, 1);
  }
  const hm2mus::OperatorParams drum = {0, 2, 15, 6, 0, 6, 6, 0, 0, 0};
  for (int op : {16, 17, 18, 19, 20, 21}) hm2mus::WriteOperator(w, 0, op, drum, 0);
  // Twenty steps a second, so each step is 50 ms of script time.
  const uint32_t step = hm2mus::kSampleRate / 20;
  for (uint32_t t = step, n = 0; t < kSeconds * hm2mus::kSampleRate; t += step, ++n) {
    for (int ch = 0; ch < 6; ++ch) {
      // Notes stay in 40..87; for example n = 1 and ch = 2 give 7 + 10 = 17, note 57.
      hm2mus::WriteNote(w, t, ch, 40 + static_cast<int>((n * 7 + ch * 5) % 48), true);
      // Channels 0..2 map to registers 0x43..0x45 and channels 3..5 to 0x4B..0x4D; the value n %
      // 24 cycles 0..23.
      hm2mus::AddWrite(w, t, static_cast<uint16_t>(0x43 + ch % 3 + (ch / 3) * 8),
                       static_cast<uint8_t>(n % 24));
    }
    hm2mus::WriteNote(w, t, 6 + n % 3, 30 + static_cast<int>(n % 30), false);
    // The low five bits of 0xBD key the drums: 0x1F sets all five and 0x0A sets two, alternating
    // each step, with bit 5 keeping rhythm mode on.
    hm2mus::AddWrite(w, t, 0xBD, static_cast<uint8_t>(0x20 | (n % 2 ? 0x1F : 0x0A)));
  }
  return w;
}

void BM_Opl3DenseMinute(benchmark::State& state) {
  const std::vector<hm2mus::RegWrite> script = DenseScript();
  auto chip = std::make_unique<YmfChip>();
  int64_t checksum = 0;
  for (auto _ : state) {
    // Resetting each iteration makes every minute start from the same chip state.
    ymf_reset(chip.get(), kYmfRate);
    size_t next = 0;
    int16_t s[2];
    for (uint32_t t = 0; t < kSeconds * kYmfRate; ++t) {
      // A while rather than an if, so several writes sharing one time all land before that sample.
      while (next < script.size() && script[next].time <= t) {
        ymf_write(chip.get(), script[next].reg, script[next].value);
        ++next;
      }
      ymf_generate(chip.get(), s);
      checksum += s[0];
    }
  }
  benchmark::DoNotOptimize(checksum);
  // Chip samples and seconds of chip sound made per second of work, the latter the real-time factor.
  state.counters["samples_per_s"] =
      benchmark::Counter(kSeconds * kYmfRate, benchmark::Counter::kIsIterationInvariantRate);
  // With kIsIterationInvariantRate, the 60 seconds are multiplied by the iteration count and
  // divided by elapsed time, giving seconds of chip sound per second of work.
  state.counters["x_realtime"] = benchmark::Counter(kSeconds, benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_Opl3DenseMinute)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
