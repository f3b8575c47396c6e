#include "OrvRecomp/operations.h"

#include <array>
#include <optional>
#include <utility>

namespace OrvRecomp {

namespace {

using K = CombineKind;
using S = OperandSource;
using T = ValueTransform;

constexpr T kNone = T::none;

struct CombineRow {
  Op op;
  CombineDesc desc;
};
struct TransformRow {
  Op op;
  TransformDesc desc;
};
struct BranchRow {
  Op op;
  BranchDesc desc;
};
struct StoreRow {
  Op op;
  StoreDesc desc;
};

constexpr CombineDesc rrr(K kind) { return {kind, S::gpr_rd, {kNone, kNone}, {S::gpr_rs, S::gpr_rt}, false, false}; }
constexpr CombineDesc rri(K kind) {
  return {kind, S::gpr_rt, {kNone, kNone}, {S::gpr_rs, S::imm16_signed}, false, false};
}
constexpr CombineDesc rru(K kind) {
  return {kind, S::gpr_rt, {kNone, kNone}, {S::gpr_rs, S::imm16_unsigned}, false, false};
}
constexpr CombineDesc shift(K kind, T t0, T t1, S amount) {
  return {kind, S::gpr_rd, {t0, t1}, {S::gpr_rt, amount}, false, false};
}
constexpr CombineDesc fp3(K kind, bool dbl) {
  return dbl ? CombineDesc{kind, S::fd_double, {kNone, kNone}, {S::fs_double, S::ft_double}, true, true}
             : CombineDesc{kind, S::fd_single, {kNone, kNone}, {S::fs_single, S::ft_single}, true, true};
}
constexpr CombineDesc fcmp(K kind, bool dbl) {
  return dbl ? CombineDesc{kind, S::fp_condition, {kNone, kNone}, {S::fs_double, S::ft_double}, true, false}
             : CombineDesc{kind, S::fp_condition, {kNone, kNone}, {S::fs_single, S::ft_single}, true, false};
}

constexpr CombineRow kCombineRows[] = {
    {Op::addu, rrr(K::add_word)},
    {Op::add, rrr(K::add_word)},
    {Op::negu, rrr(K::subtract_word)},
    {Op::subu, rrr(K::subtract_word)},
    {Op::sub, rrr(K::subtract_word)},
    {Op::daddu, rrr(K::add_dword)},
    {Op::dadd, rrr(K::add_dword)},
    {Op::dsubu, rrr(K::subtract_dword)},
    {Op::dsub, rrr(K::subtract_dword)},
    {Op::and_, rrr(K::and_dword)},
    {Op::or_, rrr(K::or_dword)},
    {Op::nor, rrr(K::nor_dword)},
    {Op::xor_, rrr(K::xor_dword)},
    {Op::addi, rri(K::add_word)},
    {Op::addiu, rri(K::add_word)},
    {Op::daddi, rri(K::add_dword)},
    {Op::daddiu, rri(K::add_dword)},
    {Op::ld, rri(K::load_dword)},
    {Op::lw, rri(K::load_word)},
    {Op::lwu, rri(K::load_word_u)},
    {Op::lh, rri(K::load_half)},
    {Op::lhu, rri(K::load_half_u)},
    {Op::lb, rri(K::load_byte)},
    {Op::lbu, rri(K::load_byte_u)},
    {Op::ldl, rri(K::load_dword_left)},
    {Op::ldr, rri(K::load_dword_right)},
    {Op::lwl, rri(K::load_word_left)},
    {Op::lwr, rri(K::load_word_right)},
    {Op::andi, rru(K::and_dword)},
    {Op::ori, rru(K::or_dword)},
    {Op::xori, rru(K::xor_dword)},
    {Op::sllv, shift(K::shl_word, kNone, T::mask_shift5, S::gpr_rs)},
    {Op::dsllv, shift(K::shl_dword, kNone, T::mask_shift6, S::gpr_rs)},
    {Op::srlv, shift(K::shr_word, T::zext_word, T::mask_shift5, S::gpr_rs)},
    {Op::dsrlv, shift(K::shr_dword, T::as_unsigned, T::mask_shift6, S::gpr_rs)},
    {Op::srav, shift(K::sar_word, T::as_signed, T::mask_shift5, S::gpr_rs)},
    {Op::dsrav, shift(K::sar_dword, T::as_signed, T::mask_shift6, S::gpr_rs)},
    {Op::sll, shift(K::shl_word, kNone, kNone, S::shift_amount)},
    {Op::dsll, shift(K::shl_dword, kNone, kNone, S::shift_amount)},
    {Op::dsll32, shift(K::shl_dword, kNone, kNone, S::shift_amount_plus32)},
    {Op::srl, shift(K::shr_word, T::zext_word, kNone, S::shift_amount)},
    {Op::dsrl, shift(K::shr_dword, T::as_unsigned, kNone, S::shift_amount)},
    {Op::dsrl32, shift(K::shr_dword, T::as_unsigned, kNone, S::shift_amount_plus32)},
    {Op::sra, shift(K::sar_word, T::as_signed, kNone, S::shift_amount)},
    {Op::dsra, shift(K::sar_dword, T::as_signed, kNone, S::shift_amount)},
    {Op::dsra32, shift(K::sar_dword, T::as_signed, kNone, S::shift_amount_plus32)},
    {Op::slt, {K::cmp_lt, S::gpr_rd, {T::as_signed, T::as_signed}, {S::gpr_rs, S::gpr_rt}, false, false}},
    {Op::sltu, {K::cmp_lt, S::gpr_rd, {T::as_unsigned, T::as_unsigned}, {S::gpr_rs, S::gpr_rt}, false, false}},
    {Op::slti, {K::cmp_lt, S::gpr_rt, {T::as_signed, kNone}, {S::gpr_rs, S::imm16_signed}, false, false}},
    {Op::sltiu, {K::cmp_lt, S::gpr_rt, {T::as_unsigned, kNone}, {S::gpr_rs, S::imm16_signed}, false, false}},
    {Op::add_s, fp3(K::add_single, false)},
    {Op::sub_s, fp3(K::subtract_single, false)},
    {Op::mul_s, fp3(K::mul_single, false)},
    {Op::div_s, fp3(K::div_single, false)},
    {Op::add_d, fp3(K::add_double, true)},
    {Op::sub_d, fp3(K::subtract_double, true)},
    {Op::mul_d, fp3(K::mul_double, true)},
    {Op::div_d, fp3(K::div_double, true)},
    {Op::c_f_s, fcmp(K::const_false, false)},
    {Op::c_un_s, fcmp(K::const_false, false)},
    {Op::c_sf_s, fcmp(K::const_false, false)},
    {Op::c_ngle_s, fcmp(K::const_false, false)},
    {Op::c_eq_s, fcmp(K::cmp_eq_single, false)},
    {Op::c_ueq_s, fcmp(K::cmp_eq_single, false)},
    {Op::c_seq_s, fcmp(K::cmp_eq_single, false)},
    {Op::c_ngl_s, fcmp(K::cmp_eq_single, false)},
    {Op::c_olt_s, fcmp(K::cmp_lt_single, false)},
    {Op::c_ult_s, fcmp(K::cmp_lt_single, false)},
    {Op::c_lt_s, fcmp(K::cmp_lt_single, false)},
    {Op::c_nge_s, fcmp(K::cmp_lt_single, false)},
    {Op::c_ole_s, fcmp(K::cmp_le_single, false)},
    {Op::c_ule_s, fcmp(K::cmp_le_single, false)},
    {Op::c_le_s, fcmp(K::cmp_le_single, false)},
    {Op::c_ngt_s, fcmp(K::cmp_le_single, false)},
    {Op::c_f_d, fcmp(K::const_false, true)},
    {Op::c_un_d, fcmp(K::const_false, true)},
    {Op::c_sf_d, fcmp(K::const_false, true)},
    {Op::c_ngle_d, fcmp(K::const_false, true)},
    {Op::c_eq_d, fcmp(K::cmp_eq_double, true)},
    {Op::c_ueq_d, fcmp(K::cmp_eq_double, true)},
    {Op::c_seq_d, fcmp(K::cmp_eq_double, true)},
    {Op::c_ngl_d, fcmp(K::cmp_eq_double, true)},
    {Op::c_olt_d, fcmp(K::cmp_lt_double, true)},
    {Op::c_ult_d, fcmp(K::cmp_lt_double, true)},
    {Op::c_lt_d, fcmp(K::cmp_lt_double, true)},
    {Op::c_nge_d, fcmp(K::cmp_lt_double, true)},
    {Op::c_ole_d, fcmp(K::cmp_le_double, true)},
    {Op::c_ule_d, fcmp(K::cmp_le_double, true)},
    {Op::c_le_d, fcmp(K::cmp_le_double, true)},
    {Op::c_ngt_d, fcmp(K::cmp_le_double, true)},
    {Op::lwc1, {K::load_word, S::ft_low32, {kNone, kNone}, {S::gpr_rs, S::imm16_signed}, false, false}},
    {Op::ldc1, {K::load_dword, S::ft_bits64, {kNone, kNone}, {S::gpr_rs, S::imm16_signed}, true, false}},
};

constexpr TransformDesc move(T kind, S output, S input, bool fr = false, bool nan = false) {
  return {kind, output, input, fr, nan};
}

constexpr TransformRow kTransformRows[] = {
    {Op::lui, move(T::upper_half, S::gpr_rt, S::imm16_unsigned)},
    {Op::mthi, move(kNone, S::hi, S::gpr_rs)},
    {Op::mtlo, move(kNone, S::lo, S::gpr_rs)},
    {Op::mfhi, move(kNone, S::gpr_rd, S::hi)},
    {Op::mflo, move(kNone, S::gpr_rd, S::lo)},
    {Op::mtc1, move(kNone, S::fs_low32, S::gpr_rt)},
    {Op::mfc1, move(T::cast_int32, S::gpr_rt, S::fs_low32)},
    {Op::dmtc1, move(kNone, S::fs_bits64, S::gpr_rt)},
    {Op::dmfc1, move(kNone, S::gpr_rt, S::fs_bits64)},
    {Op::mov_s, move(kNone, S::fd_single, S::fs_single, true)},
    {Op::mov_d, move(kNone, S::fd_double, S::fs_double, true)},
    {Op::neg_s, move(T::neg_single, S::fd_single, S::fs_single, true, true)},
    {Op::abs_s, move(T::abs_single, S::fd_single, S::fs_single, true, true)},
    {Op::sqrt_s, move(T::sqrt_single, S::fd_single, S::fs_single, true, true)},
    {Op::neg_d, move(T::neg_double, S::fd_double, S::fs_double, true, true)},
    {Op::abs_d, move(T::abs_double, S::fd_double, S::fs_double, true, true)},
    {Op::sqrt_d, move(T::sqrt_double, S::fd_double, S::fs_double, true, true)},
    {Op::cvt_s_w, move(T::cvt_s_w, S::fd_single, S::fs_low32, true)},
    {Op::cvt_w_s, move(T::cvt_w_s, S::fd_low32, S::fs_single, true)},
    {Op::trunc_w_s, move(T::trunc_w_s, S::fd_low32, S::fs_single, true)},
    {Op::round_w_s, move(T::round_w_s, S::fd_low32, S::fs_single, true)},
    {Op::ceil_w_s, move(T::ceil_w_s, S::fd_low32, S::fs_single, true)},
    {Op::floor_w_s, move(T::floor_w_s, S::fd_low32, S::fs_single, true)},
    {Op::cvt_d_w, move(T::cvt_d_w, S::fd_double, S::fs_low32, true)},
    {Op::cvt_w_d, move(T::cvt_w_d, S::fd_low32, S::fs_double, true)},
    {Op::trunc_w_d, move(T::trunc_w_d, S::fd_low32, S::fs_double, true)},
    {Op::round_w_d, move(T::round_w_d, S::fd_low32, S::fs_double, true)},
    {Op::ceil_w_d, move(T::ceil_w_d, S::fd_low32, S::fs_double, true)},
    {Op::floor_w_d, move(T::floor_w_d, S::fd_low32, S::fs_double, true)},
    {Op::cvt_d_s, move(T::cvt_d_s, S::fd_double, S::fs_single, true, true)},
    {Op::cvt_s_d, move(T::cvt_s_d, S::fd_single, S::fs_double, true, true)},
    {Op::cvt_d_l, move(T::cvt_d_l, S::fd_double, S::fs_bits64, true)},
    {Op::cvt_l_d, move(T::cvt_l_d, S::fd_bits64, S::fs_double, true, true)},
    {Op::cvt_s_l, move(T::cvt_s_l, S::fd_single, S::fs_bits64, true)},
    {Op::cvt_l_s, move(T::cvt_l_s, S::fd_bits64, S::fs_single, true, true)},
};

constexpr BranchDesc cmp_rs_rt(K comparison, bool likely) {
  return {comparison, {kNone, kNone}, {S::gpr_rs, S::gpr_rt}, false, likely};
}
constexpr BranchDesc cmp_rs_zero(K comparison, bool links, bool likely) {
  return {comparison, {T::as_signed, kNone}, {S::gpr_rs, S::zero}, links, likely};
}
constexpr BranchDesc fp_condition(K comparison, bool likely) {
  return {comparison, {kNone, kNone}, {S::fp_condition, S::zero}, false, likely};
}

constexpr BranchRow kBranchRows[] = {
    {Op::beq, cmp_rs_rt(K::cmp_eq, false)},
    {Op::beql, cmp_rs_rt(K::cmp_eq, true)},
    {Op::bne, cmp_rs_rt(K::cmp_ne, false)},
    {Op::bnel, cmp_rs_rt(K::cmp_ne, true)},
    {Op::bgez, cmp_rs_zero(K::cmp_ge, false, false)},
    {Op::bgezl, cmp_rs_zero(K::cmp_ge, false, true)},
    {Op::bgtz, cmp_rs_zero(K::cmp_gt, false, false)},
    {Op::bgtzl, cmp_rs_zero(K::cmp_gt, false, true)},
    {Op::blez, cmp_rs_zero(K::cmp_le, false, false)},
    {Op::blezl, cmp_rs_zero(K::cmp_le, false, true)},
    {Op::bltz, cmp_rs_zero(K::cmp_lt, false, false)},
    {Op::bltzl, cmp_rs_zero(K::cmp_lt, false, true)},
    {Op::bgezal, cmp_rs_zero(K::cmp_ge, true, false)},
    {Op::bgezall, cmp_rs_zero(K::cmp_ge, true, true)},
    {Op::bltzal, cmp_rs_zero(K::cmp_lt, true, false)},
    {Op::bltzall, cmp_rs_zero(K::cmp_lt, true, true)},
    {Op::bc1f, fp_condition(K::cmp_eq, false)},
    {Op::bc1fl, fp_condition(K::cmp_eq, true)},
    {Op::bc1t, fp_condition(K::cmp_ne, false)},
    {Op::bc1tl, fp_condition(K::cmp_ne, true)},
};

constexpr StoreRow kStoreRows[] = {
    {Op::sd, {StoreKind::store_dword, S::gpr_rt}},          {Op::sdl, {StoreKind::store_dword_left, S::gpr_rt}},
    {Op::sdr, {StoreKind::store_dword_right, S::gpr_rt}},   {Op::sw, {StoreKind::store_word, S::gpr_rt}},
    {Op::swl, {StoreKind::store_word_left, S::gpr_rt}},     {Op::swr, {StoreKind::store_word_right, S::gpr_rt}},
    {Op::sh, {StoreKind::store_half, S::gpr_rt}},           {Op::sb, {StoreKind::store_byte, S::gpr_rt}},
    {Op::sdc1, {StoreKind::store_fpr_dword, S::ft_bits64}}, {Op::swc1, {StoreKind::store_fpr_word, S::ft_low32}},
};

// One table per descriptor kind, indexed by instruction identifier; built once from the rows.
template <class Desc, class Row, size_t N>
struct OpTable {
  std::array<std::optional<Desc>, platform::mips::kOpCount> by_op{};
  explicit OpTable(const Row (&rows)[N]) {
    for (const Row& row : rows)
      by_op[static_cast<size_t>(row.op)] = row.desc;
  }
  const Desc* find(Op op) const {
    const auto& entry = by_op[static_cast<size_t>(op)];
    return entry ? &*entry : nullptr;
  }
};

const OpTable<CombineDesc, CombineRow, std::size(kCombineRows)> combine_table(kCombineRows);
const OpTable<TransformDesc, TransformRow, std::size(kTransformRows)> transform_table(kTransformRows);
const OpTable<BranchDesc, BranchRow, std::size(kBranchRows)> branch_table(kBranchRows);
const OpTable<StoreDesc, StoreRow, std::size(kStoreRows)> store_table(kStoreRows);

}  // namespace

InstructionFields fields_of(const platform::mips::Instruction& in) {
  InstructionFields fields;
  fields.rd = static_cast<int32_t>(in.rd());
  fields.rs = static_cast<int32_t>(in.rs());
  fields.rt = static_cast<int32_t>(in.rt());
  fields.sa = static_cast<int32_t>(in.sa());
  fields.fd = static_cast<int32_t>(in.fd());
  fields.fs = static_cast<int32_t>(in.fs());
  fields.ft = static_cast<int32_t>(in.ft());
  fields.fp_control_reg = static_cast<int32_t>(in.fp_control_reg());
  fields.immediate = in.immediate();
  return fields;
}

const CombineDesc* find_combine(Op op) { return combine_table.find(op); }
const TransformDesc* find_transform(Op op) { return transform_table.find(op); }
const BranchDesc* find_branch(Op op) { return branch_table.find(op); }
const StoreDesc* find_store(Op op) { return store_table.find(op); }

size_t combine_table_size() { return std::size(kCombineRows); }
size_t transform_table_size() { return std::size(kTransformRows); }
size_t branch_table_size() { return std::size(kBranchRows); }
size_t store_table_size() { return std::size(kStoreRows); }

int fp_register_of(OperandSource source, const InstructionFields& fields) {
  switch (source) {
    case S::fd_single:
    case S::fd_double:
    case S::fd_low32:
    case S::fd_high32:
    case S::fd_bits64:
      return fields.fd;
    case S::fs_single:
    case S::fs_double:
    case S::fs_low32:
    case S::fs_high32:
    case S::fs_bits64:
      return fields.fs;
    case S::ft_single:
    case S::ft_double:
    case S::ft_low32:
    case S::ft_high32:
    case S::ft_bits64:
      return fields.ft;
    default:
      return -1;
  }
}

bool is_low32_view(OperandSource source) {
  return source == S::fd_low32 || source == S::fs_low32 || source == S::ft_low32;
}

bool is_gpr(OperandSource source) { return source == S::gpr_rd || source == S::gpr_rs || source == S::gpr_rt; }

}  // namespace OrvRecomp
