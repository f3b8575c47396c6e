// The live back end's control flow: function entry and exit with the mod manager's
// hooks, labels and jumps inside a function, one-level conditional blocks, jump-table
// dispatch with its out-of-range trap, calls, and the syscall, break, pause and event
// operations. What crosses functions (direct calls, jump tables, switch-error stubs) or
// waits for linking (base-program and import calls) is recorded for complete_generation.

#include <fmt/format.h>

#include <cstring>

#include "live_state.h"

namespace OrvRecomp {

namespace {

using host::kContext;
using host::kMemory;
using K = CombineKind;
using S = OperandSource;
using T = ValueTransform;

}  // namespace

// The entry label may already exist, because gen_call_index creates one when a function is called
// before it is generated; binding it here gives those calls their target. An index that is out of
// range, already begun, or given while another function is open fails the generation.
void LiveGenerator::gen_function_begin(const std::string& name, size_t index) {
  if (failed_)
    return;
  State& s = *state_;
  if (index >= s.entry_labels.size() || s.begun[index] || s.in_function)
    return fail();
  s.function_name = name;
  s.function_index = index;
  s.in_function = true;
  s.begun[index] = true;
  if (!s.entry_labels[index].isValid())
    s.entry_labels[index] = assembly_->new_label();
  assembly_->bind(s.entry_labels[index]);
  LiveEmitter e(*assembly_, inputs_);
  e.prologue();
  // The hook call comes after the prologue, so it runs with the function's frame already set up.
  const auto hook = inputs_.entry_hooks.find(index);
  if (hook != inputs_.entry_hooks.end())
    runtime_call(reinterpret_cast<const void*>(inputs_.run_hook), hook->second);
}

// The per-function state is cleared even after a failure. A failure found here does not stop the
// method early, but failed_ turns the other emitting methods into no-ops.
void LiveGenerator::gen_function_end() {
  State& s = *state_;
  if (!failed_) {
    if (!s.in_function || s.open_branch)
      fail();
    // Every label a jump names must have been placed in this function.
    for (const auto& [name, label] : s.labels) {
      if (s.placed.count(name) == 0)
        fail();
    }
    // Case labels can lie after the jump, so their names are turned into labels only now. The
    // table keeps its heap address when its pointer moves, which matters because the emitted jump
    // already contains that address.
    for (PendingSwitch& pending : s.switches) {
      ResolvedJumpTable resolved;
      for (const std::string& name : pending.label_names) {
        const auto found = s.labels.find(name);
        if (found == s.labels.end() || s.placed.count(name) == 0) {
          fail();
          break;
        }
        resolved.labels.push_back(found->second);
      }
      resolved.table = std::move(pending.table);
      s.jump_tables.push_back(std::move(resolved));
    }
    // Nothing runs past the end of a function's code: the runtime says whose code did.
    if (inputs_.ran_past_end != nullptr) {
      const uint32_t address =
          s.function_index < inputs_.function_addresses.size() ? inputs_.function_addresses[s.function_index] : 0;
      const std::string text =
          fmt::format("{}: the function {} at 0x{:08X} ran past its end",
                      inputs_.owner.empty() ? "Mod code" : inputs_.owner, s.function_name, address);
      // The emitted code holds the raw address of this text, so end_texts takes ownership and has
      // to outlive the code. The extra byte is the terminator.
      auto stored = std::make_unique<char[]>(text.size() + 1);
      std::memcpy(stored.get(), text.c_str(), text.size() + 1);
      LiveEmitter e(*assembly_, inputs_);
      e.as().mov(x86::rdi, reinterpret_cast<uint64_t>(stored.get()));
      e.call(reinterpret_cast<const void*>(inputs_.ran_past_end));
      s.end_texts.push_back(std::move(stored));
    }
    // Traps if the call above returns or if no handler was given.
    assembly_->as().ud2();
  }
  s.switches.clear();
  s.labels.clear();
  s.placed.clear();
  s.open_branch.reset();
  s.in_function = false;
}

// The first use of a name, by a jump or by gen_label, creates its label, so forward and backward
// jumps work alike.
void LiveGenerator::gen_goto(const std::string& label) {
  if (failed_)
    return;
  auto [it, inserted] = state_->labels.try_emplace(label);
  if (inserted)
    it->second = assembly_->new_label();
  assembly_->as().jmp(it->second);
}

void LiveGenerator::gen_label(const std::string& label) {
  if (failed_)
    return;
  State& s = *state_;
  auto [it, inserted] = s.labels.try_emplace(label);
  if (inserted)
    it->second = assembly_->new_label();
  // A name placed twice keeps its first place.
  if (s.placed.insert(label).second)
    assembly_->bind(it->second);
}

// Nothing is saved here, as gen_switch_open works from the register itself, which must still hold
// the entry's address at that point.
void LiveGenerator::gen_table_addend(const CaseTable&, int) {}

// Accepts only what the 64-bit compare below can express: one of the comparisons from cmp_eq to
// cmp_ge, a first operand that is plain or signed, a plain second operand, no low-word views and
// no relocation. Anything else fails the generation, and so does a second branch opened before the
// first is closed.
void LiveGenerator::gen_branch_open(const BranchDesc& desc, const InstructionFields& fields) {
  if (failed_)
    return;
  State& s = *state_;
  const T t0 = desc.input_transforms[0];
  if (s.open_branch || desc.comparison < K::cmp_eq || desc.comparison > K::cmp_ge ||
      (t0 != T::none && t0 != T::as_signed) || desc.input_transforms[1] != T::none || is_low32_view(desc.inputs[0]) ||
      is_low32_view(desc.inputs[1]) || fields.reloc_kind != 0)
    return fail();
  LiveEmitter e(*assembly_, inputs_);
  x86::Assembler& a = e.as();
  if (!e.load_value(x86::rax, desc.inputs[0], fields))
    return fail();
  if (desc.inputs[1] == S::zero) {
    a.cmp(x86::rax, 0);
  } else {
    if (!e.load_value(x86::rcx, desc.inputs[1], fields))
      return fail();
    a.cmp(x86::rax, x86::rcx);
  }
  // The jump uses the opposite condition, so cmp_eq emits a jne over the block. A first operand
  // without as_signed selects the unsigned conditions for ordering.
  asmjit::Label skip = assembly_->new_label();
  // Taken when the comparison does not hold: over the block.
  a.j(x86::negateCond(comparison_condition(desc.comparison, t0 == T::as_signed)), skip);
  s.open_branch = skip;
}

void LiveGenerator::gen_branch_close() {
  if (failed_)
    return;
  State& s = *state_;
  if (!s.open_branch)
    return fail();
  assembly_->bind(*s.open_branch);
  s.open_branch.reset();
}

// Subtracts the table's run-time address from the register to get a byte offset, checks it against
// the table's size and jumps through a host table of 64-bit addresses. The labels are recorded by
// name, to be resolved in gen_function_end.
void LiveGenerator::gen_switch_open(const RecompilerContext& context, const CaseTable& table, int reg) {
  if (failed_)
    return;
  State& s = *state_;
  const size_t entries = table.targets.size();
  if (entries == 0 || table.section >= context.mod_sections.size())
    return fail();
  PendingSwitch pending;
  for (uint32_t target : table.targets)
    pending.label_names.push_back(branch_label(target));
  pending.table = std::make_unique<uint64_t[]>(entries);
  // The raw pointer is taken before pending is moved away; the array itself stays where it is.
  const uint64_t* host_table = pending.table.get();
  s.switches.push_back(std::move(pending));

  LiveEmitter e(*assembly_, inputs_);
  x86::Assembler& a = e.as();
  // The register holds the address of the selected table entry.
  if (reg == 0) {
    a.xor_(x86::eax, x86::eax);
  } else {
    a.mov(x86::rax, e.gpr_slot(reg));
  }
  const ModSection& section = context.mod_sections[table.section];
  if (section.movable) {
    // When a section index list is given, the low 16 bits of its entry replace the section's own
    // number as the index into the address array.
    uint64_t index = table.section;
    if (!inputs_.section_index_list.empty()) {
      if (index >= inputs_.section_index_list.size())
        return fail();
      index = inputs_.section_index_list[index] & 0xFFFF;
    }
    if (inputs_.local_section_addresses == nullptr)
      return fail();
    // Where the section lies now, read when the code runs.
    a.mov(x86::rcx, reinterpret_cast<uint64_t>(inputs_.local_section_addresses + index));
    // Sign extension matches the 64-bit form in which a guest register holds a 32-bit address;
    // without it, the subtraction would be wrong for addresses from 0x80000000 up.
    a.movsxd(x86::rcx, x86::dword_ptr(x86::rcx));
    if (table.table_address != section.link_address)
      a.add(x86::rcx, static_cast<int32_t>(table.table_address - section.link_address));
    a.sub(x86::rax, x86::rcx);
  } else {
    a.mov(x86::rcx, static_cast<int64_t>(static_cast<int32_t>(table.table_address)));
    a.sub(x86::rax, x86::rcx);
  }
  SwitchSite site{s.function_name, table.jump_at, table.table_address, assembly_->new_label()};
  // The comparison is unsigned, so an address below the table wraps to a large offset and is also
  // caught. With 5 entries the limit is 20: offset 16 passes and 20 goes to the stub.
  a.cmp(x86::rax, static_cast<int32_t>(entries * 4));
  a.jae(site.stub);
  s.switch_errors.push_back(std::move(site));
  // Guest entries are 4 bytes and host entries 8, so the offset is doubled: entry 3 goes from 12
  // to 24.
  a.add(x86::rax, x86::rax);
  a.mov(x86::rcx, reinterpret_cast<uint64_t>(host_table));
  a.jmp(x86::qword_ptr(x86::rcx, x86::rax));
}

// The table jump goes straight to the labels and the bounds check covers the default, so the case,
// default and close steps emit nothing.
void LiveGenerator::gen_switch_case(size_t, const std::string&) {}
void LiveGenerator::gen_switch_default(uint32_t, uint32_t) {}
void LiveGenerator::gen_switch_close() {}

// The return hook has to run before the epilogue, which leaves the function. The second test of
// failed_ is needed because runtime_call can fail.
void LiveGenerator::gen_return(const RecompilerContext&, size_t function) {
  if (failed_)
    return;
  const auto hook = inputs_.return_hooks.find(function);
  if (hook != inputs_.return_hooks.end())
    runtime_call(reinterpret_cast<const void*>(inputs_.run_hook), hook->second);
  if (!failed_)
    LiveEmitter(*assembly_, inputs_).epilogue();
}

// Asks get_function for the host address when the code runs, then calls it with rdram and the
// context as its two arguments.
void LiveGenerator::gen_call_address(uint32_t vram) {
  if (failed_)
    return;
  if (inputs_.get_function == nullptr)
    return fail();
  LiveEmitter e(*assembly_, inputs_);
  e.as().mov(x86::edi, vram);
  e.call(reinterpret_cast<const void*>(inputs_.get_function));
  // The result moves to r11, which carries no argument, so that setting up rdi and rsi leaves it
  // intact.
  e.as().mov(x86::r11, x86::rax);
  e.rdram_argument(x86::rdi);
  e.as().mov(x86::rsi, kContext);
  e.as().call(x86::r11);
}

void LiveGenerator::gen_call_register(int reg) {
  if (failed_)
    return;
  if (inputs_.get_function == nullptr)
    return fail();
  LiveEmitter e(*assembly_, inputs_);
  // Only the low 4 bytes are loaded, since guest addresses are 32 bits wide; register 0 passes
  // address 0.
  reg == 0 ? e.as().xor_(x86::edi, x86::edi) : e.as().mov(x86::edi, e.gpr_slot(reg, 4));
  e.call(reinterpret_cast<const void*>(inputs_.get_function));
  e.as().mov(x86::r11, x86::rax);
  e.rdram_argument(x86::rdi);
  e.as().mov(x86::rsi, kContext);
  e.as().call(x86::r11);
}

// The real target is unknown until linking, so the call goes through a slot that starts with a
// placeholder. Imports are recorded by symbol index, the others by section and offset, each with
// the slot's label so that it can be filled in.
void LiveGenerator::gen_call_symbol(const RecompilerContext&, uint16_t section, size_t symbol, uint32_t target_offset) {
  if (failed_)
    return;
  LiveEmitter e(*assembly_, inputs_);
  e.rdram_argument(x86::rdi);
  e.as().mov(x86::rsi, kContext);
  if (section == IMPORT_SECTION) {
    const platform::codegen::CallSlot slot = assembly_->call_through_slot(kUnboundImportTarget);
    state_->import_calls.emplace_back(symbol, slot.label);
  } else {
    const platform::codegen::CallSlot slot = assembly_->call_through_slot(kUnboundBaseTarget);
    state_->base_calls.push_back(SymbolCallSite{section, target_offset, slot.label});
  }
}

// The callee may come later in the output, so its entry label is created on demand. The index is
// recorded because the label still has to be bound by gen_function_begin.
void LiveGenerator::gen_call_index(const RecompilerContext&, size_t function) {
  if (failed_)
    return;
  State& s = *state_;
  if (function >= s.entry_labels.size())
    return fail();
  if (!s.entry_labels[function].isValid())
    s.entry_labels[function] = assembly_->new_label();
  s.called_functions.push_back(function);
  LiveEmitter e(*assembly_, inputs_);
  e.rdram_argument(x86::rdi);
  e.as().mov(x86::rsi, kContext);
  e.as().call(s.entry_labels[function]);
}

// Calls by name need a function the live code does not have.
void LiveGenerator::gen_call_name(const std::string&) { fail(); }

// Shared by the hooks, syscalls and events. A null function fails the generation, so no call to
// address 0 is emitted.
void LiveGenerator::runtime_call(const void* function, uint64_t value) {
  if (failed_)
    return;
  if (function == nullptr)
    return fail();
  LiveEmitter(*assembly_, inputs_).call_with_context(function, value);
}

// With no syscall handler given, a mod that makes a syscall cannot be generated.
void LiveGenerator::gen_syscall(uint32_t vram) {
  runtime_call(reinterpret_cast<const void*>(inputs_.syscall_handler), vram);
}

// The handler receives only the guest address, without rdram or the context.
void LiveGenerator::gen_break(uint32_t vram) {
  if (failed_)
    return;
  if (inputs_.do_break == nullptr)
    return fail();
  LiveEmitter e(*assembly_, inputs_);
  e.as().mov(x86::edi, vram);
  e.call(reinterpret_cast<const void*>(inputs_.do_break));
}

void LiveGenerator::gen_pause() {
  if (failed_)
    return;
  if (inputs_.pause_self == nullptr)
    return fail();
  LiveEmitter e(*assembly_, inputs_);
  e.rdram_argument(x86::rdi);
  e.call(reinterpret_cast<const void*>(inputs_.pause_self));
}

// The base index is added during generation, so the emitted code holds the final event number as a
// constant.
void LiveGenerator::gen_event(size_t event) {
  runtime_call(reinterpret_cast<const void*>(inputs_.trigger_event),
               static_cast<uint32_t>(inputs_.base_event_index + event));
}

}  // namespace OrvRecomp
