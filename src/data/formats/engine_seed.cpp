/*
 * Keeps all seed state in one static record guarded by a mutex. In a normal run, engines draw from
 * the random device and ClockSeed hands back the clock. Once a test fixes a seed, each seed is Mix
 * of a 64-bit value: the high half is the test seed or a per-name seed, and the low half is a
 * running count. This makes the sequence repeat from run to run. Long-lived engines are kept by
 * address so that a later fix can seed them again.
 */
#include "data/formats/engine_seed.h"

#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Spreads nearby inputs (seed, counter) far apart, so that consecutive engines do not draw alike.
uint32_t Mix(uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return static_cast<uint32_t>(x ^ (x >> 31));
}

// Each byte is xored in and then multiplied, so a name hashes alike in every run, and a long-lived
// engine's seed depends only on its name and the test seed.
uint32_t NameHash(const char* name) {
  uint32_t h = 2166136261u;
  for (const char* c = name; *c; ++c) h = (h ^ static_cast<unsigned char>(*c)) * 16777619u;
  return h;
}

struct Seeds {
  std::mutex lock;
  std::optional<uint32_t> fixed;
  uint32_t made = 0;
  // These pointers are kept until the program ends, so every engine given to SeedLongLivedEngine
  // must outlive any later FixEngineSeedsForTest.
  std::vector<std::pair<std::mt19937*, std::string>> longLived;
  std::optional<uint32_t> clockFixed;
  std::map<std::string, uint32_t> clockDrawn;  // seeds given so far, per stream
};

Seeds& TheSeeds() {
  static Seeds seeds;
  return seeds;
}

uint32_t LongLivedSeed(uint32_t fixed, const std::string& name) {
  return Mix((static_cast<uint64_t>(NameHash(name.c_str())) << 32) | fixed);
}

}  // namespace

uint32_t NewEngineSeed() {
  Seeds& s = TheSeeds();
  std::lock_guard<std::mutex> hold(s.lock);
  // made counts the seeds given since the fix: the n-th engine gets Mix(seed << 32 | n), and each
  // fix restarts n at 0.
  if (s.fixed) return Mix((static_cast<uint64_t>(*s.fixed) << 32) | s.made++);
  std::random_device device("default");
  return device();
}

void SeedLongLivedEngine(std::mt19937& engine, const char* name) {
  Seeds& s = TheSeeds();
  std::lock_guard<std::mutex> hold(s.lock);
  s.longLived.emplace_back(&engine, name);
  if (s.fixed) {
    engine.seed(LongLivedSeed(*s.fixed, name));
  } else {
    std::random_device device("default");
    engine.seed(device());
  }
}

void FixEngineSeedsForTest(uint32_t seed) {
  Seeds& s = TheSeeds();
  std::lock_guard<std::mutex> hold(s.lock);
  s.fixed = seed;
  s.made = 0;
  for (auto& [engine, name] : s.longLived) engine->seed(LongLivedSeed(seed, name));
}

uint32_t ClockSeed(uint32_t now, const char* stream) {
  Seeds& s = TheSeeds();
  std::lock_guard<std::mutex> hold(s.lock);
  if (!s.clockFixed) return now;
  // operator[] starts an unseen stream at 0, so the first seed of each stream uses n = 0.
  const uint32_t n = s.clockDrawn[stream]++;
  return Mix((static_cast<uint64_t>(LongLivedSeed(*s.clockFixed, stream)) << 32) | n);
}

void FixClockSeedsForTest(std::optional<uint32_t> seed) {
  Seeds& s = TheSeeds();
  std::lock_guard<std::mutex> hold(s.lock);
  s.clockFixed = seed;
  s.clockDrawn.clear();
}

std::optional<uint32_t> ParseEngineSeed(const char* text) {
  if (!text || *text < '0' || *text > '9') return std::nullopt;
  char* end = nullptr;
  const unsigned long long value = std::strtoull(text, &end, 10);
  if (*end != '\0' || value > UINT32_MAX) return std::nullopt;
  return static_cast<uint32_t>(value);
}
