#pragma once

// The live back end: a mod's MIPS functions as native x86-64 code, emitted through the
// program's code-generator layer while the program runs. The mod manager builds one
// generator per mod with its LiveCodegenInputs, lets the function recompiler drive it
// through every function in index order (translate_function_live or
// recompile_live_functions), and takes the LiveCodegenOutput of complete_generation:
// one executable block with every function, the filled jump tables and the call sites
// it binds later (base-program calls by section and offset, imports by index).
//
// Generated functions keep guest registers in ctx (read and written for every
// operation); hi, lo and the FP condition live in host registers for the whole
// function. Guest address A (a sign-extended 32-bit value) is host rdram + A +
// 0x80000000; words are host-order values, bytes at address ^ 3, halfwords at address
// ^ 2, and a doubleword is two words, the high one first.

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <unordered_map>
#include <vector>

#include "OrvRecomp/generator.h"
#include "OrvRecomp/recompiler.h"
#include "platform/codegen.h"
#include "recomp/context.h"

namespace OrvRecomp {

// What the mod manager gives the live generator.
struct LiveCodegenInputs {
  uint32_t base_event_index = 0;  // global index of the mod's first event
  void (*cop0_status_write)(recomp_context* ctx, gpr value) = nullptr;
  gpr (*cop0_status_read)(recomp_context* ctx) = nullptr;
  void (*switch_error)(const char* function, uint32_t jr_vram, uint32_t table_vram) = nullptr;
  void (*do_break)(uint32_t vram) = nullptr;
  recomp_func_t* (*get_function)(int32_t vram) = nullptr;
  // May be absent: a mod with a syscall then fails to generate.
  void (*syscall_handler)(uint8_t* rdram, recomp_context* ctx, uint32_t vram) = nullptr;
  void (*pause_self)(uint8_t* rdram) = nullptr;
  void (*trigger_event)(uint8_t* rdram, recomp_context* ctx, uint32_t global_event) = nullptr;
  // Read by the generated code each time it runs, so they can be filled after generation.
  const uint32_t* base_section_addresses = nullptr;   // one per base-program section
  const uint32_t* local_section_addresses = nullptr;  // one per mod section
  void (*run_hook)(uint8_t* rdram, recomp_context* ctx, uint64_t slot) = nullptr;
  // Called, never to return, when code runs past the end of a function's words, with a
  // text that names the code's owner and the function's address; without it the code
  // traps there. recompile_live_functions fills the addresses (by function index).
  void (*ran_past_end)(const char* text) = nullptr;
  std::string owner;
  std::vector<uint32_t> function_addresses;
  std::unordered_map<uint64_t, uint64_t> entry_hooks;   // function index -> hook slot
  std::unordered_map<uint64_t, uint64_t> return_hooks;  // function index -> hook slot
  // When not empty, a jump table's section index is replaced by its entry here before
  // the local section address table is indexed.
  std::vector<uint64_t> section_index_list;
};

// A call into the base program, bound later by section and offset.
struct BaseCallSite {
  uint16_t section = 0;
  uint32_t target_offset = 0;
  uint64_t slot = 0;  // where the call's target lives in the code block
};

// What complete_generation hands back; it owns the executable code.
struct LiveCodegenOutput {
  bool good = false;
  std::vector<std::unique_ptr<char[]>> strings;          // texts the code passes to the runtime's reports
  std::vector<std::unique_ptr<uint64_t[]>> jump_tables;  // code addresses, read by the dispatch code
  platform::codegen::CodeBlock code;
  uint64_t code_size = 0;
  std::vector<recomp_func_t*> functions;  // by function index; null for one never generated
  std::vector<BaseCallSite> base_calls;
  std::unordered_multimap<uint64_t, uint64_t> import_calls;  // symbol index -> call slot

  size_t base_call_count() const { return base_calls.size(); }
  std::pair<uint16_t, uint32_t> base_call_key(size_t i) const {
    return {base_calls[i].section, base_calls[i].target_offset};
  }
  void patch_base_call(size_t i, recomp_func_t* target);
  void patch_import_calls(uint64_t symbol, recomp_func_t* target);
  // The current target of a call site (tests, diagnostics).
  uint64_t call_target(uint64_t slot) const { return code.slot(slot); }
};

// Initial targets of unbound call sites.
inline constexpr uint64_t kUnboundImportTarget = ~uint64_t{0};
inline constexpr uint64_t kUnboundBaseTarget = ~uint64_t{1};

class LiveGenerator final : public Generator {
 public:
  LiveGenerator(size_t function_count, const LiveCodegenInputs& inputs);
  ~LiveGenerator();
  LiveGenerator(const LiveGenerator&) = delete;
  LiveGenerator& operator=(const LiveGenerator&) = delete;

  // Once, after every function: places the code and fills the tables. An output whose
  // good flag is false holds no code.
  LiveCodegenOutput complete_generation();
  bool failed() const { return failed_; }

  // Every operation of the generator interface.
  ORVRECOMP_GENERATOR_OPERATIONS(, override)

  struct State;

 private:
  void fail() { failed_ = true; }
  // A call of a runtime entry point with (rdram, ctx, value); fails when it is absent.
  void runtime_call(const void* function, uint64_t value);

  std::unique_ptr<platform::codegen::Assembly> assembly_;
  LiveCodegenInputs inputs_;
  std::unique_ptr<State> state_;
  bool failed_ = false;
};

// The function recompiler's entry for one function of the live back end.
inline bool live_translate_entry(LiveGenerator& generator, const RecompilerContext& context, size_t function_index,
                                 std::ostream& output, StaticFunctionLists& static_function_lists,
                                 bool mark_reference_relocs) {
  return translate_function_live(generator, context, function_index, output, static_function_lists,
                                 mark_reference_relocs);
}

// Everything the mod manager's live code handle does with a generator: every function
// of the context in index order (each into a scratch text that is thrown away, with no
// static function lists and with reference marking on), stopping at the first that
// fails, then complete_generation. `recompiled_all` says whether every function was.
LiveCodegenOutput recompile_live_functions(const RecompilerContext& context, const LiveCodegenInputs& inputs,
                                           bool& recompiled_all);

// A small host function of the shape of a recompiled function that tail-calls `fn`
// with its two arguments and a fixed third value.
struct Trampoline {
  platform::codegen::CodeBlock code;
  recomp_func_t* entry = nullptr;
};
Trampoline make_trampoline(void (*fn)(uint8_t* rdram, recomp_context* ctx, uint64_t value), uint64_t value);
void release_trampoline(Trampoline& trampoline);

}  // namespace OrvRecomp
