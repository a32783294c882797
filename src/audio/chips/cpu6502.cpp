/*
 * Interprets NMOS 6502 code. A table built at compile time gives each of the 256 opcodes an
 * addressing step, an operation step, a base cycle count and a page-penalty flag; Execute fetches
 * the opcode, and a 256-case switch runs Step for it, which adds the branch and page-crossing
 * cycles. Opcodes missing from the table halt the CPU, which ends Run. Before each instruction Run
 * takes a pending NMI or, when the IRQ line is low, an IRQ, and it can call a cycle callback once
 * per base cycle.
 */
#include "audio/chips/cpu6502.h"

#include <array>

namespace {
// Little-endian word.
constexpr uint16_t Word(uint8_t lo, uint8_t hi) {
  return static_cast<uint16_t>(lo | hi << 8);
}
// Compile-time string equality, used to recognise branch entries by their addressing name.
constexpr bool SameName(const char* a, const char* b) {
  while (*a && *a == *b) {
    ++a;
    ++b;
  }
  return *a == *b;
}
}  // namespace

// Addressing steps return the effective address and leave PC past the operand; operation steps
// take it. The table below names the pair for each opcode, and Execute's switch turns every entry
// into straight-line code with both steps inlined.
struct Cpu6502::Ops {
  static uint16_t Fetch16(Cpu6502& c) {
    const uint8_t lo = c.Read(c.pc_++);
    return Word(lo, c.Read(c.pc_++));
  }
  // Base 0x12F0 plus 0x20 carries out of the low byte, so the crossing is noted; the address wraps
  // at 16 bits.
  static uint16_t Indexed(Cpu6502& c, uint16_t base, uint8_t index) {
    if ((base & 0xFF) + index > 0xFF) c.page_crossed_ = true;
    return static_cast<uint16_t>(base + index);
  }

  // Operand-less modes; their operations ignore the returned 0.
  static uint16_t IMP(Cpu6502&) { return 0; }
  static uint16_t ACC(Cpu6502&) { return 0; }
  // The operand byte's own address, so the operation reads the operand itself.
  static uint16_t IMM(Cpu6502& c) { return c.pc_++; }
  static uint16_t ZER(Cpu6502& c) { return c.Read(c.pc_++); }
  // Zero-page indexing wraps within page 0: 0xF0 plus X = 0x20 gives 0x10.
  static uint16_t ZEX(Cpu6502& c) { return static_cast<uint8_t>(c.Read(c.pc_++) + c.x_); }
  static uint16_t ZEY(Cpu6502& c) { return static_cast<uint8_t>(c.Read(c.pc_++) + c.y_); }
  static uint16_t ABS(Cpu6502& c) { return Fetch16(c); }
  static uint16_t ABX(Cpu6502& c) { return Indexed(c, Fetch16(c), c.x_); }
  static uint16_t ABY(Cpu6502& c) { return Indexed(c, Fetch16(c), c.y_); }
  static uint16_t ABI(Cpu6502& c) {
    // The NMOS part never carries into the pointer's high byte: JMP (xxFF) wraps within the page.
    const uint16_t p = Fetch16(c);
    const uint8_t lo = c.Read(p);
    return Word(lo, c.Read(static_cast<uint16_t>((p & 0xFF00) | ((p + 1) & 0xFF))));
  }
  // (zp,X): both the indexed pointer address and its high byte's address wrap in page 0, so a
  // pointer at 0xFF is read from 0xFF and 0x00.
  static uint16_t INX(Cpu6502& c) {
    const uint8_t z = static_cast<uint8_t>(c.Read(c.pc_++) + c.x_);
    const uint8_t lo = c.Read(z);
    return Word(lo, c.Read(static_cast<uint8_t>(z + 1)));
  }
  // (zp),Y: the pointer wraps in page 0 as above, then Y is added with a page check.
  static uint16_t INY(Cpu6502& c) {
    const uint8_t z = c.Read(c.pc_++);
    const uint8_t lo = c.Read(z);
    return Indexed(c, Word(lo, c.Read(static_cast<uint8_t>(z + 1))), c.y_);
  }
  // The offset counts from the byte after the operand: a branch of +5 whose operand sits at 0x10FE
  // goes to 0x1104 and crosses a page.
  static uint16_t REL(Cpu6502& c) {
    const int8_t offset = static_cast<int8_t>(c.Read(c.pc_++));
    const uint16_t target = static_cast<uint16_t>(c.pc_ + offset);
    if ((target ^ c.pc_) & 0xFF00) c.page_crossed_ = true;
    return target;
  }

