/*
 * Turns described guest instructions into C source text, printed statement by statement to
 * output_. Operand text is built in layers: base_text names the register, immediate or constant,
 * operand_text wraps it in a transform's prefix and suffix, and combine_text joins two operands
 * using a table indexed by operation. The gen_ methods place those strings in statements that use
 * rdram, ctx and the locals declared by gen_function_begin, so a function's text has to start
 * there and finish with gen_function_end. Branch and switch blocks likewise need each open call
 * matched by its close.
 */
#include "OrvRecomp/c_generator.h"

#include <stdexcept>

#include <fmt/core.h>
#include <fmt/ostream.h>

namespace OrvRecomp {

namespace {

using K = CombineKind;
using S = OperandSource;
using T = ValueTransform;

// The pair of texts selects the form of the expression. A function alone gives ADD32(a, b), an
// infix alone gives a + b, and both together wrap the infix form, so "S32" with "<<" gives S32(a
// << b).
struct CombineText {
  const char* function;
  const char* infix;
};

// By CombineKind.
constexpr CombineText kCombineTexts[] = {
    {"ADD32", ""},  {"SUB32", ""},  {"", "+"},      {"", "-"},      {"", "+"},     {"", "+"},      {"", "-"},
    {"", "-"},      {"MUL_S", ""},  {"MUL_D", ""},  {"DIV_S", ""},  {"DIV_D", ""}, {"", "&"},      {"", "|"},
    {"~", "|"},     {"", "^"},      {"S32", "<<"},  {"", "<<"},     {"S32", ">>"}, {"", ">>"},     {"S32", ">>"},
    {"", ">>"},     {"", "=="},     {"", "!="},     {"", "<"},      {"", "<="},    {"", ">"},      {"", ">="},
    {"", "=="},     {"", "<"},      {"", "<="},     {"", "=="},     {"", "<"},     {"", "<="},     {"LD", ""},
    {"MEM_W", ""},  {"MEM_WU", ""}, {"MEM_H", ""},  {"MEM_HU", ""}, {"MEM_B", ""}, {"MEM_BU", ""}, {"do_ldl", ""},
    {"do_ldr", ""}, {"do_lwl", ""}, {"do_lwr", ""}, {"", ""},       {"", ""},
};
// This catches a missing or extra row but not a wrong order: a new CombineKind needs its row at
// the same position as its enumerator.
static_assert(std::size(kCombineTexts) == kCombineKindCount);

// The text wrapped around an operand by each transform: prefix, suffix.
struct TransformText {
  const char* prefix;
  const char* suffix;
};

// By ValueTransform. The integer conversions of the round, ceil and floor forms name
// macros like the truncations do, so that out-of-range values and ties convert as the
// guest does.
constexpr TransformText kTransformTexts[] = {
    {"", ""},
    {"S32(", ")"},
    {"U32(", ")"},
    {"SIGNED(", ")"},
    {"", ""},
    {"S32(", " << 16)"},
    {"(", " & 31)"},
    {"(", " & 63)"},
    {"(int32_t)", ""},
    {"-", ""},
    {"-", ""},
    {"fabsf(", ")"},
    {"fabs(", ")"},
    {"sqrtf(", ")"},
    {"sqrt(", ")"},
    {"CVT_S_W(", ")"},
    {"CVT_W_S(", ")"},
    {"CVT_D_W(", ")"},
    {"CVT_W_D(", ")"},
    {"CVT_D_S(", ")"},
    {"CVT_S_D(", ")"},
    {"CVT_D_L(", ")"},
    {"CVT_L_D(", ")"},
    {"CVT_S_L(", ")"},
    {"CVT_L_S(", ")"},
    {"TRUNC_W_S(", ")"},
    {"TRUNC_W_D(", ")"},
    {"TRUNC_L_S(", ")"},
    {"TRUNC_L_D(", ")"},
    {"ROUND_W_S(", ")"},
    {"ROUND_W_D(", ")"},
    {"ROUND_L_S(", ")"},
    {"ROUND_L_D(", ")"},
    {"CEIL_W_S(", ")"},
    {"CEIL_W_D(", ")"},
    {"CEIL_L_S(", ")"},
    {"CEIL_L_D(", ")"},
    {"FLOOR_W_S(", ")"},
    {"FLOOR_W_D(", ")"},
    {"FLOOR_L_S(", ")"},
    {"FLOOR_L_D(", ")"},
};
// The check holds only while floor_l_d is the last ValueTransform; operand_text indexes the table
// with no bounds check of its own.
static_assert(std::size(kTransformTexts) == static_cast<size_t>(T::floor_l_d) + 1);

// Gives the operand before any transform. One FP register can be read through several views
// (float, double, low word, raw 64 bits): the source picks the view and fp_register_of picks the
// register number.
std::string base_text(S source, const InstructionFields& fields) {
  switch (source) {
    case S::gpr_rd:
      return gpr_text(fields.rd);
    case S::gpr_rs:
      return gpr_text(fields.rs);
    case S::gpr_rt:
      return gpr_text(fields.rt);
    case S::fd_single:
    case S::fs_single:
    case S::ft_single:
      return fmt::format("ctx->f{}.fl", fp_register_of(source, fields));
    case S::fd_double:
    case S::fs_double:
    case S::ft_double:
      return fmt::format("ctx->f{}.d", fp_register_of(source, fields));
    case S::fd_low32:
    case S::fs_low32:
    case S::ft_low32:
      return low32_fpr_text(fp_register_of(source, fields));
    case S::fd_bits64:
    case S::fs_bits64:
    case S::ft_bits64:
      return fmt::format("ctx->f{}.u64", fp_register_of(source, fields));
    case S::imm16_unsigned:
      // An unsigned C constant, so that lui's shift by 16 is defined C.
      return fields.reloc_kind != 0 ? reloc_macro_text(fields) : fmt::format("{:#X}u", fields.immediate);
    case S::imm16_signed:
      // Formatting as int16_t puts the sign into the text, so an immediate of 0xFFFC is written as
      // -0X4 and not as the positive 0XFFFC.
      return fields.reloc_kind != 0 ? reloc_macro_text_s16(fields)
                                    : fmt::format("{:#X}", static_cast<int16_t>(fields.immediate));
    case S::shift_amount:
      return fmt::format("{}", fields.sa);
    case S::shift_amount_plus32:
      // The parentheses keep the sum a single operand whatever text is placed around it. An sa of
      // 3 gives (3 + 32), a shift by 35.
      return fmt::format("({} + 32)", fields.sa);
    case S::fp_condition:
      return "c1cs";
    case S::hi:
      return "hi";
    case S::lo:
      return "lo";
    case S::zero:
      return "0";
    case S::fd_high32:
    case S::fs_high32:
    case S::ft_high32:
      // The high word leaves the switch and throws, so that no statement is written with a wrong
      // operand.
      break;
  }
  throw std::runtime_error("Unhandled operand: the high word of an FP register has no text\n");
}

}  // namespace

// MIPS register 0 reads as zero, so it is written as a constant. The methods that assign to a
// register skip register 0, because a statement starting with "0 =" would not compile.
std::string gpr_text(int reg) { return reg == 0 ? "0" : fmt::format("ctx->r{}", reg); }

// An odd register's word is reached through f_odd: register 5 gives ctx->f_odd[(5 - 1) * 2], which
// is element 8, while register 4 gives ctx->f4.u32l.
std::string low32_fpr_text(int fpr) {
  return fpr % 2 == 0 ? fmt::format("ctx->f{}.u32l", fpr) : fmt::format("ctx->f_odd[({} - 1) * 2]", fpr);
}

// Only the HI16 and LO16 types have a macro form. Any other type throws, and so does a reloc_kind
// of 0, which is why base_text tests for 0 before calling.
std::string reloc_macro_text(const InstructionFields& fields) {
  const char* prefix = fields.reloc_is_reference ? "REF_" : "";
  if (fields.reloc_kind == R_MIPS_HI16)
    return fmt::format("{}RELOC_HI16({}, {:#X})", prefix, fields.reloc_section, fields.reloc_offset);
  if (fields.reloc_kind == R_MIPS_LO16)
    return fmt::format("{}RELOC_LO16({}, {:#X})", prefix, fields.reloc_section, fields.reloc_offset);
  throw std::runtime_error(fmt::format("Unexpected reloc type {}\n", fields.reloc_kind));
}

// The cast makes the relocated half signed, to match the signed form in which a plain immediate is
// written.
std::string reloc_macro_text_s16(const InstructionFields& fields) { return "(int16_t)" + reloc_macro_text(fields); }

// For example, source gpr_rs with rs 4 and the row "S32(" and ")" gives S32(ctx->r4).
std::string operand_text(OperandSource source, ValueTransform transform, const InstructionFields& fields) {
  const TransformText& text = kTransformTexts[static_cast<size_t>(transform)];
  return text.prefix + base_text(source, fields) + text.suffix;
}

// The special forms are tested before the general ones, so the order of the ifs matters. Whatever
// passes them is written according to which of its two table texts is empty. Only the left and
// right loads use output_text, which is why gen_branch_open can pass an empty string.
std::string combine_text(CombineKind kind, const ValueTransform (&transforms)[2], const OperandSource (&inputs)[2],
                         const InstructionFields& fields, const std::string& output_text) {
  // Only an untransformed zero counts. It lets equality tests shorten to !a or a, without building
  // the second operand.
  const bool second_is_zero = inputs[1] == S::zero && transforms[1] == T::none;
  const std::string a = operand_text(inputs[0], transforms[0], fields);
  if (kind == K::cmp_eq && second_is_zero)
    return "!" + a;
  if (kind == K::cmp_ne && second_is_zero)
    return a;
  const std::string b = operand_text(inputs[1], transforms[1], fields);
  const CombineText& text = kCombineTexts[static_cast<size_t>(kind)];
  const std::string_view function = text.function, infix = text.infix;
  // Integer less-than against a nonzero operand spells out its 1 or 0. FP comparisons and
  // comparisons with zero fall through to the plain a < b, which has the same value in C.
  if (kind == K::cmp_lt && !second_is_zero && inputs[0] != S::fs_single && inputs[0] != S::fs_double)
    return fmt::format("{} {} {} ? 1 : 0", a, infix, b);
  // These loads replace only part of the destination, so its current value is passed in as an
  // argument. The range test needs the four kinds to stay adjacent in the enum.
  if (kind >= K::load_dword_left && kind <= K::load_word_right)
    return fmt::format("{}(rdram, {}, {}, {})", function, output_text, a, b);
  if (function.empty() && !infix.empty())
    return fmt::format("{} {} {}", a, infix, b);
  // With both texts empty the kind is a constant and the inputs do not appear in the result.
  if (function.empty())
    return kind == K::const_true ? "1" : "0";
  if (!infix.empty())
    return fmt::format("{}({} {} {})", function, a, infix, b);
  return fmt::format("{}({}, {})", function, a, b);
}

// A result meant for register 0 is dropped as a whole statement. Otherwise the output text is used
// twice: as the assignment target, and inside combine_text for loads that merge with the old
// value.
void CGenerator::gen_combine(const CombineDesc& desc, const InstructionFields& fields) {
  if (is_gpr(desc.output) && operand_text(desc.output, T::none, fields) == "0")
    return;
  const std::string output = operand_text(desc.output, T::none, fields);
  fmt::print(output_, "{} = {};\n", output,
             combine_text(desc.kind, desc.input_transforms, desc.inputs, fields, output));
}

// The transform applies to the input alone; the output is written through its plain view.
void CGenerator::gen_transform(const TransformDesc& desc, const InstructionFields& fields) {
  const std::string output = operand_text(desc.output, T::none, fields);
  if (is_gpr(desc.output) && output == "0")
    return;
  fmt::print(output_, "{} = {};\n", output, operand_text(desc.input, desc.kind, fields));
}

// The address is rs plus the signed immediate or its relocation macro. The value's source already
// names the right register view, which lets the general and FP stores of one width share a case.
void CGenerator::gen_store(const StoreDesc& desc, const InstructionFields& fields) {
  const std::string base = gpr_text(fields.rs);
  const std::string offset = operand_text(S::imm16_signed, T::none, fields);
  const std::string value = operand_text(desc.value, T::none, fields);
  switch (desc.kind) {
    case StoreKind::store_dword:
    case StoreKind::store_fpr_dword:
      // The doubleword is handed to the macro as an argument, while the narrower widths assign to
      // the memory expression.
      fmt::print(output_, "SD({}, {}, {});\n", value, offset, base);
      return;
    case StoreKind::store_word:
    case StoreKind::store_fpr_word:
      fmt::print(output_, "MEM_W({}, {}) = {};\n", offset, base, value);
      return;
    case StoreKind::store_half:
      fmt::print(output_, "MEM_H({}, {}) = {};\n", offset, base, value);
      return;
    case StoreKind::store_byte:
      fmt::print(output_, "MEM_B({}, {}) = {};\n", offset, base, value);
      return;
    case StoreKind::store_dword_left:
      // How many bytes a left or right store writes depends on the address, so a helper that
      // receives rdram does the work instead of an assignment.
      fmt::print(output_, "do_sdl(rdram, {}, {}, {});\n", offset, base, value);
      return;
    case StoreKind::store_dword_right:
      fmt::print(output_, "do_sdr(rdram, {}, {}, {});\n", offset, base, value);
      return;
    case StoreKind::store_word_left:
      fmt::print(output_, "do_swl(rdram, {}, {}, {});\n", offset, base, value);
      return;
    case StoreKind::store_word_right:
      fmt::print(output_, "do_swr(rdram, {}, {}, {});\n", offset, base, value);
      return;
  }
  throw std::runtime_error("Unhandled store op");
}

// The locals are the names later statements rely on: hi and lo for multiplies and divides, result
// as scratch for the 32-bit multiplies, c1cs for the FP condition. They start at zero on each
// entry, so no value carries from one generated function into another. The doubled brace is fmt's
// escape for a single one.
void CGenerator::gen_function_begin(const std::string& name, size_t) {
  fmt::print(output_,
             "RECOMP_FUNC void {}(uint8_t* rdram, recomp_context* ctx) {{\n    uint64_t hi = 0, lo = 0, result = 0;\n "
             "   int c1cs = 0;\n",
             name);
}

// The empty statement allows a label to stand last in the body, since C before C23 requires a
// statement after a label.
void CGenerator::gen_function_end() { output_ << ";}\n"; }

void CGenerator::gen_call_address(uint32_t vram) { fmt::print(output_, "LOOKUP_FUNC(0x{:08X})(rdram, ctx);\n", vram); }

void CGenerator::gen_call_register(int reg) { fmt::print(output_, "LOOKUP_FUNC({})(rdram, ctx);\n", gpr_text(reg)); }

// Imports and events are named functions; a game function is found through the lookup
// at its section's address plus its offset, wherever the section was loaded. The
// address is written as a relocated lui and addiu pair would build it, with the
// relocation macros the compiling code supplies for every reference to a base section.
void CGenerator::gen_call_symbol(const RecompilerContext& context, uint16_t section, size_t symbol,
                                 uint32_t target_offset) {
  // The low half is added as a signed number, so the high half has to be rounded up when bit 15 of
  // the address is set: 0x8000ABCD is 0x80010000 minus 0x5433.
  if (section == IMPORT_SECTION || section == EVENT_SECTION)
    fmt::print(output_, "{}(rdram, ctx);\n", context.symbol_record(section, symbol).name);
  else
    fmt::print(
        output_,
        "LOOKUP_FUNC(S32(REF_RELOC_HI16({0}, {1:#X}) << 16) + (int16_t)REF_RELOC_LO16({0}, {1:#X}))(rdram, ctx);\n",
        section, target_offset);
}

// The callee must have been begun under the same text that function_name returns, or the C name
// will not resolve.
void CGenerator::gen_call_index(const RecompilerContext& context, size_t function) {
  fmt::print(output_, "{}(rdram, ctx);\n", context.function_name(function));
}

void CGenerator::gen_call_name(const std::string& name) { fmt::print(output_, "{}(rdram, ctx);\n", name); }

void CGenerator::gen_goto(const std::string& label) { fmt::print(output_, "    goto {};\n", label); }

void CGenerator::gen_label(const std::string& label) { fmt::print(output_, "{}:\n", label); }

// Saves the register in a variable named after the jump's address, so that several tables in one
// function do not clash. It has to be emitted before the register is overwritten, because
// gen_switch_open reads the saved copy.
void CGenerator::gen_table_addend(const CaseTable& table, int addend_reg) {
  fmt::print(output_, "gpr jr_addend_{:08X} = {};\n", table.jump_at, gpr_text(addend_reg));
}

void CGenerator::gen_branch_open(const BranchDesc& desc, const InstructionFields& fields) {
  fmt::print(output_, "if ({}) {{\n", combine_text(desc.comparison, desc.input_transforms, desc.inputs, fields, ""));
}

void CGenerator::gen_branch_close() { output_ << "}\n"; }

// The saved value is a byte offset into a table of 4-byte entries, so shifting right by 2 gives
// the case number: offset 12 selects case 3.
void CGenerator::gen_switch_open(const RecompilerContext&, const CaseTable& table, int) {
  fmt::print(output_, "switch (jr_addend_{:08X} >> 2) {{\n", table.jump_at);
}

void CGenerator::gen_switch_case(size_t entry, const std::string& label) {
  fmt::print(output_, "case {}: goto {}; break;\n", entry, label);
}

// Taken for an index with no case of its own; both addresses are passed on so the error can name
// the jump and its table.
void CGenerator::gen_switch_default(uint32_t jr_vram, uint32_t table_vram) {
  fmt::print(output_, "default: switch_error(__func__, 0x{:08X}, 0x{:08X});\n", jr_vram, table_vram);
}

void CGenerator::gen_switch_close() { output_ << "}\n"; }

// The trace macro has to be written ahead of the return, or it would never run.
void CGenerator::gen_return(const RecompilerContext& context, size_t) {
  if (context.trace_entries)
    output_ << "TRACE_RETURN()\n    ";
  output_ << "return;\n";
}

void CGenerator::gen_fr_check(int fpr) { fmt::print(output_, "CHECK_FR(ctx, {});\n    ", fpr); }

// No line break follows, so the check shares its line with the next statement.
void CGenerator::gen_nan_check(int fpr, bool is_double) {
  fmt::print(output_, "NAN_CHECK(ctx->f{}.{}); ", fpr, is_double ? "d" : "fl");
}

// A read into register 0 emits nothing. The matching write needs no such test, as the constant 0
// is a valid value to write.
void CGenerator::gen_status_read(int reg) {
  if (reg != 0)
    fmt::print(output_, "{} = cop0_status_read(ctx);\n", gpr_text(reg));
}

void CGenerator::gen_status_write(int reg) { fmt::print(output_, "cop0_status_write(ctx, {});", gpr_text(reg)); }

void CGenerator::gen_fp_control_read(int reg) {
  if (reg != 0)
    fmt::print(output_, "{} = get_cop1_cs();\n", gpr_text(reg));
}

void CGenerator::gen_fp_control_write(int reg) { fmt::print(output_, "set_cop1_cs({});\n", gpr_text(reg)); }

// The 32-bit products store each half sign-extended, even for multu: 0xFFFFFFFF times 2 is
// 0x1FFFFFFFE, which puts 0xFFFFFFFE, extended, in lo and 1 in hi. The other forms hand lo and hi
// to a macro by address. An op not listed emits nothing.
void CGenerator::gen_mul_div(Op instruction, int rs, int rt) {
  const std::string a = gpr_text(rs), b = gpr_text(rt);
  switch (instruction) {
    case Op::mult:
      fmt::print(output_, "result = S64(S32({})) * S64(S32({})); lo = S32(result >> 0); hi = S32(result >> 32);\n", a,
                 b);
      break;
    case Op::multu:
      fmt::print(output_, "result = U64(U32({})) * U64(U32({})); lo = S32(result >> 0); hi = S32(result >> 32);\n", a,
                 b);
      break;
    case Op::dmult:
      fmt::print(output_, "DMULT(S64({}), S64({}), &lo, &hi);\n", a, b);
      break;
    case Op::dmultu:
      fmt::print(output_, "DMULTU(U64({}), U64({}), &lo, &hi);\n", a, b);
      break;
    // The 32-bit divisions go through macros like the 64-bit ones: a zero divisor
    // gives the guest's results instead of a host fault.
    case Op::div:
      fmt::print(output_, "DIV(S32({}), S32({}), &lo, &hi);\n", a, b);
      break;
    case Op::divu:
      fmt::print(output_, "DIVU(U32({}), U32({}), &lo, &hi);\n", a, b);
      break;
    case Op::ddiv:
      fmt::print(output_, "DDIV(S64({}), S64({}), &lo, &hi);\n", a, b);
      break;
    case Op::ddivu:
      fmt::print(output_, "DDIVU(U64({}), U64({}), &lo, &hi);\n", a, b);
      break;
    default:
      break;
  }
}

void CGenerator::gen_syscall(uint32_t vram) {
  fmt::print(output_, "recomp_syscall_handler(rdram, ctx, 0x{:08X});\n", vram);
}

// The address comes out in decimal here, unlike in gen_syscall; the value is the same to the C
// compiler.
void CGenerator::gen_break(uint32_t vram) { fmt::print(output_, "do_break({});\n", vram); }

void CGenerator::gen_pause() { output_ << "pause_self(rdram);\n"; }

// The event number is relative, and base_event_index is added when the generated code runs.
void CGenerator::gen_event(size_t event) {
  fmt::print(output_, "recomp_trigger_event(rdram, ctx, base_event_index + {});\n", event);
}

// The text must be a single line, since a line break would end the comment and leave the rest as
// code.
void CGenerator::gen_comment(const std::string& text) { fmt::print(output_, "// {}\n", text); }

}  // namespace OrvRecomp
