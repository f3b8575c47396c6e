/*
 * Answers questions about functions, symbols and sections from the tables held in the context,
 * without changing them. Unnamed functions get a name made from their address, and symbols out of
 * range get an empty record. The largest part resolves a call target, where section bounds,
 * movability and shared addresses decide whether one function can be named.
 */
#include "OrvRecomp/context.h"

#include <fmt/format.h>

namespace OrvRecomp {

namespace {

// Functions of the runtime's extra symbols have no words of their own and live here.
bool in_extra_symbol_range(uint32_t address) { return address >= 0x8F000000u && address <= 0x8FFFFFFFu; }

}  // namespace

// The section is appended only when several functions share an entry address, as in
// func_80001000_3, so that their names stay distinct. An index out of range throws from at().
std::string RecompilerContext::function_name(size_t index) const {
  const ModFunction& function = mod_functions.at(index);
  if (!function.name.empty())
    return function.name;
  const auto shared = functions_at_vram.find(function.entry_address);
  if (shared != functions_at_vram.end() && shared->second.size() > 1)
    return fmt::format("func_{:08X}_{}", function.entry_address, function.section);
  return fmt::format("func_{:08X}", function.entry_address);
}

// The shared empty record lets callers receive a reference for an index out of range.
const BaseSymbol& RecompilerContext::symbol_record(uint16_t section, size_t index) const {
  static const BaseSymbol missing{};
  if (section == IMPORT_SECTION)
    return index < imported_symbols.size() ? imported_symbols[index] : missing;
  if (section == EVENT_SECTION)
    return index < mod_events.size() ? mod_events[index] : missing;
  return index < base_symbols.size() ? base_symbols[index] : missing;
}

// The order matters: the override applies even to the absolute section, and the special sections
// are settled before the number is used as an index.
bool RecompilerContext::base_section_movable(uint16_t section) const {
  if (treat_base_sections_movable)
    return true;
  if (section == ABSOLUTE_SECTION)
    return false;
  if (section == IMPORT_SECTION || section == EVENT_SECTION)
    return true;
  return section < base_sections.size() && base_sections[section].movable;
}

FunctionLookupResult RecompilerContext::find_function_by_vram(uint16_t expected_section, uint32_t target,
                                                              size_t& function) const {
  if (lookup_all_calls)
    return FunctionLookupResult::ambiguous;
  bool in_expected = false;
  if (expected_section < mod_sections.size()) {
    const ModSection& section = mod_sections[expected_section];
    // The subtraction is unsigned, so a target below the section wraps to a huge value and fails
    // the same single comparison.
    in_expected = target - section.link_address < section.size;
  }
  // Kept per thread so that steady-state lookups allocate nothing.
  thread_local std::vector<size_t> candidates;
  candidates.clear();
  bool same_section = false;
  const auto found = functions_at_vram.find(target);
  if (found != functions_at_vram.end()) {
    for (size_t index : found->second) {
      const ModFunction& candidate = mod_functions[index];
      if (candidate.code_words.empty() && !in_extra_symbol_range(candidate.entry_address))
        continue;
      if (candidate.section == expected_section) {
        // A match in the caller's own section outranks the rest and replaces them.
        candidates.assign(1, index);
        same_section = true;
        break;
      }
      // A movable section's link address does not tell where it lies at run time, so its functions
      // cannot be matched by address.
      if (candidate.section < mod_sections.size() && !mod_sections[candidate.section].movable)
        candidates.push_back(index);
    }
  }
  if (in_expected) {
    // Matches from other sections are ignored for an address inside the caller's own section.
    if (!same_section)
      return FunctionLookupResult::static_in_section;
    function = candidates.front();
    return FunctionLookupResult::found;
  }
  if (candidates.empty())
    return FunctionLookupResult::not_found;
  if (candidates.size() == 1) {
    function = candidates.front();
    return FunctionLookupResult::found;
  }
  return FunctionLookupResult::ambiguous;
}

}  // namespace OrvRecomp
