#pragma once

#include <cstdint>

// Timer divisors of the DOS games' PC-speaker engine sounds (1193180 Hz timer clock).
namespace pcspk {

// The engine tone at `rpm`; both games single out exactly 5700 rpm with a lower pitch.
uint16_t EngineDivisor(int rpm, bool second_game);
// The engine-bay tone for a tuning offset.
uint16_t BayDivisor(int offset);
// The pulsing bay tone: a fixed low buzz in the on phase of a tuned engine, otherwise a pitch
// from the offset.
uint16_t PulsedBayDivisor(int offset, bool phase);
// A scene car's motion value turned into the amount its tone drops: min((|v| / 2) x |v|, 20000).
uint16_t MotionDivisor(int motion);

}  // namespace pcspk
