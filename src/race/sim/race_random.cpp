/*
 * Seeds and steps the race's shared linear congruential generator.
 */
#include "race/sim/race_random.h"

namespace hmrace {

void SeedRandom(uint32_t& state, uint32_t seed) {
  state = seed == 0 ? 1u : seed;
}

int NextRandom(uint32_t& state, int n) {
  state = state * 0x19660Du + 0x3C6EF35Fu;
  if (n <= 0) return 0;
  // The result comes from the high 16 bits; for example, n=1 always gives 0.
  return static_cast<int>((state >> 16) % static_cast<uint32_t>(n));
}

}  // namespace hmrace
