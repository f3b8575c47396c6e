#pragma once

// The operation tables: most MIPS instructions are translated without code of their
// own. Four constant tables map a decoded instruction to an operation descriptor that
// each code generator implements once per kind; control transfers, coprocessor moves,
// multiply and divide, syscall, break and nop are handled in code instead.

#include <cstdint>

#include "platform/mips_decoder.h"

namespace OrvRecomp {

using platform::mips::Op;

// The value an operand denotes; register numbers come from InstructionFields.
enum class OperandSource : uint32_t {
  gpr_rd,
  gpr_rs,
  gpr_rt,
  fd_single,
  fs_single,
  ft_single,
  fd_double,
  fs_double,
  ft_double,
  fd_low32,
  fs_low32,
  ft_low32,
  fd_high32,
  fs_high32,
  ft_high32,
  fd_bits64,
  fs_bits64,
  ft_bits64,
  imm16_unsigned,
  imm16_signed,
  shift_amount,
  shift_amount_plus32,
  fp_condition,
  hi,
  lo,
  zero,
};

enum class ValueTransform : uint32_t {
  none,
  sext_word,
  zext_word,
  as_signed,
  as_unsigned,
  upper_half,
  mask_shift5,
  mask_shift6,
  cast_int32,
  neg_single,
  neg_double,
  abs_single,
  abs_double,
  sqrt_single,
  sqrt_double,
  cvt_s_w,
  cvt_w_s,
  cvt_d_w,
  cvt_w_d,
  cvt_d_s,
  cvt_s_d,
  cvt_d_l,
  cvt_l_d,
  cvt_s_l,
  cvt_l_s,
  trunc_w_s,
  trunc_w_d,
  trunc_l_s,
  trunc_l_d,
  round_w_s,
  round_w_d,
  round_l_s,
  round_l_d,
  ceil_w_s,
  ceil_w_d,
  ceil_l_s,
  ceil_l_d,
  floor_w_s,
  floor_w_d,
  floor_l_s,
  floor_l_d,
};

enum class CombineKind : uint32_t {
  add_word,
  subtract_word,
  add_dword,
  subtract_dword,
  add_single,
  add_double,
  subtract_single,
  subtract_double,
  mul_single,
  mul_double,
  div_single,
  div_double,
  and_dword,
  or_dword,
  nor_dword,
  xor_dword,
  shl_word,
  shl_dword,
  shr_word,
  shr_dword,
  sar_word,
  sar_dword,
  cmp_eq,
  cmp_ne,
  cmp_lt,
  cmp_le,
  cmp_gt,
  cmp_ge,
  cmp_eq_single,
  cmp_lt_single,
  cmp_le_single,
  cmp_eq_double,
  cmp_lt_double,
  cmp_le_double,
  load_dword,
  load_word,
  load_word_u,
  load_half,
  load_half_u,
  load_byte,
  load_byte_u,
  load_dword_left,
  load_dword_right,
  load_word_left,
  load_word_right,
  const_true,
  const_false,
};
inline constexpr size_t kCombineKindCount = static_cast<size_t>(CombineKind::const_false) + 1;

enum class StoreKind : uint32_t {
  store_dword,
  store_dword_left,
  store_dword_right,
  store_word,
  store_word_left,
  store_word_right,
  store_half,
  store_byte,
  store_fpr_dword,
  store_fpr_word,
};

// What the instruction translation fills for every instruction, whatever its format.
struct InstructionFields {
  int32_t rd = 0;
  int32_t rs = 0;
  int32_t rt = 0;
  int32_t sa = 0;
  int32_t fd = 0;
  int32_t fs = 0;
  int32_t ft = 0;
  int32_t fp_control_reg = 0;
  uint16_t immediate = 0;
  uint8_t reloc_is_reference = 0;  // the relocated immediate points into the base program
  uint8_t reloc_kind = 0;          // 0, R_MIPS_26, R_MIPS_HI16 or R_MIPS_LO16
  uint32_t reloc_section = 0;
  uint32_t reloc_offset = 0;
};

struct TransformDesc {
  ValueTransform kind;
  OperandSource output;
  OperandSource input;
  bool fr_check;
  bool nan_check;
};

struct CombineDesc {
  CombineKind kind;
  OperandSource output;
  ValueTransform input_transforms[2];
  OperandSource inputs[2];
  bool fr_check;
  bool nan_check;
};

struct BranchDesc {
  CombineKind comparison;  // cmp_eq to cmp_ge
  ValueTransform input_transforms[2];
  OperandSource inputs[2];
  bool links;
  bool likely;
};

struct StoreDesc {
  StoreKind kind;
  OperandSource value;
};

// The register and immediate fields of a decoded instruction, with no relocation.
InstructionFields fields_of(const platform::mips::Instruction& instruction);

// The descriptor of an instruction in each table, or null. No instruction is in two.
const CombineDesc* find_combine(Op op);
const TransformDesc* find_transform(Op op);
const BranchDesc* find_branch(Op op);
const StoreDesc* find_store(Op op);

// The number of rows of each table.
size_t combine_table_size();
size_t transform_table_size();
size_t branch_table_size();
size_t store_table_size();

// The FP register an FP operand names (fd, fs or ft), or -1 for any other operand.
int fp_register_of(OperandSource source, const InstructionFields& fields);
bool is_low32_view(OperandSource source);
bool is_gpr(OperandSource source);

}  // namespace OrvRecomp
