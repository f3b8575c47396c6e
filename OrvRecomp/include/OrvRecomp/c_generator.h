#pragma once

// The C back end: every generator operation as C text, one recompiled function after
// another, following the conventions of the program's recompiled code (RECOMP_FUNC
// functions of rdram and ctx, guest registers as fields of ctx, guest memory through
// accessor macros, calls through LOOKUP_FUNC, traps by the runtime's names). Whoever
// compiles the text supplies the macros and functions it names. Faults throw a
// std::runtime_error with their message.

#include <ostream>
#include <string>

#include "OrvRecomp/generator.h"

namespace OrvRecomp {

class CGenerator final : public Generator {
 public:
  explicit CGenerator(std::ostream& output) : output_(output) {}

  void gen_combine(const CombineDesc& desc, const InstructionFields& fields) override;
  void gen_transform(const TransformDesc& desc, const InstructionFields& fields) override;
  void gen_store(const StoreDesc& desc, const InstructionFields& fields) override;
  void gen_function_begin(const std::string& name, size_t index) override;
  void gen_function_end() override;
  void gen_call_address(uint32_t vram) override;
  void gen_call_register(int reg) override;
  void gen_call_symbol(const RecompilerContext& context, uint16_t section, size_t symbol,
                       uint32_t target_offset) override;
  void gen_call_index(const RecompilerContext& context, size_t function) override;
  void gen_call_name(const std::string& name) override;
  void gen_goto(const std::string& label) override;
  void gen_label(const std::string& label) override;
  void gen_table_addend(const CaseTable& table, int addend_reg) override;
  void gen_branch_open(const BranchDesc& desc, const InstructionFields& fields) override;
  void gen_branch_close() override;
  void gen_switch_open(const RecompilerContext& context, const CaseTable& table, int reg) override;
  void gen_switch_case(size_t entry, const std::string& label) override;
  void gen_switch_default(uint32_t jr_vram, uint32_t table_vram) override;
  void gen_switch_close() override;
  void gen_return(const RecompilerContext& context, size_t function) override;
  void gen_fr_check(int fpr) override;
  void gen_nan_check(int fpr, bool is_double) override;
  void gen_status_read(int reg) override;
  void gen_status_write(int reg) override;
  void gen_fp_control_read(int reg) override;
  void gen_fp_control_write(int reg) override;
  void gen_mul_div(Op instruction, int rs, int rt) override;
  void gen_syscall(uint32_t vram) override;
  void gen_break(uint32_t vram) override;
  void gen_pause() override;
  void gen_event(size_t event) override;
  void gen_comment(const std::string& text) override;

 private:
  std::ostream& output_;
};

// The text pieces of the back end, for its tests and for whoever writes C the same way.
std::string gpr_text(int reg);
std::string low32_fpr_text(int fpr);
std::string reloc_macro_text(const InstructionFields& fields);
std::string reloc_macro_text_s16(const InstructionFields& fields);
std::string operand_text(OperandSource source, ValueTransform transform, const InstructionFields& fields);
std::string combine_text(CombineKind kind, const ValueTransform (&transforms)[2], const OperandSource (&inputs)[2],
                         const InstructionFields& fields, const std::string& output_text);

}  // namespace OrvRecomp