  static void LDA(Cpu6502& c, uint16_t a) { c.SetNZ(c.a_ = c.Read(a)); }
  static void LDX(Cpu6502& c, uint16_t a) { c.SetNZ(c.x_ = c.Read(a)); }
  static void LDY(Cpu6502& c, uint16_t a) { c.SetNZ(c.y_ = c.Read(a)); }
  static void STA(Cpu6502& c, uint16_t a) { c.Write(a, c.a_); }
  static void STX(Cpu6502& c, uint16_t a) { c.Write(a, c.x_); }
  static void STY(Cpu6502& c, uint16_t a) { c.Write(a, c.y_); }
  static void TAX(Cpu6502& c, uint16_t) { c.SetNZ(c.x_ = c.a_); }
  static void TAY(Cpu6502& c, uint16_t) { c.SetNZ(c.y_ = c.a_); }
  static void TXA(Cpu6502& c, uint16_t) { c.SetNZ(c.a_ = c.x_); }
  static void TYA(Cpu6502& c, uint16_t) { c.SetNZ(c.a_ = c.y_); }
  static void TSX(Cpu6502& c, uint16_t) { c.SetNZ(c.x_ = c.s_); }
  // The only transfer that leaves the flags alone.
  static void TXS(Cpu6502& c, uint16_t) { c.s_ = c.x_; }

  static void AND(Cpu6502& c, uint16_t a) { c.SetNZ(c.a_ &= c.Read(a)); }
  static void ORA(Cpu6502& c, uint16_t a) { c.SetNZ(c.a_ |= c.Read(a)); }
  static void EOR(Cpu6502& c, uint16_t a) { c.SetNZ(c.a_ ^= c.Read(a)); }
  // N and V take the memory byte's bits at those flag positions, Z tells whether A AND m is 0, and
  // the other flags stay.
  static void BIT(Cpu6502& c, uint16_t a) {
    const uint8_t m = c.Read(a);
    c.p_ = static_cast<uint8_t>((c.p_ & ~(kFlagN | kFlagV | kFlagZ)) | (m & (kFlagN | kFlagV)) |
                                ((c.a_ & m) == 0 ? kFlagZ : 0));
  }
  // Unsigned compare: A = 0x10 against 0x20 gives 0xF0 for N and Z and clears C.
  static void Compare(Cpu6502& c, uint8_t reg, uint16_t a) {
    const uint8_t m = c.Read(a);
    c.SetNZ(static_cast<uint8_t>(reg - m));
    c.SetFlag(kFlagC, reg >= m);
  }
  static void CMP(Cpu6502& c, uint16_t a) { Compare(c, c.a_, a); }
  static void CPX(Cpu6502& c, uint16_t a) { Compare(c, c.x_, a); }
  static void CPY(Cpu6502& c, uint16_t a) { Compare(c, c.y_, a); }

