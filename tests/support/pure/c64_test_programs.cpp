/*
 * Builds the test sound programs with a small two-pass assembler. Instructions go out as bytes
 * while each use of a label is noted. Prg then patches every absolute operand and branch offset,
 * and puts the little-endian load address in front. TuneProgram lays out the jump table, the spare
 * data bytes and the play, start and stop routines. The state bytes flag, counter and mode come
 * last, and the routines reach them by label.
 */
#include "support/pure/c64_test_programs.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>

namespace c64test {
namespace {

// Just enough of an assembler for these programs: opcodes are given as bytes, labels are resolved
// at the end for absolute operands and branches.
class Assembler {
 public:
  explicit Assembler(uint16_t origin) : origin_(origin) {}

  void Label(const std::string& name) { labels_[name] = Here(); }
  void Op(uint8_t opcode) { code_.push_back(opcode); }
  void Imm(uint8_t opcode, uint8_t value) { code_.insert(code_.end(), {opcode, value}); }
  void Abs(uint8_t opcode, uint16_t address) {
    code_.insert(code_.end(), {opcode, static_cast<uint8_t>(address), static_cast<uint8_t>(address >> 8)});
  }
  void Abs(uint8_t opcode, const std::string& label) {
    // The operand follows the opcode, so the recorded index points at the low byte that Prg fills
    // in later.
    absolute_.push_back({code_.size() + 1, label});
    Abs(opcode, uint16_t{0});
  }
  void Branch(uint8_t opcode, const std::string& label) {
    relative_.push_back({code_.size() + 1, label});
    Imm(opcode, 0);
  }
  void Byte(uint8_t value) { code_.push_back(value); }

  std::vector<uint8_t> Prg() {
    for (const auto& [at, label] : absolute_) {
      const uint16_t target = Find(label);
      code_[at] = static_cast<uint8_t>(target);
      code_[at + 1] = static_cast<uint8_t>(target >> 8);
    }
    for (const auto& [at, label] : relative_) {
      // A branch counts from the next instruction, one byte past the offset byte. With the offset
      // at code index 40 and the label at index 30, the offset is 30 - 41 = -11.
      const int offset = Find(label) - (origin_ + static_cast<int>(at) + 1);
      if (offset < -128 || offset > 127) throw std::runtime_error("branch out of range: " + label);
      code_[at] = static_cast<uint8_t>(offset);
    }
    std::vector<uint8_t> prg(code_.size() + 2);
    prg[0] = static_cast<uint8_t>(origin_);
    prg[1] = static_cast<uint8_t>(origin_ >> 8);
    std::copy(code_.begin(), code_.end(), prg.begin() + 2);
    return prg;
  }

 private:
  uint16_t Here() const { return static_cast<uint16_t>(origin_ + code_.size()); }
  uint16_t Find(const std::string& label) const {
    const auto it = labels_.find(label);
    if (it == labels_.end()) throw std::runtime_error("no label " + label);
    return it->second;
  }

