#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "audio/chips/cpu6502.h"
#include "audio/chips/sid.h"

// The 6502's memory callbacks: they reach the machine that C64Machine::Call is running on this
// thread. Reads return plain RAM (SID registers read back their last written value); writes to
// 0xD400..0xD418 also go to the SID.
uint8_t C64MemoryRead(uint16_t address);
void C64MemoryWrite(uint16_t address, uint8_t value);

// How far a machine runs a program: the frames played to find where its tune loops (15 minutes of
// music) and the instructions one routine may run before it counts as never returning. The program
// uses these; a harness that loads thousands of damaged programs a second passes smaller ones.
struct C64Limits {
  int loopFrames = 45000;
  int callInstructions = 2000000;
};

// A minimal C64 holding one sound program: 64 KB of RAM, a 6502 and a SID; no VIC, CIA or ROM. The
// program follows the game's convention: load address + 0 plays one 50 Hz frame, + 3 starts the
// routine whose number is in A, + 6 stops. A machine belongs to one owner: loaded on one thread,
// then started, stopped and rendered under that owner's audio lock.
class C64Machine {
 public:
  explicit C64Machine(const C64Limits& limits = C64Limits{});
  ~C64Machine();
  C64Machine(const C64Machine&) = delete;
  C64Machine& operator=(const C64Machine&) = delete;

  // Loads a PRG (load address first), finds its play flag, measures where its tune loops (playing
  // up to the limits' loop frames) and prepares the SID for `sample_rate` Hz. False for a PRG shorter
  // than 32 bytes or reaching past 0xD000, one without a JMP at its load address or without an
  // absolute LDA in the first 10 bytes of its play routine, and for a rate the SID cannot take.
  bool Load(const std::vector<uint8_t>& prg, int sample_rate);
  // Resets the SID, calls load address + 3 with A = command and restarts the frame count.
  void Start(int command);
  void Stop();
  void PlayFrame();
  bool IsPlaying() const;
  // Fills `count` mono samples, calling the play routine at every 50 Hz frame start. True when,
  // during this call, the program stopped playing, passed its loop end (counting then goes on from
  // the loop start) or failed (see IsFailed).
  bool Render(int16_t* buffer, int count);
  // Stores into memory and into SID register 0..24.
  void WriteSid(int reg, uint8_t value);
  // The engine tone of the C64 version, set up on the SID directly: the program's stop entry, then
  // all 25 registers (voice 1 a gated pulse through the low-pass filter), then volume 7 with the
  // filter on. The SID is not reset and the pitch (registers 0 and 1) is the caller's.
  void SetEngineRegisters();
  void Poke(uint16_t address, uint8_t value);
  uint8_t Peek(uint16_t address) const { return memory_[address]; }
  uint16_t LoadAddress() const { return load_address_; }
  // Runs the subroutine at `address` with A = `a` through a JSR at 0x200, for at most the limits'
  // call instructions. A routine that halts the CPU or does not return fails the machine.
  void Call(uint16_t address, uint8_t a);
  // Instructions the last Call ran; 0 when it ran nothing because the machine had failed.
  int LastCallInstructions() const { return last_call_instructions_; }

  // A failed machine (undocumented opcode, or a routine that never returned) calls nothing more and
  // renders silence until the next Load; the failure is logged once.
  bool IsFailed() const { return failed_; }
  uint16_t PlayFlagAddress() const { return play_flag_address_; }
  int LoopStartFrame() const { return loop_start_frame_; }
  int LoopEndFrame() const { return loop_end_frame_; }
  int FrameCounter() const { return frame_counter_; }

 private:
  void DetectLoop();
  void Fail(const char* why);

  static constexpr int kFrameCycles = 19705;  // one PAL frame: 985248 / 50

  C64Limits limits_;
  std::unique_ptr<uint8_t[]> memory_;
  std::unique_ptr<Cpu6502> cpu_;
  std::unique_ptr<reSID::SID> sid_;
  uint16_t load_address_ = 0;
  uint16_t play_flag_address_ = 0;
  size_t program_size_ = 0;
  int32_t loop_start_frame_ = 0;
  int32_t loop_end_frame_ = 0;
  int32_t frame_counter_ = 0;
  int32_t cycles_left_ = 0;
  int last_call_instructions_ = 0;
  bool failed_ = false;
  bool failure_reported_ = false;

  friend uint8_t C64MemoryRead(uint16_t address);
  friend void C64MemoryWrite(uint16_t address, uint8_t value);
};
