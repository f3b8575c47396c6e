/*
 * Builds the section table by joining the game's rows with those that tests registered, then
 * sorting the declared functions into their sections. Rows are keyed by number, so the output
 * rises in section order whatever the input order. A conflicting row, an unknown section, a
 * misplaced function or a duplicate address adds a text to the table's errors and is skipped, so
 * one assembly reports them all.
 */
#include "guest/section.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace guest {

namespace {

// A function-local static is built on first use, so TestSection objects constructed during static
// initialisation in other sources find a ready vector.
std::vector<SectionRow>& test_sections() {
  static std::vector<SectionRow> instance;
  return instance;
}

std::string hex(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", value);
  return text;
}

bool same_row(const SectionRow& a, const SectionRow& b) {
  return a.rom_address == b.rom_address && a.address == b.address && a.size == b.size && a.index == b.index;
}

// The size of function i of a section's sorted list when its declaration gives none:
// up to the next function at another address, or to the section's end.
uint32_t layout_size(const std::vector<FunctionRow>& functions, size_t i, const SectionRow& row) {
  const FunctionRow& f = functions[i];
  const bool sized = row.size != kUnknown;
  for (size_t j = i + 1; j < functions.size(); ++j) {
    if (functions[j].address == f.address)
      continue;
    // The sort puts this address at or above f's, so the subtraction cannot wrap. In a 0x100-byte
    // section with functions at offsets 0xC0 and 0x140, the second is no neighbour and the first
    // gets 0x40, up to the section's end.
    if (!sized || functions[j].address - row.address < row.size)
      return functions[j].address - f.address;
    break;  // past the section: not a neighbour
  }
  return sized ? row.address + row.size - f.address : kSizeToSectionEnd;
}

}  // namespace

TestSection::TestSection(SectionNumber number, uint32_t rom_address, addr_t address, uint32_t size) {
  test_sections().push_back(SectionRow{number.value, rom_address, address, size, kNoSectionIndex});
}

std::vector<SectionRow> game_section_rows() {
  std::vector<SectionRow> rows;
  for (const CodeSectionRow& row : code_section_rows()) {
    rows.push_back(SectionRow{row.number, row.rom == kUnknown ? kNoRomAddress : row.rom, row.address, row.size,
                              row.index == kNoIndex ? kNoSectionIndex : size_t{row.index}});
  }
  return rows;
}

SectionTable assemble_section_table() {
  std::vector<SectionRow> rows = game_section_rows();
  rows.insert(rows.end(), test_sections().begin(), test_sections().end());
  return assemble_section_table(rows, declared_functions());
}

SectionTable assemble_section_table(const std::vector<SectionRow>& sections,
                                    const std::vector<FunctionRow>& functions_in) {
  SectionTable table;
  std::map<size_t, SectionRow> rows;
  for (const SectionRow& row : sections) {
    auto [it, inserted] = rows.emplace(row.number, row);
    // An identical repeat passes silently; after a conflict the first row stays in force.
    if (!inserted && !same_row(it->second, row)) {
      table.errors.push_back("section " + std::to_string(row.number) + " is declared twice with different rows (" +
                             hex(it->second.address) + " and " + hex(row.address) + ")");
    }
  }
  std::map<size_t, std::vector<FunctionRow>> by_section;
  for (const FunctionRow& function : functions_in) {
    if (rows.count(function.section) == 0) {
      table.errors.push_back(std::string(function.name) + " names section " + std::to_string(function.section) +
                             ", which is not in the table");
      continue;
    }
    by_section[function.section].push_back(function);
  }

  for (const auto& [number, row] : rows) {
    // Indexing creates an empty list for a section without functions, so it still gets an entry,
    // with count 0.
    std::vector<FunctionRow>& functions = by_section[number];
    // Stability keeps equal addresses in declaration order, so the first declared is the one kept
    // below.
    std::stable_sort(functions.begin(), functions.end(),
                     [](const FunctionRow& a, const FunctionRow& b) { return a.address < b.address; });
    auto list = std::make_unique<FuncEntry[]>(functions.size());
    size_t count = 0;
    for (size_t i = 0; i < functions.size(); ++i) {
      const FunctionRow& f = functions[i];
      // A row whose size is bound at start-up checks its functions against its load
      // address here and against its size when the size is bound.
      const bool outside = row.address == kUnknown || f.address < row.address ||
                           (row.size != kUnknown && f.address - row.address >= row.size);
      if (outside) {
        table.errors.push_back(std::string(f.name) + " at " + hex(f.address) + " lies outside section " +
                               std::to_string(number));
        continue;
      }
      if (i > 0 && functions[i - 1].address == f.address) {
        table.errors.push_back("two declarations at " + hex(f.address) + " in section " + std::to_string(number) +
                               ": " + functions[i - 1].name + " and " + f.name);
        continue;
      }
      const uint32_t size = f.size == kSizeFromLayout ? layout_size(functions, i, row) : f.size;
      // The entry holds an offset from the load address, and count falls behind i once a function
      // has been skipped.
      list[count++] = FuncEntry{f.function, f.address - row.address, size, f.data};
    }
    // The raw pointer stays valid after the list moves into function_lists, since moving a
    // unique_ptr leaves its array in place.
    table.sections.push_back(SectionTableEntry{row.rom_address, row.address == kUnknown ? 0 : row.address,
                                               row.size == kUnknown ? 0 : row.size, list.get(), count, nullptr, 0,
                                               row.index});
    table.numbers.push_back(number);
    table.function_lists.push_back(std::move(list));
  }
  return table;
}

// Searches the declarations, not an assembled table, so it also names functions that assembly
// rejected; the first match wins.
const char* function_name(SectionNumber section, addr_t address) {
  for (const FunctionRow& f : declared_functions()) {
    if (f.section == section.value && f.address == address)
      return f.name;
  }
  return nullptr;
}

}  // namespace guest