  // The masked carry is used directly as 0 or 1, so kFlagC must be bit 0. In binary, 0x50 + 0x50
  // gives 0xA0 with V set and C clear.
  static void ADC(Cpu6502& c, uint16_t a) {
    const unsigned m = c.Read(a);
    const unsigned acc = c.a_;
    const unsigned c0 = c.p_ & kFlagC;
    const unsigned s = acc + m + c0;
    c.SetNZ(static_cast<uint8_t>(s));
    c.SetFlag(kFlagV, (~(acc ^ m) & (acc ^ s) & 0x80) != 0);
    if (!(c.p_ & kFlagD)) {
      c.SetFlag(kFlagC, s > 0xFF);
      c.a_ = static_cast<uint8_t>(s);
      return;
    }
    // Decimal mode as the NMOS part does it: N and V come from the half-adjusted sum, Z from the
    // binary one, and digits above 9 are adjusted without a range check.
    unsigned low = (acc & 0x0F) + (m & 0x0F) + c0;
    // A low digit over 9 is carried into the next digit: 0x09 + 0x01 gives low 10, adjusted to
    // 0x10.
    if (low > 9) low = ((low + 6) & 0x0F) + 0x10;
    const unsigned h = (acc & 0xF0) + (m & 0xF0) + low;
    c.SetFlag(kFlagV, (~(acc ^ m) & (acc ^ h) & 0x80) != 0);
    c.SetFlag(kFlagN, (h & 0x80) != 0);
    // 0x90 + 0x10 gives h = 0xA0, above 0x9F, so C is set and A becomes 0x00.
    const bool carry = h > 0x9F;
    c.a_ = static_cast<uint8_t>(carry ? h + 0x60 : h);
    c.SetFlag(kFlagC, carry);
  }

  // The borrow is the inverse of C. In binary, 0x00 - 0x01 with C set gives A = 0xFF and clears C.
  static void SBC(Cpu6502& c, uint16_t a) {
    const int m = c.Read(a);
    const int acc = c.a_;
    const int borrow = 1 - (c.p_ & kFlagC);
    const int d = acc - m - borrow;
    c.SetNZ(static_cast<uint8_t>(d & 0xFF));
    c.SetFlag(kFlagV, ((acc ^ d) & (acc ^ m) & 0x80) != 0);
    if (!(c.p_ & kFlagD)) {
      c.SetFlag(kFlagC, d >= 0);
      c.a_ = static_cast<uint8_t>(d & 0xFF);
      return;
    }
    int low = (acc & 0x0F) - (m & 0x0F) - borrow;
    // Decimal 0x10 - 0x01 with C set: low = -1, adjusted to (-7 & 0x0F) - 0x10 = -7, so t = 9, A =
    // 0x09 and C stays set.
    if (low < 0) low = ((low - 6) & 0x0F) - 0x10;
    const int t = low + (acc & 0xF0) - (m & 0xF0);
    c.SetFlag(kFlagV, ((acc ^ t) & (acc ^ m) & 0x80) != 0);
    c.SetFlag(kFlagN, (t & 0x80) != 0);
    // A negative t borrows from the high digit by subtracting 0x60.
    c.a_ = static_cast<uint8_t>((t < 0 ? t - 0x60 : t) & 0xFF);
    c.SetFlag(kFlagC, t >= 0);
  }

  static void INC(Cpu6502& c, uint16_t a) {
    const uint8_t v = static_cast<uint8_t>(c.Read(a) + 1);
    c.Write(a, v);
    c.SetNZ(v);
  }
  static void DEC(Cpu6502& c, uint16_t a) {
    const uint8_t v = static_cast<uint8_t>(c.Read(a) - 1);
    c.Write(a, v);
    c.SetNZ(v);
  }
  // These register forms share their names with the (zp,X) and (zp),Y addressing steps; the
  // function pointer types in the table pick the overload by parameter list.
  static void INX(Cpu6502& c, uint16_t) { c.SetNZ(++c.x_); }
  static void INY(Cpu6502& c, uint16_t) { c.SetNZ(++c.y_); }
  static void DEX(Cpu6502& c, uint16_t) { c.SetNZ(--c.x_); }
  static void DEY(Cpu6502& c, uint16_t) { c.SetNZ(--c.y_); }

