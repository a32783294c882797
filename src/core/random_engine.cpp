/*
 * Seeds the shared engine once, on first use, through a function-local static; tests may reseed it
 * afterwards.
 */
#include "core/random_engine.h"

#include "data/formats/engine_seed.h"

std::mt19937& GetRandomEngine() {
  static std::mt19937 engine;
  static const bool seeded = (SeedLongLivedEngine(engine, "game"), true);
  (void)seeded;
  return engine;
}

void ReseedRandomEngineForTest(uint32_t seed) {
  GetRandomEngine().seed(seed);
}
