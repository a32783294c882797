// The C64 sound programs taken from the D64 disk (the songs, the win piece, the effects and engine
// program), as a PRG: loaded with the checks the players rely on, then every routine the players
// start is run for a few frames and rendered, and stopped. The machine looks for a tune's loop over
// 120 frames here instead of 15 minutes of music, and gives a routine 5,000 instructions instead of
// 2,000,000 before it counts as never returning, so that a program that spins costs a millisecond,
// not seconds; a program that loops and returns within those limits runs exactly as in the players.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "audio/chips/c64_machine.h"

namespace {

constexpr int kRate = 44100;
// The music (10), the effects (3, 4, 6, 8, 9, 17) and the engine's idle and motion routines.
constexpr int kRoutines[] = {10, 3, 4, 6, 8, 9, 17, 11, 12, 16};
constexpr int kFramesPerRoutine = 3;
// A render plays a frame and clocks the SID for a small part of it; the further frames are played
// without sound.
constexpr int kSamplesPerRender = 64;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  C64Limits limits;
  limits.loopFrames = 120;
  limits.callInstructions = 5000;
  C64Machine machine(limits);
  if (!machine.Load(std::vector<uint8_t>(data, data + size), kRate)) return 0;
  int16_t samples[kSamplesPerRender];
  for (const int routine : kRoutines) {
    machine.Start(routine);
    (void)machine.Render(samples, kSamplesPerRender);
    for (int frame = 1; frame < kFramesPerRoutine; ++frame) machine.PlayFrame();
    machine.Stop();
  }
  // The engine tone: the program stopped, the SID set up directly, the bay idle byte poked.
  machine.SetEngineRegisters();
  machine.Poke(static_cast<uint16_t>(machine.LoadAddress() + 18), 44);
  machine.Start(11);
  (void)machine.Render(samples, kSamplesPerRender);
  return 0;
}