  // Shift helpers: C takes the bit shifted out, and the result is returned for the register or
  // memory form to store.
  static uint8_t Asl(Cpu6502& c, uint8_t v) {
    c.SetFlag(kFlagC, (v & 0x80) != 0);
    v = static_cast<uint8_t>(v << 1);
    c.SetNZ(v);
    return v;
  }
  static uint8_t Lsr(Cpu6502& c, uint8_t v) {
    c.SetFlag(kFlagC, (v & 0x01) != 0);
    v = static_cast<uint8_t>(v >> 1);
    c.SetNZ(v);
    return v;
  }
  // The old carry enters at bit 0.
  static uint8_t Rol(Cpu6502& c, uint8_t v) {
    const uint8_t in = c.p_ & kFlagC;
    c.SetFlag(kFlagC, (v & 0x80) != 0);
    v = static_cast<uint8_t>(v << 1 | in);
    c.SetNZ(v);
    return v;
  }
  // The old carry enters at bit 7; this too needs kFlagC to be bit 0.
  static uint8_t Ror(Cpu6502& c, uint8_t v) {
    const uint8_t in = static_cast<uint8_t>((c.p_ & kFlagC) << 7);
    c.SetFlag(kFlagC, (v & 0x01) != 0);
    v = static_cast<uint8_t>(v >> 1 | in);
    c.SetNZ(v);
    return v;
  }
  static void ASL(Cpu6502& c, uint16_t a) { c.Write(a, Asl(c, c.Read(a))); }
  static void LSR(Cpu6502& c, uint16_t a) { c.Write(a, Lsr(c, c.Read(a))); }
  static void ROL(Cpu6502& c, uint16_t a) { c.Write(a, Rol(c, c.Read(a))); }
  static void ROR(Cpu6502& c, uint16_t a) { c.Write(a, Ror(c, c.Read(a))); }
  static void ASL_ACC(Cpu6502& c, uint16_t) { c.a_ = Asl(c, c.a_); }
  static void LSR_ACC(Cpu6502& c, uint16_t) { c.a_ = Lsr(c, c.a_); }
  static void ROL_ACC(Cpu6502& c, uint16_t) { c.a_ = Rol(c, c.a_); }
  static void ROR_ACC(Cpu6502& c, uint16_t) { c.a_ = Ror(c, c.a_); }

  // Clearing the crossing on an untaken branch keeps its cost at 2 cycles; a taken branch costs 3,
  // or 4 across a page.
  static void Branch(Cpu6502& c, bool condition, uint16_t target) {
    if (condition) {
      c.pc_ = target;
      c.branch_taken_ = true;
    } else {
      c.page_crossed_ = false;
    }
  }
  static void BCC(Cpu6502& c, uint16_t a) { Branch(c, !(c.p_ & kFlagC), a); }
  static void BCS(Cpu6502& c, uint16_t a) { Branch(c, (c.p_ & kFlagC) != 0, a); }
  static void BNE(Cpu6502& c, uint16_t a) { Branch(c, !(c.p_ & kFlagZ), a); }
  static void BEQ(Cpu6502& c, uint16_t a) { Branch(c, (c.p_ & kFlagZ) != 0, a); }
  static void BPL(Cpu6502& c, uint16_t a) { Branch(c, !(c.p_ & kFlagN), a); }
  static void BMI(Cpu6502& c, uint16_t a) { Branch(c, (c.p_ & kFlagN) != 0, a); }
  static void BVC(Cpu6502& c, uint16_t a) { Branch(c, !(c.p_ & kFlagV), a); }
  static void BVS(Cpu6502& c, uint16_t a) { Branch(c, (c.p_ & kFlagV) != 0, a); }

