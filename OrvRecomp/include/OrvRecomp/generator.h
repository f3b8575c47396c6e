#pragma once

// The abstract code generator the function recompiler drives: 32 operations that
// together express everything a recompiled function does. Two back ends implement it:
// LiveGenerator (host code at run time) and CGenerator (C text). Every generated
// function has the shape of every recompiled function, f(rdram, ctx).
//
// Calling protocol the recompiler keeps: every function is bracketed by
// gen_function_begin and gen_function_end; labels belong to their function and every
// name a goto or a switch entry uses is placed before the function ends; conditional
// blocks do not nest; a jump table is gen_table_addend at the index addition, then at
// the jr gen_switch_open, one gen_switch_case per entry, gen_switch_default and
// gen_switch_close; FR and NaN checks come before the operation that asks for them;
// every return path has its gen_return.

#include <cstdint>
#include <string>

#include "OrvRecomp/analysis.h"
#include "OrvRecomp/context.h"
#include "OrvRecomp/operations.h"

namespace OrvRecomp {

// The generator's operations, one list for the interface and every back end:
// ORVRECOMP_GENERATOR_OPERATIONS(virtual, = 0) declares them abstract,
// ORVRECOMP_GENERATOR_OPERATIONS(, override) declares a back end's own.
#define ORVRECOMP_GENERATOR_OPERATIONS(prefix, suffix) \
  prefix void gen_combine(const CombineDesc& desc, const InstructionFields& fields) suffix; \
  prefix void gen_transform(const TransformDesc& desc, const InstructionFields& fields) suffix; \
  prefix void gen_store(const StoreDesc& desc, const InstructionFields& fields) suffix; \
  prefix void gen_function_begin(const std::string& name, size_t index) suffix; \
  prefix void gen_function_end() suffix; \
  prefix void gen_call_address(uint32_t vram) suffix; \
  prefix void gen_call_register(int reg) suffix; \
  prefix void gen_call_symbol(const RecompilerContext& context, uint16_t section, size_t symbol, \
                              uint32_t target_offset) suffix; \
  prefix void gen_call_index(const RecompilerContext& context, size_t function) suffix; \
  prefix void gen_call_name(const std::string& name) suffix; \
  prefix void gen_goto(const std::string& label) suffix; \
  prefix void gen_label(const std::string& label) suffix; \
  prefix void gen_table_addend(const CaseTable& table, int addend_reg) suffix; \
  prefix void gen_branch_open(const BranchDesc& desc, const InstructionFields& fields) suffix; \
  prefix void gen_branch_close() suffix; \
  prefix void gen_switch_open(const RecompilerContext& context, const CaseTable& table, \
                              int reg) suffix; \
  prefix void gen_switch_case(size_t entry, const std::string& label) suffix; \
  prefix void gen_switch_default(uint32_t jr_vram, uint32_t table_vram) suffix; \
  prefix void gen_switch_close() suffix; \
  prefix void gen_return(const RecompilerContext& context, size_t function) suffix; \
  prefix void gen_fr_check(int fpr) suffix; \
  prefix void gen_nan_check(int fpr, bool is_double) suffix; \
  prefix void gen_status_read(int reg) suffix; \
  prefix void gen_status_write(int reg) suffix; \
  prefix void gen_fp_control_read(int reg) suffix; \
  prefix void gen_fp_control_write(int reg) suffix; \
  prefix void gen_mul_div(Op instruction, int rs, int rt) suffix; \
  prefix void gen_syscall(uint32_t vram) suffix; \
  prefix void gen_break(uint32_t vram) suffix; \
  prefix void gen_pause() suffix; \
  prefix void gen_event(size_t event) suffix; \
  prefix void gen_comment(const std::string& text) suffix;

class Generator {
 public:
  ORVRECOMP_GENERATOR_OPERATIONS(virtual, = 0)

 protected:
  // Each back end is created and destroyed through its own type.
  ~Generator() = default;
};

}  // namespace OrvRecomp
