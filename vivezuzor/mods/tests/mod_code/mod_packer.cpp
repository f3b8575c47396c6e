/*
 * Turns a linked ELF and a pack description into the symbol file and code image of a code mod. The
 * ELF is first read into a context, whose relocations against undefined functions are then
 * redirected, by function name, to an event, a game function or an import. Exports, hooks,
 * replacements and callbacks follow as indices into the mod's function list. Names are needed for
 * each of these lookups, so they are cleared just before the context is serialized.
 */
#include "mod_packer.h"

#include <algorithm>

#include "OrvRecomp/symbol_file.h"
#include "OrvRecomp/testing/mod_image.h"

namespace mod_testing {

namespace {

using namespace OrvRecomp;

// The id list and the two lookup vectors grow together, so an index returned here is valid in each
// of them. An import and a callback that both name "." get the same index.
size_t dependency_index(RecompilerContext& context, const std::string& id) {
  auto it = context.dependency_index_by_id.find(id);
  if (it != context.dependency_index_by_id.end())
    return it->second;
  const size_t index = context.dependency_ids.size();
  context.dependency_ids.push_back(id);
  context.dependency_index_by_id[id] = index;
  context.imported_symbol_lookup.emplace_back();
  context.attached_event_lookup.emplace_back();
  return index;
}

// A linear search by name, where the first match wins. On failure `index` stays unset and `error`
// is filled, so callers must test the result before using it.
bool function_index(const RecompilerContext& context, const std::string& name, uint32_t& index, std::string& error) {
  for (size_t i = 0; i < context.mod_functions.size(); ++i) {
    if (context.mod_functions[i].name == name) {
      index = static_cast<uint32_t>(i);
      return true;
    }
  }
  error = "no function " + name;
  return false;
}

}  // namespace

std::vector<uint8_t> symbols_of(const RecompilerContext& context) { return serialize_symbol_file(context); }

PackedMod pack_mod(const std::vector<uint8_t>& elf, const PackSpec& pack_spec, std::string& error) {
  PackedMod packed;
  RecompilerContext& context = packed.context;
  context = OrvRecomp::testing::context_from_elf(elf, "", error);
  if (!error.empty())
    return {};
  // The reader gave every undefined function to the game; sort them out again.
  const std::vector<ImportedSymbol> undefined = std::move(context.imported_symbols);
  // The relocations still hold indices into the old import list, now kept in `undefined`; the
  // lists below are rebuilt from empty so that new indices start at 0.
  context.imported_symbols.clear();
  context.dependency_ids.clear();
  context.dependency_index_by_id.clear();
  context.imported_symbol_lookup.clear();
  context.attached_event_lookup.clear();
  std::map<std::string, uint32_t> import_of;
  // Events are added in the description's order, because a relocation to an event stores its
  // position in that list.
  for (const std::string& event : pack_spec.events) {
    ModEvent record;
    record.name = event;
    record.section = EVENT_SECTION;
    context.mod_events.push_back(record);
  }
  for (ModSection& section : context.mod_sections) {
    for (Relocation& reloc : section.relocations) {
      if (reloc.target_section_id != IMPORT_SECTION)
        continue;
      const std::string name = undefined.at(reloc.symbol).name;
      // The order of the tests decides: a name listed as an event is never looked up as a game
      // function or an import.
      if (auto event = std::find(pack_spec.events.begin(), pack_spec.events.end(), name); event != pack_spec.events.end()) {
        reloc.target_section_id = EVENT_SECTION;
        reloc.symbol = static_cast<uint32_t>(event - pack_spec.events.begin());
        continue;
      }
      if (auto game = pack_spec.game_functions.find(name); game != pack_spec.game_functions.end()) {
        // Game functions of one section share a base section entry, found by its ROM address. For
        // game_twice, with section_rom 0x03F00000 and offset 0x80, the relocation gets that
        // entry's index and target offset 0x80.
        size_t base = 0;
        while (base < context.base_sections.size() &&
               context.base_sections[base].image_offset != game->second.section_rom)
          ++base;
        if (base == context.base_sections.size())
          context.base_sections.push_back({game->second.section_rom, true});
        reloc.target_section_id = static_cast<uint16_t>(base);
        reloc.target_offset = game->second.offset;
        reloc.symbol = 0;
        continue;
      }
      // Several calls of one function give several relocations but one import record.
      auto known = import_of.find(name);
      if (known == import_of.end()) {
        auto from = pack_spec.imports.find(name);
        ImportedSymbol symbol;
        symbol.name = name;
        symbol.section = IMPORT_SECTION;
        symbol.is_code = true;
        symbol.dependency = dependency_index(context, from == pack_spec.imports.end() ? "*" : from->second);
        // The index is the list's size before the push below, so the record must be appended last.
        known = import_of.emplace(name, static_cast<uint32_t>(context.imported_symbols.size())).first;
        context.imported_symbol_lookup[symbol.dependency][name] = known->second;
        context.imported_symbols.push_back(symbol);
      }
      reloc.symbol = known->second;
    }
  }
  for (const std::string& name : pack_spec.exports) {
    uint32_t index;
    if (!function_index(context, name, index, error))
      return {};
    context.export_list.push_back(index);
  }
  for (const HookSpec& hook : pack_spec.hooks) {
    uint32_t index;
    if (!function_index(context, hook.function, index, error))
      return {};
    context.hook_list.push_back({index, hook.section_rom, hook.vram, hook.flags});
  }
  for (const HookSpec& replacement : pack_spec.replacements) {
    uint32_t index;
    if (!function_index(context, replacement.function, index, error))
      return {};
    context.replacement_list.push_back({index, replacement.section_rom, replacement.vram, replacement.flags});
  }
  for (const CallbackSpec& callback : pack_spec.callbacks) {
    uint32_t index;
    if (!function_index(context, callback.function, index, error))
      return {};
    const size_t dependency = dependency_index(context, callback.dependency);
    // Both this lookup and the callback record take the size before the push as the new event's
    // index.
    context.attached_event_lookup[dependency][callback.event] = context.attached_events.size();
    context.callback_list.push_back({index, context.attached_events.size()});
    context.attached_events.push_back({dependency, callback.event});
  }
  // Offsets are keyed by name, so they are taken before the names are cleared. A function linked
  // at 0x80A00040 in a section linked at 0x80A00000 gets 0x40.
  for (const ModFunction& function : context.mod_functions)
    packed.offsets[function.name] = function.entry_address - context.mod_sections.at(function.section).link_address;
  // Only exported functions keep their names in a symbol file.
  for (size_t i = 0; i < context.mod_functions.size(); ++i) {
    if (std::find(context.export_list.begin(), context.export_list.end(), i) == context.export_list.end())
      context.mod_functions[i].name.clear();
  }
  packed.symbols = serialize_symbol_file(context);
  packed.binary = context.code_image;
  if (packed.symbols.empty())
    error = "the symbol file could not be written";
  return packed;
}

}  // namespace mod_testing
