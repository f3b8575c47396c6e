#pragma once

// What the scalar MIPS instructions compute, written plainly for the tests' reference
// interpreters, apart from the code generators they check: the MIPS III interpreter of
// game and mod code (64-bit registers, Word = uint64_t) and the RSP's (32-bit
// registers, Word = uint32_t) share these rules. A 32-bit operation's result is
// sign-extended to the register's width.

#include <cstdint>
#include <optional>
#include <type_traits>

namespace platform::mips::reference {

template <class Word>
using Signed = std::make_signed_t<Word>;

// A 32-bit result in a register of the given width.
template <class Word>
constexpr Word word32(uint32_t value) {
  return static_cast<Word>(static_cast<Signed<Word>>(static_cast<int32_t>(value)));
}

// A 16-bit immediate, sign-extended to the register's width.
template <class Word>
constexpr Word signed_immediate(uint32_t imm16) {
  return static_cast<Word>(static_cast<Signed<Word>>(static_cast<int16_t>(imm16 & 0xFFFF)));
}

// The SPECIAL group's shifts, arithmetic, logic and comparisons (function codes 0-7 and
// 32-43), or nothing for any other function code. ADD and SUB compute as ADDU and SUBU:
// no guest code here relies on their overflow trap.
template <class Word>
constexpr std::optional<Word> special_result(uint32_t funct, Word s, Word t, uint32_t sa) {
  const uint32_t low = static_cast<uint32_t>(t);
  const uint32_t amount = static_cast<uint32_t>(s) & 31;
  const auto arithmetic = [&](uint32_t by) {
    return word32<Word>(static_cast<uint32_t>(static_cast<Signed<Word>>(t) >> by));
  };
  switch (funct) {
    case 0:  // sll
      return word32<Word>(low << sa);
    case 2:  // srl
      return word32<Word>(low >> sa);
    case 3:  // sra
      return arithmetic(sa);
    case 4:  // sllv
      return word32<Word>(low << amount);
    case 6:  // srlv
      return word32<Word>(low >> amount);
    case 7:  // srav
      return arithmetic(amount);
    case 32:  // add
    case 33:  // addu
      return word32<Word>(static_cast<uint32_t>(s + t));
    case 34:  // sub
    case 35:  // subu
      return word32<Word>(static_cast<uint32_t>(s - t));
    case 36:
      return s & t;
    case 37:
      return s | t;
    case 38:
      return s ^ t;
    case 39:
      return ~(s | t);
    case 42:  // slt
      return static_cast<Word>(static_cast<Signed<Word>>(s) < static_cast<Signed<Word>>(t) ? 1 : 0);
    case 43:  // sltu
      return static_cast<Word>(s < t ? 1 : 0);
    default:
      return std::nullopt;
  }
}

// The immediate group (opcodes 8-15: addi, addiu, slti, sltiu, andi, ori, xori, lui), or
// nothing for any other opcode. ADDI computes as ADDIU.
template <class Word>
constexpr std::optional<Word> immediate_result(uint32_t op, Word s, uint32_t imm16) {
  const Word simm = signed_immediate<Word>(imm16);
  const Word uimm = imm16 & 0xFFFF;
  switch (op) {
    case 8:
    case 9:
      return word32<Word>(static_cast<uint32_t>(s + simm));
    case 10:
      return static_cast<Word>(static_cast<Signed<Word>>(s) < static_cast<Signed<Word>>(simm) ? 1 : 0);
    case 11:
      return static_cast<Word>(s < simm ? 1 : 0);
    case 12:
      return s & uimm;
    case 13:
      return s | uimm;
    case 14:
      return s ^ uimm;
    case 15:
      return word32<Word>(static_cast<uint32_t>(uimm << 16));
    default:
      return std::nullopt;
  }
}

// Whether a conditional branch is taken: opcodes 4-7 and their likely forms 20-23 (beq,
// bne, blez, bgtz), and the REGIMM group (opcode 1) by its rt field (bltz, bgez and their
// likely and linking forms); nothing for any other instruction.
template <class Word>
constexpr std::optional<bool> branch_taken(uint32_t op, uint32_t rt_field, Word s, Word t) {
  const Signed<Word> value = static_cast<Signed<Word>>(s);
  if (op == 1) {
    if ((rt_field & 0x0C) != 0)
      return std::nullopt;
    return (rt_field & 1) ? value >= 0 : value < 0;
  }
  switch (op & ~16u) {
    case 4:
      return s == t;
    case 5:
      return s != t;
    case 6:
      return value <= 0;
    case 7:
      return value > 0;
    default:
      return std::nullopt;
  }
}

}  // namespace platform::mips::reference