  static void JMP(Cpu6502& c, uint16_t a) { c.pc_ = a; }
  static void JSR(Cpu6502& c, uint16_t a) {
    // The real part pushes before it fetches the target's high byte, so a JSR whose operand the
    // pushes overwrite jumps to the overwritten address.
    c.pc_--;
    c.Push(static_cast<uint8_t>(c.pc_ >> 8));
    c.Push(static_cast<uint8_t>(c.pc_));
    c.pc_ = Word(static_cast<uint8_t>(a), c.Read(c.pc_));
  }
  // Pulls low, then high, and resumes one past the pushed address.
  static void RTS(Cpu6502& c, uint16_t) {
    const uint8_t lo = c.Pull();
    c.pc_ = static_cast<uint16_t>(Word(lo, c.Pull()) + 1);
  }
  // Bits 4 and 5 keep their current value; all others come from the stack.
  static void PullStatus(Cpu6502& c) { c.p_ = static_cast<uint8_t>((c.p_ & 0x30) | (c.Pull() & 0xCF)); }
  // No +1 here; clearing in_nmi_ lets the next NMI be taken.
  static void RTI(Cpu6502& c, uint16_t) {
    PullStatus(c);
    const uint8_t lo = c.Pull();
    c.pc_ = Word(lo, c.Pull());
    c.in_nmi_ = false;
  }
  static void BRK(Cpu6502& c, uint16_t) {
    c.pc_++;
    c.Push(static_cast<uint8_t>(c.pc_ >> 8));
    c.Push(static_cast<uint8_t>(c.pc_));
    c.Push(static_cast<uint8_t>(c.p_ | 0x30));
    c.p_ |= kFlagI;
    const uint8_t lo = c.Read(0xFFFE);
    c.pc_ = Word(lo, c.Read(0xFFFF));
  }
  static void PHA(Cpu6502& c, uint16_t) { c.Push(c.a_); }
  // Pushed with bits 4 and 5 set.
  static void PHP(Cpu6502& c, uint16_t) { c.Push(static_cast<uint8_t>(c.p_ | 0x30)); }
  static void PLA(Cpu6502& c, uint16_t) { c.SetNZ(c.a_ = c.Pull()); }
  static void PLP(Cpu6502& c, uint16_t) { PullStatus(c); }

  static void CLC(Cpu6502& c, uint16_t) { c.p_ &= static_cast<uint8_t>(~kFlagC); }
  static void CLD(Cpu6502& c, uint16_t) { c.p_ &= static_cast<uint8_t>(~kFlagD); }
  static void CLI(Cpu6502& c, uint16_t) { c.p_ &= static_cast<uint8_t>(~kFlagI); }
  static void CLV(Cpu6502& c, uint16_t) { c.p_ &= static_cast<uint8_t>(~kFlagV); }
  static void SEC(Cpu6502& c, uint16_t) { c.p_ |= kFlagC; }
  static void SED(Cpu6502& c, uint16_t) { c.p_ |= kFlagD; }
  static void SEI(Cpu6502& c, uint16_t) { c.p_ |= kFlagI; }
  static void NOP(Cpu6502&, uint16_t) {}
  // PC is already past the opcode; Run stops before the next instruction.
  static void Halt(Cpu6502& c, uint16_t) { c.halted_ = true; }

  static constexpr std::array<Instruction, 256> Build();
  static const std::array<Instruction, 256> kTable;

  // One instruction of a known opcode; returns its base cycle count and adds its cycles. Only a
  // branch (the relative addressing is theirs) can be taken and only an instruction with a page
  // penalty pays for a crossing, so the others leave both flags alone.
  template <uint8_t kOpcode>
  static inline __attribute__((always_inline)) unsigned Step(Cpu6502& c, uint64_t& cycles) {
    // Looked up at compile time, so each case becomes fixed code.
    constexpr Instruction in = kTable[kOpcode];
    constexpr bool kBranch = SameName(in.address_name, "REL");
    if (in.page_penalty) c.page_crossed_ = false;
    if (kBranch) c.branch_taken_ = false;
    // The addressing step runs first, as the operation's argument.
    in.operation(c, in.address(c));
    cycles += in.cycles;
    if (kBranch && c.branch_taken_) ++cycles;
    if (in.page_penalty && c.page_crossed_) ++cycles;
    // Run counts only this base figure, so branch and page cycles reach `cycles` but not the cycle
    // callback or a CYCLES budget.
    return in.cycles;
  }
};

