/*
 * Turns one function's MIPS words into calls on a Generator, writing some text of its own between
 * them. The whole function is decoded first, its branch and jump-table targets become labels, and
 * then the instructions are translated one after another, special cases before table rows. A
 * jump's delay slot is translated inside the jump and once more at its own address, with labels
 * and gotos leading control around the second copy. A relocation cursor and the link and likely
 * flags pass from one instruction to the next, so instructions have to be taken in address order.
 */
#include "OrvRecomp/recompiler.h"

#include <cstdio>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <unordered_set>

#include <fmt/core.h>
#include <fmt/ostream.h>

#include "OrvRecomp/c_generator.h"
#include "OrvRecomp/live_generator.h"

namespace OrvRecomp {

namespace {

using platform::mips::Instruction;

constexpr uint32_t kStatusRegister = 12;
constexpr uint32_t kFpControlStatus = 31;

// The state of one instruction being translated, handed on to call and branch resolution.
struct InstructionState {
  size_t index = 0;
  bool indent = false;
  // Number of the after_ label for a call. It moves on once that label is placed, so a call and
  // the instruction behind it see the same value.
  int link_number = 0;
  // Position in relocs_ of the first entry not below this instruction's address. At the end of the
  // list it can rest on an older entry, so the address is compared before the entry is used.
  size_t reloc_cursor = 0;
  // Both flags belong to whoever called translate_instruction: run() for an instruction in
  // sequence, throwaway variables for the copy of a delay slot.
  bool* link_pending = nullptr;
  bool* likely_pending = nullptr;
  // The relocation that applies to the instruction.
  bool relocated = false;
  // Recorded even when the immediate needs no change, because resolve_call uses it to choose the
  // section in which a call target is looked up.
  uint16_t reloc_section = 0;
  uint32_t reloc_offset = 0;
  std::optional<uint32_t> symbol;
  // Stays 0 when the instruction's own immediate is to be used as it stands.
  uint8_t reloc_kind = 0;
};

// Serves one function and one call of run(), which fills the vectors below by appending. It keeps
// references to the generator, the context and the output, so those must outlive it.
class FunctionTranslator {
 public:
  FunctionTranslator(Generator& generator, const RecompilerContext& context, size_t function_index,
                     std::ostream& output, StaticFunctionLists& static_function_lists, bool mark_reference_relocs)
      : gen_(generator),
        context_(context),
        function_(context.mod_functions[function_index]),
        function_index_(function_index),
        name_(context.function_name(function_index)),
        output_(output),
        static_lists_(static_function_lists),
        mark_reference_relocs_(mark_reference_relocs),
        relocs_(function_.section < context.mod_sections.size() ? context.mod_sections[function_.section].relocations
                                                                : no_relocs_) {}

  bool run();

 private:
  bool translate_instruction(size_t index, bool indent, bool emit_after_label, int link_number, size_t reloc_cursor,
                             bool& link_pending, bool& likely_pending);
  bool translate_delay_slot(const InstructionState& state, bool indent);
  void emit_after_jump(const InstructionState& state);
  bool emit_register_call(const InstructionState& state, int reg);
  bool resolve_call(InstructionState& state, uint32_t target, bool tail_call, bool indent);
  bool resolve_branch(InstructionState& state, uint32_t target);
  bool handle_specific(const Instruction& in, InstructionState& state, const InstructionFields& fields, bool& handled);
  bool translate_jump(const Instruction& in, InstructionState& state);
  bool translate_jump_register(const Instruction& in, InstructionState& state);
  bool translate_control_move(const Instruction& in, const InstructionFields& fields);
  bool dispatch_tables(Op op, const Instruction& in, InstructionState& state, const InstructionFields& fields,
                       bool& handled);
  void resolve_relocation(uint32_t address, InstructionState& state) const;

  void indentation(bool indent) { output_ << (indent ? "        " : "    "); }
  uint32_t address_of(size_t index) const { return function_.entry_address + 4 * static_cast<uint32_t>(index); }
  // One unsigned comparison covers both ends. With entry 0x80001000 and 16 words, 0x8000103C gives
  // 0x3C, below 0x40 and inside; 0x80000FFC wraps to 0xFFFFFFFC and is outside.
  bool inside(uint32_t target) const {
    return target - function_.entry_address < 4 * static_cast<uint64_t>(function_.code_words.size());
  }
  const std::string& name() const { return name_; }

