/*
 * Checks that the table of code sections is consistent with itself and measures how far a given
 * section table fills it. check_code_section_rows looks at the rows alone and returns a message
 * for each broken rule. check_section_table joins those messages with the errors the given table
 * carries, tallies its entries by family and turns the tallies into report lines. Its complete
 * flag needs an empty error list and totals equal to the expected constants.
 */
#include "guest/section_check.h"

#include <algorithm>

#include "formatted.h"

namespace guest {

namespace {

// "9-13, 712-731" for a rising list of numbers.
std::string number_ranges(const std::vector<size_t>& numbers) {
  std::string out;
  for (size_t i = 0; i < numbers.size();) {
    // j ends on the last number of the run that starts at i, so 9, 10, 11, 13 becomes "9-11, 13".
    // The list must rise: 10, 9 would come out as two single numbers.
    size_t j = i;
    while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1)
      ++j;
    if (!out.empty())
      out += ", ";
    out += j == i ? std::to_string(numbers[i]) : std::to_string(numbers[i]) + "-" + std::to_string(numbers[j]);
    i = j + 1;
  }
  return out.empty() ? "none" : out;
}

bool known(uint32_t value) { return value != kUnknown; }

std::string count(size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

// Carries on after a fault, so one call reports them all. A row is compared with the nearest
// earlier row that has a start, or an index, which lets rows without one lie between them.
std::vector<std::string> check_code_section_rows(std::span<const CodeSectionRow> rows) {
  std::vector<std::string> errors;
  const CodeSectionRow* previous = nullptr;  // the last row with a start
  const CodeSectionRow* indexed = nullptr;   // the last row with an index
  for (size_t i = 0; i < rows.size(); ++i) {
    const CodeSectionRow& row = rows[i];
    if (row.number != i)
      errors.push_back(formatted("row %zu is numbered %u", i, row.number));
    if (!follows_family_rule(row)) {
      errors.push_back(formatted("section %u: load address 0x%08X is not that of its family (%s)", row.number,
                                 row.address, family_name(row.family)));
    }
    if (row.index != kNoIndex) {
      if (row.index >= kSectionTotal)
        errors.push_back(formatted("section %u: index %u is not below %zu", row.number, row.index, kSectionTotal));
      // Indexes may skip values but must rise strictly, so a repeated one is reported too. The row
      // becomes the next reference even when it fails.
      if (indexed != nullptr && row.index <= indexed->index) {
        errors.push_back(formatted("section %u: index %u does not rise after section %u's %u", row.number, row.index,
                                   indexed->number, indexed->index));
      }
      indexed = &row;
    }
    if (!known(row.rom))
      continue;
    // The sum is taken in 64 bits because 32 would wrap: 0xFFFFFFF0 plus 0x20 gives 0x100000010
    // and is reported, while a range ending exactly at 0x100000000 passes.
    if (known(row.size) && uint64_t{row.rom} + row.size > 0x100000000)
      errors.push_back(formatted("section %u: its range passes the end of the address space", row.number));
    if (previous != nullptr) {
      if (row.rom == previous->rom) {
        errors.push_back(formatted("section %u: cartridge start 0x%08X is also section %u's", row.number, row.rom,
                                   previous->number));
      } else if (row.rom < previous->rom) {
        errors.push_back(formatted("section %u: cartridge start 0x%08X lies before section %u's 0x%08X", row.number,
                                   row.rom, previous->number, previous->rom));
      } else if (known(previous->size) && uint64_t{previous->rom} + previous->size > row.rom) {
        // Ranges may touch but not overlap: a section at 0x1000 of 0x749B0 bytes ends at 0x759B0,
        // and the next may start right there. If the earlier size is unknown, only the order of
        // the starts is checked.
        errors.push_back(formatted("section %u: cartridge start 0x%08X lies inside section %u (0x%08X, 0x%X bytes)",
                                   row.number, row.rom, previous->number, previous->rom, previous->size));
      }
    }
    previous = &row;
  }
  return errors;
}

SectionCheck check_section_table(const SectionTable& table) {
  SectionCheck check;
  const std::span<const CodeSectionRow> rows = code_section_rows();
  check.errors = check_code_section_rows(rows);
  // The general rules accept any start and size that keep the order, so the main section's values
  // are held against their constants here.
  if (rows[0].rom != kMainSectionRom || rows[0].size != kMainSectionSize || rows[0].address != kMainSectionAddress)
    check.errors.push_back("the main section's row differs from ROM 0x1000, 0x749B0 bytes at 0x80025C00");
  check.errors.insert(check.errors.end(), table.errors.begin(), table.errors.end());
  check.families.resize(kSectionFamilyCount);

  size_t functions = 0, empty = 0, game_rows = 0;
  size_t main_functions = 0;
  for (size_t i = 0; i < table.sections.size(); ++i) {
    // numbers runs parallel to sections; the number serves directly as a row index because row i
    // describes section i.
    const size_t number = table.numbers[i];
    if (number >= rows.size())
      continue;  // a test's own section
    ++game_rows;
    const CodeSectionRow& row = rows[number];
    const SectionTableEntry& entry = table.sections[i];
    FamilyReport& family = check.families[static_cast<size_t>(row.family)];
    ++family.rows;
    family.functions += entry.function_count;
    family.rows_with_functions += entry.function_count != 0;
    functions += entry.function_count;
    empty += entry.function_count == 0;
    if (number == 0)
      main_functions = entry.function_count;
    // The order of these tests puts each row in exactly one group. A catalogue row counts as bound
    // if the table already has its start and size, otherwise as catalogued. Of the rest, a row
    // with a size but no start counts as unknown, not as unsized.
    if (known(row.rom) && known(row.size)) {
      ++family.bound;
    } else if (row.catalogue != SectionCatalogue::kNone) {
      ++family.catalogued;
      family.catalogue = row.catalogue;
    } else if (known(row.rom)) {
      ++family.unsized;
      family.unsized_rows.push_back(number);
    } else {
      ++family.unknown;
      family.unknown_rows.push_back(number);
    }
  }

  size_t bound = 0, catalogued = 0;
  std::vector<size_t> unknown_rows, unsized_rows;
  for (size_t f = 0; f < kSectionFamilyCount; ++f) {
    const FamilyReport& family = check.families[f];
    if (family.rows == 0)
      continue;
    std::string line = formatted("%s: %s; %zu bound by the table", family_name(static_cast<SectionFamily>(f)),
                                 count(family.rows, "row", "rows").c_str(), family.bound);
    if (family.catalogued != 0)
      line += formatted(", %zu at start-up by the %s", family.catalogued, catalogue_name(family.catalogue));
    if (family.unknown != 0)
      line += formatted(", %zu unknown (%s)", family.unknown, number_ranges(family.unknown_rows).c_str());
    if (family.unsized != 0)
      line += formatted(", %zu without a size (%s)", family.unsized, number_ranges(family.unsized_rows).c_str());
    line += formatted("; %s in %s", count(family.functions, "function", "functions").c_str(),
                      count(family.rows_with_functions, "row", "rows").c_str());
    check.report.push_back(line);
    bound += family.bound;
    catalogued += family.catalogued;
    unknown_rows.insert(unknown_rows.end(), family.unknown_rows.begin(), family.unknown_rows.end());
    unsized_rows.insert(unsized_rows.end(), family.unsized_rows.begin(), family.unsized_rows.end());
  }
  // The lists were joined family by family, so their numbers can be out of order, and
  // number_ranges merges only neighbours that rise by one.
  std::sort(unknown_rows.begin(), unknown_rows.end());
  std::sort(unsized_rows.begin(), unsized_rows.end());
  check.report.push_back(formatted("rows: %zu of %zu; %zu bound by the table, %zu at start-up by a catalogue",
                                   game_rows, kCodeSectionTotal, bound, catalogued));
  check.report.push_back(formatted("unknown: %zu (%s)", unknown_rows.size(), number_ranges(unknown_rows).c_str()));
  check.report.push_back(
      formatted("without a size: %zu (%s)", unsized_rows.size(), number_ranges(unsized_rows).c_str()));
  check.report.push_back(formatted("main section functions: %zu of %zu", main_functions, kMainSectionFunctions));
  check.report.push_back(formatted("functions: %zu of %zu", functions, kFunctionTotal));
  check.report.push_back(
      formatted("sections without functions: %zu (the image has %zu)", empty, kSectionsWithoutFunctions));
  // Rows left to a catalogue do not stand in the way, as they enter neither list. The counts must
  // match exactly, so a surplus fails like a shortfall.
  check.complete = check.errors.empty() && game_rows == kCodeSectionTotal && unknown_rows.empty() &&
                   unsized_rows.empty() && main_functions == kMainSectionFunctions && functions == kFunctionTotal &&
                   empty == kSectionsWithoutFunctions;
  return check;
}

}  // namespace guest
