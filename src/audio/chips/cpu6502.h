#pragma once

#include <cstdint>

// An NMOS 6502 interpreter: the 151 documented opcodes with their cycle counts and page penalties,
// decimal-mode ADC/SBC, an IRQ and an NMI line and a reset. It owns no memory: every access goes
// through the callbacks given at construction. An undocumented opcode halts the core until Reset.
// One core is used by one thread at a time.
class Cpu6502 {
 public:
  using ReadFn = uint8_t (*)(uint16_t address);
  using WriteFn = void (*)(uint16_t address, uint8_t value);
  // Called once per base cycle after each instruction.
  using CycleFn = void (*)(Cpu6502& cpu);

  enum RunMode { INSTRUCTIONS = 0, CYCLES = 1 };

  static constexpr uint8_t kFlagN = 0x80;
  static constexpr uint8_t kFlagV = 0x40;
  static constexpr uint8_t kFlagU = 0x20;
  static constexpr uint8_t kFlagB = 0x10;
  static constexpr uint8_t kFlagD = 0x08;
  static constexpr uint8_t kFlagI = 0x04;
  static constexpr uint8_t kFlagZ = 0x02;
  static constexpr uint8_t kFlagC = 0x01;

  // S = 0xFD, P = 0x30 (decimal clear), PC = 0 until Reset or the setters give them values.
  Cpu6502(ReadFn read, WriteFn write, CycleFn cycle = nullptr);

  // Executes instructions while count > 0 and the core is not halted; each instruction lowers the
  // count by 1 (INSTRUCTIONS) or by its base cycle count (CYCLES). `cycles` grows by every cycle
  // spent, page penalties, taken branches and serviced interrupts included.
  void Run(int64_t count, uint64_t& cycles, RunMode mode);
  // Executes until the core halts.
  void RunForever();
  // Reloads A, X, Y, S and P from the reset values, PC from the vector at 0xFFFC, and clears the halt
  // and any pending or running NMI.
  void Reset();

  // A low IRQ line (false) requests an interrupt for as long as it stays low.
  void SetIrqLine(bool level) { irq_line_ = level; }
  // A high-to-low change while no NMI is in service requests one.
  void SetNmiLine(bool level);

  bool IsHalted() const { return halted_; }

  uint16_t GetPC() const { return pc_; }
  void SetPC(uint16_t v) { pc_ = v; }
  uint8_t GetS() const { return s_; }
  void SetS(uint8_t v) { s_ = v; }
  uint8_t GetP() const { return p_; }
  void SetP(uint8_t v) { p_ = v; }
  uint8_t GetA() const { return a_; }
  void SetA(uint8_t v) { a_ = v; }
  uint8_t GetX() const { return x_; }
  void SetX(uint8_t v) { x_ = v; }
  uint8_t GetY() const { return y_; }
  void SetY(uint8_t v) { y_ = v; }

  uint8_t GetResetA() const { return reset_a_; }
  void SetResetA(uint8_t v) { reset_a_ = v; }
  uint8_t GetResetX() const { return reset_x_; }
  void SetResetX(uint8_t v) { reset_x_ = v; }
  uint8_t GetResetY() const { return reset_y_; }
  void SetResetY(uint8_t v) { reset_y_ = v; }
  uint8_t GetResetS() const { return reset_s_; }
  void SetResetS(uint8_t v) { reset_s_ = v; }
  uint8_t GetResetP() const { return reset_p_; }
  // Bits 4 and 5 are always set in the stored value.
  void SetResetP(uint8_t v) { reset_p_ = static_cast<uint8_t>(v | 0x30); }

  // Mnemonic ("LDA", "ASL_ACC", "(null)" for undocumented opcodes) and addressing-mode name ("IMM",
  // "ABX", ...) of an opcode.
  static const char* OperationName(uint8_t opcode);
  static const char* AddressingName(uint8_t opcode);

 private:
  struct Ops;
  struct Instruction {
    uint16_t (*address)(Cpu6502&);
    void (*operation)(Cpu6502&, uint16_t);
    uint8_t cycles;
    bool page_penalty;
    const char* address_name;
    const char* operation_name;
  };
  static const Instruction* Table();

  // Services a pending NMI or IRQ; returns the cycles spent (6 or 0).
  unsigned CheckInterrupts();
  // Interrupt entry: pushes PC and the status with B clear, sets I, jumps through the vector.
  void Interrupt(uint16_t vector);
  void Irq() { Interrupt(0xFFFE); }
  void Nmi() { Interrupt(0xFFFA); }
  // Runs one instruction; returns its base cycle count and adds its cycles to `cycles`.
  unsigned Execute(uint64_t& cycles);

  uint8_t Read(uint16_t address) { return read_(address); }
  void Write(uint16_t address, uint8_t value) { write_(address, value); }
  void Push(uint8_t v) { write_(static_cast<uint16_t>(0x100 + s_--), v); }
  uint8_t Pull() { return read_(static_cast<uint16_t>(0x100 + ++s_)); }
  void SetNZ(uint8_t v) {
    p_ = static_cast<uint8_t>((p_ & ~(kFlagN | kFlagZ)) | (v & kFlagN) | (v == 0 ? kFlagZ : 0));
  }
  void SetFlag(uint8_t flag, bool on) { p_ = static_cast<uint8_t>(on ? (p_ | flag) : (p_ & ~flag)); }

  ReadFn read_;
  WriteFn write_;
  CycleFn cycle_;

  uint8_t reset_a_ = 0, reset_x_ = 0, reset_y_ = 0, reset_s_ = 0xFD, reset_p_ = 0x20;
  uint8_t a_ = 0, x_ = 0, y_ = 0, s_ = 0xFD, p_ = 0x30;
  uint16_t pc_ = 0;
  bool halted_ = false;
  bool page_crossed_ = false;
  bool branch_taken_ = false;
  bool irq_line_ = true;
  bool nmi_requested_ = false;
  bool in_nmi_ = false;
  bool nmi_line_ = true;
};
