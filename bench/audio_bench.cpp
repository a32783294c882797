#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <thread>
#include <vector>

#include "audio/audio_capture.h"
#include "audio/chips/amiga_samples.h"
#include "audio/chips/engine_loop.h"
#include "audio/chips/oneshot_convert.h"

namespace {

constexpr int kSeconds = 60;
constexpr int kRate = 22050;

// A 512-byte loop of eight sine cycles, like the game's engine sample in length.
std::vector<int8_t> EngineSample() {
  std::vector<int8_t> s(512);
  for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<int8_t>((i * 8 * 256 / 512) % 256 - 128);
  return s;
}

// A minute of the engine loop in the device's 2048-frame callbacks, the rpm changing every
// callback as in a race.
void BM_EngineLoopMinute(benchmark::State& state) {
  EngineLoop loop;
  loop.SetSample(EngineSample());
  loop.Start();
  loop.SetVolume(0.8f);
  std::vector<int16_t> buffer(2048 * 2);
  int64_t checksum = 0;
  for (auto _ : state) {
    for (int done = 0, rpm = 800; done < kSeconds * kRate; done += 2048, rpm = rpm % 7000 + 37) {
      loop.SetRpm(rpm);
      loop.Render(buffer.data(), 2048, 2, kRate);
      checksum += buffer[0];
    }
  }
  benchmark::DoNotOptimize(checksum);
  state.counters["x_realtime"] = benchmark::Counter(kSeconds, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_EngineLoopMinute)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every effect of a full-length hml0.wave converted as the one-shot path does, at its own rate.
void BM_OneShotConversion(benchmark::State& state) {
  std::vector<uint8_t> wave(37748);
  for (size_t i = 0; i < wave.size(); ++i) wave[i] = static_cast<uint8_t>(i * 7);
  std::map<int, AmigaSample> table;
  CutAmigaSamples(wave.data(), wave.size(), EffectSampleCuts(), table);
  double seconds = 0;
  for (const auto& entry : table)
    seconds += static_cast<double>(entry.second.data.size()) / entry.second.rate;
  std::vector<int16_t> out;
  int64_t checksum = 0;
  for (auto _ : state) {
    for (const auto& entry : table) {
      ConvertOneShot(entry.second.data.data(), entry.second.data.size(), entry.second.rate, 0.8f, out);
      checksum += out[out.size() / 2];
    }
  }
  benchmark::DoNotOptimize(checksum);
  state.counters["x_realtime"] = benchmark::Counter(seconds, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_OneShotConversion)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The capture tap with all eleven sources writing from threads of their own, each its device's
// buffer every few milliseconds, while the writer puts the files on disk: the time one call of the
// writer takes on an audio thread, mean and worst.
void BM_CaptureTapAllSources(benchmark::State& state) {
  struct Source {
    const char* name;
    int rate, channels, frames;
  };
  const Source sources[] = {
      {"samples", 22050, 2, 4096},        {"engine", 22050, 2, 2048},     {"amiga_music", 44100, 1, 1024},
      {"adlib_music", 49716, 2, 1024},    {"adlib_sfx", 49716, 2, 1024},  {"adlib_engine", 49716, 2, 1024},
      {"pc_speaker_sfx", 44100, 2, 1024}, {"pc_speaker", 44100, 1, 1024}, {"c64_music", 44100, 2, 1024},
      {"c64_sfx", 44100, 2, 512},         {"c64_engine", 44100, 2, 512}};
  const std::string base = (std::filesystem::temp_directory_path() / "qw-tap-bench").string();
  double meanUs = 0, worstUs = 0;
  for (auto _ : state) {
    AudioCaptureTap tap;
    tap.Start(base);
    std::atomic<int64_t> totalNs{0}, worstNs{0}, calls{0};
    std::vector<std::thread> threads;
    for (const Source& s : sources) {
      threads.emplace_back([&tap, &totalNs, &worstNs, &calls, s] {
        const std::vector<int16_t> buffer(static_cast<size_t>(s.frames * s.channels), 1000);
        for (int i = 0; i < 100; ++i) {
          const auto t0 = std::chrono::steady_clock::now();
          tap.Write(s.name, s.rate, s.channels, buffer.data(), static_cast<int>(buffer.size() * 2));
          const int64_t ns =
              std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - t0)
                  .count();
          totalNs += ns;
          calls += 1;
          int64_t prev = worstNs.load();
          while (ns > prev && !worstNs.compare_exchange_weak(prev, ns)) {
          }
          std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
      });
    }
    for (std::thread& t : threads) t.join();
    for (const AudioCaptureFile& f : tap.Stop()) std::filesystem::remove(f.path);
    meanUs = static_cast<double>(totalNs) / static_cast<double>(calls) / 1000.0;
    worstUs = std::max(worstUs, static_cast<double>(worstNs) / 1000.0);
  }
  state.counters["mean_us"] = meanUs;
  state.counters["worst_us"] = worstUs;
}
BENCHMARK(BM_CaptureTapAllSources)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
