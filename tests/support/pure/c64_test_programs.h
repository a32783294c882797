#pragma once

#include <cstdint>
#include <vector>

// Hand-assembled C64 sound programs that follow the game's convention (load address + 0 play,
// + 3 start with the routine number in A, + 6 stop; the play routine opens with LDA of its play
// flag). Each returns a PRG: the load address, then the code.
namespace c64test {

constexpr uint16_t kLoadAddress = 0x1000;

// What the program does when it was started with command 11 and reaches `fault_frame`.
enum class Fault { kNone, kHalt, kHang };

struct TuneOptions {
  uint16_t frequency = 0x1D45;  // SID voice 1 frequency register: 440 Hz at 985248 Hz
  // The frame counter runs 0, 1, ... and jumps back to loop_start when it reaches loop_end, so the
  // program's state first repeats at frame loop_end, as it was at frame loop_start.
  uint8_t loop_start = 20;
  uint8_t loop_end = 100;
  // Clears the play flag and the gate at this frame (0: never).
  uint8_t stop_frame = 0;
  Fault fault = Fault::kNone;
  uint8_t fault_frame = 10;
  // Rounds of 512 extra instructions in every frame, to weigh like a real play routine.
  uint8_t busy_rounds = 0;
};

// Plays a triangle tone on voice 1 at full volume from its start routine on, whatever the routine's
// number. Bytes 9 to 24 after the load address are data that nothing reads.
std::vector<uint8_t> TuneProgram(const TuneOptions& options);

}  // namespace c64test