constexpr std::array<Cpu6502::Instruction, 256> Cpu6502::Ops::Build() {
  std::array<Instruction, 256> t{};
  // Every opcode starts as a 0-cycle halt with implied addressing; the list below overwrites the
  // ones it names.
  for (Instruction& in : t) in = {&IMP, &Halt, 0, false, "IMP", "(null)"};
  struct Entry {
    uint8_t opcode;
    Instruction instruction;
  };
// The step names are stringised for OperationName, AddressingName and SameName.
#define QW_OP(code, mode, op, cycles, penalty) \
  Entry {                                      \
    code, {                                    \
      &mode, &op, cycles, penalty, #mode, #op  \
    }                                          \
  }
// The read group shares one opcode layout: base + 0x01 (zp,X), 0x05 zp, 0x09 #, 0x0D abs,
// 0x11 (zp),Y, 0x15 zp,X, 0x19 abs,Y, 0x1D abs,X.
#define QW_READ_GROUP(base, op)                                                     \
  QW_OP(base + 0x01, INX, op, 6, false), QW_OP(base + 0x05, ZER, op, 3, false),     \
      QW_OP(base + 0x09, IMM, op, 2, false), QW_OP(base + 0x0D, ABS, op, 4, false), \
      QW_OP(base + 0x11, INY, op, 5, true), QW_OP(base + 0x15, ZEX, op, 4, false),  \
      QW_OP(base + 0x19, ABY, op, 4, true), QW_OP(base + 0x1D, ABX, op, 4, true)
// Read-modify-write layout: base + 0x06 zp, 0x0E abs, 0x16 zp,X, 0x1E abs,X.
#define QW_RMW_GROUP(base, op)                                                  \
  QW_OP(base + 0x06, ZER, op, 5, false), QW_OP(base + 0x0E, ABS, op, 6, false), \
      QW_OP(base + 0x16, ZEX, op, 6, false), QW_OP(base + 0x1E, ABX, op, 7, false)
  const Entry entries[] = {
      QW_READ_GROUP(0x00, ORA),
      QW_READ_GROUP(0x20, AND),
      QW_READ_GROUP(0x40, EOR),
      QW_READ_GROUP(0x60, ADC),
      QW_READ_GROUP(0xA0, LDA),
      QW_READ_GROUP(0xC0, CMP),
      QW_READ_GROUP(0xE0, SBC),
      QW_OP(0x81, INX, STA, 6, false),
      QW_OP(0x85, ZER, STA, 3, false),
      QW_OP(0x8D, ABS, STA, 4, false),
      QW_OP(0x91, INY, STA, 6, false),
      QW_OP(0x95, ZEX, STA, 4, false),
      QW_OP(0x99, ABY, STA, 5, false),
      QW_OP(0x9D, ABX, STA, 5, false),
      QW_RMW_GROUP(0x00, ASL),
      QW_RMW_GROUP(0x20, ROL),
      QW_RMW_GROUP(0x40, LSR),
      QW_RMW_GROUP(0x60, ROR),
      QW_RMW_GROUP(0xC0, DEC),
      QW_RMW_GROUP(0xE0, INC),
      QW_OP(0x0A, ACC, ASL_ACC, 2, false),
      QW_OP(0x2A, ACC, ROL_ACC, 2, false),
      QW_OP(0x4A, ACC, LSR_ACC, 2, false),
      QW_OP(0x6A, ACC, ROR_ACC, 2, false),
      QW_OP(0x10, REL, BPL, 2, true),
      QW_OP(0x30, REL, BMI, 2, true),
      QW_OP(0x50, REL, BVC, 2, true),
      QW_OP(0x70, REL, BVS, 2, true),
      QW_OP(0x90, REL, BCC, 2, true),
      QW_OP(0xB0, REL, BCS, 2, true),
      QW_OP(0xD0, REL, BNE, 2, true),
      QW_OP(0xF0, REL, BEQ, 2, true),
      QW_OP(0x24, ZER, BIT, 3, false),
      QW_OP(0x2C, ABS, BIT, 4, false),
      QW_OP(0xA2, IMM, LDX, 2, false),
      QW_OP(0xA6, ZER, LDX, 3, false),
      QW_OP(0xAE, ABS, LDX, 4, false),
      QW_OP(0xB6, ZEY, LDX, 4, false),
      QW_OP(0xBE, ABY, LDX, 4, true),
      QW_OP(0xA0, IMM, LDY, 2, false),
      QW_OP(0xA4, ZER, LDY, 3, false),
      QW_OP(0xAC, ABS, LDY, 4, false),
      QW_OP(0xB4, ZEX, LDY, 4, false),
      QW_OP(0xBC, ABX, LDY, 4, true),
      QW_OP(0x86, ZER, STX, 3, false),
      QW_OP(0x8E, ABS, STX, 4, false),
      QW_OP(0x96, ZEY, STX, 4, false),
      QW_OP(0x84, ZER, STY, 3, false),
      QW_OP(0x8C, ABS, STY, 4, false),
      QW_OP(0x94, ZEX, STY, 4, false),
      QW_OP(0xE0, IMM, CPX, 2, false),
      QW_OP(0xE4, ZER, CPX, 3, false),
      QW_OP(0xEC, ABS, CPX, 4, false),
      QW_OP(0xC0, IMM, CPY, 2, false),
      QW_OP(0xC4, ZER, CPY, 3, false),
      QW_OP(0xCC, ABS, CPY, 4, false),
      QW_OP(0xE8, IMP, INX, 2, false),
      QW_OP(0xC8, IMP, INY, 2, false),
      QW_OP(0xCA, IMP, DEX, 2, false),
      QW_OP(0x88, IMP, DEY, 2, false),
      QW_OP(0xAA, IMP, TAX, 2, false),
      QW_OP(0xA8, IMP, TAY, 2, false),
      QW_OP(0x8A, IMP, TXA, 2, false),
      QW_OP(0x98, IMP, TYA, 2, false),
      QW_OP(0xBA, IMP, TSX, 2, false),
      QW_OP(0x9A, IMP, TXS, 2, false),
      QW_OP(0x4C, ABS, JMP, 3, false),
      QW_OP(0x6C, ABI, JMP, 5, false),
      QW_OP(0x20, ABS, JSR, 6, false),
      QW_OP(0x60, IMP, RTS, 6, false),
      QW_OP(0x40, IMP, RTI, 6, false),
      QW_OP(0x00, IMP, BRK, 7, false),
      QW_OP(0x48, IMP, PHA, 3, false),
      QW_OP(0x08, IMP, PHP, 3, false),
      QW_OP(0x68, IMP, PLA, 4, false),
      QW_OP(0x28, IMP, PLP, 4, false),
      QW_OP(0x18, IMP, CLC, 2, false),
      QW_OP(0xD8, IMP, CLD, 2, false),
      QW_OP(0x58, IMP, CLI, 2, false),
      QW_OP(0xB8, IMP, CLV, 2, false),
      QW_OP(0x38, IMP, SEC, 2, false),
      QW_OP(0xF8, IMP, SED, 2, false),
      QW_OP(0x78, IMP, SEI, 2, false),
      QW_OP(0xEA, IMP, NOP, 2, false),
  };
#undef QW_RMW_GROUP
#undef QW_READ_GROUP
#undef QW_OP
  // A later entry for the same opcode would win.
  for (const Entry& e : entries) t[e.opcode] = e.instruction;
  return t;
}

