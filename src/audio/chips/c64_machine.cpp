/*
 * Runs a C64 sound program on a 6502 emulator and a reSID chip. Load copies the PRG into RAM,
 * finds its play flag and replays frames to measure where the tune loops; Start, Stop and
 * PlayFrame enter the program through Call, which plants a JSR at 0x200 and steps the CPU until it
 * comes back. The memory callbacks find the machine through a thread-local pointer set only while
 * Call runs. Render calls the play routine once per PAL frame and clocks the SID in between to
 * fill the buffer.
 */
#include "audio/chips/c64_machine.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string_view>
#include <unordered_map>

#include "data/formats/library_log.h"

namespace {

// The CPU's callbacks carry no context; each audio thread runs its own machine.
thread_local C64Machine* g_current_machine = nullptr;

constexpr uint16_t kTrampoline = 0x200;
constexpr uint16_t kSidBase = 0xD400;
constexpr int kSidRegisters = 25;

}  // namespace

// Valid only inside Call; outside it the pointer holds whatever was there before, null at the top
// level.
uint8_t C64MemoryRead(uint16_t address) {
  return g_current_machine->memory_[address];
}

void C64MemoryWrite(uint16_t address, uint8_t value) {
  C64Machine& m = *g_current_machine;
  m.memory_[address] = value;
  if (address >= kSidBase && address < kSidBase + kSidRegisters) m.sid_->write(address - kSidBase, value);
}

C64Machine::C64Machine(const C64Limits& limits)
    : limits_(limits),
      memory_(new uint8_t[65536]()),
      cpu_(std::make_unique<Cpu6502>(&C64MemoryRead, &C64MemoryWrite)),
      sid_(std::make_unique<reSID::SID>()) {}

C64Machine::~C64Machine() = default;

bool C64Machine::Load(const std::vector<uint8_t>& prg, int sample_rate) {
  if (prg.size() < 32) return false;
  const size_t load = prg[0] | prg[1] << 8;
  // The copied program must end at or below 0xD000, so it never overlays the SID registers at
  // 0xD400.
  if (load + prg.size() - 2 > 0xD000) return false;
  std::fill_n(memory_.get(), 65536, 0);
  std::copy(prg.begin() + 2, prg.end(), memory_.get() + load);
  load_address_ = static_cast<uint16_t>(load);
  // The entry at the load address must be a JMP absolute; its operand is taken as the play
  // routine.
  if (memory_[load_address_] != 0x4C) return false;
  const uint16_t play = static_cast<uint16_t>(memory_[load + 1] | memory_[load + 2] << 8);
  play_flag_address_ = 0;
  // The operand of the first LDA absolute (0xAD) among the play routine's first 10 bytes becomes
  // the play flag; addresses wrap at 16 bits.
  for (uint16_t i = 0; i < 10; ++i) {
    const uint16_t at = static_cast<uint16_t>(play + i);
    if (memory_[at] == 0xAD) {
      play_flag_address_ = static_cast<uint16_t>(memory_[static_cast<uint16_t>(at + 1)] |
                                                 memory_[static_cast<uint16_t>(at + 2)] << 8);
      break;
    }
  }
  // A flag at address 0 counts as not found.
  if (play_flag_address_ == 0) return false;
  // 985248 Hz is the PAL clock that kFrameCycles divides by 50.
  if (!sid_->set_sampling_parameters(985248, reSID::SAMPLE_INTERPOLATE, sample_rate, -1, 0.97)) return false;
  program_size_ = prg.size() - 2;
  // A CPU halted by an earlier program stays halted until reset; the runner never resets it, so a
  // new program gets a new CPU.
  if (failed_ || cpu_->IsHalted()) cpu_ = std::make_unique<Cpu6502>(&C64MemoryRead, &C64MemoryWrite);
  failed_ = false;
  failure_reported_ = false;
  // Runs on the new CPU with failed_ cleared; the SID reset after it drops what the detection run
  // wrote to the chip. A program that fails here still loads, as a failed machine.
  DetectLoop();
  sid_->set_chip_model(reSID::MOS6581);
  sid_->reset();
  cycles_left_ = 0;
  return true;
}

// Plays from a saved copy of RAM and restores it afterwards, so playback starts from the loaded
// image. If the state before frame 120 hashes like that before frame 20, the loop runs from 20 to
// 120; a tune that stops playing within the limit keeps both at 0.
void C64Machine::DetectLoop() {
  const std::vector<uint8_t> saved(memory_.get(), memory_.get() + 65536);
  loop_start_frame_ = 0;
  loop_end_frame_ = 0;
  Start(10);
  // The program's state is page 0 plus the program with the variables inside it; only a hash of
  // each frame's state is kept.
  std::vector<char> key(256 + program_size_);
  std::unordered_map<size_t, int> seen;
  for (int i = 0; i < limits_.loopFrames && IsPlaying() && !failed_; ++i) {
    std::memcpy(key.data(), memory_.get(), 256);
    std::memcpy(key.data() + 256, memory_.get() + load_address_, program_size_);
    const size_t hash = std::hash<std::string_view>()(std::string_view(key.data(), key.size()));
    const auto [it, inserted] = seen.emplace(hash, i);
    if (!inserted) {
      loop_start_frame_ = it->second;
      loop_end_frame_ = i;
      break;
    }
    PlayFrame();
  }
  std::copy(saved.begin(), saved.end(), memory_.get());
}

