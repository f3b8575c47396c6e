// Loading the enabled mods of one mod game before the game's code starts: choosing and
// admitting them, checking their dependencies, placing code mods in guest memory,
// giving each a code handle, linking imports, events, hooks and replacements, and
// recompiling the hooked game functions that no mod replaces. A load either succeeds
// for every chosen mod or undoes what it installed and reports the failing stage.

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "OrvRecomp/symbol_file.h"
#include "platform/error_report.h"
#include "recomp/memory.h"
#include "recomp/mods/events.h"
#include "recomp/mods/hooks.h"
#include "recomp/mods/mod_calls.h"
#include "recomp/mods/mod_manager.h"
#include "recomp/rom.h"

namespace recomp::mods {

namespace fs = std::filesystem;
using BasePatched = std::unordered_map<recomp_func_t*, overlays::PatchFunctionRef>;

namespace {

// Bit in a hook's flags: set for a hook that runs when the function returns, clear for one that
// runs at its entry.
constexpr uint32_t kAtReturn = 1;
// Bit in a replacement's flags. With it a mod may replace a function that the base project has
// already patched; without it patch_replaced_functions refuses.
constexpr uint32_t kReplaceBasePatched = 1;

// Joins text and detail with a colon and no space, for example "Imported function not
// found:*:some_name". An empty detail leaves the plain text, so no colon is left dangling.
std::string with_detail(ModCodeFailure failure, const std::string& detail) {
  return detail.empty() ? describe_mod_code_failure(failure) : describe_mod_code_failure(failure) + ":" + detail;
}

// Has to run before the jump is written over the entry. release_loaded_mods writes these bytes
// back, and a copy taken later would hold the jump itself.
void save_entry(uintptr_t address, PatchedFunction& record) {
  std::memcpy(record.saved, reinterpret_cast<const void*>(address), kPatchWindow);
}

}  // namespace

// Wraps a function with a third parameter as an ordinary recomp_func_t by binding that parameter
// to `value`. The manager keeps the trampoline in its list, so the returned entry is usable until
// release_loaded_mods releases it.
recomp_func_t* ModManager::make_trampoline(void (*target)(uint8_t*, recomp_context*, uint64_t), uint64_t value) {
  trampolines.push_back(OrvRecomp::make_trampoline(target, value));
  return trampolines.back().entry;
}

// ---------------------------------------------------------------- lookups

bool ModManager::find_mod_export(const OpenedMod& mod, const std::string& name, recomp_func_t*& function) const {
  // Recompiled exports are looked up before native ones, so they win when both carry the name.
  // They are found only once the mod has a code handle, which is why link_code_mods creates the
  // handles of all code mods before linking.
  if (auto it = mod.export_index.find(name); it != mod.export_index.end() && mod.code_handle != nullptr) {
    function = mod.code_handle->function_at(it->second);
    return true;
  }
  if (auto it = mod.native_exports.find(name); it != mod.native_exports.end()) {
    function = it->second;
    return true;
  }
  return false;
}

bool ModManager::find_mod_event(const OpenedMod& mod, const std::string& name, uint64_t& index) const {
  auto it = mod.event_index.find(name);
  if (it == mod.event_index.end() || mod.code_handle == nullptr)
    return false;
  // Events are numbered across the whole load, while a mod's own table starts at 0. With a first
  // event index of 10, the mod's event 2 becomes 12.
  index = it->second + mod.code_handle->first_event_index();
  return true;
}

size_t ModManager::mod_export_count(const OpenedMod& mod) const {
  // The context exists only after place_mod_code has begun on the mod, so a mod without code
  // counts as having none.
  return mod.recompiler_context ? mod.recompiler_context->export_list.size() : 0;
}
size_t ModManager::mod_event_count(const OpenedMod& mod) const {
  return mod.recompiler_context ? mod.recompiler_context->mod_events.size() : 0;
}

std::pair<std::string, std::string> ModManager::describe_import(size_t mod_index, size_t import_index) const {
  const OrvRecomp::RecompilerContext& context = *opened_mods[mod_index].recompiler_context;
  const OrvRecomp::ImportedSymbol& symbol = context.imported_symbols.at(import_index);
  return {context.dependency_ids.at(symbol.dependency), symbol.name};
}

// Runs when guest code calls an import of an optional dependency that is not loaded, not during
// the load itself. Such an import is bound to a trampoline onto this handler, so the mod still
// loads and the program stops only if the call is made.
void unmet_dependency_handler(uint8_t*, recomp_context*, uint64_t bound) {
  // Undoes the packing in bind_mod_imports, with the mod in the low 32 bits and the import in the
  // high 32. Import 5 of mod 3 arrives as 0x0000000500000003.
  const size_t mod_index = static_cast<uint32_t>(bound), import_index = static_cast<uint32_t>(bound >> 32);
  const std::string name = display_name_at(mod_index);
  const auto [dependency, function] = describe_import(mod_index, import_index);
  const std::string message = "Fatal error in mod \"" + name + "\": Called function \"" + function +
                              "\" in unmet optional dependency \"" + dependency + "\".\n";
  platform::report_error_message(message.c_str());
  platform::exit_with_error_location("unmet_dependency_handler", 1);
}

// ---------------------------------------------------------------- unloading

void ModManager::release_loaded_mods() {
  // The host code is put back first, while the saved bytes still exist: both tables hold the
  // original entry bytes of functions that now begin with a jump. Clearing a table before this
  // loop would leave those jumps in place with no way to undo them.
  for (auto& table : {&patched_functions, &hook_redirects}) {
    for (const auto& [address, record] : *table)
      write_back_code(address, record.saved);
    table->clear();
  }
  // Returns the section entries to their own functions, which undoes the replacements made by
  // replace_copy.
  overlays::restore_section_functions();
  // The code handles go with the mods: no address may keep a function of theirs.
  overlays::restore_replaced_functions(mod_function_addresses);
  mod_function_addresses.clear();
  replaced_copies.clear();
  loaded_mods.clear();
  hook_slots.clear();
  hook_slot_in_mod_code.clear();
  // Trampolines are machine code owned by this manager and are released explicitly, since clearing
  // the vector is not relied on for that. Imports bound to them must not be called after this
  // point.
  for (OrvRecomp::Trampoline& trampoline : trampolines)
    OrvRecomp::release_trampoline(trampoline);
  trampolines.clear();
  clear_event_callbacks();
  clear_hook_slots();
  // Back to the base project's events alone, so the next load numbers mod events from the same
  // start.
  num_events = overlays::base_event_count();
  loaded_mod_game = kNoModGame;
}

// ---------------------------------------------------------------- placement

namespace {

// Fixed-address sections must lie in guest memory's read-write part, where they stay.
constexpr uint64_t kGuestStart = 0x80000000ull, kGuestEnd = kGuestStart + kGuestCommittedSize;

// The symbol file and the code image come together or not at all.
ModCodeFailure read_mod_code_files(ModFileHandle& files, std::vector<uint8_t>& symbols, std::vector<uint8_t>& binary) {
  bool have_symbols = false, have_binary = false;
  symbols = files.read_file("mod_syms.bin", have_symbols);
  // Both reads are made before judging, so that the result can say which of the two is absent.
  binary = files.read_file("mod_binary.bin", have_binary);
  if (have_symbols && !have_binary)
    return ModCodeFailure::SymbolsWithoutBinary;
  if (have_binary && !have_symbols)
    return ModCodeFailure::BinaryWithoutSymbols;
  return ModCodeFailure::Good;
}

// What the reader leaves to the loader: every index and range a later step trusts.
bool symbols_are_consistent(const OrvRecomp::RecompilerContext& context, size_t binary_size) {
  const size_t function_count = context.mod_functions.size();
  for (const auto& entry : context.hook_list) {
    // These indexes are later passed to function_at and used as keys for the hook maps, so one
    // past the end would name a function the mod does not have.
    if (entry.mod_function >= function_count)
      return false;
  }
  for (const auto& entry : context.replacement_list) {
    if (entry.mod_function >= function_count)
      return false;
  }
  for (const OrvRecomp::ModFunction& function : context.mod_functions) {
    if (function.section >= context.mod_sections.size())
      return false;
  }
  for (const OrvRecomp::ModSection& section : context.mod_sections) {
    // The offset is compared first so that the subtraction cannot wrap below zero. With a 100-byte
    // image, offset 90 and size 20, the section asks for 20 bytes where 10 remain and is refused.
    // Zero fill takes no bytes from the image and gets a limit of its own.
    if (!section.at_link_address &&
        (section.image_offset > binary_size || section.size > binary_size - section.image_offset ||
         section.zero_fill_size > kMaxModFileSize))
      return false;
    // The sum is made in 64 bits. In 32 bits a section near the top of the address range could
    // wrap to a small end address and pass the test.
    if (section.at_link_address && (section.link_address < kGuestStart ||
                                    uint64_t{section.link_address} + section.size + section.zero_fill_size > kGuestEnd))
      return false;
  }
  return true;
}

// The mod's exports and events by name; every dependency its code names is one its
// manifest declares ("*" is the game, "." the mod itself).
ModCodeFailure index_mod_symbols(OpenedMod& mod) {
  const OrvRecomp::RecompilerContext& context = *mod.recompiler_context;
  // try_emplace keeps the first entry when a name repeats, so a later duplicate does not change
  // what other mods link to.
  for (size_t function : context.export_list)
    mod.export_index.try_emplace(context.mod_functions[function].name, function);
  for (size_t event = 0; event < context.mod_events.size(); ++event)
    mod.event_index.try_emplace(context.mod_events[event].name, event);
  for (const std::string& dependency : context.dependency_ids) {
    // The manifest is what the dependency check works from. A dependency named only in the symbols
    // would escape it and surface later as a linking error.
    if (dependency != "*" && dependency != "." && mod.mod_description.dependencies_by_id.count(dependency) == 0)
      return ModCodeFailure::UndeclaredDependency;
  }
  return ModCodeFailure::Good;
}

// Sections one after another from the cursor, each followed by its zero fill and a gap
// of 1024 bytes, the next one 16-byte aligned; guest memory above the load address must
// hold them all. Fixed-address sections stay where they were linked. False when the
// sections do not fit.
bool copy_sections(uint8_t* rdram, const OrvRecomp::RecompilerContext& context, const std::vector<uint8_t>& binary,
                   uint64_t& cursor, std::vector<uint32_t>& addresses) {
  addresses.assign(context.mod_sections.size(), 0);
  for (size_t i = 0; i < context.mod_sections.size(); ++i) {
    const OrvRecomp::ModSection& section = context.mod_sections[i];
    // Only the address is recorded: no bytes are copied and the cursor does not move. The slot is
    // still filled, so that addresses[i] matches section i for the later steps.
    if (section.at_link_address) {
      addresses[i] = section.link_address;
      continue;
    }
    // The cursor is 64 bits wide, so a section that would run past the end is seen as such and
    // does not wrap around. The check comes before the copy, and nothing of this section is
    // written when it fails.
    const uint64_t end = cursor + section.size + section.zero_fill_size;
    if (end > kGuestEnd)
      return false;
    addresses[i] = static_cast<uint32_t>(cursor);
    copy_to_guest(rdram, sign_extend32(addresses[i]), binary.data() + section.image_offset, section.size);
    // Cleared by hand because the zero fill has no bytes in the image, and guest memory here may
    // still hold something from before.
    for (uint32_t k = 0; k < section.zero_fill_size; ++k)
      store<uint8_t>(rdram, sign_extend32(static_cast<uint32_t>(cursor + section.size + k)), 0);
    // From 0x80800000, a size of 0x123 and a zero fill of 0x10 end at 0x80800133. That rounds up
    // to 0x80800140, and the gap puts the next section at 0x80800540.
    cursor = ((end + 15) & ~uint64_t{15}) + 1024;
  }
  return true;
}

// Moves the absolute words of the placed sections from link to load addresses. False on
// a relocation into a section the mod does not have.
bool relocate_sections(uint8_t* rdram, const OrvRecomp::RecompilerContext& context,
                       const std::vector<uint32_t>& addresses) {
  for (size_t i = 0; i < context.mod_sections.size(); ++i) {
    const OrvRecomp::ModSection& section = context.mod_sections[i];
    for (const OrvRecomp::Relocation& reloc : section.relocations) {
      // Only whole-word addresses into the mod's own sections are rewritten in memory. Words that
      // refer to the game's sections are skipped here, as are the other relocation kinds.
      if (reloc.kind != OrvRecomp::R_MIPS_32 || reloc.to_reference)
        continue;
      if (reloc.target_section_id >= context.mod_sections.size())
        return false;
      // The reader keeps every relocated word inside its section.
      const uint32_t at = reloc.address - section.link_address + addresses[i];
      const OrvRecomp::ModSection& target = context.mod_sections[reloc.target_section_id];
      // The word holds a link-time address. With the target linked at 0x80400000 and loaded at
      // 0x80800540, the word 0x80400010 becomes 0x80800550. For a target that stays at its link
      // address the word does not change.
      const uint32_t word = load<uint32_t>(rdram, sign_extend32(at));
      store<uint32_t>(rdram, sign_extend32(at), word - target.link_address + addresses[reloc.target_section_id]);
    }
  }
  return true;
}

}  // namespace

// Reads a mod's symbols and image, checks them, copies the sections into guest memory and reserves
// its events and hook slots. `span` receives the guest memory used and stays 0 on failure. Events
// and slots are added last, so a mod that fails earlier does not shift the numbers of the mods
// after it.
ModCodeFailure ModManager::place_mod_code(uint8_t* rdram, const std::unordered_map<uint32_t, uint16_t>& section_map,
                                          OpenedMod& mod, uint32_t load_address, bool hooks_available, uint32_t& span) {
  span = 0;
  std::vector<uint8_t> symbols, binary;
  if (ModCodeFailure failure = read_mod_code_files(*mod.mod_description.file_handle, symbols, binary);
      failure != ModCodeFailure::Good)
    return failure;

  mod.recompiler_context = std::make_unique<OrvRecomp::RecompilerContext>();
  OrvRecomp::RecompilerContext& context = *mod.recompiler_context;
  // The consistency check has to follow the parse and precede everything below, since the later
  // steps index by these values without testing them again.
  if (OrvRecomp::load_symbol_file(symbols, binary, section_map, context) != OrvRecomp::SymbolFileResult::ok ||
      !symbols_are_consistent(context, binary.size()))
    return ModCodeFailure::SymbolParseError;
  // Hooks may need the game's function recompiled from its ROM image. Without that image a mod
  // with hooks is refused here, before anything of it is placed.
  if (!hooks_available && !context.hook_list.empty())
    return ModCodeFailure::HooksNotAvailable;

  context.treat_base_sections_movable = true;
  context.skip_reference_addend_check = true;
  if (ModCodeFailure failure = index_mod_symbols(mod); failure != ModCodeFailure::Good)
    return failure;

  uint64_t cursor = load_address;
  if (!copy_sections(rdram, context, binary, cursor, mod.section_load_addresses) ||
      !relocate_sections(rdram, context, mod.section_load_addresses))
    return ModCodeFailure::SymbolParseError;
  // Includes the alignment and the 1024-byte gap after the last section, so the next mod starts
  // clear of this one.
  span = static_cast<uint32_t>(cursor - load_address);
  num_events += context.mod_events.size();
  // A slot stands for one game function and one moment, entry or return. Mods that hook the same
  // place share it, because try_emplace keeps an existing entry. A new slot takes the current size
  // as its number, which keeps the numbers dense from 0.
  for (const OrvRecomp::HookEntry& hook : context.hook_list) {
    const HookDefinition definition{hook.base_section_offset, hook.base_address, (hook.flags & kAtReturn) != 0};
    hook_slots.try_emplace(definition, hook_slots.size());
  }
  // Moved only now because the parser and copy_sections read `binary` above. From here on the
  // context owns the image.
  context.code_image = std::move(binary);
  return ModCodeFailure::Good;
}

// ---------------------------------------------------------------- code handles

ModCodeFailure ModManager::create_mod_code_handle(OpenedMod& mod, uint32_t base_event_index, std::string& parameter) {
  // Collects the hooks that fall on functions this mod replaces. The game's own body no longer
  // runs for those, so the hooks have to be built into the mod's replacement.
  const OrvRecomp::RecompilerContext& context = *mod.recompiler_context;
  HookMap entry_hooks, return_hooks;
  for (const OrvRecomp::ReplacementEntry& replacement : context.replacement_list) {
    for (bool at_return : {false, true}) {
      auto slot = hook_slots.find({replacement.base_section_offset, replacement.base_address, at_return});
      if (slot == hook_slots.end())
        continue;
      (at_return ? return_hooks : entry_hooks)[replacement.mod_function] = slot->second;
      // Tells recompile_unhandled_hooks to leave this slot out. The vector must already have its
      // final size, which load_mods_for_game sets before linking.
      hook_slot_in_mod_code[slot->second] = true;
    }
  }
  const fs::path& package = mod.mod_description.mod_root_path;
  const std::string file_name = package.filename().string();
  // The base event index shifts the mod's local event numbers to its share of the global ones, so
  // it has to be the value num_events had before the mod was placed.
  ModEntryPoints entry_points = runtime_entry_points(base_event_index);
  entry_points.code_owner = "Mod " + mod.mod_description.mod_id;
  const std::string offline_suffix = ".offline.ovx";
  if (file_name.size() >= offline_suffix.size() &&
      file_name.compare(file_name.size() - offline_suffix.size(), offline_suffix.size(), offline_suffix) == 0) {
    // Code that was compiled ahead of time cannot have hook calls added to it, so a hook on one of
    // its replacements ends the load.
    if (!entry_hooks.empty() || !return_hooks.empty())
      return ModCodeFailure::OfflineModHooked;
    fs::path library = package;
    // Only the last extension is replaced: "name.offline.ovx" becomes "name.offline" followed by
    // the platform's library suffix, in the same folder as the package.
    library.replace_extension(kNativeLibrarySuffix);
    mod.code_handle = std::make_unique<DynamicLibraryCodeHandle>(library, context, entry_points);
    if (!mod.code_handle->is_valid()) {
      // An invalid handle is dropped at once, because the lookups for exports and events take a
      // non-null handle as a usable one.
      mod.code_handle.reset();
      parameter = library.string();
      return ModCodeFailure::OfflineLibraryLoadFailed;
    }
    std::string text;
    if (ModCodeFailure failure = check_library_api_version(mod.code_handle->api_version(), text);
        failure != ModCodeFailure::Good) {
      parameter = library.filename().string() + (text.empty() ? "" : ":" + text);
      return failure;
    }
  } else {
    mod.code_handle = std::make_unique<LiveRecompilerCodeHandle>(context, entry_points, entry_hooks, return_hooks,
                                                                 std::vector<uint64_t>{}, false);
    if (!mod.code_handle->is_valid()) {
      mod.code_handle.reset();
      parameter.clear();
      return ModCodeFailure::RecompileFailed;
    }
  }

  // Cleared so that names left from an earlier load of the same mod do not count as duplicates
  // below.
  mod.native_exports.clear();
  for (const ModNativeLibrary& library : mod.mod_description.native_libraries) {
    if (ModCodeFailure failure = load_mod_native_library(mod, library, parameter); failure != ModCodeFailure::Good)
      return failure;
  }
  // Makes each function reachable by its address in guest memory, as calls through pointers need.
  // An entry at 0x80400120 in a section linked at 0x80400000 and loaded at 0x80800000 is
  // registered as 0x80800120.
  for (size_t i = 0; i < context.mod_functions.size(); ++i) {
    const OrvRecomp::ModFunction& function = context.mod_functions[i];
    const uint32_t address = mod.section_load_addresses[function.section] + function.entry_address -
                             context.mod_sections[function.section].link_address;
    overlays::replace_function(address, mod.code_handle->function_at(i));
    // Remembered so that release_loaded_mods can take these registrations back before the code
    // behind them goes away.
    mod_function_addresses.push_back(address);
  }
  return ModCodeFailure::Good;
}

ModCodeFailure ModManager::load_mod_native_library(OpenedMod& mod, const ModNativeLibrary& library,
                                                   std::string& parameter) {
  // The manifest names the library; only a plain file name beside the package may
  // be opened, never a path elsewhere.
  const std::string file_name = library.name + kNativeLibrarySuffix;
  const bool plain = !library.name.empty() && library.name.find('/') == std::string::npos && library.name != "." &&
                     library.name != "..";
  const fs::path path = mod.mod_description.mod_root_path.parent_path() / file_name;
  // A name that is not plain is replaced by an empty path, so it takes the same failure route as a
  // library that will not open. The mod owns the library object because native_exports keeps bare
  // pointers into the loaded library.
  mod.native_libraries_loaded.push_back(std::make_unique<NativeLibrary>(plain ? path : fs::path()));
  const NativeLibrary& loaded = *mod.native_libraries_loaded.back();
  if (!loaded.is_loaded()) {
    parameter = file_name;
    return ModCodeFailure::LibraryLoadFailed;
  }
  std::string text;
  if (ModCodeFailure failure = check_library_api_version(loaded.api_version(), text); failure != ModCodeFailure::Good) {
    parameter = file_name + (text.empty() ? "" : ":" + text);
    return failure;
  }
  for (const std::string& name : library.exports) {
    // native_exports is shared by all the libraries of the mod, so this also catches a name that
    // two different libraries export. Native and recompiled exports are not compared here.
    if (mod.native_exports.count(name) != 0) {
      parameter = name;
      return ModCodeFailure::DuplicateExports;
    }
    void* address = loaded.symbol(name);
    if (address == nullptr) {
      parameter = library.name + ":" + name;
      return ModCodeFailure::NativeExportMissing;
    }
    mod.native_exports.emplace(name, reinterpret_cast<recomp_func_t*>(address));
  }
  return ModCodeFailure::Good;
}

// ---------------------------------------------------------------- linking

OpenedMod* ModManager::dependency_mod(OpenedMod& mod, const std::string& dependency) {
  if (dependency == ".")
    return &mod;
  // Looks among the mods of this load only. A dependency that is installed but not enabled gives
  // null, just like one that is absent, and the callers decide whether that is an error.
  auto loaded = loaded_mods.find(dependency);
  return loaded == loaded_mods.end() ? nullptr : &opened_mods[loaded->second];
}

// Gives every import of the mod a function to call, from the runtime for "*" and otherwise from
// the exporting mod. Needs the code handles of the exporting mods, so it must not run before they
// have been created.
ModCodeFailure ModManager::bind_mod_imports(OpenedMod& mod, size_t mod_index, std::string& parameter) {
  const OrvRecomp::RecompilerContext& context = *mod.recompiler_context;
  ModCodeHandle& code = *mod.code_handle;
  for (size_t i = 0; i < context.imported_symbols.size(); ++i) {
    const OrvRecomp::ImportedSymbol& import = context.imported_symbols[i];
    const std::string& dependency = context.dependency_ids.at(import.dependency);
    recomp_func_t* function = nullptr;
    if (dependency == "*") {
      // A plain export is bound directly. One that needs to know its caller goes through a
      // trampoline that carries this mod's index, so two mods importing the same name each reach
      // it with their own.
      function = overlays::get_base_export(import.name);
      if (function == nullptr) {
        if (recomp_ext_func_t* bound = overlays::get_ext_base_export(import.name))
          function = make_trampoline(bound, mod_index);
      }
      if (function == nullptr) {
        parameter = "*:" + import.name;
        return ModCodeFailure::ImportMissing;
      }
    } else {
      OpenedMod* exporter = dependency_mod(mod, dependency);
      if (exporter == nullptr) {
        // An undeclared dependency is an internal error, since index_mod_symbols should have
        // refused it. A declared one that is not loaded gets the fatal handler, so the failure
        // waits until the function is called.
        if (mod.mod_description.dependencies_by_id.count(dependency) == 0) {
          parameter = "Failed to find import dependency while loading code: " + dependency;
          return ModCodeFailure::InternalError;
        }
        code.bind_import(i, make_trampoline(unmet_dependency_handler, (uint64_t{i} << 32) | mod_index));
        continue;
      }
      if (!find_mod_export(*exporter, import.name, function)) {
        parameter = dependency + ":" + import.name;
        return ModCodeFailure::ImportMissing;
      }
    }
    code.bind_import(i, function);
  }
  return ModCodeFailure::Good;
}

// Registers the mod's callbacks on events of the game or of other mods. They are added in load
// order here and sorted once every mod has been linked.
ModCodeFailure ModManager::attach_mod_callbacks(OpenedMod& mod, size_t mod_index, std::string& parameter) {
  const OrvRecomp::RecompilerContext& context = *mod.recompiler_context;
  const auto& declared = mod.mod_description.dependencies_by_id;
  for (const OrvRecomp::CallbackEntry& callback : context.callback_list) {
    const OrvRecomp::AttachedEvent& event = context.attached_events.at(callback.attached_event);
    const std::string& dependency = context.dependency_ids.at(event.dependency);
    uint64_t index = 0;
    bool found = false;
    if (dependency == "*") {
      const int64_t base = overlays::get_base_event_index(event.name);
      // A negative index means the event does not exist. The converted value is then meaningless,
      // but `found` stops it from being used.
      found = base >= 0;
      index = static_cast<uint64_t>(base);
    } else {
      OpenedMod* owner = dependency_mod(mod, dependency);
      if (owner == nullptr) {
        // A callback on an optional dependency that is not loaded is dropped without an error,
        // because its event cannot occur.
        auto it = declared.find(dependency);
        if (it != declared.end() && mod.mod_description.dependencies[it->second].optional)
          continue;
        parameter = "Failed to find callback dependency while loading code: " + dependency;
        return ModCodeFailure::InternalError;
      }
      found = find_mod_event(*owner, event.name, index);
    }
    if (!found) {
      parameter = dependency + ":" + event.name;
      return ModCodeFailure::CallbackEventMissing;
    }
    add_event_callback(index, mod_index, mod.code_handle->function_at(callback.mod_function));
  }
  return ModCodeFailure::Good;
}

ModCodeFailure ModManager::attach_mod_hooks(OpenedMod& mod, size_t mod_index, std::string& parameter) {
  for (const OrvRecomp::HookEntry& hook : mod.recompiler_context->hook_list) {
    // Builds the same key as place_mod_code did when it reserved the slots, so the lookup should
    // succeed. The two must be changed together.
    auto slot = hook_slots.find({hook.base_section_offset, hook.base_address, (hook.flags & kAtReturn) != 0});
    if (slot == hook_slots.end()) {
      parameter = "Failed to register hook";
      return ModCodeFailure::InternalError;
    }
    add_hook(slot->second, mod_index, mod.code_handle->function_at(hook.mod_function));
  }
  return ModCodeFailure::Good;
}

// Redirects game functions to the mod's versions, either through a section entry or by a jump
// written over the host function. Each function takes one replacement per load, and a second one
// fails with the id of the mod that came first.
ModCodeFailure ModManager::patch_replaced_functions(OpenedMod& mod, const BasePatched& base_patched,
                                                    std::string& parameter) {
  for (const OrvRecomp::ReplacementEntry& replacement : mod.recompiler_context->replacement_list) {
    recomp_func_t* replaced = overlays::get_function_by_rom(replacement.base_section_offset, replacement.base_address);
    if (replaced == nullptr) {
      parameter = game_function_text(replacement.base_section_offset, replacement.base_address);
      return ModCodeFailure::ReplacedFunctionMissing;
    }
    // base_patched is keyed by host function pointer, so it is tested against the function found
    // for the ROM offset and address, not against those two numbers.
    if ((replacement.flags & kReplaceBasePatched) == 0 && base_patched.count(replaced) != 0) {
      parameter = game_function_text(replacement.base_section_offset, replacement.base_address);
      return ModCodeFailure::PatchedByBase;
    }
    // A copy shares its host body with the other copies of its family: it is replaced
    // in its own section's entry, never by a jump over the shared body.
    const std::pair<uint32_t, uint32_t> place{replacement.base_section_offset, replacement.base_address};
    if (auto earlier = replaced_copies.find(place); earlier != replaced_copies.end()) {
      parameter = earlier->second;
      return ModCodeFailure::OtherModConflict;
    }
    // False means the function is not such a copy and has a host body of its own, so the code goes
    // on to the jump.
    if (replace_copy(place.first, place.second, mod.code_handle->function_at(replacement.mod_function))) {
      replaced_copies.emplace(place, mod.mod_description.mod_id);
      continue;
    }
    const uintptr_t entry = reinterpret_cast<uintptr_t>(replaced);
    if (auto earlier = patched_functions.find(entry); earlier != patched_functions.end()) {
      parameter = earlier->second.mod_id;
      return ModCodeFailure::OtherModConflict;
    }
    // The record is created and filled before the jump is written, so that an undo finds the
    // original bytes.
    PatchedFunction& record = patched_functions[entry];
    save_entry(entry, record);
    record.mod_id = mod.mod_description.mod_id;
    write_entry_jump(entry, mod.code_handle->function_at(replacement.mod_function));
  }
  return ModCodeFailure::Good;
}

// Replacements come last, so the host code is changed only for a mod whose references, imports,
// callbacks and hooks have been resolved. A failure leaves earlier steps in place, and
// load_mods_for_game then undoes the whole load.
ModCodeFailure ModManager::link_mod_code(OpenedMod& mod, size_t mod_index, const BasePatched& base_patched,
                                         std::string& parameter) {
  ModCodeHandle& code = *mod.code_handle;
  if (ModCodeFailure failure = code.resolve_game_references(*mod.recompiler_context, parameter);
      failure != ModCodeFailure::Good)
    return failure;
  if (ModCodeFailure failure = bind_mod_imports(mod, mod_index, parameter); failure != ModCodeFailure::Good)
    return failure;
  if (ModCodeFailure failure = attach_mod_callbacks(mod, mod_index, parameter); failure != ModCodeFailure::Good)
    return failure;
  if (ModCodeFailure failure = attach_mod_hooks(mod, mod_index, parameter); failure != ModCodeFailure::Good)
    return failure;
  // The recompiled code works out addresses in its own sections from these values, so they must be
  // set before it runs.
  for (size_t i = 0; i < mod.section_load_addresses.size(); ++i)
    code.set_section_load_address(i, mod.section_load_addresses[i]);
  return patch_replaced_functions(mod, base_patched, parameter);
}

// ---------------------------------------------------------------- hook callbacks' order

void ModManager::order_hook_callbacks() { sort_hook_slots(*this); }

// ---------------------------------------------------------------- the load

namespace {

// Each cartridge section's position among the sections, by its cartridge offset.
std::unordered_map<uint32_t, uint16_t> section_positions() {
  std::unordered_map<uint32_t, uint16_t> section_map;
  for (const auto& [section_rom, position] : overlays::sections_by_rom())
    section_map.emplace(section_rom, static_cast<uint16_t>(position));
  return section_map;
}

}  // namespace

// Takes the mods that belong to this game and are enabled by the user or automatically, in the
// order they were opened. The result holds indexes into opened_mods, so that vector must not be
// reordered during a load.
std::vector<size_t> ModManager::choose_mods_to_load(uint64_t game_index, std::vector<LoadFailureRecord>& failures) {
  std::vector<size_t> active;
  for (size_t index = 0; index < opened_mods.size(); ++index) {
    OpenedMod& mod = opened_mods[index];
    const std::string& id = mod.mod_description.mod_id;
    const auto& games = mod.mod_game_indices;
    if (std::find(games.begin(), games.end(), game_index) == games.end() ||
        (enabled_mods.count(id) == 0 && auto_enabled_mods.count(id) == 0))
      continue;
    active.push_back(index);
    // Entered before the mod is admitted, so it is listed even when admission fails. The caller
    // then stops the load, and release_loaded_mods clears the table.
    loaded_mods.emplace(id, index);
    std::printf("Loading mod %s\n", id.c_str());
    std::string parameter;
    if (ModLoadFailure failure = admit_mod_for_load(*this, mod, parameter); failure != ModLoadFailure::Good)
      failures.push_back({id, failure, parameter});
  }
  return active;
}

// A separate pass after the choosing, because a mod may depend on one that stands later in the
// order. One mod can add several failures.
void ModManager::check_dependencies_of(const std::vector<size_t>& active, std::vector<LoadFailureRecord>& failures) {
  for (size_t index : active) {
    std::vector<std::pair<ModLoadFailure, std::string>> problems;
    verify_dependencies(opened_mods[index], problems);
    for (auto& [failure, parameter] : problems)
      failures.push_back({opened_mods[index].mod_description.mod_id, failure, std::move(parameter)});
  }
}

std::vector<uint32_t> ModManager::place_code_mods(uint8_t* rdram, uint32_t load_address,
                                                  const std::unordered_map<uint32_t, uint16_t>& section_map,
                                                  bool hooks_available, uint32_t& ram_used,
                                                  std::vector<LoadFailureRecord>& failures) {
  // Indexed by position in opened_mods, not in code_mods, so entries of mods without code stay 0
  // and are not used.
  std::vector<uint32_t> base_event_index(opened_mods.size(), 0);
  uint32_t cursor = load_address;
  for (size_t index : code_mods) {
    // Read before place_mod_code adds the mod's own events. With 10 base events and a first mod
    // that has 3, the first mod starts at 10 and the second at 13.
    const uint64_t first_event = num_events;
    uint32_t span = 0;
    const ModCodeFailure failure =
        place_mod_code(rdram, section_map, opened_mods[index], cursor, hooks_available, span);
    if (failure != ModCodeFailure::Good) {
      failures.push_back({opened_mods[index].mod_description.mod_id, ModLoadFailure::CodeLoadFailed,
                          describe_mod_code_failure(failure)});
      // The cursor stays where it is, so the next mod is placed over whatever the failed one had
      // copied. The remaining mods are still tried in order to report their failures too.
      continue;
    }
    cursor += span;
    ram_used += span;
    base_event_index[index] = static_cast<uint32_t>(first_event);
  }
  return base_event_index;
}

void ModManager::link_code_mods(const std::vector<uint32_t>& base_event_index, const BasePatched& base_patched,
                                std::vector<LoadFailureRecord>& failures) {
  // Stages that run per code mod and fail it with the code failure and its detail.
  auto per_code_mod = [&](auto&& step) {
    for (size_t index : code_mods) {
      std::string parameter;
      const ModCodeFailure failure = step(index, parameter);
      if (failure != ModCodeFailure::Good)
        failures.push_back({opened_mods[index].mod_description.mod_id, ModLoadFailure::CodeLoadFailed,
                            with_detail(failure, parameter)});
    }
    return failures.empty();
  };
  // Handles are made for every code mod before the first one is linked, because imports and events
  // may point to a mod that comes later. Linking is skipped when a handle is missing, since it
  // uses the handles without testing them.
  if (!per_code_mod([&](size_t index, std::string& parameter) {
        return create_mod_code_handle(opened_mods[index], base_event_index[index], parameter);
      }))
    return;
  per_code_mod([&](size_t index, std::string& parameter) {
    return link_mod_code(opened_mods[index], index, base_patched, parameter);
  });
}

// Deals with hooks on functions that no mod replaces. Those functions are recompiled from the ROM
// image with the hook calls built in. Hooks already built into a replacement only get their slot
// type here.
std::vector<LoadFailureRecord> ModManager::recompile_unhandled_hooks(const BasePatched& base_patched,
                                                                     std::span<const uint8_t> rom) {
  std::vector<UnhandledHook> unhandled;
  for (const auto& [definition, slot] : hook_slots) {
    // Done for handled slots as well, before the filter, because each slot needs to know whether
    // it runs at entry or at return.
    set_hook_slot_type(slot, definition.at_return);
    if (!hook_slot_in_mod_code[slot])
      unhandled.push_back({definition.section_rom, definition.function_vram, definition.at_return, slot});
  }
  if (unhandled.empty())
    return {};
  // Brings the hooks of one function next to each other, so its entry and return hooks can be
  // treated together. The order between those two is left open.
  std::sort(unhandled.begin(), unhandled.end(), [](const UnhandledHook& a, const UnhandledHook& b) {
    return a.section_rom != b.section_rom ? a.section_rom < b.section_rom : a.function_vram < b.function_vram;
  });
  return recompile_hooked_functions(std::move(unhandled), base_patched, rom);
}

// Runs the load stage by stage and returns the failures of the first stage that has any, or an
// empty list on success. `ram_used` receives the guest memory taken by mod code and is 0 after a
// failed stage.
std::vector<LoadFailureRecord> ModManager::load_mods_for_game(const ModGameInfo& game, uint8_t* rdram,
                                                              int32_t load_address, uint32_t& ram_used) {
  ram_used = 0;
  num_events = overlays::base_event_count();
  code_mods.clear();

  std::vector<uint8_t> decompressed;
  std::span<const uint8_t> rom = rom_image();
  // For a compressed game `rom` views the local `decompressed`, which therefore has to live until
  // the end of the load. Without a decompressor both stay empty, hooks count as unavailable, and
  // mods that use them are refused.
  if (game.code_compressed) {
    if (game.decompress != nullptr)
      decompressed = game.decompress(rom_image());
    rom = decompressed;
  }
  const bool hooks_available = !rom.empty();
  // Taken before the mods are linked, so that it describes the base project's patches alone.
  const BasePatched base_patched = overlays::get_patched_base_functions();

  auto game_entry = mod_game_ids.find(game.mod_game_id);
  if (game_entry == mod_game_ids.end())
    return {{game.mod_game_id, ModLoadFailure::UnknownGame, {}}};
  const uint64_t game_index = game_entry->second;
  if (!patched_functions.empty()) {
    std::printf("Mods already loaded!\n");
    return {};
  }

  // Every stage runs for all mods it concerns, so that one load reports every failure
  // of its stage; a failed stage undoes what the load installed.
  std::vector<LoadFailureRecord> failures;
  auto stop = [&]() {
    ram_used = 0;
    // This clears the loaded mods but not `failures`, which is a local of the load and is returned
    // afterwards.
    release_loaded_mods();
    return failures;
  };
  const std::vector<size_t> active = choose_mods_to_load(game_index, failures);
  if (!failures.empty())
    return stop();
  check_dependencies_of(active, failures);
  if (!failures.empty())
    return stop();
  const std::vector<uint32_t> base_event_index = place_code_mods(
      rdram, static_cast<uint32_t>(load_address), section_positions(), hooks_available, ram_used, failures);
  if (!failures.empty())
    return stop();

  // Placement has fixed the numbers of events and hook slots by now. The tables get their size
  // here because linking stores callbacks by index.
  set_event_count(num_events);
  set_hook_slot_count(hook_slots.size());
  hook_slot_in_mod_code.assign(hook_slots.size(), false);
  link_code_mods(base_event_index, base_patched, failures);
  if (!failures.empty())
    return stop();
  // Runs after linking because only then is it known which slots were built into a mod's
  // replacement.
  failures = recompile_unhandled_hooks(base_patched, rom);
  if (!failures.empty())
    return stop();

  // Sorting waits until the last callback has been added, since callbacks of different mods may
  // share an event or a slot.
  sort_event_callbacks(*this);
  order_hook_callbacks();
  // Set only after every stage has succeeded. A failed stage leaves kNoModGame, set by
  // release_loaded_mods.
  loaded_mod_game = game_index;
  return {};
}

}  // namespace recomp::mods