// Defined constexpr so Step can read it in constant expressions.
constexpr std::array<Cpu6502::Instruction, 256> Cpu6502::Ops::kTable = Cpu6502::Ops::Build();

const Cpu6502::Instruction* Cpu6502::Table() {
  return Ops::kTable.data();
}

// "(null)", with addressing "IMP", for an opcode not in the table.
const char* Cpu6502::OperationName(uint8_t opcode) {
  return Table()[opcode].operation_name;
}
const char* Cpu6502::AddressingName(uint8_t opcode) {
  return Table()[opcode].address_name;
}

// `cycle` may be null; Run then skips the callbacks.
Cpu6502::Cpu6502(ReadFn read, WriteFn write, CycleFn cycle) : read_(read), write_(write), cycle_(cycle) {}

// Registers come from the reset_ fields, PC from the vector at 0xFFFC, and P always has bits 4 and
// 5 set. A pending NMI is dropped.
void Cpu6502::Reset() {
  nmi_requested_ = false;
  in_nmi_ = false;
  a_ = reset_a_;
  x_ = reset_x_;
  y_ = reset_y_;
  const uint8_t lo = Read(0xFFFC);
  pc_ = Word(lo, Read(0xFFFD));
  halted_ = false;
  s_ = reset_s_;
  p_ = static_cast<uint8_t>(reset_p_ | 0x30);
}