// The SID is reset first so the routine's register writes land on a fresh chip.
void C64Machine::Start(int command) {
  sid_->reset();
  Call(static_cast<uint16_t>(load_address_ + 3), static_cast<uint8_t>(command));
  cycles_left_ = 0;
  frame_counter_ = 0;
}

void C64Machine::Stop() {
  Call(static_cast<uint16_t>(load_address_ + 6), 0);
}

void C64Machine::PlayFrame() {
  Call(load_address_, 0);
}

bool C64Machine::IsPlaying() const {
  return memory_[play_flag_address_] != 0;
}

void C64Machine::WriteSid(int reg, uint8_t value) {
  if (reg < 0 || reg >= kSidRegisters) return;
  memory_[kSidBase + reg] = value;
  sid_->write(static_cast<reSID::reg8>(reg), value);
}

void C64Machine::SetEngineRegisters() {
  static constexpr uint8_t kEngineRegisters[kSidRegisters] = {
      0xF0, 0x00, 0x00, 0x0A, 0x41, 0x00, 0xC7,  // voice 1: frequency, pulse width, pulse + gate, ADSR
      0x00, 0x1C, 0x00, 0x00, 0x00, 0x00, 0xF8,  // voice 2
      0xFF, 0xFF, 0x00, 0x00, 0x81, 0x00, 0x00,  // voice 3: noise, gated
      0x00, 0xE0, 0xF1, 0x00};                   // filter cutoff, resonance 15 on voice 1, mode
  Stop();
  for (int reg = 0; reg < kSidRegisters; ++reg) WriteSid(reg, kEngineRegisters[reg]);
  // Register 24 from the table is 0; this rewrites it as 0x17.
  WriteSid(0x18, 0x17);
}

// Unlike C64MemoryWrite, a poke into the SID range does not reach the chip.
void C64Machine::Poke(uint16_t address, uint8_t value) {
  memory_[address] = value;
}

void C64Machine::Call(uint16_t address, uint8_t a) {
  last_call_instructions_ = 0;
  // A failed program would spin its whole budget at every call, 50 times a second.
  if (failed_) return;
  C64Machine* const saved = g_current_machine;
  g_current_machine = this;
  memory_[kTrampoline] = 0x20;
  memory_[kTrampoline + 1] = static_cast<uint8_t>(address);
  memory_[kTrampoline + 2] = static_cast<uint8_t>(address >> 8);
  cpu_->SetPC(kTrampoline);
  // With S at 0xFF the JSR's return address goes to 0x1FE and 0x1FF, and the routine's RTS lands
  // on 0x203, which ends the loop.
  cpu_->SetS(0xFF);
  cpu_->SetA(a);
  uint64_t cycles = 0;
  int executed = 0;
  while (cpu_->GetPC() != kTrampoline + 3 && executed < limits_.callInstructions && !cpu_->IsHalted()) {
    // One instruction per Run so the PC can be checked after each; the cycle count is discarded.
    cpu_->Run(1, cycles, Cpu6502::INSTRUCTIONS);
    ++executed;
  }
  last_call_instructions_ = executed;
  g_current_machine = saved;
  if (cpu_->IsHalted()) {
    Fail("halted on an undocumented opcode");
  } else if (cpu_->GetPC() != kTrampoline + 3) {
    Fail("did not return from a routine");
  }
}

void C64Machine::Fail(const char* why) {
  failed_ = true;
  char line[128];
  std::snprintf(line, sizeof line, "C64 program at $%04X %s at $%04X; it stays silent", load_address_, why,
                cpu_->GetPC());
  LibraryLogWarning(line);
}

bool C64Machine::Render(int16_t* buffer, int count) {
  bool result = false;
  int done = 0;
  // A cycles_left_ of 0 marks a frame boundary. reSID's clock takes the cycles it runs off
  // cycles_left_ and returns the samples written, so when the buffer fills mid-frame the rest of
  // the frame carries into the next Render.
  while (done < count && !failed_) {
    if (cycles_left_ == 0) {
      const bool was_playing = IsPlaying();
      PlayFrame();
      if (failed_) break;
      if (was_playing && !IsPlaying()) result = true;
      // Only the counter wraps back to the loop start; the program's own state runs on untouched.
      if (++frame_counter_ == loop_end_frame_ && loop_end_frame_ > 0) {
        frame_counter_ = loop_start_frame_;
        result = true;
      }
      cycles_left_ = kFrameCycles;
    }
    done += sid_->clock(cycles_left_, buffer + done, count - done, 1);
  }
  // The rest of the buffer is silence, and true is returned only on the first Render after the
  // failure.
  if (failed_) {
    std::fill(buffer + done, buffer + count, 0);
    if (!failure_reported_) result = true;
    failure_reported_ = true;
  }
  return result;
}
