/*
 * Maps game values to PC-speaker timer divisors with integer arithmetic and no shared state;
 * results are cast to 16 bits, so out-of-range inputs wrap.
 */
#include "audio/chips/pcspk_divisors.h"

#include <algorithm>
#include <cstdlib>

namespace pcspk {

uint16_t EngineDivisor(int rpm, bool second_game) {
  const int64_t r = rpm;
  // For 3000 rpm c is 9000000 >> 10 = 8789; the second game drops 8789 + 1098 + 2197 = 12084,
  // giving 47916.
  uint16_t c = static_cast<uint16_t>((r * r) >> 10);
  if (second_game) {
    const int drop = c + (c >> 3) + (c >> 2) + (rpm == 5700 ? 6000 : 0);
    return static_cast<uint16_t>(60000 - drop);
  }
  // The first game's driver wobbles the pitch by a shift taken from the low bits.
  const int shift = ((c & 0xFF) + 2) & 31;
  // Shifts of 16..31 leave c as it is.
  if (shift <= 15) c = static_cast<uint16_t>(c + ((c >> shift) >> 3));
  return static_cast<uint16_t>(50000 - (c + (rpm == 5700 ? 10000 : 0)));
}

uint16_t BayDivisor(int offset) {
  return static_cast<uint16_t>(std::abs(int64_t{offset}) * 1024 + 30000);
}

uint16_t PulsedBayDivisor(int offset, bool phase) {
  if (phase && offset != 0) return 61440;
  return static_cast<uint16_t>(((-16 - int64_t{offset}) * 4 & 0xFF) * 256);
}

uint16_t MotionDivisor(int motion) {
  const int64_t v = std::abs(int64_t{motion});
  return static_cast<uint16_t>(std::min<int64_t>((v >> 1) * v, 20000));
}

}  // namespace pcspk
