#pragma once

// A small bytecode assembler for tests: commands written into guest memory by opcode and
// argument words, as the cartridge's scripts encode them. The argument-word helpers are
// written apart from the interpreter's decoder, from the word ranges themselves.
//
//   Bytecode script(rdram, 0x80600000);
//   script.op(op::ASSIGN, LW(0), 5).op(op::ADD_INT, LW(0), LW(1)).op(op::FINISH).end();

#include <cstdint>
#include <initializer_list>

#include "recomp/guest_memory.h"
#include "script_interpreter/opcodes.h"

namespace game::testing {

namespace op = ::game::op;

// Variable words by space and index.
constexpr int32_t AF(int32_t i) { return -210000000 + i; }   // array flag
constexpr int32_t AW(int32_t i) { return -190000000 + i; }   // array word
constexpr int32_t SB(int32_t i) { return -170000000 + i; }   // save byte
constexpr int32_t SBB(int32_t i) { return -150000000 + i; }  // save byte B
constexpr int32_t SF(int32_t i) { return -130000000 + i; }   // save flag
constexpr int32_t SFB(int32_t i) { return -110000000 + i; }  // save flag B
constexpr int32_t CF(int32_t i) { return -90000000 + i; }    // context flag
constexpr int32_t LF(int32_t i) { return -70000000 + i; }    // local flag
constexpr int32_t CW(int32_t i) { return -50000000 + i; }    // context word
constexpr int32_t LW(int32_t i) { return -30000000 + i; }    // local word
// A fixed-point number: value * 1024 truncated, shifted by -230,000,000.
constexpr int32_t FX(double value) { return static_cast<int32_t>(value * 1024.0) - 230000000; }
// A guest address as an argument word.
constexpr int32_t ADDR(guest::addr_t address) { return static_cast<int32_t>(address); }

class Bytecode {
 public:
  Bytecode(guest::Rdram rdram, guest::addr_t start) : rdram_(rdram), start_(start), here_(start) {}

  template <class... Words>
  Bytecode& op(uint32_t opcode, Words... words) {
    return command(opcode, {static_cast<int32_t>(words)...});
  }
  Bytecode& command(uint32_t opcode, std::initializer_list<int32_t> words) {
    return raw(opcode, static_cast<uint32_t>(words.size()), words);
  }
  // A command whose count word need not match its words.
  Bytecode& raw(uint32_t opcode_word, uint32_t count_word, std::initializer_list<int32_t> words) {
    emit(opcode_word);
    emit(count_word);
    for (const int32_t w : words)
      emit(static_cast<uint32_t>(w));
    return *this;
  }
  Bytecode& end() { return op(op::CODE_END_MARK); }

  guest::addr_t start() const { return start_; }
  guest::addr_t here() const { return here_; }

 private:
  void emit(uint32_t word) {
    guest::store<uint32_t>(rdram_, here_, word);
    here_ += 4;
  }

  guest::Rdram rdram_;
  guest::addr_t start_;
  guest::addr_t here_;
};

}  // namespace game::testing