  uint16_t origin_;
  std::vector<uint8_t> code_;
  std::map<std::string, uint16_t> labels_;
  std::vector<std::pair<size_t, std::string>> absolute_, relative_;
};

enum : uint8_t {
  kLdaImm = 0xA9,
  kLdxImm = 0xA2,
  kLdyImm = 0xA0,
  kDex = 0xCA,
  kDey = 0x88,
  kLdaAbs = 0xAD,
  kStaAbs = 0x8D,
  kIncAbs = 0xEE,
  kCmpImm = 0xC9,
  kBeq = 0xF0,
  kBne = 0xD0,
  kJmp = 0x4C,
  kRts = 0x60,
  kUndocumented = 0x02,
};

constexpr int kDataBytes = 16;

}  // namespace

std::vector<uint8_t> TuneProgram(const TuneOptions& o) {
  Assembler a(kLoadAddress);
  a.Abs(kJmp, "play");
  a.Abs(kJmp, "start");
  a.Abs(kJmp, "stop");
  // Data the player may poke, as the game's programs keep theirs here (the engine bay's idle byte
  // lies at load address + 18).
  for (int i = 0; i < kDataBytes; ++i) a.Byte(0);

  // Each call returns at once while the flag is 0. Otherwise it counts the frame first, so every
  // check below sees the counter already raised.
  a.Label("play");
  a.Abs(kLdaAbs, "flag");
  a.Branch(kBeq, "done");
  a.Abs(kIncAbs, "counter");
  if (o.busy_rounds != 0) {
    a.Imm(kLdyImm, o.busy_rounds);
    a.Label("busy_round");
    // X starts at 0, so DEX wraps it to 255 and the inner loop runs 256 times at two instructions
    // each. That makes the 512 instructions per round.
    a.Imm(kLdxImm, 0);
    a.Label("busy");
    a.Op(kDex);
    a.Branch(kBne, "busy");
    a.Op(kDey);
    a.Branch(kBne, "busy_round");
  }
  if (o.fault != Fault::kNone) {
    // Only a start with routine 11 can fault, and only on the frame whose raised counter equals
    // fault_frame. Opcode 0x02 jams the 6502, while the jump to its own label loops forever.
    a.Abs(kLdaAbs, "mode");
    a.Imm(kCmpImm, 11);
    a.Branch(kBne, "no_fault");
    a.Abs(kLdaAbs, "counter");
    a.Imm(kCmpImm, o.fault_frame);
    a.Branch(kBne, "no_fault");
    a.Label("fault");
    if (o.fault == Fault::kHalt) {
      a.Byte(kUndocumented);
    } else {
      a.Abs(kJmp, "fault");
    }
    a.Label("no_fault");
  }
  if (o.stop_frame != 0) {
    a.Abs(kLdaAbs, "counter");
    a.Imm(kCmpImm, o.stop_frame);
    a.Branch(kBne, "no_stop");
    a.Imm(kLdaImm, 0);
    a.Abs(kStaAbs, "flag");
    // Zero in voice 1's control register drops both gate and waveform, and later calls leave at
    // the flag test.
    a.Abs(kStaAbs, 0xD404);
    a.Op(kRts);
    a.Label("no_stop");
  }
  // With the defaults the counter runs 1 to 100, and the call that reaches 100 sets it back to 20.
  a.Abs(kLdaAbs, "counter");
  a.Imm(kCmpImm, o.loop_end);
  a.Branch(kBne, "done");
  a.Imm(kLdaImm, o.loop_start);
  a.Abs(kStaAbs, "counter");
  a.Label("done");
  a.Op(kRts);

  a.Label("start");
  // A still holds the routine number here, so it must be stored before the LDA #1 below overwrites
  // it.
  a.Abs(kStaAbs, "mode");
  a.Imm(kLdaImm, 1);
  a.Abs(kStaAbs, "flag");
  a.Imm(kLdaImm, 0);
  a.Abs(kStaAbs, "counter");
  const std::pair<uint16_t, uint8_t> sid_setup[] = {
      {0xD418, 0x0F},                               // volume 15, no filter
      {0xD400, static_cast<uint8_t>(o.frequency)},  // frequency low
      {0xD401, static_cast<uint8_t>(o.frequency >> 8)},
      {0xD405, 0x00},  // attack 0, decay 0
      {0xD406, 0xF0},  // sustain 15, release 0
      {0xD404, 0x11},  // triangle, gate on
  };
  // The control register is written last, so the gate opens only after frequency and envelope are
  // set.
  for (const auto& [reg, value] : sid_setup) {
    a.Imm(kLdaImm, value);
    a.Abs(kStaAbs, reg);
  }
  a.Op(kRts);

  a.Label("stop");
  a.Imm(kLdaImm, 0);
  a.Abs(kStaAbs, "flag");
  a.Abs(kStaAbs, 0xD404);
  a.Op(kRts);

  a.Label("flag");
  a.Byte(0);
  a.Label("counter");
  a.Byte(0);
  a.Label("mode");
  a.Byte(0);
  return a.Prg();
}

}  // namespace c64test
