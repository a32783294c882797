#include "audio/chips/cpu6502.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "support/pure/flat_memory_6502.h"
#include "support/pure/refdata.h"

namespace {

using cpu6502test::g_memory;
using cpu6502test::ReadMemory;
using cpu6502test::WriteMemory;

class Cpu6502Test : public ::testing::Test {
 protected:
  void SetUp() override { g_memory.fill(0); }

  // Places code at 0x0400 and points the core there.
  void Load(std::initializer_list<uint8_t> code, uint16_t at = 0x0400) {
    std::copy(code.begin(), code.end(), g_memory.begin() + at);
    cpu.SetPC(at);
  }
  // Runs n instructions and returns the cycles they took.
  uint64_t Step(int n = 1) {
    uint64_t cycles = 0;
    cpu.Run(n, cycles, Cpu6502::INSTRUCTIONS);
    return cycles;
  }

  Cpu6502 cpu{&ReadMemory, &WriteMemory};
};

TEST_F(Cpu6502Test, PassesTheFunctionalTest) {
  QW_REFDATA_OR_SKIP(dir, "6502");
  const std::vector<uint8_t> image = cpu6502test::FunctionalTestImage(refdata::Dir().string());
  ASSERT_FALSE(image.empty());
  std::copy(image.begin(), image.end(), g_memory.begin());
  cpu.SetPC(cpu6502test::kFunctionalTestStart);
  uint64_t cycles = 0;
  uint16_t pc = 0;
  long steps = 0;
  // Every trap, the success one included, is a jump or branch to itself.
  for (; steps < 100000000; ++steps) {
    pc = cpu.GetPC();
    cpu.Run(1, cycles, Cpu6502::INSTRUCTIONS);
    if (cpu.GetPC() == pc || cpu.IsHalted()) break;
  }
  EXPECT_FALSE(cpu.IsHalted());
  EXPECT_EQ(pc, cpu6502test::kFunctionalTestSuccess)
      << "failed test number " << int{g_memory[0x200]} << " after " << steps << " instructions";
}

// Runs the functional test from its start to its success trap one instruction at a time and hashes
// PC, A, X, Y, S, P and the low byte of the cycle count after each instruction.
struct Trace {
  uint64_t hash = 0xCBF29CE484222325ull;
  uint64_t instructions = 0;
  uint64_t cycles = 0;
};

Trace TraceFunctionalTest(Cpu6502& cpu, const std::vector<uint8_t>& image) {
  std::copy(image.begin(), image.end(), g_memory.begin());
  cpu.SetPC(cpu6502test::kFunctionalTestStart);
  Trace t;
  uint16_t pc = 0;
  do {
    pc = cpu.GetPC();
    cpu.Run(1, t.cycles, Cpu6502::INSTRUCTIONS);
    ++t.instructions;
    const uint64_t state = uint64_t{cpu.GetPC()} | uint64_t{cpu.GetA()} << 16 | uint64_t{cpu.GetX()} << 24 |
                           uint64_t{cpu.GetY()} << 32 | uint64_t{cpu.GetS()} << 40 |
                           uint64_t{cpu.GetP()} << 48 | (t.cycles & 0xFF) << 56;
    t.hash = (t.hash ^ state) * 0x100000001B3ull;
  } while (cpu.GetPC() != pc && !cpu.IsHalted() && t.instructions < 100000000);
  return t;
}

// The whole run, every cycle and register of it, is the same after a reset, and one long slice
// in either run mode ends where single steps do.
TEST_F(Cpu6502Test, FunctionalTestTraceIsTheSameAfterAReset) {
  QW_REFDATA_OR_SKIP(dir, "6502");
  const std::vector<uint8_t> image = cpu6502test::FunctionalTestImage(refdata::Dir().string());
  ASSERT_FALSE(image.empty());
  static uint64_t base_cycles;
  base_cycles = 0;
  Cpu6502 counted(&ReadMemory, &WriteMemory, [](Cpu6502&) { ++base_cycles; });
  const Trace first = TraceFunctionalTest(counted, image);
  EXPECT_EQ(first.hash, 14226235395273411027ull);
  EXPECT_EQ(first.instructions, 30646177ull);
  EXPECT_EQ(first.cycles, 96241367ull);
  const uint64_t first_base_cycles = base_cycles;
  EXPECT_EQ(first_base_cycles, 95076039ull);
  counted.Reset();
  const Trace second = TraceFunctionalTest(counted, image);
  EXPECT_EQ(second.hash, first.hash);
  EXPECT_EQ(second.cycles, first.cycles);

  for (const Cpu6502::RunMode mode : {Cpu6502::INSTRUCTIONS, Cpu6502::CYCLES}) {
    std::copy(image.begin(), image.end(), g_memory.begin());
    counted.Reset();
    counted.SetPC(cpu6502test::kFunctionalTestStart);
    base_cycles = 0;
    uint64_t cycles = 0;
    const uint64_t count = mode == Cpu6502::CYCLES ? first_base_cycles : first.instructions;
    counted.Run(static_cast<int64_t>(count), cycles, mode);
    EXPECT_EQ(cycles, first.cycles) << mode;
    EXPECT_EQ(base_cycles, first_base_cycles) << mode;
    EXPECT_EQ(counted.GetPC(), cpu6502test::kFunctionalTestSuccess) << mode;
  }
}

TEST_F(Cpu6502Test, HasExactlyTheDocumentedOpcodes) {
  int documented = 0;
  for (int op = 0; op < 256; ++op) {
    if (std::string(Cpu6502::OperationName(static_cast<uint8_t>(op))) != "(null)") ++documented;
  }
  EXPECT_EQ(documented, 151);
  EXPECT_STREQ(Cpu6502::OperationName(0x0A), "ASL_ACC");
  EXPECT_STREQ(Cpu6502::AddressingName(0x6C), "ABI");
}

struct DecimalCase {
  uint8_t opcode;  // 0x69 ADC #, 0xE9 SBC #
  uint8_t a, m;
  bool carry_in;
  uint8_t result;
  uint8_t flags;  // expected N V Z C
};

TEST_F(Cpu6502Test, DecimalArithmeticFollowsTheNmosPart) {
  using C = Cpu6502;
  const DecimalCase cases[] = {
      // N and V come from the half-adjusted sum 0xA4.
      {0x69, 0x58, 0x46, false, 0x04, C::kFlagN | C::kFlagV | C::kFlagC},
      // Z follows the binary sum 0x9A although the result is 0.
      {0x69, 0x99, 0x01, false, 0x00, C::kFlagN | C::kFlagC},
      {0x69, 0x12, 0x34, true, 0x47, 0},
      // Digits beyond 9: 0x0F + 0x0F = low 0x1E -> 0x14, no range check.
      {0x69, 0x0F, 0x0F, false, 0x14, 0},
      {0x69, 0xFF, 0xFF, true, 0x55, C::kFlagN | C::kFlagC},
      // 0x79 + 0x01: the half-adjusted sum 0x80 sets N and V.
      {0x69, 0x79, 0x01, false, 0x80, C::kFlagN | C::kFlagV},
      {0xE9, 0x46, 0x12, true, 0x34, C::kFlagC},
      {0xE9, 0x10, 0x01, true, 0x09, C::kFlagC},
      {0xE9, 0x00, 0x01, true, 0x99, C::kFlagN},
      // Z follows the binary difference: 0x00 - 0x00 gives Z.
      {0xE9, 0x00, 0x00, true, 0x00, C::kFlagZ | C::kFlagC},
      // Invalid digits: 0x0A - 0x00 passes 0x0A through unchanged.
      {0xE9, 0x0A, 0x00, true, 0x0A, C::kFlagC},
      {0xE9, 0x20, 0x0F, true, 0x1B, C::kFlagC},
  };
  for (const DecimalCase& c : cases) {
    SetUp();
    Load({static_cast<uint8_t>(c.carry_in ? 0x38 : 0x18), 0xF8, 0xA9, c.a, c.opcode, c.m});
    Step(4);
    const uint8_t nvzc = cpu.GetP() & (C::kFlagN | C::kFlagV | C::kFlagZ | C::kFlagC);
    EXPECT_EQ(cpu.GetA(), c.result) << std::hex << int{c.opcode} << " " << int{c.a} << " " << int{c.m};
    EXPECT_EQ(nvzc, c.flags) << std::hex << int{c.opcode} << " " << int{c.a} << " " << int{c.m};
  }
}

TEST_F(Cpu6502Test, IndirectPointersWrapWithinTheirPage) {
  g_memory[0x10FF] = 0x34;
  g_memory[0x1000] = 0x12;
  g_memory[0x1100] = 0x56;
  Load({0x6C, 0xFF, 0x10});  // JMP (0x10FF)
  EXPECT_EQ(Step(), 5u);
  EXPECT_EQ(cpu.GetPC(), 0x1234);

  SetUp();
  g_memory[0x00FF] = 0x00;
  g_memory[0x0000] = 0x20;
  g_memory[0x2005] = 0x77;
  Load({0xA0, 0x05, 0xB1, 0xFF});  // LDY #5; LDA (0xFF),Y
  Step(2);
  EXPECT_EQ(cpu.GetA(), 0x77);
}

TEST_F(Cpu6502Test, CountsBranchAndPageCrossingCycles) {
  struct Case {
    const char* what;
    std::vector<uint8_t> setup;  // run first, cycles not counted
    std::vector<uint8_t> code;
    uint16_t at;
    uint64_t cycles;
  };
  const Case cases[] = {
      {"BNE not taken", {0xA9, 0x00}, {0xD0, 0x10}, 0x0400, 2},
      {"BEQ taken", {0xA9, 0x00}, {0xF0, 0x10}, 0x0400, 3},
      {"BEQ taken to another page", {0xA9, 0x00}, {0xF0, 0x10}, 0x04F0, 4},
      {"BEQ backwards to another page", {0xA9, 0x00}, {0xF0, 0xF0}, 0x0402, 4},
      {"LDA abs,X same page", {0xA2, 0x01}, {0xBD, 0x00, 0x20}, 0x0400, 4},
      {"LDA abs,X crossing", {0xA2, 0x01}, {0xBD, 0xFF, 0x20}, 0x0400, 5},
      {"STA abs,X same page", {0xA2, 0x01}, {0x9D, 0x00, 0x20}, 0x0400, 5},
      {"LDA (zp),Y crossing", {0xA0, 0x01}, {0xB1, 0x80}, 0x0400, 6},
      {"INC abs,X", {0xA2, 0x01}, {0xFE, 0xFF, 0x20}, 0x0400, 7},
  };
  for (const Case& c : cases) {
    SetUp();
    g_memory[0x80] = 0xFF;  // pointer 0x20FF for (zp),Y
    g_memory[0x81] = 0x20;
    std::copy(c.setup.begin(), c.setup.end(), g_memory.begin() + 0x0300);
    std::copy(c.code.begin(), c.code.end(), g_memory.begin() + c.at);
    g_memory[0x0300 + c.setup.size()] = 0x4C;  // JMP to the code under test
    g_memory[0x0301 + c.setup.size()] = static_cast<uint8_t>(c.at);
    g_memory[0x0302 + c.setup.size()] = static_cast<uint8_t>(c.at >> 8);
    cpu.SetPC(0x0300);
    Step(2);
    EXPECT_EQ(Step(), c.cycles) << c.what;
  }
}

TEST_F(Cpu6502Test, PushesBreakAndBit5ForBrkAndPhpButNotForAnInterrupt) {
  g_memory[0xFFFE] = 0x00;
  g_memory[0xFFFF] = 0x30;
  Load({0x08, 0x00});  // PHP; BRK
  cpu.SetS(0xFF);
  cpu.SetP(0x00);
  Step();
  EXPECT_EQ(g_memory[0x01FF], 0x30);
  Step();
  EXPECT_EQ(cpu.GetPC(), 0x3000);
  EXPECT_EQ(g_memory[0x01FE], 0x04);  // return address 0x0403: BRK skips its padding byte
  EXPECT_EQ(g_memory[0x01FD], 0x03);
  EXPECT_EQ(g_memory[0x01FC], 0x30);
  EXPECT_TRUE(cpu.GetP() & Cpu6502::kFlagI);

  SetUp();
  g_memory[0xFFFE] = 0x00;
  g_memory[0xFFFF] = 0x30;
  g_memory[0x3000] = 0x40;  // RTI
  Load({0xEA, 0xEA});
  cpu.SetS(0xFF);
  cpu.SetP(Cpu6502::kFlagC);
  cpu.SetIrqLine(false);
  EXPECT_EQ(Step(), 6u + 6u);  // entry, then the RTI at the vector in the same step
  EXPECT_EQ(g_memory[0x01FD], 0x21);
  cpu.SetIrqLine(true);
  EXPECT_EQ(cpu.GetPC(), 0x0400);
  EXPECT_EQ(cpu.GetP() & 0xCF, Cpu6502::kFlagC);
}

TEST_F(Cpu6502Test, NmiIsEdgeTriggeredAndNotNested) {
  g_memory[0xFFFA] = 0x00;
  g_memory[0xFFFB] = 0x30;
  g_memory[0x3000] = 0xEA;
  g_memory[0x3001] = 0xEA;
  g_memory[0x3002] = 0x40;
  Load({0xEA, 0xEA, 0xEA});
  cpu.SetS(0xFF);
  cpu.SetNmiLine(false);
  Step();
  EXPECT_EQ(cpu.GetPC(), 0x3001);
  cpu.SetNmiLine(true);
  cpu.SetNmiLine(false);  // a new edge while in service is ignored
  Step(2);
  EXPECT_EQ(cpu.GetPC(), 0x0400);
  Step();
  EXPECT_EQ(cpu.GetPC(), 0x0401);  // the line stayed low: no second NMI
}

TEST_F(Cpu6502Test, UndocumentedOpcodeHaltsUntilReset) {
  g_memory[0xFFFC] = 0x00;
  g_memory[0xFFFD] = 0x05;
  Load({0xE8, 0x02, 0xE8});  // INX; undocumented; INX
  uint64_t cycles = 0;
  cpu.Run(100, cycles, Cpu6502::INSTRUCTIONS);
  EXPECT_TRUE(cpu.IsHalted());
  EXPECT_EQ(cpu.GetX(), 1);
  EXPECT_EQ(cycles, 2u);
  cpu.Run(100, cycles, Cpu6502::CYCLES);
  cpu.RunForever();
  EXPECT_EQ(cpu.GetX(), 1);
  EXPECT_EQ(cycles, 2u);

  cpu.SetResetX(7);
  cpu.SetResetP(0x04);
  cpu.Reset();
  EXPECT_FALSE(cpu.IsHalted());
  EXPECT_EQ(cpu.GetPC(), 0x0500);
  EXPECT_EQ(cpu.GetX(), 7);
  EXPECT_EQ(cpu.GetP(), 0x34);
  EXPECT_EQ(cpu.GetS(), 0xFD);
}

TEST_F(Cpu6502Test, JsrReadsTheTargetHighByteAfterPushing) {
  // JSR at 0x01FD with S = 0xFF: the pushes overwrite its own high operand byte at 0x01FF.
  Load({0x20, 0x00, 0x30}, 0x01FD);
  cpu.SetS(0xFF);
  Step();
  EXPECT_EQ(cpu.GetPC(), 0x0100);  // high byte now 0x01, the pushed return-address high byte
  Load({0x20, 0x10, 0x30, 0x00});
  g_memory[0x3010] = 0x60;  // RTS
  cpu.SetS(0xFF);
  Step(2);
  EXPECT_EQ(cpu.GetPC(), 0x0403);
}

TEST_F(Cpu6502Test, CyclesModeCountsBaseCyclesAndCallsTheCycleCallback) {
  static int calls;
  calls = 0;
  Cpu6502 counted(&ReadMemory, &WriteMemory, [](Cpu6502&) { ++calls; });
  Load({0xEA, 0xEA, 0xEA, 0xEA});  // NOPs of 2 cycles
  counted.SetPC(0x0400);
  uint64_t cycles = 0;
  counted.Run(5, cycles, Cpu6502::CYCLES);
  EXPECT_EQ(counted.GetPC(), 0x0403);
  EXPECT_EQ(cycles, 6u);
  EXPECT_EQ(calls, 6);
}

}  // namespace