// Edge-triggered: a request is latched only when the line goes from high to low outside an NMI, so
// holding it low asks once.
void Cpu6502::SetNmiLine(bool level) {
  if (nmi_line_ && !level && !in_nmi_) nmi_requested_ = true;
  nmi_line_ = level;
}

void Cpu6502::Interrupt(uint16_t vector) {
  Push(static_cast<uint8_t>(pc_ >> 8));
  Push(static_cast<uint8_t>(pc_));
  // P goes on the stack with bit 5 set and bit 4 clear, unlike BRK and PHP.
  Push(static_cast<uint8_t>((p_ & 0xCF) | 0x20));
  p_ |= kFlagI;
  const uint8_t lo = Read(vector);
  pc_ = Word(lo, Read(static_cast<uint16_t>(vector + 1)));
}

unsigned Cpu6502::CheckInterrupts() {
  if (nmi_requested_ && !in_nmi_) {
    nmi_requested_ = false;
    in_nmi_ = true;
    Nmi();
    return 6;
  }
  if (!(p_ & kFlagI) && !irq_line_ && !in_nmi_) {
    Irq();
    return 6;
  }
  return 0;
}

inline __attribute__((always_inline)) unsigned Cpu6502::Execute(uint64_t& cycles) {
  // PC passes the opcode before its steps fetch operands.
  switch (Read(pc_++)) {
#define QW_CASE(n) \
  case n:          \
    return Ops::Step<n>(*this, cycles);
#define QW_CASES4(n) QW_CASE(n) QW_CASE(n + 1) QW_CASE(n + 2) QW_CASE(n + 3)
#define QW_CASES16(n) QW_CASES4(n) QW_CASES4(n + 4) QW_CASES4(n + 8) QW_CASES4(n + 12)
#define QW_CASES64(n) QW_CASES16(n) QW_CASES16(n + 16) QW_CASES16(n + 32) QW_CASES16(n + 48)
    QW_CASES64(0x00)
    QW_CASES64(0x40)
    QW_CASES64(0x80)
    QW_CASES64(0xC0)
#undef QW_CASES64
#undef QW_CASES16
#undef QW_CASES4
#undef QW_CASE
  }
  // Every byte value has a case, so no opcode reaches this.
  return 0;
}

void Cpu6502::Run(int64_t count, uint64_t& cycles, RunMode mode) {
  // Counted locally: the caller's counter might share memory with anything the steps store.
  uint64_t spent = cycles;
  // In CYCLES mode count can go below 0 by the last instruction's overshoot; interrupt cycles are
  // added to the total but not taken from count.
  while (count > 0 && !halted_) {
    // CheckInterrupts is called only when something could be pending.
    if (nmi_requested_ || !irq_line_) spent += CheckInterrupts();
    const unsigned base = Execute(spent);
    if (cycle_) {
      // The total is written back first so the callback sees it up to date.
      cycles = spent;
      for (unsigned i = 0; i < base; ++i) cycle_(*this);
    }
    count -= mode == CYCLES ? base : 1;
  }
  cycles = spent;
}

// The cycle count is discarded; only a halt ends the loop.
void Cpu6502::RunForever() {
  uint64_t ignored = 0;
  while (!halted_) Run(INT64_MAX, ignored, INSTRUCTIONS);
}
