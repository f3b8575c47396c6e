#pragma once

// What the live back end keeps while it generates a mod, and the host register plan
// and operand access that its data and control-flow operations share.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "OrvRecomp/live_generator.h"

namespace OrvRecomp {

namespace x86 = asmjit::x86;

// Host registers of every generated function. The five saved registers are pushed at
// entry, which also leaves the stack 16-byte aligned for calls.
namespace host {
inline const x86::Gp kMemory = x86::rbx;     // rdram + 0x80000000
inline const x86::Gp kContext = x86::r12;    // ctx
inline const x86::Gp kCondition = x86::r13;  // the FP condition flag
inline const x86::Gp kHi = x86::r14;
inline const x86::Gp kLo = x86::r15;
inline const x86::Gp kSaved[5] = {x86::rbx, x86::r12, x86::r13, x86::r14, x86::r15};
}  // namespace host

struct SwitchSite {
  std::string function_name;
  uint32_t jr_vram = 0;
  uint32_t table_vram = 0;
  asmjit::Label stub;  // where the out-of-range jump goes
};

struct ResolvedJumpTable {
  std::vector<asmjit::Label> labels;
  std::unique_ptr<uint64_t[]> table;
};

struct PendingSwitch {
  std::vector<std::string> label_names;
  std::unique_ptr<uint64_t[]> table;
};

struct SymbolCallSite {
  uint16_t section = 0;
  uint32_t target_offset = 0;
  asmjit::Label slot;
};

struct LiveGenerator::State {
  std::string function_name;
  bool in_function = false;
  // The current function's labels by name, and those already placed.
  std::unordered_map<std::string, asmjit::Label> labels;
  std::unordered_set<std::string> placed;
  std::vector<asmjit::Label> entry_labels;  // by function index
  std::vector<bool> begun;
  std::vector<size_t> called_functions;  // targets of direct calls
  std::vector<PendingSwitch> switches;   // of the current function
  std::vector<ResolvedJumpTable> jump_tables;
  std::vector<SymbolCallSite> base_calls;
  std::vector<std::pair<uint64_t, asmjit::Label>> import_calls;
  std::vector<SwitchSite> switch_errors;
  std::vector<std::unique_ptr<char[]>> end_texts;  // what each function reports when run past its end
  size_t function_index = 0;
  std::optional<asmjit::Label> open_branch;
};

// The x86 condition under which an integer comparison of a with b holds.
x86::CondCode comparison_condition(CombineKind kind, bool is_signed);

// Operand access of generated code: guest registers in ctx, FP registers as 64-bit
// slots, the odd-register pointer of 32-bit FP mode, hi, lo and the condition.
class LiveEmitter {
 public:
  LiveEmitter(platform::codegen::Assembly& assembly, const LiveCodegenInputs& inputs)
      : assembly_(assembly), a_(assembly.as()), inputs_(inputs) {}

  static x86::Mem gpr_slot(int reg, uint32_t size = 8);
  static x86::Mem fpr_slot(int fpr, uint32_t size = 8);
  // The 32-bit view of an FP register; an odd one goes through the odd-register pointer,
  // which is loaded into `pointer`.
  x86::Mem low32_view(int fpr, const x86::Gp& pointer);

  // The 64-bit value of an integer-valued operand into `dst`.
  bool load_value(const x86::Gp& dst, OperandSource source, const InstructionFields& fields);
  // Writes `value` to an operand: whole GPR, FP slot, hi, lo or condition; the 32-bit
  // views and single slots take its low word.
  bool store_value(OperandSource dest, const x86::Gp& value, const InstructionFields& fields);
  // dst := the entry of the section address table the relocation names, plus its offset.
  bool load_section_relative_address(const x86::Gp& dst, const InstructionFields& fields);

  // Host calls with (rdram, ctx, ...) already in place where they need them.
  void rdram_argument(const x86::Gp& dst) { a_.lea(dst, x86::ptr(host::kMemory, INT32_MIN)); }
  void call(const void* function) { assembly_.call_host(function); }
  // Partial (left and right) accesses: rax, an address, becomes the aligned word's
  // (doubleword's) address, ecx the bit count the access shifts by, and `old` receives
  // the aligned value (a word sign-extended).
  void split_unaligned(bool word, bool left, const x86::Gp& old);
  // `mask` := the word's (doubleword's) bits shifted left or right by cl, a word's
  // sign-extended.
  void shifted_mask(bool word, bool shift_left, const x86::Gp& mask);
  // into := (into & ~mask) | (part & mask); `part` and `mask` are used up.
  void merge(const x86::Gp& into, const x86::Gp& part, const x86::Gp& mask);
  // A call of a runtime entry point with (rdram, ctx, value) as its arguments.
  void call_with_context(const void* function, uint64_t value);
  void prologue();
  void epilogue();

  platform::codegen::Assembly& assembly() { return assembly_; }
  x86::Assembler& as() { return a_; }
  const LiveCodegenInputs& inputs() const { return inputs_; }

 private:
  platform::codegen::Assembly& assembly_;
  x86::Assembler& a_;
  const LiveCodegenInputs& inputs_;
};

}  // namespace OrvRecomp
