// The live back end's output: completing a mod's code once every function is generated,
// binding its call sites later, the mod manager's trampolines, and the loop the mod
// manager runs over a mod's functions.

#include <cstring>
#include <sstream>

#include "live_state.h"

namespace OrvRecomp {

void LiveCodegenOutput::patch_base_call(size_t i, recomp_func_t* target) {
  if (i < base_calls.size())
    code.set_slot(base_calls[i].slot, reinterpret_cast<uint64_t>(target));
}

void LiveCodegenOutput::patch_import_calls(uint64_t symbol, recomp_func_t* target) {
  const auto [first, last] = import_calls.equal_range(symbol);
  for (auto it = first; it != last; ++it)
    code.set_slot(it->second, reinterpret_cast<uint64_t>(target));
}

LiveCodegenOutput LiveGenerator::complete_generation() {
  LiveCodegenOutput output;
  if (failed_ || assembly_ == nullptr)
    return output;
  State& s = *state_;
  if (s.in_function)
    return output;
  // A direct call to a function that was never generated has nowhere to go.
  for (size_t function : s.called_functions) {
    if (!s.begun[function])
      return output;
  }
  LiveEmitter e(*assembly_, inputs_);
  x86::Assembler& a = e.as();
  // The out-of-range paths of the jump tables, after the last function: report through
  // the runtime's trap, then leave the function that holds the table.
  if (!s.switch_errors.empty()) {
    if (inputs_.switch_error == nullptr)
      return output;
    asmjit::Label leave = assembly_->new_label();
    for (const SwitchSite& site : s.switch_errors) {
      const size_t length = site.function_name.size() + 1;
      auto name = std::make_unique<char[]>(length);
      std::memcpy(name.get(), site.function_name.c_str(), length);
      assembly_->bind(site.stub);
      a.mov(x86::rdi, reinterpret_cast<uint64_t>(name.get()));
      a.mov(x86::esi, site.jr_vram);
      a.mov(x86::edx, site.table_vram);
      e.call(reinterpret_cast<const void*>(inputs_.switch_error));
      a.jmp(leave);
      output.strings.push_back(std::move(name));
    }
    assembly_->bind(leave);
    e.epilogue();
    s.switch_errors.clear();
  }

  // Code with no function (a mod of data alone) is complete with nothing to place.
  if (s.entry_labels.empty()) {
    output.good = true;
    s = State{};
    assembly_.reset();
    return output;
  }
  output.code = platform::codegen::CodeBlock::place(*assembly_);
  if (!output.code) {
    output.strings.clear();
    return output;
  }
  for (std::unique_ptr<char[]>& text : s.end_texts)
    output.strings.push_back(std::move(text));
  output.good = true;
  output.code_size = output.code.size();
  output.functions.assign(s.entry_labels.size(), nullptr);
  for (size_t i = 0; i < s.entry_labels.size(); ++i) {
    if (s.begun[i]) {
      output.functions[i] = reinterpret_cast<recomp_func_t*>(
          const_cast<void*>(output.code.at(assembly_->label_offset(s.entry_labels[i]))));
    }
  }
  for (const SymbolCallSite& site : s.base_calls)
    output.base_calls.push_back(BaseCallSite{site.section, site.target_offset, assembly_->label_offset(site.slot)});
  for (const auto& [symbol, slot] : s.import_calls)
    output.import_calls.emplace(symbol, assembly_->label_offset(slot));
  for (ResolvedJumpTable& table : s.jump_tables) {
    for (size_t j = 0; j < table.labels.size(); ++j)
      table.table[j] = reinterpret_cast<uint64_t>(output.code.at(assembly_->label_offset(table.labels[j])));
    output.jump_tables.push_back(std::move(table.table));
  }
  s = State{};
  assembly_.reset();
  failed_ = false;
  return output;
}

LiveCodegenOutput recompile_live_functions(const RecompilerContext& context, const LiveCodegenInputs& inputs,
                                           bool& recompiled_all) {
  LiveCodegenInputs with_addresses = inputs;
  with_addresses.function_addresses.clear();
  for (const ModFunction& function : context.mod_functions)
    with_addresses.function_addresses.push_back(function.entry_address);
  LiveGenerator generator(context.mod_functions.size(), with_addresses);
  StaticFunctionLists no_static_lists;
  recompiled_all = true;
  for (size_t i = 0; i < context.mod_functions.size(); ++i) {
    std::ostringstream scratch;
    if (!live_translate_entry(generator, context, i, scratch, no_static_lists, true)) {
      recompiled_all = false;
      break;
    }
  }
  return generator.complete_generation();
}

Trampoline make_trampoline(void (*fn)(uint8_t* rdram, recomp_context* ctx, uint64_t value), uint64_t value) {
  platform::codegen::Assembly assembly;
  // rdram and ctx stay where they arrived; the third argument is the fixed value.
  assembly.as().mov(x86::rdx, value);
  assembly.jump_host(reinterpret_cast<const void*>(fn));
  Trampoline trampoline;
  trampoline.code = platform::codegen::CodeBlock::place(assembly);
  if (trampoline.code)
    trampoline.entry = reinterpret_cast<recomp_func_t*>(const_cast<uint8_t*>(trampoline.code.code()));
  return trampoline;
}

void release_trampoline(Trampoline& trampoline) {
  trampoline.code = platform::codegen::CodeBlock{};
  trampoline.entry = nullptr;
}

}  // namespace OrvRecomp
