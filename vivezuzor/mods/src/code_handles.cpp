/*
 * Holds a mod's code in one of two forms, a native library or functions recompiled at run time,
 * and links both to the runtime through the same calls. A handle's constructor takes the entry
 * points and settles whether it is valid; after that imports are bound, calls into the game are
 * resolved by section and offset, and section load addresses are stored. The native library is
 * linked by writing into variables that it exports, the recompiled code by patching its calls. The
 * free functions look up or replace game functions through the overlay tables and word the
 * messages about them.
 */
#include "recomp/mods/code_handles.h"

#include <cstdio>

#include "recomp/mods/events.h"
#include "recomp/mods/hooks.h"
#include "recomp/overlays.h"
#include "recomp/traps.h"

namespace recomp::mods {

namespace {

// LiveRecompilerCodeHandle copies pause_self out of this while it is constructed, so the services
// have to be set before such a handle is made.
ModRuntimeServices runtime_services;

std::string hex(uint64_t value) {
  // A 64-bit value has at most 16 hexadecimal digits, so 24 bytes leave room for the terminating
  // null.
  char text[24];
  std::snprintf(text, sizeof text, "%llx", static_cast<unsigned long long>(value));
  return text;
}

template <class T>
T* symbol_as(const NativeLibrary& library, const char* name) {
  return static_cast<T*>(library.symbol(name));
}

}  // namespace

// The braces fill ModEntryPoints by position, so the order of the values has to follow its fields.
// The live handle passes on the last two; the native library's constructor does not read them.
ModEntryPoints runtime_entry_points(uint32_t base_event_index) {
  return {base_event_index,  recomp_trigger_event, get_function, cop0_status_write,
          cop0_status_read,  switch_error,         do_break,     overlays::section_addresses(),
          code_ran_past_end, "Hooked game code"};
}

void set_mod_runtime_services(const ModRuntimeServices& services) { runtime_services = services; }

recomp_func_t* find_game_function(size_t section, uint32_t offset) {
  return overlays::get_function_by_section_offset(section, offset);
}

// Changes the entry of one section only, found by the section's ROM address and the function's
// distance from the section's guest address: 0x80001240 in a section at 0x80001000 gives offset
// 0x240. An unknown section, an unknown function or an entry whose data is 0 gives false before
// anything is replaced.
bool replace_copy(uint32_t section_rom, uint32_t guest_address, recomp_func_t* function) {
  const auto section = overlays::sections_by_rom().find(section_rom);
  if (section == overlays::sections_by_rom().end())
    return false;
  const uint32_t offset = guest_address - overlays::get_section_guest_address(section->second);
  FuncEntry entry{};
  if (!overlays::find_function_entry(section->second, offset, entry) || entry.data == 0)
    return false;
  return overlays::replace_section_function(section->second, offset, function);
}

// Both numbers are hexadecimal, though only the offset carries a prefix: section 18 and offset
// 0x40 give "section: 12 func offset: 0x40". The section is cut to 16 bits first, so an index of
// all ones prints as ffff.
std::string missing_reference_text(size_t section, uint32_t offset) {
  return "section: " + hex(static_cast<uint16_t>(section)) + " func offset: 0x" + hex(offset);
}

std::string game_function_text(uint32_t section_rom, uint32_t vram) {
  char text[64];
  std::snprintf(text, sizeof text, "section: 0x%x func: 0x%08x", section_rom, vram);
  return text;
}

// ---------------------------------------------------------------- native library

DynamicLibraryCodeHandle::DynamicLibraryCodeHandle(const std::filesystem::path& path,
                                                   const OrvRecomp::RecompilerContext& context,
                                                   const ModEntryPoints& entry_points)
    : library_(std::make_unique<NativeLibrary>(path)) {
  if (!library_->is_loaded())
    return;
  functions_.resize(context.mod_functions.size());
  for (size_t j = 0; j < functions_.size(); ++j) {
    const std::string& name = context.mod_functions[j].name;
    // A function without a name is looked up by its index: unnamed function 3 must be exported as
    // mod_func_3.
    const std::string export_name = name.empty() ? "mod_func_" + std::to_string(j) : name;
    functions_[j] = reinterpret_cast<recomp_func_t*>(library_->symbol(export_name));
    if (functions_[j] == nullptr)
      return;
  }
  imported_funcs_ = symbol_as<recomp_func_t*>(*library_, "imported_funcs");
  reference_symbol_funcs_ = symbol_as<recomp_func_t*>(*library_, "reference_symbol_funcs");
  base_event_index_ = symbol_as<uint32_t>(*library_, "base_event_index");
  // The exports from here on that receive an entry point are variables, not functions, so the
  // lookup yields the address of a pointer to be filled in.
  auto* trigger_event = symbol_as<decltype(entry_points.trigger_event)>(*library_, "recomp_trigger_event");
  auto* lookup = symbol_as<decltype(entry_points.get_function)>(*library_, "get_function");
  auto* status_write = symbol_as<decltype(entry_points.cop0_status_write)>(*library_, "cop0_status_write");
  auto* status_read = symbol_as<decltype(entry_points.cop0_status_read)>(*library_, "cop0_status_read");
  auto* jump_table_error = symbol_as<decltype(entry_points.switch_error)>(*library_, "switch_error");
  auto* break_trap = symbol_as<decltype(entry_points.do_break)>(*library_, "do_break");
  auto* section_table = symbol_as<const uint32_t*>(*library_, "reference_section_addresses");
  section_addresses_ = symbol_as<uint32_t>(*library_, "section_addresses");
  // All eleven addresses are tested before the first write, so a library that lacks one of them is
  // left unmodified and no null pointer is written through.
  valid_ = imported_funcs_ && reference_symbol_funcs_ && base_event_index_ && trigger_event && lookup && status_write &&
           status_read && jump_table_error && break_trap && section_table && section_addresses_;
  if (!valid_)
    return;
  *base_event_index_ = entry_points.base_event_index;
  *trigger_event = entry_points.trigger_event;
  *lookup = entry_points.get_function;
  *status_write = entry_points.cop0_status_write;
  *status_read = entry_points.cop0_status_read;
  *jump_table_error = entry_points.switch_error;
  *break_trap = entry_points.do_break;
  *section_table = entry_points.reference_section_addresses;
}

// The index is not checked: the handle must be valid and the index must lie within the library's
// own imported_funcs array.
void DynamicLibraryCodeHandle::bind_import(size_t import_index, recomp_func_t* function) {
  imported_funcs_[import_index] = function;
}

ModCodeFailure DynamicLibraryCodeHandle::resolve_game_references(const OrvRecomp::RecompilerContext& context,
                                                                 std::string& error) {
  // Slots are given out in walking order, one for each relocation that passes the filter, even
  // when two have the same target, so the library must number its game calls in the same order.
  // For a game call, a data reference, an import call and another game call, the two game calls
  // get slots 0 and 1.
  size_t next = 0;
  for (const OrvRecomp::ModSection& section : context.mod_sections) {
    for (const OrvRecomp::Relocation& reloc : section.relocations) {
      if (reloc.kind != OrvRecomp::R_MIPS_26 || !reloc.to_reference ||
          reloc.target_section_id == OrvRecomp::IMPORT_SECTION || reloc.target_section_id == OrvRecomp::EVENT_SECTION)
        continue;
      recomp_func_t* function = find_game_function(reloc.target_section_id, reloc.target_offset);
      if (function == nullptr) {
        error = missing_reference_text(reloc.target_section_id, reloc.target_offset);
        return ModCodeFailure::ReferenceSymbolMissing;
      }
      reference_symbol_funcs_[next++] = function;
    }
  }
  return ModCodeFailure::Good;
}

void DynamicLibraryCodeHandle::set_section_load_address(size_t section_index, uint32_t address) {
  section_addresses_[section_index] = address;
}

// ---------------------------------------------------------------- live recompilation

LiveRecompilerCodeHandle::LiveRecompilerCodeHandle(const OrvRecomp::RecompilerContext& context,
                                                   const ModEntryPoints& entry_points, const HookMap& entry_hooks,
                                                   const HookMap& return_hooks, std::vector<uint64_t> section_indices,
                                                   bool game_sections)
    : base_event_index_(entry_points.base_event_index) {
  // Game sections have their addresses in the runtime's table, so no array is allocated for them.
  // For a mod's own sections the array starts out zeroed.
  if (!game_sections) {
    section_count_ = context.mod_sections.size();
    section_addresses_ = std::make_unique<uint32_t[]>(section_count_ == 0 ? 1 : section_count_);
  }
  OrvRecomp::LiveCodegenInputs inputs;
  inputs.base_event_index = base_event_index_;
  inputs.cop0_status_write = entry_points.cop0_status_write;
  inputs.cop0_status_read = entry_points.cop0_status_read;
  inputs.switch_error = entry_points.switch_error;
  inputs.do_break = entry_points.do_break;
  inputs.get_function = entry_points.get_function;
  inputs.syscall_handler = recomp_syscall_handler;
  inputs.pause_self = runtime_services.pause_self;
  inputs.trigger_event = entry_points.trigger_event;
  inputs.base_section_addresses = entry_points.reference_section_addresses;
  // The recompiler receives the array itself, and set_section_load_address fills that same array
  // later, so it must not be reallocated after this point.
  inputs.local_section_addresses = game_sections ? entry_points.reference_section_addresses : section_addresses_.get();
  inputs.run_hook = run_hook;
  inputs.ran_past_end = entry_points.ran_past_end;
  inputs.owner = entry_points.code_owner;
  inputs.entry_hooks = entry_hooks;
  inputs.return_hooks = return_hooks;
  inputs.section_index_list = std::move(section_indices);
  bool recompiled_all = false;
  output_ = OrvRecomp::recompile_live_functions(context, inputs, recompiled_all);
  valid_ = recompiled_all && output_.good;
}

void LiveRecompilerCodeHandle::bind_import(size_t import_index, recomp_func_t* function) {
  output_.patch_import_calls(import_index, function);
}

// The context is not needed because the recompiled output keeps its own list of game calls, each
// keyed by section and offset. A missing function ends the loop and leaves the later calls
// unpatched, so the code must not run after a failure.
ModCodeFailure LiveRecompilerCodeHandle::resolve_game_references(const OrvRecomp::RecompilerContext&,
                                                                 std::string& error) {
  for (size_t k = 0; k < output_.base_call_count(); ++k) {
    const auto [section, offset] = output_.base_call_key(k);
    recomp_func_t* function = find_game_function(section, offset);
    if (function == nullptr) {
      error = missing_reference_text(section, offset);
      return ModCodeFailure::ReferenceSymbolMissing;
    }
    output_.patch_base_call(k, function);
  }
  return ModCodeFailure::Good;
}

// Has no effect on a handle made for game sections, which has no array, or for an index past the
// mod's last section.
void LiveRecompilerCodeHandle::set_section_load_address(size_t section_index, uint32_t address) {
  if (section_addresses_ != nullptr && section_index < section_count_)
    section_addresses_[section_index] = address;
}

}  // namespace recomp::mods