  Generator& gen_;
  const RecompilerContext& context_;
  const ModFunction& function_;
  size_t function_index_;
  std::string name_;
  std::ostream& output_;
  StaticFunctionLists& static_lists_;
  bool mark_reference_relocs_;
  // relocs_ is a reference and needs an object that outlives the constructor when the function's
  // section is not in mod_sections.
  static inline const std::vector<Relocation> no_relocs_{};
  const std::vector<Relocation>& relocs_;
  std::vector<Instruction> instructions_;
  std::vector<CaseTable> tables_;
  std::unordered_set<uint32_t> table_load_addresses_;
};

// Two passes are needed because a label has to be known before the instruction it precedes is
// emitted, even if the branch to it comes later. A failure returns before gen_function_end and
// leaves the function unfinished, so its output has to be dropped. With skip_body set, nothing
// comes between the begin (and trace line) and the end.
bool FunctionTranslator::run() {
  gen_.gen_function_begin(name_, function_index_);
  if (context_.trace_entries)
    output_ << "    TRACE_ENTRY()\n";
  if (!function_.skip_body) {
    // Sorted, so the label loop can walk it once alongside the addresses, and free of duplicates,
    // since C rejects the same label twice in one function.
    std::set<uint32_t> branch_targets;
    instructions_.reserve(function_.code_words.size());
    for (size_t i = 0; i < function_.code_words.size(); ++i) {
      // The words are big-endian, as in the image.
      const uint32_t word = __builtin_bswap32(function_.code_words[i]);
      instructions_.push_back(platform::mips::decode(word, address_of(i)));
      const Instruction& in = instructions_.back();
      if (in.is_branch() || in.op == Op::j)
        branch_targets.insert(in.target());
    }
    // Key -1 stands for the place before the first instruction; the other keys are instruction
    // indices, looked up in translate_instruction.
    const auto first_hook = function_.text_hooks.find(-1);
    if (first_hook != function_.text_hooks.end())
      output_ << "    " << first_hook->second << "\n";
    if (!scan_function(context_, function_, instructions_, tables_)) {
      fmt::print(stderr, "Failed to analyze {} at 0x{:08X}\n", name(), function_.entry_address);
      return false;
    }
    // The case targets must join the set before the first label is placed: a switch jumps to
    // labels that perhaps no branch in the function names.
    for (const CaseTable& table : tables_) {
      table_load_addresses_.insert(table.load_at);
      branch_targets.insert(table.targets.begin(), table.targets.end());
    }

    size_t reloc_cursor = 0;
    bool link_pending = false, previous_likely = false;
    int link_counter = 0, skip_counter = 0;
    auto next_label = branch_targets.begin();
    for (size_t i = 0; i < instructions_.size(); ++i) {
      const uint32_t address = address_of(i);
      // Read before translate_instruction clears link_pending. When set, the previous instruction
      // linked, this one is its delay slot, and the after_ label goes behind it.
      const bool after_call = link_pending;
      // A likely branch runs its delay slot only when taken, and the taken path has its own copy,
      // so the fall-through path jumps over this one. The goto stands ahead of the labels, so a
      // branch aimed directly at this address still runs the instruction.
      if (previous_likely)
        gen_.gen_goto(fmt::format("skip_{}", skip_counter));
      for (; next_label != branch_targets.end() && address >= *next_label; ++next_label)
        gen_.gen_label(branch_label(*next_label));
      // Relies on the section's relocations being sorted by address. Entries of functions that lie
      // earlier in the section are passed over at the first instruction.
      while (reloc_cursor + 1 < relocs_.size() && relocs_[reloc_cursor].address < address)
        ++reloc_cursor;
      bool likely_pending = false;
      if (!translate_instruction(i, false, after_call, link_counter, reloc_cursor, link_pending, likely_pending)) {
        fmt::print(stderr, "Error in recompiling {}, clearing output file\n", name());
        return false;
      }
      // Example: a first call at index 3 emits its delay slot, the call and a goto to after_0.
      // Index 4 then emits the slot again, followed by the label after_0, and the counter becomes
      // 1 for the next call.
      if (after_call)
        ++link_counter;
      if (previous_likely) {
        output_ << "    ";
        gen_.gen_label(fmt::format("skip_{}", skip_counter));
        ++skip_counter;
      }
      previous_likely = likely_pending;
    }
  }
  gen_.gen_function_end();
  return true;
}

// Fills the relocation fields from the entry under the cursor, or leaves them at their defaults
// when that entry belongs to another address.
void FunctionTranslator::resolve_relocation(uint32_t address, InstructionState& state) const {
  if (relocs_.empty() || relocs_[state.reloc_cursor].address != address)
    return;
  const Relocation& reloc = relocs_[state.reloc_cursor];
  state.relocated = true;
  state.reloc_section = reloc.target_section_id;
  // A target that is absolute, or in a mod section that does not move, already has the right value
  // encoded in the instruction. The section is noted, but the kind stays 0.
  if (!reloc.to_reference &&
      (reloc.target_section_id == ABSOLUTE_SECTION || (reloc.target_section_id < context_.mod_sections.size() &&
                                                       !context_.mod_sections[reloc.target_section_id].movable)))
    return;
  state.reloc_kind = reloc.kind;
  state.reloc_offset = reloc.target_offset;
  if (reloc.to_reference && (reloc.kind == R_MIPS_26 || reloc.kind == R_MIPS_HI16 || reloc.kind == R_MIPS_LO16)) {
    state.symbol = reloc.symbol;
    // A fixed base section needs no relocated immediate: the instruction's own is right.
    if (state.reloc_section != EVENT_SECTION && state.reloc_section != IMPORT_SECTION &&
        !context_.base_section_movable(state.reloc_section) &&
        (reloc.kind == R_MIPS_HI16 || reloc.kind == R_MIPS_LO16)) {
      // Dropping the symbol too keeps the immediate from being marked as a reference. R_MIPS_26 is
      // left out of this, so resolve_call can still name the callee by its symbol.
      state.reloc_kind = 0;
      state.symbol.reset();
    }
  }
  // Remapping comes last because the tests above need the section number that the relocation
  // itself holds.
  const auto remapped = context_.section_remap.find(state.reloc_section);
  if (remapped != context_.section_remap.end())
    state.reloc_section = remapped->second;
}

// Also entered from translate_delay_slot, so a delay slot's comment and hook come out with both
// copies. The two flags are cleared first and set again if this instruction links or is a likely
// branch, which keeps an old request from reaching the next one.
bool FunctionTranslator::translate_instruction(size_t index, bool indent, bool emit_after_label, int link_number,
                                               size_t reloc_cursor, bool& link_pending, bool& likely_pending) {
  link_pending = false;
  likely_pending = false;
  const Instruction& in = instructions_[index];
  const uint32_t address = in.address;
  Op op = in.op;

  const auto hook = function_.text_hooks.find(static_cast<int32_t>(index));
  if (hook != function_.text_hooks.end()) {
    output_ << "    " << hook->second << "\n";
    if (indent)
      output_ << "    ";
  }
  indentation(indent);
  std::string target_text;
  if (in.is_branch() || op == Op::j) {
    target_text = branch_label(in.target());
  } else if (op == Op::jal) {
    target_text = fmt::format("0x{:08X}", in.target());
  }
  gen_.gen_comment(fmt::format("0x{:08X}: {}", address, in.text(target_text)));
  indentation(indent);

  // A jump table's entry load becomes the computation of the entry's address.
  if (table_load_addresses_.count(address) != 0)
    op = Op::addiu;

  InstructionState state;
  state.index = index;
  state.indent = indent;
  state.link_number = link_number;
  state.reloc_cursor = reloc_cursor;
  state.link_pending = &link_pending;
  state.likely_pending = &likely_pending;
  resolve_relocation(address, state);

  InstructionFields fields = fields_of(in);
  fields.reloc_is_reference = state.symbol.has_value() && mark_reference_relocs_;
  fields.reloc_kind = state.reloc_kind;
  fields.reloc_section = state.reloc_section;
  fields.reloc_offset = state.reloc_offset;

  bool handled = false;
  // A copy, so instructions_ keeps the decoded load. The fields still come from the load: its
  // target register, base register and immediate are the very operands the addition needs.
  Instruction effective = in;
  effective.op = op;
  if (!handle_specific(effective, state, fields, handled))
    return false;
  if (!dispatch_tables(op, effective, state, fields, handled))
    return false;
  if (emit_after_label)
    gen_.gen_label(fmt::format("after_{}", link_number));
  return true;
}

// j, b: a pause for a jump to itself, a tail call out of the function, or a jump to
// a label after the delay slot.
bool FunctionTranslator::translate_jump(const Instruction& in, InstructionState& state) {
  const uint32_t address = in.address;
  const uint32_t target = in.target();
  if (target == address) {
    gen_.gen_pause();
  } else if (!inside(target)) {
    // The map is keyed by entry address, so a jump into the middle of another function is refused:
    // there is no function to call at that address.
    if (context_.functions_at_vram.count(target) == 0) {
      fmt::print(stderr, "Unhandled branch in {} at 0x{:08X} to 0x{:08X}\n", name(), address, target);
      return false;
    }
    fmt::print("[Info] Tail call in {} to 0x{:08X}\n", name(), target);
    if (!resolve_call(state, target, true, false))
      return false;
    gen_.gen_return(context_, function_index_);
  } else if (translate_delay_slot(state, false)) {
    gen_.gen_goto(branch_label(target));
    emit_after_jump(state);
  }
  return true;
}

// jr: a return through ra, a jump table's switch, or an indirect tail call.
bool FunctionTranslator::translate_jump_register(const Instruction& in, InstructionState& state) {
  const uint32_t address = in.address;
  if (in.rs() == 31) {
    if (translate_delay_slot(state, false)) {
      gen_.gen_return(context_, function_index_);
      emit_after_jump(state);
    }
    return true;
  }
  // Tables are matched by the address of the jr itself. The delay slot goes out ahead of the
  // switch, and case i jumps to the label of targets[i], which run() has put among the labels.
  for (const CaseTable& table : tables_) {
    if (table.jump_at != address)
      continue;
    if (!translate_delay_slot(state, false))
      return false;
    gen_.gen_switch_open(context_, table, static_cast<int>(in.rs()));
    for (size_t i = 0; i < table.targets.size(); ++i) {
      output_ << "        ";
      gen_.gen_switch_case(i, branch_label(table.targets[i]));
    }
    output_ << "        ";
    gen_.gen_switch_default(address, table.table_address);
    gen_.gen_switch_close();
    return true;
  }
  fmt::print("[Info] Indirect tail call in {}\n", name());
  emit_register_call(state, static_cast<int>(in.rs()));
  gen_.gen_return(context_, function_index_);
  return true;
}

// mfc0, mtc0 of the status register; cfc1, ctc1 of the FP control and status register.
bool FunctionTranslator::translate_control_move(const Instruction& in, const InstructionFields& fields) {
  if (in.op == Op::mfc0 || in.op == Op::mtc0) {
    if (in.cop0_reg() != kStatusRegister) {
      fmt::print(stderr, "Unhandled cop0 register in {}: {}\n", in.op == Op::mfc0 ? "mfc0" : "mtc0", in.cop0_reg());
      return false;
    }
    in.op == Op::mfc0 ? gen_.gen_status_read(fields.rt) : gen_.gen_status_write(fields.rt);
    return true;
  }
  if (in.fp_control_reg() != kFpControlStatus) {
    fmt::print(stderr, "Invalid FP control register for {}: {}\n", in.op == Op::cfc1 ? "cfc1" : "ctc1",
               in.fp_control_reg());
    return false;
  }
  in.op == Op::cfc1 ? gen_.gen_fp_control_read(fields.rt) : gen_.gen_fp_control_write(fields.rt);
  return true;
}

// Takes the ops that need more than a table row. The return value says whether translation can go
// on; `handled` tells dispatch_tables whether finding no row is an error.
bool FunctionTranslator::handle_specific(const Instruction& in, InstructionState& state,
                                         const InstructionFields& fields, bool& handled) {
  const uint32_t address = in.address;
  handled = true;
  switch (in.op) {
    case Op::j:
    case Op::b:
      return translate_jump(in, state);
    case Op::jal:
      return resolve_call(state, in.target(), false, false);
    case Op::jr:
      return translate_jump_register(in, state);
    case Op::jalr:
      if (in.rd() != 31) {
        fmt::print(stderr, "Invalid return address reg for jalr: f{}\n", in.rd());
        return false;
      }
      *state.link_pending = true;
      emit_register_call(state, static_cast<int>(in.rs()));
      return true;
    case Op::mult:
    case Op::multu:
    case Op::dmult:
    case Op::dmultu:
    case Op::div:
    case Op::divu:
    case Op::ddiv:
    case Op::ddivu:
      gen_.gen_mul_div(in.op, fields.rs, fields.rt);
      return true;
    case Op::add:
    case Op::addu:
      // The index is handed over ahead of the addition, whose result may go to the same register.
      for (const CaseTable& table : tables_) {
        if (table.add_at == address)
          gen_.gen_table_addend(table, static_cast<int>(table.index_reg));
      }
      handled = false;  // the addition itself comes from the table
      return true;
    case Op::syscall:
      gen_.gen_syscall(address);
      gen_.gen_return(context_, function_index_);
      return true;
    case Op::break_:
      gen_.gen_break(address);
      return true;
    case Op::nop:
      output_ << "\n";
      return true;
    case Op::mfc0:
    case Op::mtc0:
    case Op::cfc1:
    case Op::ctc1:
      return translate_control_move(in, fields);
    default:
      handled = false;
      return true;
  }
}

// Tries the combine, transform, branch and store tables in that order and emits the first match.
// The lookup also runs for ops that handle_specific has taken, so an op present in both places
// would be emitted twice.
bool FunctionTranslator::dispatch_tables(Op op, const Instruction& in, InstructionState& state,
                                         const InstructionFields& fields, bool& handled) {
  // A negative number means that the operand is not an FP register, so descriptors can mix operand
  // sorts without special care.
  auto fr_check = [&](OperandSource source) {
    const int reg = fp_register_of(source, fields);
    if (reg >= 0)
      gen_.gen_fr_check(reg);
  };
  // Depends on the order of OperandSource: the values from fd_single to ft_double are the FP
  // operands, and those from fd_double on are the doubles.
  auto nan_check = [&](OperandSource source) {
    const auto kind = static_cast<uint32_t>(source);
    if (kind >= static_cast<uint32_t>(OperandSource::fd_single) &&
        kind <= static_cast<uint32_t>(OperandSource::ft_double))
      gen_.gen_nan_check(fp_register_of(source, fields), kind >= static_cast<uint32_t>(OperandSource::fd_double));
  };
  if (const CombineDesc* desc = find_combine(op)) {
    if (desc->fr_check) {
      fr_check(desc->output);
      fr_check(desc->inputs[0]);
      fr_check(desc->inputs[1]);
    }
    // The inputs are checked before the operation, since its output may be the same register as
    // one of them.
    if (desc->nan_check) {
      nan_check(desc->inputs[0]);
      nan_check(desc->inputs[1]);
      output_ << "\n";
      indentation(state.indent);
    }
    gen_.gen_combine(*desc, fields);
    return true;
  }
  if (const TransformDesc* desc = find_transform(op)) {
    if (desc->fr_check) {
      fr_check(desc->output);
      fr_check(desc->input);
    }
    if (desc->nan_check) {
      nan_check(desc->input);
      output_ << "\n";
      indentation(state.indent);
    }
    gen_.gen_transform(*desc, fields);
    return true;
  }
  if (const BranchDesc* desc = find_branch(op)) {
    // The taken path goes between open and close, delay slot included. A linking branch is a call
    // made under a condition; the others become a goto or a tail call. After the close, the
    // fall-through path meets the delay slot at its own address.
    gen_.gen_branch_open(*desc, fields);
    const bool ok = desc->links ? resolve_call(state, in.target(), false, false) : resolve_branch(state, in.target());
    if (!ok)
      return false;
    gen_.gen_branch_close();
    *state.likely_pending = desc->likely;
    return true;
  }
  if (const StoreDesc* desc = find_store(op)) {
    if (desc->kind == StoreKind::store_fpr_dword)
      gen_.gen_fr_check(fields.ft);
    gen_.gen_store(*desc, fields);
    return true;
  }
  if (!handled) {
    fmt::print(stderr, "Unhandled instruction: {}\n", in.text());
    return false;
  }
  return true;
}

// Emits the following instruction ahead of the jump that owns it, as the hardware runs it. At the
// function's last instruction there is no slot to emit, which counts as success.
bool FunctionTranslator::translate_delay_slot(const InstructionState& state, bool indent) {
  if (state.index + 1 >= instructions_.size())
    return true;
  size_t cursor = state.reloc_cursor;
  // Example: a jump at 0x100 and its slot at 0x104 both have relocations. The cursor is on the
  // first, 0x100 is below 0x104, and one step brings it to the slot's. The caller's cursor is
  // untouched, as this is a copy.
  if (cursor + 1 < relocs_.size() && relocs_[cursor].address < address_of(state.index) + 4)
    ++cursor;
  // Requests made by this copy are discarded: labels are placed by run(), for the copy it emits in
  // sequence.
  bool scratch_link = false, scratch_likely = false;
  return translate_instruction(state.index + 1, indent, false, state.link_number, cursor, scratch_link, scratch_likely);
}

// Leads control past the second copy of the delay slot once the call has returned; without this
// goto the slot would run twice. Jumps that do not link need nothing here.
void FunctionTranslator::emit_after_jump(const InstructionState& state) {
  if (!*state.link_pending)
    return;
  indentation(state.indent);
  gen_.gen_goto(fmt::format("after_{}", state.link_number));
}

// Shared by jalr and the indirect tail call. jalr sets link_pending beforehand and so gets the
// goto; the tail call leaves it clear, as a return follows.
bool FunctionTranslator::emit_register_call(const InstructionState& state, int reg) {
  if (!translate_delay_slot(state, false))
    return false;
  indentation(state.indent);
  gen_.gen_call_register(reg);
  emit_after_jump(state);
  return true;
}

// The callee is settled before the delay slot or the call is emitted. A tail call leaves
// link_pending clear, because its caller emits a return right after it.
bool FunctionTranslator::resolve_call(InstructionState& state, uint32_t target, bool tail_call, bool indent) {
  // An event has no code to look up by address: its symbol number is all the generator needs.
  if (state.reloc_section == EVENT_SECTION && state.symbol) {
    *state.link_pending = !tail_call;
    if (indent)
      indentation(false);
    if (!translate_delay_slot(state, false))
      return false;
    indentation(state.indent);
    gen_.gen_event(*state.symbol);
    emit_after_jump(state);
    return true;
  }

  enum class Form { symbol, index, name, address } form = Form::symbol;
  size_t function = 0;
  std::string static_name;
  if (state.symbol) {
    if (state.reloc_kind != R_MIPS_26) {
      fmt::print(stderr, "Unsupported reloc type {} on jal instruction in {}\n", state.reloc_kind, name());
      return false;
    }
    // The call goes to the symbol itself, so a relocation that points elsewhere than the symbol's
    // own offset is refused, unless the context turns the check off.
    if (!context_.skip_reference_addend_check &&
        context_.symbol_record(state.reloc_section, *state.symbol).offset != state.reloc_offset) {
      fmt::print(stderr, "Function {} uses a MIPS_R_26 addend, which is not supported yet\n", name());
      return false;
    }
  } else {
    // A relocated call is looked up in the section its relocation names, otherwise in the caller's
    // own section.
    const uint16_t expected = state.relocated ? state.reloc_section : function_.section;
    switch (context_.find_function_by_vram(expected, target, function)) {
      case FunctionLookupResult::not_found:
        fmt::print(stderr, "No function found for jal target: 0x{:08X}\n", target);
        return false;
      case FunctionLookupResult::found:
        form = Form::index;
        break;
      case FunctionLookupResult::static_in_section:
        form = Form::name;
        // The name is made from the section and the address: section 2 and target 0x80001234 give
        // static_2_80001234. The address is queued at each such call, so a section's list can hold
        // it more than once.
        static_name = fmt::format("static_{}_{:08X}", function_.section, target);
        if (function_.section < static_lists_.size())
          static_lists_[function_.section].push_back(target);
        break;
      case FunctionLookupResult::ambiguous:
        // The callee cannot be settled here, so the call is made by address. The message is left
        // out when the context asks for lookups anyway.
        if (!context_.lookup_all_calls) {
          fmt::print(stderr, "[Info] Ambiguous jal target 0x{:08X} in function {}, falling back to function lookup\n",
                     target, name());
        }
        form = Form::address;
        break;
      default:
        fmt::print(stderr,
                   "Internal error when resolving jal to address 0x{:08X} in function {}. Please report this issue.\n",
                   target, name());
        return false;
    }
  }

  *state.link_pending = !tail_call;
  if (indent)
    indentation(false);
  if (!translate_delay_slot(state, false))
    return false;
  indentation(state.indent);
  switch (form) {
    case Form::symbol:
      gen_.gen_call_symbol(context_, state.reloc_section, *state.symbol, state.reloc_offset);
      break;
    case Form::index:
      gen_.gen_call_index(context_, function);
      break;
    case Form::name:
      gen_.gen_call_name(static_name);
      break;
    case Form::address:
      gen_.gen_call_address(target);
      break;
  }
  emit_after_jump(state);
  return true;
}

// Emits the body of a taken branch, between gen_branch_open and gen_branch_close. Inside the
// function that is the delay slot and a goto; outside it, a call followed by a return.
bool FunctionTranslator::resolve_branch(InstructionState& state, uint32_t target) {
  if (!inside(target)) {
    // A branch that leaves the function is a tail call, or the function cannot be
    // translated: its target's code is not part of it.
    if (context_.functions_at_vram.count(target) == 0) {
      fmt::print(stderr, "Function {} at 0x{:08X} branches outside of the function (to 0x{:08X})\n", name(),
                 function_.entry_address, target);
      return false;
    }
    fmt::print("Tail call in {} to 0x{:08X}\n", name(), target);
    if (!resolve_call(state, target, true, true))
      return false;
    indentation(true);
    gen_.gen_return(context_, function_index_);
    return true;
  }
  if (!translate_delay_slot(state, true))
    return false;
  output_ << "        ";
  gen_.gen_goto(branch_label(target));
  return true;
}

}  // namespace

// Gotos, switch cases and labels take their names from here, which keeps them matching. 0x80001000
// gives L_80001000.
std::string branch_label(uint32_t address) { return fmt::format("L_{:08X}", address); }

bool translate_function(Generator& generator, const RecompilerContext& context, size_t function_index,
                        std::ostream& output, StaticFunctionLists& static_function_lists, bool mark_reference_relocs) {
  // Must come before the translator is built, whose constructor already indexes mod_functions.
  if (function_index >= context.mod_functions.size())
    return false;
  FunctionTranslator translator(generator, context, function_index, output, static_function_lists,
                                mark_reference_relocs);
  return translator.run();
}

bool translate_function_text(const RecompilerContext& context, size_t function_index, std::ostream& output,
                             StaticFunctionLists& static_function_lists, bool mark_reference_relocs) {
  // The function's text is kept apart until it is complete, so a failure leaves none of it.
  std::ostringstream text;
  bool ok = false;
  try {
    // The generator and the translator share this buffer, so the hooks and indentation that the
    // translator prints itself fall in the right place between the generator's statements.
    CGenerator generator(text);
    ok = translate_function(generator, context, function_index, text, static_function_lists, mark_reference_relocs);
  } catch (const std::runtime_error& error) {
    fmt::print(stderr, "{}", error.what());
    fmt::print(stderr, "Error in recompiling {}, clearing output file\n",
               function_index < context.mod_functions.size() ? context.function_name(function_index) : "");
  }
  output.clear();
  if (ok)
    output << text.str();
  return ok;
}

// Has no buffer and no catch: `output` receives the translator's own text directly, and exceptions
// go on to the caller.
bool translate_function_live(LiveGenerator& generator, const RecompilerContext& context, size_t function_index,
                             std::ostream& output, StaticFunctionLists& static_function_lists,
                             bool mark_reference_relocs) {
  return translate_function(generator, context, function_index, output, static_function_lists, mark_reference_relocs);
}

// The setting belongs to the decoder and not to one translator, so it has to be made before run()
// decodes. The forms b and nop are not touched; handle_specific has cases for them.
void disable_decoder_pseudos() {
  using platform::mips::Pseudo;
  for (Pseudo pseudo : {Pseudo::beqz, Pseudo::bnez, Pseudo::move, Pseudo::not_, Pseudo::bal})
    platform::mips::set_pseudo(pseudo, false);
}

}  // namespace OrvRecomp
