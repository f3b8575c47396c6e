/*
 * Turns a 32-bit MIPS word into an Instruction that can answer questions about its fields, its
 * target and its effects, and can print itself. One macro table, MIPS_INSTRUCTIONS, is the source
 * of everything: it expands here into the Op identifiers and in the decoder into the matching
 * OpInfo rows, so an Op value is also a row index. decode picks the Op, after which the
 * Instruction looks up its row through op_info each time a flag or the text is wanted. The pseudo
 * switches are read while decoding, so changing one leaves Instructions that were decoded earlier
 * as they are.
 */
#pragma once

// The program's MIPS instruction decoder: one 32-bit MIPS III word at a guest address
// into an instruction identifier, its fields, its branch or jump target, what it writes
// and its assembly text. A few pseudo-instruction forms (b, beqz, bnez, bal, move, not,
// negu) can be reported in place of the instruction they stand for; they are switched on
// or off process-wide.

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::mips {

// The operand layout of an instruction's text, named in the order the operands are printed, which
// often differs from their order in the word. The values index the decoder's operand table, so the
// order here and the order of that table must change together.
enum class Syntax : uint8_t {
  none,
  rd_rs_rt,
  // Used by the variable shifts: the value to shift comes before the register holding the amount,
  // so rt is printed ahead of rs.
  rd_rt_rs,
  rd_rt_sa,
  rd_rs,
  rd_rt,
  rd,
  rs,
  rs_rt,
  rs_imm,
  // Has its own layout because rd is printed only when it differs from $ra: linking to $ra through
  // $t9 prints just $t9, while linking to $t0 prints both registers.
  jalr,
  rt_rs_imm,
  // For the logical immediates, which the processor zero-extends: 0xFFFF prints as 0xffff here,
  // where rt_rs_imm would print -0x1.
  rt_rs_uimm,
  rt_uimm,
  rt_mem,
  ft_mem,
  // The rt field names a coprocessor 2 register, so it is printed as a number such as $5 and not
  // as a general register name.
  cop2_mem,
  // The rt field is an operation or hint code here, not a register.
  cache_mem,
  rs_rt_branch,
  rs_branch,
  branch,
  jump,
  // Shared by syscall and break, which place their codes differently in the word; the writer looks
  // at the Op to choose the bits.
  code,
  trap_code,
  rt_cop0,
  rt_fs,
  // The control register is printed as a plain number, $31 for register 31, which keeps it apart
  // from the floating-point register $f31.
  rt_fcr,
  rt_cop2,
  fd_fs_ft,
  fd_fs,
  // For the comparisons, which set the condition flag and so have no fd. The compile-time check of
  // the operand table takes this as the last enumerator; a syntax added after it would need that
  // check changed.
  fs_ft,
};

// What decoding a word needs of one instruction: which table it sits in and its code there.
enum class Group : uint8_t {
  // The groups from here to cop2 each own a 64-entry lookup table, and their values index the
  // array of tables.
  primary,  // the opcode, bits 31..26
  special,  // opcode 0, the function field
  regimm,   // opcode 1, the rt field
  cop0,     // opcode 16, the rs field
  cop0_co,  // opcode 16 with rs >= 16, the function field
  cop1,     // opcode 17, the rs field
  cop1_bc,  // opcode 17, rs 8, the low two bits of rt
  fp_s,     // opcode 17, rs 16 (single), the function field
  fp_d,     // rs 17 (double)
  fp_w,     // rs 20 (32-bit integer)
  fp_l,     // rs 21 (64-bit integer)
  cop2,     // opcode 18, the rs field
  // Marks the end of the groups that can be looked up: the table count is this enumerator's value
  // and the fill loop skips rows at or above it. A new encoding group therefore has to go before
  // this one.
  pseudo,   // reported in place of another instruction
  none,     // no encoding (the invalid word)
};

// Bits that are combined in one byte of an instruction's row. They cover general registers only: a
// load into a floating-point register, such as lwc1, or a multiply that writes HI and LO has none
// of the write bits.
enum Flags : uint8_t {
  kBranch = 1,     // a conditional or unconditional relative branch
  kLikely = 2,     // a branch-likely form: the delay slot runs only when taken
  // Carried by branch-and-link forms and by jal, which write $ra without naming it in a field, so
  // they have no kWritesRd. jalr names its link register in rd and has both bits.
  kLink = 4,       // writes the return address
  kJump = 8,       // j, jal, jr, jalr
  // Says which field names the destination, not that a value is kept: addu with rd 0 still has the
  // bit, although register $zero never changes.
  kWritesRd = 16,  // writes the register named by rd
  // Also set on sc and scd, which are stores but leave their success flag in rt.
  kWritesRt = 32,  // writes the register named by rt
};

// X(identifier, mnemonic, group, code, syntax, flags)
#define MIPS_FP_ARITH(X, f, G)                   \
  X(add_##f, "add." #f, G, 0, fd_fs_ft, 0)       \
  X(sub_##f, "sub." #f, G, 1, fd_fs_ft, 0)       \
  X(mul_##f, "mul." #f, G, 2, fd_fs_ft, 0)       \
  X(div_##f, "div." #f, G, 3, fd_fs_ft, 0)       \
  X(sqrt_##f, "sqrt." #f, G, 4, fd_fs, 0)        \
  X(abs_##f, "abs." #f, G, 5, fd_fs, 0)          \
  X(mov_##f, "mov." #f, G, 6, fd_fs, 0)          \
  X(neg_##f, "neg." #f, G, 7, fd_fs, 0)          \
  X(round_l_##f, "round.l." #f, G, 8, fd_fs, 0)  \
  X(trunc_l_##f, "trunc.l." #f, G, 9, fd_fs, 0)  \
  X(ceil_l_##f, "ceil.l." #f, G, 10, fd_fs, 0)   \
  X(floor_l_##f, "floor.l." #f, G, 11, fd_fs, 0) \
  X(round_w_##f, "round.w." #f, G, 12, fd_fs, 0) \
  X(trunc_w_##f, "trunc.w." #f, G, 13, fd_fs, 0) \
  X(ceil_w_##f, "ceil.w." #f, G, 14, fd_fs, 0)   \
  X(floor_w_##f, "floor.w." #f, G, 15, fd_fs, 0) \
  X(cvt_w_##f, "cvt.w." #f, G, 36, fd_fs, 0)     \
  X(cvt_l_##f, "cvt.l." #f, G, 37, fd_fs, 0)     \
  X(c_f_##f, "c.f." #f, G, 48, fs_ft, 0)         \
  X(c_un_##f, "c.un." #f, G, 49, fs_ft, 0)       \
  X(c_eq_##f, "c.eq." #f, G, 50, fs_ft, 0)       \
  X(c_ueq_##f, "c.ueq." #f, G, 51, fs_ft, 0)     \
  X(c_olt_##f, "c.olt." #f, G, 52, fs_ft, 0)     \
  X(c_ult_##f, "c.ult." #f, G, 53, fs_ft, 0)     \
  X(c_ole_##f, "c.ole." #f, G, 54, fs_ft, 0)     \
  X(c_ule_##f, "c.ule." #f, G, 55, fs_ft, 0)     \
  X(c_sf_##f, "c.sf." #f, G, 56, fs_ft, 0)       \
  X(c_ngle_##f, "c.ngle." #f, G, 57, fs_ft, 0)   \
  X(c_seq_##f, "c.seq." #f, G, 58, fs_ft, 0)     \
  X(c_ngl_##f, "c.ngl." #f, G, 59, fs_ft, 0)     \
  X(c_lt_##f, "c.lt." #f, G, 60, fs_ft, 0)       \
  X(c_nge_##f, "c.nge." #f, G, 61, fs_ft, 0)     \
  X(c_le_##f, "c.le." #f, G, 62, fs_ft, 0)       \
  X(c_ngt_##f, "c.ngt." #f, G, 63, fs_ft, 0)

// The master table. The invalid row must stay first, since op_info falls back to row 0. Each code
// must be below 64, the size of a lookup table, and a group and code pair may appear once, because
// a later row would replace an earlier one in the lookup. Rows of the pseudo group have code 0 as
// a filler and are reached only through the pseudo step of decode. The trailing underscore in
// names such as and_ and break_ avoids C++ reserved words, while the mnemonic string stays plain.
// The single and double arithmetic rows come from one shared macro; the conversions between
// formats are listed singly as they differ by format.
#define MIPS_INSTRUCTIONS(X)                                              \
  X(invalid, "invalid", none, 0, none, 0)                                 \
  X(j, "j", primary, 2, jump, kJump)                                      \
  X(jal, "jal", primary, 3, jump, kJump | kLink)                          \
  X(beq, "beq", primary, 4, rs_rt_branch, kBranch)                        \
  X(bne, "bne", primary, 5, rs_rt_branch, kBranch)                        \
  X(blez, "blez", primary, 6, rs_branch, kBranch)                         \
  X(bgtz, "bgtz", primary, 7, rs_branch, kBranch)                         \
  X(addi, "addi", primary, 8, rt_rs_imm, kWritesRt)                       \
  X(addiu, "addiu", primary, 9, rt_rs_imm, kWritesRt)                     \
  X(slti, "slti", primary, 10, rt_rs_imm, kWritesRt)                      \
  X(sltiu, "sltiu", primary, 11, rt_rs_imm, kWritesRt)                    \
  X(andi, "andi", primary, 12, rt_rs_uimm, kWritesRt)                     \
  X(ori, "ori", primary, 13, rt_rs_uimm, kWritesRt)                       \
  X(xori, "xori", primary, 14, rt_rs_uimm, kWritesRt)                     \
  X(lui, "lui", primary, 15, rt_uimm, kWritesRt)                          \
  X(beql, "beql", primary, 20, rs_rt_branch, kBranch | kLikely)           \
  X(bnel, "bnel", primary, 21, rs_rt_branch, kBranch | kLikely)           \
  X(blezl, "blezl", primary, 22, rs_branch, kBranch | kLikely)            \
  X(bgtzl, "bgtzl", primary, 23, rs_branch, kBranch | kLikely)            \
  X(daddi, "daddi", primary, 24, rt_rs_imm, kWritesRt)                    \
  X(daddiu, "daddiu", primary, 25, rt_rs_imm, kWritesRt)                  \
  X(ldl, "ldl", primary, 26, rt_mem, kWritesRt)                           \
  X(ldr, "ldr", primary, 27, rt_mem, kWritesRt)                           \
  X(lb, "lb", primary, 32, rt_mem, kWritesRt)                             \
  X(lh, "lh", primary, 33, rt_mem, kWritesRt)                             \
  X(lwl, "lwl", primary, 34, rt_mem, kWritesRt)                           \
  X(lw, "lw", primary, 35, rt_mem, kWritesRt)                             \
  X(lbu, "lbu", primary, 36, rt_mem, kWritesRt)                           \
  X(lhu, "lhu", primary, 37, rt_mem, kWritesRt)                           \
  X(lwr, "lwr", primary, 38, rt_mem, kWritesRt)                           \
  X(lwu, "lwu", primary, 39, rt_mem, kWritesRt)                           \
  X(sb, "sb", primary, 40, rt_mem, 0)                                     \
  X(sh, "sh", primary, 41, rt_mem, 0)                                     \
  X(swl, "swl", primary, 42, rt_mem, 0)                                   \
  X(sw, "sw", primary, 43, rt_mem, 0)                                     \
  X(sdl, "sdl", primary, 44, rt_mem, 0)                                   \
  X(sdr, "sdr", primary, 45, rt_mem, 0)                                   \
  X(swr, "swr", primary, 46, rt_mem, 0)                                   \
  X(cache, "cache", primary, 47, cache_mem, 0)                            \
  X(ll, "ll", primary, 48, rt_mem, kWritesRt)                             \
  X(lwc1, "lwc1", primary, 49, ft_mem, 0)                                 \
  X(lwc2, "lwc2", primary, 50, cop2_mem, 0)                               \
  X(pref, "pref", primary, 51, cache_mem, 0)                              \
  X(lld, "lld", primary, 52, rt_mem, kWritesRt)                           \
  X(ldc1, "ldc1", primary, 53, ft_mem, 0)                                 \
  X(ldc2, "ldc2", primary, 54, cop2_mem, 0)                               \
  X(ld, "ld", primary, 55, rt_mem, kWritesRt)                             \
  X(sc, "sc", primary, 56, rt_mem, kWritesRt)                             \
  X(swc1, "swc1", primary, 57, ft_mem, 0)                                 \
  X(swc2, "swc2", primary, 58, cop2_mem, 0)                               \
  X(scd, "scd", primary, 60, rt_mem, kWritesRt)                           \
  X(sdc1, "sdc1", primary, 61, ft_mem, 0)                                 \
  X(sdc2, "sdc2", primary, 62, cop2_mem, 0)                               \
  X(sd, "sd", primary, 63, rt_mem, 0)                                     \
  X(sll, "sll", special, 0, rd_rt_sa, kWritesRd)                          \
  X(srl, "srl", special, 2, rd_rt_sa, kWritesRd)                          \
  X(sra, "sra", special, 3, rd_rt_sa, kWritesRd)                          \
  X(sllv, "sllv", special, 4, rd_rt_rs, kWritesRd)                        \
  X(srlv, "srlv", special, 6, rd_rt_rs, kWritesRd)                        \
  X(srav, "srav", special, 7, rd_rt_rs, kWritesRd)                        \
  X(jr, "jr", special, 8, rs, kJump)                                      \
  X(jalr, "jalr", special, 9, jalr, kJump | kLink | kWritesRd)            \
  X(movz, "movz", special, 10, rd_rs_rt, kWritesRd)                       \
  X(movn, "movn", special, 11, rd_rs_rt, kWritesRd)                       \
  X(syscall, "syscall", special, 12, code, 0)                             \
  X(break_, "break", special, 13, code, 0)                                \
  X(sync, "sync", special, 15, none, 0)                                   \
  X(mfhi, "mfhi", special, 16, rd, kWritesRd)                             \
  X(mthi, "mthi", special, 17, rs, 0)                                     \
  X(mflo, "mflo", special, 18, rd, kWritesRd)                             \
  X(mtlo, "mtlo", special, 19, rs, 0)                                     \
  X(dsllv, "dsllv", special, 20, rd_rt_rs, kWritesRd)                     \
  X(dsrlv, "dsrlv", special, 22, rd_rt_rs, kWritesRd)                     \
  X(dsrav, "dsrav", special, 23, rd_rt_rs, kWritesRd)                     \
  X(mult, "mult", special, 24, rs_rt, 0)                                  \
  X(multu, "multu", special, 25, rs_rt, 0)                                \
  X(div, "div", special, 26, rs_rt, 0)                                    \
  X(divu, "divu", special, 27, rs_rt, 0)                                  \
  X(dmult, "dmult", special, 28, rs_rt, 0)                                \
  X(dmultu, "dmultu", special, 29, rs_rt, 0)                              \
  X(ddiv, "ddiv", special, 30, rs_rt, 0)                                  \
  X(ddivu, "ddivu", special, 31, rs_rt, 0)                                \
  X(add, "add", special, 32, rd_rs_rt, kWritesRd)                         \
  X(addu, "addu", special, 33, rd_rs_rt, kWritesRd)                       \
  X(sub, "sub", special, 34, rd_rs_rt, kWritesRd)                         \
  X(subu, "subu", special, 35, rd_rs_rt, kWritesRd)                       \
  X(and_, "and", special, 36, rd_rs_rt, kWritesRd)                        \
  X(or_, "or", special, 37, rd_rs_rt, kWritesRd)                          \
  X(xor_, "xor", special, 38, rd_rs_rt, kWritesRd)                        \
  X(nor, "nor", special, 39, rd_rs_rt, kWritesRd)                         \
  X(slt, "slt", special, 42, rd_rs_rt, kWritesRd)                         \
  X(sltu, "sltu", special, 43, rd_rs_rt, kWritesRd)                       \
  X(dadd, "dadd", special, 44, rd_rs_rt, kWritesRd)                       \
  X(daddu, "daddu", special, 45, rd_rs_rt, kWritesRd)                     \
  X(dsub, "dsub", special, 46, rd_rs_rt, kWritesRd)                       \
  X(dsubu, "dsubu", special, 47, rd_rs_rt, kWritesRd)                     \
  X(tge, "tge", special, 48, trap_code, 0)                                \
  X(tgeu, "tgeu", special, 49, trap_code, 0)                              \
  X(tlt, "tlt", special, 50, trap_code, 0)                                \
  X(tltu, "tltu", special, 51, trap_code, 0)                              \
  X(teq, "teq", special, 52, trap_code, 0)                                \
  X(tne, "tne", special, 54, trap_code, 0)                                \
  X(dsll, "dsll", special, 56, rd_rt_sa, kWritesRd)                       \
  X(dsrl, "dsrl", special, 58, rd_rt_sa, kWritesRd)                       \
  X(dsra, "dsra", special, 59, rd_rt_sa, kWritesRd)                       \
  X(dsll32, "dsll32", special, 60, rd_rt_sa, kWritesRd)                   \
  X(dsrl32, "dsrl32", special, 62, rd_rt_sa, kWritesRd)                   \
  X(dsra32, "dsra32", special, 63, rd_rt_sa, kWritesRd)                   \
  X(bltz, "bltz", regimm, 0, rs_branch, kBranch)                          \
  X(bgez, "bgez", regimm, 1, rs_branch, kBranch)                          \
  X(bltzl, "bltzl", regimm, 2, rs_branch, kBranch | kLikely)              \
  X(bgezl, "bgezl", regimm, 3, rs_branch, kBranch | kLikely)              \
  X(tgei, "tgei", regimm, 8, rs_imm, 0)                                   \
  X(tgeiu, "tgeiu", regimm, 9, rs_imm, 0)                                 \
  X(tlti, "tlti", regimm, 10, rs_imm, 0)                                  \
  X(tltiu, "tltiu", regimm, 11, rs_imm, 0)                                \
  X(teqi, "teqi", regimm, 12, rs_imm, 0)                                  \
  X(tnei, "tnei", regimm, 14, rs_imm, 0)                                  \
  X(bltzal, "bltzal", regimm, 16, rs_branch, kBranch | kLink)             \
  X(bgezal, "bgezal", regimm, 17, rs_branch, kBranch | kLink)             \
  X(bltzall, "bltzall", regimm, 18, rs_branch, kBranch | kLink | kLikely) \
  X(bgezall, "bgezall", regimm, 19, rs_branch, kBranch | kLink | kLikely) \
  X(mfc0, "mfc0", cop0, 0, rt_cop0, kWritesRt)                            \
  X(dmfc0, "dmfc0", cop0, 1, rt_cop0, kWritesRt)                          \
  X(mtc0, "mtc0", cop0, 4, rt_cop0, 0)                                    \
  X(dmtc0, "dmtc0", cop0, 5, rt_cop0, 0)                                  \
  X(tlbr, "tlbr", cop0_co, 1, none, 0)                                    \
  X(tlbwi, "tlbwi", cop0_co, 2, none, 0)                                  \
  X(tlbwr, "tlbwr", cop0_co, 6, none, 0)                                  \
  X(tlbp, "tlbp", cop0_co, 8, none, 0)                                    \
  X(eret, "eret", cop0_co, 24, none, 0)                                   \
  X(mfc1, "mfc1", cop1, 0, rt_fs, kWritesRt)                              \
  X(dmfc1, "dmfc1", cop1, 1, rt_fs, kWritesRt)                            \
  X(cfc1, "cfc1", cop1, 2, rt_fcr, kWritesRt)                             \
  X(mtc1, "mtc1", cop1, 4, rt_fs, 0)                                      \
  X(dmtc1, "dmtc1", cop1, 5, rt_fs, 0)                                    \
  X(ctc1, "ctc1", cop1, 6, rt_fcr, 0)                                     \
  X(bc1f, "bc1f", cop1_bc, 0, branch, kBranch)                            \
  X(bc1t, "bc1t", cop1_bc, 1, branch, kBranch)                            \
  X(bc1fl, "bc1fl", cop1_bc, 2, branch, kBranch | kLikely)                \
  X(bc1tl, "bc1tl", cop1_bc, 3, branch, kBranch | kLikely)                \
  MIPS_FP_ARITH(X, s, fp_s)                                               \
  X(cvt_d_s, "cvt.d.s", fp_s, 33, fd_fs, 0)                               \
  MIPS_FP_ARITH(X, d, fp_d)                                               \
  X(cvt_s_d, "cvt.s.d", fp_d, 32, fd_fs, 0)                               \
  X(cvt_s_w, "cvt.s.w", fp_w, 32, fd_fs, 0)                               \
  X(cvt_d_w, "cvt.d.w", fp_w, 33, fd_fs, 0)                               \
  X(cvt_s_l, "cvt.s.l", fp_l, 32, fd_fs, 0)                               \
  X(cvt_d_l, "cvt.d.l", fp_l, 33, fd_fs, 0)                               \
  X(mfc2, "mfc2", cop2, 0, rt_cop2, kWritesRt)                            \
  X(dmfc2, "dmfc2", cop2, 1, rt_cop2, kWritesRt)                          \
  X(cfc2, "cfc2", cop2, 2, rt_cop2, kWritesRt)                            \
  X(mtc2, "mtc2", cop2, 4, rt_cop2, 0)                                    \
  X(dmtc2, "dmtc2", cop2, 5, rt_cop2, 0)                                  \
  X(ctc2, "ctc2", cop2, 6, rt_cop2, 0)                                    \
  X(nop, "nop", pseudo, 0, none, 0)                                       \
  X(b, "b", pseudo, 0, branch, kBranch)                                   \
  X(beqz, "beqz", pseudo, 0, rs_branch, kBranch)                          \
  X(bnez, "bnez", pseudo, 0, rs_branch, kBranch)                          \
  X(bal, "bal", pseudo, 0, branch, kBranch | kLink)                       \
  X(move, "move", pseudo, 0, rd_rs, kWritesRd)                            \
  X(not_, "not", pseudo, 0, rd_rs, kWritesRd)                             \
  X(negu, "negu", pseudo, 0, rd_rt, kWritesRd)

// Numbered by row position, so inserting a row shifts the values after it; numeric values are not
// stable enough to store outside the program.
enum class Op : uint16_t {
// Keeps only the identifier of each row and drops the other five columns.
#define MIPS_OP_ID(id, mnemonic, group, code, syntax, flags) id,
  MIPS_INSTRUCTIONS(MIPS_OP_ID)
#undef MIPS_OP_ID
      count
};

// The number of rows, invalid and pseudo forms included, because count directly follows the last
// row and numbering starts at 0.
inline constexpr size_t kOpCount = static_cast<size_t>(Op::count);

// One row of the master table without its identifier. The rows are built by position, so the
// member order must match the initializer in the decoder's expansion macro.
struct OpInfo {
  const char* mnemonic;
  Group group;
  // The index within the group's lookup table, 0 to 63. It has no meaning for the pseudo and none
  // groups.
  uint8_t code;
  Syntax syntax;
  // An OR of Flags values; jalr, for example, holds 8 | 4 | 16 = 28.
  uint8_t flags;
};

// Accepts any value: one at or beyond kOpCount gets the invalid row. The reference is to a
// constant table, so it stays good for the life of the program.
const OpInfo& op_info(Op op);
inline const char* mnemonic(Op op) { return op_info(op).mnemonic; }

// One decoded word. Fields are the raw bit ranges, whatever the instruction's format.
struct Instruction {
  // The word as given to decode. It is kept even when op is invalid or a pseudo form, so the real
  // encoding can still be read from it.
  uint32_t word = 0;
  // The guest address of the word itself. Only the target calculation depends on it.
  uint32_t address = 0;
  // May be a pseudo form: a test for Op::beq misses a beq that was reported as b or beqz, so code
  // that looks for an exact instruction has to allow for both. Members are initialized by position
  // in decode, so their order matters.
  Op op = Op::invalid;

  // The field accessors shift and mask without asking whether the format has such a field. For
  // 0x8FBF0014, which is lw $ra, 0x14($sp), rs is 29 and rt is 31, while rd is just the top of the
  // immediate, 0.
  uint32_t rs() const { return (word >> 21) & 31; }
  uint32_t rt() const { return (word >> 16) & 31; }
  uint32_t rd() const { return (word >> 11) & 31; }
  uint32_t sa() const { return (word >> 6) & 31; }
  // The floating-point names are the same bits under other names: fs is rd's, ft is rt's and fd is
  // sa's. The word 0x46041000, add.s $f0, $f2, $f4, gives fd 0, fs 2 and ft 4.
  uint32_t fs() const { return rd(); }
  uint32_t ft() const { return rt(); }
  uint32_t fd() const { return sa(); }
  uint32_t fp_control_reg() const { return rd(); }
  uint32_t cop0_reg() const { return rd(); }
  // Zero-extended, as the logical immediates and lui need it.
  uint16_t immediate() const { return static_cast<uint16_t>(word); }
  // The cast to int16_t brings in the sign: low bits 0xFFF8 become -8. Arithmetic immediates, load
  // and store offsets and branch offsets use this form.
  int32_t signed_immediate() const { return static_cast<int16_t>(word); }

  // The flag queries read the row of the reported op. Pseudo forms carry the same flags as the
  // instruction they replace, apart from nop, which drops the register write because its
  // destination is $zero. Jumps are not branches here, so a search for every control transfer must
  // ask is_jump too.
  bool is_branch() const { return (op_info(op).flags & kBranch) != 0; }
  // Matters to anything that follows the delay slot: when a likely branch is not taken, the
  // instruction after it is skipped.
  bool is_likely() const { return (op_info(op).flags & kLikely) != 0; }
  bool links() const { return (op_info(op).flags & kLink) != 0; }
  bool is_jump() const { return (op_info(op).flags & kJump) != 0; }
  // Pair this with rd() to find the destination; a link to $ra made by jal or a branch is reported
  // by links() instead.
  bool writes_rd() const { return (op_info(op).flags & kWritesRd) != 0; }
  bool writes_rt() const { return (op_info(op).flags & kWritesRt) != 0; }
  // A branch's target, or a j/jal's target inside the current 256 MiB region; 0 otherwise.
  uint32_t target() const;

  // The assembly text; `target_text`, when given, replaces the branch or jump target.
  std::string text(std::string_view target_text = {}) const;
};

// Accepts every 32-bit value; a word with no table entry comes back with op invalid and its word
// and address kept. The word must be in host order. Fields that an instruction leaves unused are
// mostly not checked, so an add with a nonzero sa is still add.
Instruction decode(uint32_t word, uint32_t address);

// The values are bit positions in the decoder's switch mask, whose starting value has one bit for
// each. nop has no entry because the zero word is reported as nop whatever the switches say.
enum class Pseudo : uint8_t { b, beqz, bnez, bal, move, not_, negu };

// Process-wide; every form is on until switched off.
void set_pseudo(Pseudo pseudo, bool enabled);
// Tells how words decoded from now on will be reported; it says nothing about how an existing
// Instruction was decoded.
bool pseudo_enabled(Pseudo pseudo);

}  // namespace platform::mips
