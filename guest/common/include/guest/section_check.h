#pragma once

// How far the section table is from the game's whole image: the game's rows checked
// against each other, and the assembled table reported by family.

#include <span>
#include <string>
#include <vector>

#include "guest/section.h"

namespace guest {

// The game's totals: the main section's row and functions, all functions, and the
// sections that hold none.
inline constexpr uint32_t kMainSectionRom = 0x1000;
inline constexpr addr_t kMainSectionAddress = 0x80025C00;
inline constexpr uint32_t kMainSectionSize = 0x749B0;
inline constexpr size_t kMainSectionFunctions = 1199;
inline constexpr size_t kFunctionTotal = 12237;
inline constexpr size_t kSectionsWithoutFunctions = 20;

// Faults of the rows themselves: numbers out of order, cartridge starts that do not
// rise with the number or are used twice, overlapping ranges, indices that do not
// rise, load addresses off their family's rule.
std::vector<std::string> check_code_section_rows(std::span<const CodeSectionRow> rows);

// What the table holds of one family, and how its rows get their cartridge range.
struct FamilyReport {
  size_t rows = 0;
  size_t bound = 0;       // by the table: start and size
  size_t catalogued = 0;  // bound at start-up by the family's catalogue
  size_t unknown = 0;     // no start and no catalogue
  size_t unsized = 0;     // a start but no size, and no catalogue
  size_t functions = 0;
  size_t rows_with_functions = 0;
  SectionCatalogue catalogue = SectionCatalogue::kNone;
  std::vector<size_t> unknown_rows, unsized_rows;
};

struct SectionCheck {
  std::vector<std::string> errors;     // a wrong table: faulty rows, duplicates, misplaced functions
  std::vector<std::string> report;     // per family, then the totals
  std::vector<FamilyReport> families;  // by SectionFamily
  bool complete = false;               // every row bound by the table or a catalogue, every total met
};

SectionCheck check_section_table(const SectionTable& table);

}  // namespace guest
