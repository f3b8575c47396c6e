#pragma once

// Everything the mod code recompiler knows about the code of one mod: its sections and
// functions with their instruction words, the relocations inside the sections, the base
// program's sections and symbols the mod may refer to, its dependencies, imports and
// events, the base-program functions it replaces or hooks, its exports and its code
// image. The symbol-file reader fills most of it; the mod manager owns it, sets its
// switches and copies the code image in; the function recompiler only reads it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace OrvRecomp {

// Section indices above every real one.
inline constexpr uint16_t ABSOLUTE_SECTION = 0xFFFE;  // an absolute target, never relocated
inline constexpr uint16_t IMPORT_SECTION = 0xFFFD;    // the symbol indexes imported_symbols
inline constexpr uint16_t EVENT_SECTION = 0xFFFC;     // the symbol indexes mod_events

// MIPS ELF relocation numbers.
inline constexpr uint8_t R_MIPS_32 = 2;
inline constexpr uint8_t R_MIPS_26 = 4;
inline constexpr uint8_t R_MIPS_HI16 = 5;
inline constexpr uint8_t R_MIPS_LO16 = 6;

struct Relocation {
  uint32_t address = 0;        // guest address of the relocated instruction or word
  uint32_t target_offset = 0;  // offset of the target inside its section
  uint32_t symbol = 0;         // import or event index for the two symbol sections
  uint16_t target_section_id = 0;
  uint8_t kind = 0;
  bool to_reference = false;  // target_section_id names a base section or a special one
};

struct ModSection {
  uint32_t image_offset = 0;  // where the section's bytes start in the code image
  uint32_t link_address = 0;
  uint32_t size = 0;
  uint32_t zero_fill_size = 0;  // zero bytes that follow the section when it is loaded
  std::vector<Relocation> relocations;
  std::string name;
  bool movable = false;
  bool at_link_address = false;
  bool shared_load = false;
  std::optional<uint32_t> gp_value;
};

struct ModFunction {
  uint32_t entry_address = 0;
  uint32_t image_offset = 0;
  std::vector<uint32_t> code_words;  // as in the image: big-endian MIPS words
  std::string name;                  // empty unless known (an export's name)
  uint16_t section = 0;
  bool skip_body = false;                               // generate only the start and the end
  std::unordered_map<int32_t, std::string> text_hooks;  // C text before instruction i (-1: before the first)
};

struct BaseSection {
  uint32_t image_offset = 0;  // the section's ROM address
  bool movable = false;
};

struct BaseSymbol {
  std::string name;
  uint16_t section = 0;
  uint32_t offset = 0;
  bool is_code = false;
};

struct ImportedSymbol : BaseSymbol {
  size_t dependency = 0;
};

using ModEvent = BaseSymbol;

struct SymbolLocation {
  uint16_t section = 0;
  size_t index = 0;
};

struct AttachedEvent {
  size_t dependency = 0;
  std::string name;
};

struct ReplacementEntry {
  uint32_t mod_function = 0;
  uint32_t base_section_offset = 0;  // ROM address of the replaced function's section
  uint32_t base_address = 0;
  uint32_t flags = 0;  // bit 0: may replace a function the base program has patched
};

struct HookEntry {
  uint32_t mod_function = 0;
  uint32_t base_section_offset = 0;
  uint32_t base_address = 0;
  uint32_t flags = 0;  // bit 0: at return
};

struct CallbackEntry {
  size_t mod_function = 0;
  size_t attached_event = 0;
};

enum class FunctionLookupResult : int { not_found = 0, found = 1, static_in_section = 2, ambiguous = 3 };

struct RecompilerContext {
  std::vector<BaseSection> base_sections;
  std::vector<BaseSymbol> base_symbols;
  std::unordered_map<std::string, SymbolLocation> base_symbol_lookup;  // also every mod event
  bool treat_base_sections_movable = false;
  std::vector<ModSection> mod_sections;
  std::vector<ModFunction> mod_functions;
  std::vector<std::vector<size_t>> functions_per_section;
  std::unordered_map<uint32_t, std::vector<size_t>> functions_at_vram;
  std::unordered_map<uint16_t, uint16_t> section_remap;
  std::vector<uint8_t> code_image;
  bool skip_reference_addend_check = true;
  bool lookup_all_calls = false;
  std::vector<std::string> dependency_ids;
  std::unordered_map<std::string, size_t> dependency_index_by_id;
  std::vector<ImportedSymbol> imported_symbols;
  std::vector<AttachedEvent> attached_events;
  std::vector<std::unordered_map<std::string, size_t>> attached_event_lookup;
  std::vector<std::unordered_map<std::string, size_t>> imported_symbol_lookup;
  std::vector<ReplacementEntry> replacement_list;
  std::vector<size_t> export_list;
  std::vector<CallbackEntry> callback_list;
  std::vector<ModEvent> mod_events;
  std::vector<HookEntry> hook_list;
  bool trace_entries = false;

  // The record of a symbol: an import, an event or a base symbol, by section.
  const BaseSymbol& symbol_record(uint16_t section, size_t index) const;
  bool base_section_movable(uint16_t section) const;
  // Which function a call target names when it is expected in `expected_section`;
  // `function` is set only with `found`.
  FunctionLookupResult find_function_by_vram(uint16_t expected_section, uint32_t target, size_t& function) const;
  // The name generated code gives mod function `index`: its symbol's, else its address
  // ("func_80A00010", with "_<section>" when functions of two sections share it).
  std::string function_name(size_t index) const;
};

}  // namespace OrvRecomp
