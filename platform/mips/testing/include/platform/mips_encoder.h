/*
 * Builds instruction words from constexpr functions, so a test program can be computed at compile
 * time. Each function named after an instruction passes its fields to a layout helper such as
 * r_type, i_type or fpu, and mostly takes its operands in the order an assembler writes them.
 * Immediates are cut to 16 bits, but register numbers and shift amounts are not masked, so a value
 * above 31 would spill into the neighbouring field. For a branch, branch_offset turns two
 * addresses into the offset argument. group_word goes from a row of the decoder's table to a word.
 */
#pragma once

// Encodes MIPS instructions for hand-assembled test and benchmark programs, including
// those a compiler does not emit: the MIPS III set of the game and mod code, and the
// scalar instructions the RSP shares with it (the RSP's own vector forms build on
// these in the RSP tests). Words are host-order values, as the decoder reads them;
// branch offsets count instructions from the delay slot.

#include <cstdint>

#include "platform/mips_decoder.h"

namespace platform::mips::encode {

// Register numbers by their conventional names.
enum Reg : uint32_t {
  // Numbering runs on from here to ra = 31. The enum is unscoped and converts to uint32_t by
  // itself, so these names can be passed directly as register arguments.
  zero = 0,
  at,
  v0,
  v1,
  a0,
  a1,
  a2,
  a3,
  t0,
  t1,
  t2,
  t3,
  t4,
  t5,
  t6,
  t7,
  s0,
  s1,
  s2,
  s3,
  s4,
  s5,
  s6,
  s7,
  t8,
  t9,
  k0,
  k1,
  gp,
  sp,
  fp,
  ra,
};

// The register layout with opcode 0. Parameters follow the order of the bits, not of assembly
// text: addu $v0, $a0, $a1 is r_type(4, 5, 2, 0, 33), or 0x00851021.
constexpr uint32_t r_type(uint32_t rs, uint32_t rt, uint32_t rd, uint32_t sa, uint32_t funct) {
  return (rs << 21) | (rt << 16) | (rd << 11) | (sa << 6) | funct;
}
// The immediate layout. The mask stops the sign bits of a negative value from overwriting the
// register and opcode fields: addiu $sp, $sp, -16 becomes 0x27BDFFF0.
constexpr uint32_t i_type(uint32_t op, uint32_t rs, uint32_t rt, int32_t imm) {
  return (op << 26) | (rs << 21) | (rt << 16) | (static_cast<uint32_t>(imm) & 0xFFFF);
}
// A branch at `at` to `target`.
constexpr int32_t branch_offset(uint32_t at, uint32_t target) { return static_cast<int32_t>(target - at - 4) >> 2; }

// SPECIAL (register) forms: rd, rs, rt in the assembler's operand order.
constexpr uint32_t special(uint32_t funct, uint32_t rd, uint32_t rs, uint32_t rt) {
  // Moves the destination from first argument to its place in the word; these forms have no shift
  // amount.
  return r_type(rs, rt, rd, 0, funct);
}
// Constant shifts take their value from rt and leave rs zero. The amount must be 0 to 31.
constexpr uint32_t shift(uint32_t funct, uint32_t rd, uint32_t rt, uint32_t sa) { return r_type(0, rt, rd, sa, funct); }
// Takes the value in rt before the amount in rs, unlike special, whose order is rs and then rt.
// Swapping them still gives a valid word, but one that shifts the wrong register.
constexpr uint32_t shiftv(uint32_t funct, uint32_t rd, uint32_t rt, uint32_t rs) {
  return r_type(rs, rt, rd, 0, funct);
}
// No destination is encoded, since these put their results in HI and LO, to be fetched with mflo
// and mfhi.
constexpr uint32_t muldiv(uint32_t funct, uint32_t rs, uint32_t rt) { return r_type(rs, rt, 0, 0, funct); }

// The same word as sll(zero, zero, 0); the decoder reports it as nop.
inline constexpr uint32_t kNop = 0;

constexpr uint32_t sll(uint32_t rd, uint32_t rt, uint32_t sa) { return shift(0, rd, rt, sa); }
constexpr uint32_t srl(uint32_t rd, uint32_t rt, uint32_t sa) { return shift(2, rd, rt, sa); }
constexpr uint32_t sra(uint32_t rd, uint32_t rt, uint32_t sa) { return shift(3, rd, rt, sa); }
constexpr uint32_t sllv(uint32_t rd, uint32_t rt, uint32_t rs) { return shiftv(4, rd, rt, rs); }
constexpr uint32_t srlv(uint32_t rd, uint32_t rt, uint32_t rs) { return shiftv(6, rd, rt, rs); }
constexpr uint32_t srav(uint32_t rd, uint32_t rt, uint32_t rs) { return shiftv(7, rd, rt, rs); }
constexpr uint32_t jr(uint32_t rs) { return r_type(rs, 0, 0, 0, 8); }
// The jump register comes first so that the link register can default to ra; assembly text with
// both writes rd first.
constexpr uint32_t jalr(uint32_t rs, uint32_t rd = ra) { return r_type(rs, 0, rd, 0, 9); }
// The code fills the 20 bits above the function field, so it must be below 0x100000 to leave the
// opcode 0.
constexpr uint32_t syscall(uint32_t code = 0) { return (code << 6) | 12; }
// The code goes to bits 25..16, the part the decoder prints first. The ten bits below it stay zero
// and are then left out of the text.
constexpr uint32_t break_(uint32_t code = 0) { return (code << 16) | 13; }
constexpr uint32_t sync() { return 15; }
constexpr uint32_t mfhi(uint32_t rd) { return r_type(0, 0, rd, 0, 16); }
constexpr uint32_t mthi(uint32_t rs) { return r_type(rs, 0, 0, 0, 17); }
constexpr uint32_t mflo(uint32_t rd) { return r_type(0, 0, rd, 0, 18); }
constexpr uint32_t mtlo(uint32_t rs) { return r_type(rs, 0, 0, 0, 19); }
constexpr uint32_t dsllv(uint32_t rd, uint32_t rt, uint32_t rs) { return shiftv(20, rd, rt, rs); }
constexpr uint32_t dsrlv(uint32_t rd, uint32_t rt, uint32_t rs) { return shiftv(22, rd, rt, rs); }
constexpr uint32_t dsrav(uint32_t rd, uint32_t rt, uint32_t rs) { return shiftv(23, rd, rt, rs); }
constexpr uint32_t mult(uint32_t rs, uint32_t rt) { return muldiv(24, rs, rt); }
constexpr uint32_t multu(uint32_t rs, uint32_t rt) { return muldiv(25, rs, rt); }
constexpr uint32_t div(uint32_t rs, uint32_t rt) { return muldiv(26, rs, rt); }
constexpr uint32_t divu(uint32_t rs, uint32_t rt) { return muldiv(27, rs, rt); }
constexpr uint32_t dmult(uint32_t rs, uint32_t rt) { return muldiv(28, rs, rt); }
constexpr uint32_t dmultu(uint32_t rs, uint32_t rt) { return muldiv(29, rs, rt); }
constexpr uint32_t ddiv(uint32_t rs, uint32_t rt) { return muldiv(30, rs, rt); }
constexpr uint32_t ddivu(uint32_t rs, uint32_t rt) { return muldiv(31, rs, rt); }
constexpr uint32_t add(uint32_t rd, uint32_t rs, uint32_t rt) { return special(32, rd, rs, rt); }
constexpr uint32_t addu(uint32_t rd, uint32_t rs, uint32_t rt) { return special(33, rd, rs, rt); }
constexpr uint32_t sub(uint32_t rd, uint32_t rs, uint32_t rt) { return special(34, rd, rs, rt); }
constexpr uint32_t subu(uint32_t rd, uint32_t rs, uint32_t rt) { return special(35, rd, rs, rt); }
constexpr uint32_t and_(uint32_t rd, uint32_t rs, uint32_t rt) { return special(36, rd, rs, rt); }
constexpr uint32_t or_(uint32_t rd, uint32_t rs, uint32_t rt) { return special(37, rd, rs, rt); }
constexpr uint32_t xor_(uint32_t rd, uint32_t rs, uint32_t rt) { return special(38, rd, rs, rt); }
constexpr uint32_t nor(uint32_t rd, uint32_t rs, uint32_t rt) { return special(39, rd, rs, rt); }
constexpr uint32_t slt(uint32_t rd, uint32_t rs, uint32_t rt) { return special(42, rd, rs, rt); }
constexpr uint32_t sltu(uint32_t rd, uint32_t rs, uint32_t rt) { return special(43, rd, rs, rt); }
constexpr uint32_t dadd(uint32_t rd, uint32_t rs, uint32_t rt) { return special(44, rd, rs, rt); }
constexpr uint32_t daddu(uint32_t rd, uint32_t rs, uint32_t rt) { return special(45, rd, rs, rt); }
constexpr uint32_t dsub(uint32_t rd, uint32_t rs, uint32_t rt) { return special(46, rd, rs, rt); }
constexpr uint32_t dsubu(uint32_t rd, uint32_t rs, uint32_t rt) { return special(47, rd, rs, rt); }
// Leaves the trap code zero, so the text shows just the two registers.
constexpr uint32_t teq(uint32_t rs, uint32_t rt) { return r_type(rs, rt, 0, 0, 52); }
constexpr uint32_t dsll(uint32_t rd, uint32_t rt, uint32_t sa) { return shift(56, rd, rt, sa); }
constexpr uint32_t dsrl(uint32_t rd, uint32_t rt, uint32_t sa) { return shift(58, rd, rt, sa); }
constexpr uint32_t dsra(uint32_t rd, uint32_t rt, uint32_t sa) { return shift(59, rd, rt, sa); }
// The processor adds 32 to the encoded amount, so pass the wanted shift less 32: dsll32(rd, rt, 0)
// shifts by 32 and an sa of 8 shifts by 40. The same holds for dsrl32 and dsra32.
constexpr uint32_t dsll32(uint32_t rd, uint32_t rt, uint32_t sa) { return shift(60, rd, rt, sa); }
constexpr uint32_t dsrl32(uint32_t rd, uint32_t rt, uint32_t sa) { return shift(62, rd, rt, sa); }
constexpr uint32_t dsra32(uint32_t rd, uint32_t rt, uint32_t sa) { return shift(63, rd, rt, sa); }
// Copies rs to rd when rt is zero; otherwise rd keeps its old value.
constexpr uint32_t movz(uint32_t rd, uint32_t rs, uint32_t rt) { return special(10, rd, rs, rt); }

// REGIMM branches: offset in instructions.
constexpr uint32_t regimm(uint32_t rt_code, uint32_t rs, int32_t offset) { return i_type(1, rs, rt_code, offset); }
// For this family the rt field holds the selector of the condition, so only rs is a register
// operand.
constexpr uint32_t bltz(uint32_t rs, int32_t offset) { return regimm(0, rs, offset); }
constexpr uint32_t bgez(uint32_t rs, int32_t offset) { return regimm(1, rs, offset); }
constexpr uint32_t bltzl(uint32_t rs, int32_t offset) { return regimm(2, rs, offset); }
constexpr uint32_t bgezl(uint32_t rs, int32_t offset) { return regimm(3, rs, offset); }
constexpr uint32_t bltzal(uint32_t rs, int32_t offset) { return regimm(16, rs, offset); }
// With rs zero the branch is always taken, making it a relative call that the decoder reports as
// bal when that form is on.
constexpr uint32_t bgezal(uint32_t rs, int32_t offset) { return regimm(17, rs, offset); }
constexpr uint32_t bgezall(uint32_t rs, int32_t offset) { return regimm(19, rs, offset); }

// Takes a full address, not an offset. The low two bits and the top four are dropped, so
// 0x80000400 gives 0x08000100; the processor takes the top four from the address of the delay
// slot, and the target has to lie in that 256 MiB region.
constexpr uint32_t j(uint32_t target) { return (2u << 26) | ((target >> 2) & 0x3FFFFFF); }
constexpr uint32_t jal(uint32_t target) { return (3u << 26) | ((target >> 2) & 0x3FFFFFF); }
// The offset can come from branch_offset: a branch at 0x1000 to 0x1010 has offset (0x10 - 4) / 4 =
// 3, and a branch to itself has -1. The field reaches from -32768 to 32767 instructions, and a
// larger offset would be cut silently.
constexpr uint32_t beq(uint32_t rs, uint32_t rt, int32_t offset) { return i_type(4, rs, rt, offset); }
constexpr uint32_t bne(uint32_t rs, uint32_t rt, int32_t offset) { return i_type(5, rs, rt, offset); }
// Compares with zero, so there is no second register and the rt field has to be 0.
constexpr uint32_t blez(uint32_t rs, int32_t offset) { return i_type(6, rs, 0, offset); }
constexpr uint32_t bgtz(uint32_t rs, int32_t offset) { return i_type(7, rs, 0, offset); }
// The destination rt comes first here, as in assembly, while i_type wants rs first; the same swap
// is made in the other immediate forms.
constexpr uint32_t addi(uint32_t rt, uint32_t rs, int32_t imm) { return i_type(8, rs, rt, imm); }
constexpr uint32_t addiu(uint32_t rt, uint32_t rs, int32_t imm) { return i_type(9, rs, rt, imm); }
constexpr uint32_t slti(uint32_t rt, uint32_t rs, int32_t imm) { return i_type(10, rs, rt, imm); }
// The processor sign-extends this immediate and then compares unsigned, so an imm of -1 compares
// with the largest unsigned value.
constexpr uint32_t sltiu(uint32_t rt, uint32_t rs, int32_t imm) { return i_type(11, rs, rt, imm); }
constexpr uint32_t andi(uint32_t rt, uint32_t rs, uint32_t imm) {
  // The cast only suits i_type's parameter. The low 16 bits are stored, and the processor
  // zero-extends them, so a mask such as 0xFFFF keeps its meaning.
  return i_type(12, rs, rt, static_cast<int32_t>(imm));
}
constexpr uint32_t ori(uint32_t rt, uint32_t rs, uint32_t imm) { return i_type(13, rs, rt, static_cast<int32_t>(imm)); }
constexpr uint32_t xori(uint32_t rt, uint32_t rs, uint32_t imm) {
  return i_type(14, rs, rt, static_cast<int32_t>(imm));
}
// imm is the upper half itself, not a full address: lui(t0, 0x8000) loads 0x80000000,
// sign-extended in a 64-bit register. An address passed whole would keep only its low half.
constexpr uint32_t lui(uint32_t rt, uint32_t imm) { return i_type(15, 0, rt, static_cast<int32_t>(imm)); }
// The likely forms use the same operands and offsets as the plain ones, but their delay slot is
// skipped when the branch is not taken.
constexpr uint32_t beql(uint32_t rs, uint32_t rt, int32_t offset) { return i_type(20, rs, rt, offset); }
constexpr uint32_t bnel(uint32_t rs, uint32_t rt, int32_t offset) { return i_type(21, rs, rt, offset); }
constexpr uint32_t blezl(uint32_t rs, int32_t offset) { return i_type(22, rs, 0, offset); }
constexpr uint32_t bgtzl(uint32_t rs, int32_t offset) { return i_type(23, rs, 0, offset); }
constexpr uint32_t daddi(uint32_t rt, uint32_t rs, int32_t imm) { return i_type(24, rs, rt, imm); }
constexpr uint32_t daddiu(uint32_t rt, uint32_t rs, int32_t imm) { return i_type(25, rs, rt, imm); }
// Loads and stores: rt, offset(base).
constexpr uint32_t mem(uint32_t op, uint32_t rt, int32_t offset, uint32_t base) { return i_type(op, base, rt, offset); }
// Offsets are signed 16-bit byte counts from the base register. The left and right forms, such as
// ldl with ldr or lwl with lwr, each move part of an unaligned value and are used in pairs.
constexpr uint32_t ldl(uint32_t rt, int32_t o, uint32_t b) { return mem(26, rt, o, b); }
constexpr uint32_t ldr(uint32_t rt, int32_t o, uint32_t b) { return mem(27, rt, o, b); }
constexpr uint32_t lb(uint32_t rt, int32_t o, uint32_t b) { return mem(32, rt, o, b); }
constexpr uint32_t lh(uint32_t rt, int32_t o, uint32_t b) { return mem(33, rt, o, b); }
constexpr uint32_t lwl(uint32_t rt, int32_t o, uint32_t b) { return mem(34, rt, o, b); }
constexpr uint32_t lw(uint32_t rt, int32_t o, uint32_t b) { return mem(35, rt, o, b); }
constexpr uint32_t lbu(uint32_t rt, int32_t o, uint32_t b) { return mem(36, rt, o, b); }
constexpr uint32_t lhu(uint32_t rt, int32_t o, uint32_t b) { return mem(37, rt, o, b); }
constexpr uint32_t lwr(uint32_t rt, int32_t o, uint32_t b) { return mem(38, rt, o, b); }
constexpr uint32_t lwu(uint32_t rt, int32_t o, uint32_t b) { return mem(39, rt, o, b); }
constexpr uint32_t sb(uint32_t rt, int32_t o, uint32_t b) { return mem(40, rt, o, b); }
constexpr uint32_t sh(uint32_t rt, int32_t o, uint32_t b) { return mem(41, rt, o, b); }
constexpr uint32_t swl(uint32_t rt, int32_t o, uint32_t b) { return mem(42, rt, o, b); }
constexpr uint32_t sw(uint32_t rt, int32_t o, uint32_t b) { return mem(43, rt, o, b); }
constexpr uint32_t sdl(uint32_t rt, int32_t o, uint32_t b) { return mem(44, rt, o, b); }
constexpr uint32_t sdr(uint32_t rt, int32_t o, uint32_t b) { return mem(45, rt, o, b); }
constexpr uint32_t swr(uint32_t rt, int32_t o, uint32_t b) { return mem(46, rt, o, b); }
constexpr uint32_t ll(uint32_t rt, int32_t o, uint32_t b) { return mem(48, rt, o, b); }
// The floating-point register goes into the field that holds rt in the integer loads, so mem
// serves for both.
constexpr uint32_t lwc1(uint32_t ft, int32_t o, uint32_t b) { return mem(49, ft, o, b); }
constexpr uint32_t ldc1(uint32_t ft, int32_t o, uint32_t b) { return mem(53, ft, o, b); }
constexpr uint32_t ld(uint32_t rt, int32_t o, uint32_t b) { return mem(55, rt, o, b); }
constexpr uint32_t swc1(uint32_t ft, int32_t o, uint32_t b) { return mem(57, ft, o, b); }
constexpr uint32_t sdc1(uint32_t ft, int32_t o, uint32_t b) { return mem(61, ft, o, b); }
constexpr uint32_t sd(uint32_t rt, int32_t o, uint32_t b) { return mem(63, rt, o, b); }

// Coprocessors.
constexpr uint32_t mfc0(uint32_t rt, uint32_t reg) { return (16u << 26) | (rt << 16) | (reg << 11); }
// The 4 in the rs field makes it a move to the coprocessor. The general register is still the
// first argument although it is the source here.
constexpr uint32_t mtc0(uint32_t rt, uint32_t reg) { return (16u << 26) | (4u << 21) | (rt << 16) | (reg << 11); }
// Register moves between the two units: rs selects the direction and width, rt is the general
// register and rd the floating-point one. The low 11 bits stay zero.
constexpr uint32_t cop1(uint32_t rs, uint32_t rt, uint32_t rd) {
  return (17u << 26) | (rs << 21) | (rt << 16) | (rd << 11);
}
constexpr uint32_t mfc1(uint32_t rt, uint32_t fs) { return cop1(0, rt, fs); }
constexpr uint32_t dmfc1(uint32_t rt, uint32_t fs) { return cop1(1, rt, fs); }
// fcr is a control register number, such as 31 for the control and status register, not one of the
// $f registers.
constexpr uint32_t cfc1(uint32_t rt, uint32_t fcr) { return cop1(2, rt, fcr); }
// The source comes first, as in the assembler: mtc1(t0, 4) copies $t0 into $f4.
constexpr uint32_t mtc1(uint32_t rt, uint32_t fs) { return cop1(4, rt, fs); }
constexpr uint32_t dmtc1(uint32_t rt, uint32_t fs) { return cop1(5, rt, fs); }
constexpr uint32_t ctc1(uint32_t rt, uint32_t fcr) { return cop1(6, rt, fcr); }
// Bit 0 of code chooses branch on true over false, and bit 1 chooses the likely form, so 3 is
// bc1tl. The offset counts as in the integer branches.
constexpr uint32_t bc1(uint32_t code, int32_t offset) {
  return (17u << 26) | (8u << 21) | (code << 16) | (static_cast<uint32_t>(offset) & 0xFFFF);
}
constexpr uint32_t bc1f(int32_t offset) { return bc1(0, offset); }
constexpr uint32_t bc1t(int32_t offset) { return bc1(1, offset); }
constexpr uint32_t bc1fl(int32_t offset) { return bc1(2, offset); }
constexpr uint32_t bc1tl(int32_t offset) { return bc1(3, offset); }

// Values of the rs field, the same ones by which the decoder chooses its four floating-point
// tables.
enum Fmt : uint32_t { fmt_s = 16, fmt_d = 17, fmt_w = 20, fmt_l = 21 };
// FP operations: fd, fs, ft of format `fmt` with function code `funct`.
constexpr uint32_t fpu(uint32_t fmt, uint32_t funct, uint32_t fd, uint32_t fs, uint32_t ft = 0) {
  // Operations with one source leave ft at 0. As an example, fpu(fmt_s, fp_add, 0, 2, 4) is
  // 0x46041000, add.s $f0, $f2, $f4.
  return (17u << 26) | (fmt << 21) | (ft << 16) | (fs << 11) | (fd << 6) | funct;
}
// Function codes equal to those in the decoder's table; they are combined with a Fmt, which gives
// the format of the source.
enum FpFunct : uint32_t {
  fp_add = 0,
  fp_sub = 1,
  fp_mul = 2,
  fp_div = 3,
  fp_sqrt = 4,
  fp_abs = 5,
  fp_mov = 6,
  fp_neg = 7,
  fp_round_l = 8,
  fp_trunc_l = 9,
  fp_ceil_l = 10,
  fp_floor_l = 11,
  fp_round_w = 12,
  fp_trunc_w = 13,
  fp_ceil_w = 14,
  fp_floor_w = 15,
  // The conversions name the result format, while fmt names the source: fpu(fmt_w, fp_cvt_s, fd,
  // fs) is cvt.s.w. The decoder has no row for a conversion of a format to itself, so such a word
  // decodes as invalid.
  fp_cvt_s = 32,
  fp_cvt_d = 33,
  fp_cvt_w = 36,
  fp_cvt_l = 37,
};
// c.cond.fmt fs, ft with condition 0 (f) to 15 (ngt).
constexpr uint32_t fp_compare(uint32_t fmt, uint32_t cond, uint32_t fs, uint32_t ft) {
  // The comparisons fill function codes 48 to 63, so c_lt, 12, gives 60. A comparison has no
  // destination register and its fd field stays 0.
  return fpu(fmt, 48 + cond, 0, fs, ft);
}
// The order is the encoding, each name taking the next number, so entries must not be moved or
// sorted.
enum FpCond : uint32_t {
  c_f = 0,
  c_un,
  c_eq,
  c_ueq,
  c_olt,
  c_ult,
  c_ole,
  c_ule,
  c_sf,
  c_ngle,
  c_seq,
  c_ngl,
  c_lt,
  c_nge,
  c_le,
  c_ngt,
};

// The word of an instruction table row with every other field zero: its group's
// opcode (and format or selector field) and its own code.
constexpr uint32_t group_word(Group group, uint32_t code) {
  // The reverse of the decoder's choice of table: each case puts code in the field that the
  // decoder reads for that group. Operand fields can be ORed into the result afterwards.
  switch (group) {
    case Group::primary:
      return code << 26;
    case Group::special:
      return code;
    case Group::regimm:
      return (1u << 26) | (code << 16);
    case Group::cop0:
      return (16u << 26) | (code << 21);
    case Group::cop0_co:
      // The 16 in rs is what sends the decoder to the function field; without it the code would be
      // ignored and rs 0 would read as mfc0.
      return (16u << 26) | (16u << 21) | code;
    case Group::cop1:
      return (17u << 26) | (code << 21);
    case Group::cop1_bc:
      return (17u << 26) | (8u << 21) | (code << 16);
    case Group::fp_s:
      // For the format groups code is the function field, and the register numbers are left 0.
      return fpu(fmt_s, code, 0, 0);
    case Group::fp_d:
      return fpu(fmt_d, code, 0, 0);
    case Group::fp_w:
      return fpu(fmt_w, code, 0, 0);
    case Group::fp_l:
      return fpu(fmt_l, code, 0, 0);
    case Group::cop2:
      return (18u << 26) | (code << 21);
    // These rows have no encoding of their own. The 0 they yield is also the word for sll, group
    // special with code 0, so tell them apart by group and not by the result; decoding that word
    // gives nop.
    case Group::pseudo:
    case Group::none:
      break;
  }
  return 0;
}

}  // namespace platform::mips::encode
