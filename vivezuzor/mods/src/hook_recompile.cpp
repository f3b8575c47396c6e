// Hooks on game functions that no mod replaces: the hooked functions are recompiled
// from the cartridge bytes with the hook calls inserted, and their host entries jump
// to the new copies. Hooks on functions that the program's own patch code replaces are
// applied to those patch functions, recompiled from the patch code image.

#include <algorithm>
#include <cstring>

#include "recomp/mods/code_patch.h"
#include "recomp/mods/mod_manager.h"

namespace recomp::mods {

namespace {

using BasePatched = std::unordered_map<recomp_func_t*, overlays::PatchFunctionRef>;

// The functions of one recompilation, grouped by section.
struct HookRecompileSet {
  // A section's place in `sections` becomes its index in the recompiler context, while `index` is
  // its position in the runtime's tables. The list of section indices passed to the live handle
  // ties the two together.
  struct Section {
    uint32_t rom;
    uint32_t vram;
    uint16_t index;
    size_t first_function;
    bool has_relocations;
    std::vector<RelocEntry> relocations;  // inside the set's functions of this section
  };
  // The place in `functions` is a shared key: the hook maps use it, the context's functions are
  // built in the same order, and function_at is called with it. Skipping or reordering entries in
  // one of them would join hooks and jumps to the wrong functions.
  struct Function {
    size_t section;
    uint32_t offset;
    uint32_t size;
    recomp_func_t* replaced;  // the host function whose entry is redirected
    bool copy;                // a copy of a shared body: its section's entry is replaced instead
  };
  // Set aside while the game's hooks are collected, then turned into an ordinary hook on the patch
  // function, with its slot and its entry or return side unchanged.
  struct BasePatchedHook {
    overlays::PatchFunctionRef patch;
    bool at_return;
    size_t slot;
  };
  std::vector<Section> sections;
  std::vector<Function> functions;
  // Each maps a place in `functions` to a hook slot. A function can have one hook of each kind; a
  // second of the same kind would overwrite the first.
  HookMap entry_hooks, return_hooks;
  std::vector<BasePatchedHook> base_patched_hooks;
};

// The runtime's tables of one family of sections: the game's or the patch code's.
struct SectionFamily {
  // A position is valid only within its own family: the same number names different sections in
  // the game's tables and in the patch code's.
  const std::unordered_map<uint32_t, size_t>& by_rom;
  uint32_t (*vram)(size_t position);
  std::span<const RelocEntry> (*relocations)(size_t position);
  bool (*entry)(size_t position, uint32_t offset, FuncEntry& out);
};

uint32_t game_vram(size_t position) { return overlays::get_section_guest_address(position); }
uint32_t patch_vram(size_t position) {
  return static_cast<uint32_t>(overlays::get_patch_section_guest_address(position));
}

// Walks the sorted hooks into `set`; hooks of one function share its entry.
std::vector<LoadFailureRecord> collect_hooked_functions(const std::vector<ModManager::UnhandledHook>& hooks,
                                                        const SectionFamily& family, const BasePatched* base_patched,
                                                        HookRecompileSet& set) {
  // The first hook that cannot be placed ends the collection with this one record, so later
  // failures are not reported.
  auto fail = [](ModCodeFailure failure, const ModManager::UnhandledHook& hook) {
    return std::vector<LoadFailureRecord>{
        {"", ModLoadFailure::CodeLoadFailed,
         describe_mod_code_failure(failure) + ":" + game_function_text(hook.section_rom, hook.function_vram)}};
  };
  // These carry over from one hook to the next, so that a second hook on the same function reuses
  // the first lookup. Each hook is compared only with the one before it, so the input must be
  // sorted by section and then by function address; otherwise a section or function would be
  // entered twice.
  size_t position = 0;
  bool function_base_patched = false;
  overlays::PatchFunctionRef patch{};
  for (size_t i = 0; i < hooks.size(); ++i) {
    const ModManager::UnhandledHook& hook = hooks[i];
    const bool new_section = i == 0 || hook.section_rom != hooks[i - 1].section_rom;
    if (new_section) {
      auto found = family.by_rom.find(hook.section_rom);
      if (found == family.by_rom.end())
        return fail(ModCodeFailure::HookedFunctionMissing, hook);
      position = found->second;
      set.sections.push_back({hook.section_rom,
                              family.vram(position),
                              static_cast<uint16_t>(position),
                              set.functions.size(),
                              !family.relocations(position).empty(),
                              {}});
    }
    // The section has to be tested as well, because overlays can share guest addresses: two
    // neighbouring hooks may have the same function_vram in different sections.
    if (new_section || hook.function_vram != hooks[i - 1].function_vram) {
      FuncEntry entry{};
      const uint32_t offset = hook.function_vram - set.sections.back().vram;
      if (!family.entry(position, offset, entry))
        return fail(ModCodeFailure::HookedFunctionMissing, hook);
      // Without a size there are no instruction words to recompile.
      if (entry.size == 0)
        return fail(ModCodeFailure::NotHookable, hook);
      // The map is keyed by host function. The pass over the patch code gives no map, so all its
      // functions are recompiled directly and none is deferred again.
      auto patched = base_patched != nullptr ? base_patched->find(entry.function) : BasePatched::const_iterator{};
      function_base_patched = base_patched != nullptr && patched != base_patched->end();
      if (function_base_patched)
        patch = patched->second;
      else
        set.functions.push_back({set.sections.size() - 1, entry.offset, entry.size, entry.function, entry.data != 0});
      for (const RelocEntry& reloc : family.relocations(position)) {
        // The lower bound is tested first, so the subtraction cannot wrap. For a function at 0x100
        // of size 0x20, a relocation at 0x11c is kept and one at 0x120 is not.
        if (reloc.offset >= entry.offset && reloc.offset - entry.offset < entry.size)
          set.sections.back().relocations.push_back(reloc);
      }
    }
    // The current function is the last one in set.functions, hence size() - 1 as the key. An entry
    // and a return hook on the first function and an entry hook on the second give the keys 0, 0
    // and 1.
    if (function_base_patched)
      set.base_patched_hooks.push_back({patch, hook.at_return, hook.slot});
    else
      (hook.at_return ? set.return_hooks : set.entry_hooks)[set.functions.size() - 1] = hook.slot;
  }
  return {};
}

// False when a function's words lie outside the code bytes.
bool build_hook_recompile_context(const HookRecompileSet& set, std::span<const uint8_t> code,
                                  OrvRecomp::RecompilerContext& context) {
  context = OrvRecomp::RecompilerContext{};
  context.code_image.assign(code.begin(), code.end());
  for (size_t k = 0; k < set.sections.size(); ++k) {
    const HookRecompileSet::Section& s = set.sections[k];
    OrvRecomp::ModSection section;
    section.image_offset = s.rom;
    section.link_address = s.vram;
    section.size = 0;
    section.name = "patch_section_" + std::to_string(k);
    section.movable = s.has_relocations;
    for (const RelocEntry& r : s.relocations) {
      OrvRecomp::Relocation reloc;
      // Turns the offset within the section into a guest address: 0x80001000 and 0x11c give
      // 0x8000111c.
      reloc.address = s.vram + r.offset;
      reloc.target_offset = r.target_section_offset;
      reloc.symbol = r.target_section == OrvRecomp::EVENT_SECTION ? r.target_section_offset : 0;
      reloc.target_section_id = r.target_section;
      reloc.kind = r.type;
      // The target ids are positions in the runtime's tables, not in this context's sections, so
      // each relocation is marked as a reference.
      reloc.to_reference = true;
      section.relocations.push_back(reloc);
    }
    context.mod_sections.push_back(std::move(section));
    context.functions_per_section.emplace_back();
  }
  for (size_t j = 0; j < set.functions.size(); ++j) {
    const HookRecompileSet::Function& f = set.functions[j];
    const HookRecompileSet::Section& s = set.sections[f.section];
    // The sum is made in 64 bits so that it cannot wrap, and the start is tested before it is
    // subtracted from the size. With 0x1000 bytes of code, a function at 0xff0 passes with size
    // 0x10 and fails with size 0x14.
    const uint64_t at = uint64_t{s.rom} + f.offset;
    if (at > code.size() || f.size > code.size() - at)
      return false;
    OrvRecomp::ModFunction function;
    function.entry_address = s.vram + f.offset;
    function.image_offset = static_cast<uint32_t>(at);
    // Size 0x20 gives 8 words, copied in the byte order they have in the code image.
    function.code_words.resize(f.size / 4);
    std::memcpy(function.code_words.data(), code.data() + at, function.code_words.size() * 4);
    function.name = "patch_function_" + std::to_string(j);
    function.section = static_cast<uint16_t>(f.section);
    context.functions_per_section[f.section].push_back(j);
    // Holds a list for each address, since functions of different overlays can start at the same
    // guest address.
    context.functions_at_vram[function.entry_address].push_back(j);
    context.mod_functions.push_back(std::move(function));
  }
  return true;
}

}  // namespace

// Recompiles one set and redirects its functions' host entries to the new code; the
// redirected bytes are kept so that unloading mods writes them back.
static std::unique_ptr<ModCodeHandle> compile_and_install_hooked_functions(
    const HookRecompileSet& set, std::span<const uint8_t> code, std::map<uintptr_t, PatchedFunction>& redirects) {
  OrvRecomp::RecompilerContext context;
  if (!build_hook_recompile_context(set, code, context))
    return nullptr;
  context.treat_base_sections_movable = true;
  context.lookup_all_calls = true;
  std::vector<uint64_t> section_indices;
  for (const HookRecompileSet::Section& section : set.sections)
    section_indices.push_back(section.index);
  // The closing `true` marks these as game sections: the handle keeps no load addresses of its own
  // and uses the runtime's table for local sections too.
  auto handle = std::make_unique<LiveRecompilerCodeHandle>(context, runtime_entry_points(0), set.entry_hooks,
                                                           set.return_hooks, std::move(section_indices), true);
  std::string error;
  // Validity and game calls are settled before the first entry is touched, so a failure here
  // leaves the host functions as they were.
  if (!handle->is_valid() || handle->resolve_game_references(context, error) != ModCodeFailure::Good)
    return nullptr;
  for (size_t i = 0; i < set.functions.size(); ++i) {
    const HookRecompileSet::Function& function = set.functions[i];
    if (function.copy) {
      // The other copies of the body keep it: only this section's entry changes.
      if (!overlays::replace_section_function(set.sections[function.section].index, function.offset,
                                              handle->function_at(i)))
        return nullptr;
      continue;
    }
    const uintptr_t entry = reinterpret_cast<uintptr_t>(set.functions[i].replaced);
    // Saved only the first time. If the entry were redirected again, it would already hold a jump,
    // and saving that would lose the original bytes.
    if (redirects.count(entry) == 0) {
      PatchedFunction& record = redirects[entry];
      std::memcpy(record.saved, reinterpret_cast<const void*>(entry), kPatchWindow);
    }
    write_entry_jump(entry, handle->function_at(i));
  }
  return handle;
}

// Works in up to two passes that share hook_redirects. The first collects the hooks on game
// functions, recompiles those functions from `rom`, and sets aside the hooks whose host function
// is in `base_patched`. The second restates those as hooks on the patch code and recompiles from
// the patch image. A failure in either pass returns at once, without undoing what an earlier pass
// installed.
std::vector<LoadFailureRecord> ModManager::recompile_hooked_functions(std::vector<UnhandledHook> hooks,
                                                                      const BasePatched& base_patched,
                                                                      std::span<const uint8_t> rom) {
  const std::vector<LoadFailureRecord> internal = {
      {"", ModLoadFailure::CodeLoadFailed, describe_mod_code_failure(ModCodeFailure::InternalError)}};
  const SectionFamily game{overlays::sections_by_rom(), game_vram, overlays::get_section_relocations,
                           overlays::find_function_entry};
  HookRecompileSet game_set;
  if (auto failures = collect_hooked_functions(hooks, game, &base_patched, game_set); !failures.empty())
    return failures;
  // Empty when all the hooked functions are ones that the patch code replaces; there is then
  // nothing to recompile from the cartridge.
  if (!game_set.functions.empty()) {
    regenerated_game_code = compile_and_install_hooked_functions(game_set, rom, hook_redirects);
    if (regenerated_game_code == nullptr)
      return internal;
  }
  if (!game_set.base_patched_hooks.empty()) {
    std::vector<UnhandledHook> patch_hooks;
    for (const HookRecompileSet::BasePatchedHook& hook : game_set.base_patched_hooks) {
      FuncEntry entry{};
      // Rewrites the patch section and function number as the ROM and guest addresses that
      // collect_hooked_functions expects. A patch section at 0x80400000 and an entry offset of
      // 0x120 give 0x80400120, from which the collection gets 0x120 back.
      if (!overlays::patch_function_entry_at(hook.patch.patch_section, hook.patch.function_number, entry))
        return internal;
      const uint32_t vram = patch_vram(hook.patch.patch_section);
      patch_hooks.push_back({static_cast<uint32_t>(overlays::get_patch_section_rom(hook.patch.patch_section)),
                             vram + entry.offset, hook.at_return, hook.slot});
    }
    // The hooks arrive in the order of the game's functions, which says nothing about their order
    // in the patch code. Sorting brings the hooks of one section and one function together again,
    // as the collection requires.
    std::sort(patch_hooks.begin(), patch_hooks.end(), [](const UnhandledHook& a, const UnhandledHook& b) {
      return a.section_rom != b.section_rom ? a.section_rom < b.section_rom : a.function_vram < b.function_vram;
    });
    const SectionFamily patch{overlays::patch_sections_by_rom(), patch_vram, overlays::get_patch_section_relocations,
                              overlays::find_patch_function_entry};
    HookRecompileSet patch_set;
    if (auto failures = collect_hooked_functions(patch_hooks, patch, nullptr, patch_set); !failures.empty())
      return failures;
    regenerated_patch_code = compile_and_install_hooked_functions(patch_set, overlays::patch_blob(), hook_redirects);
    if (regenerated_patch_code == nullptr)
      return internal;
  }
  return {};
}

}  // namespace recomp::mods
