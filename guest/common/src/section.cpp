#include "guest/section.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace guest {

namespace {

struct Declarations {
  std::vector<SectionRow> sections;
  std::vector<FunctionRow> functions;
};

Declarations& declarations() {
  static Declarations instance;
  return instance;
}

std::string hex(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", value);
  return text;
}

}  // namespace

Section::Section(size_t index, uint32_t rom_address, addr_t address, uint32_t size)
    : row_{index, rom_address, address, size} {
  declarations().sections.push_back(row_);
}

FunctionDeclaration::FunctionDeclaration(const Section& section, addr_t address, const char* name,
                                         recomp_func_t* function, uint32_t size) {
  declarations().functions.push_back(FunctionRow{section.row().index, address, name, function, size});
}

SectionTable assemble_section_table() {
  return assemble_section_table(declarations().sections, declarations().functions);
}

SectionTable assemble_section_table(const std::vector<SectionRow>& sections,
                                    const std::vector<FunctionRow>& functions_in) {
  SectionTable table;
  std::map<size_t, SectionRow> rows;
  for (const SectionRow& row : sections) {
    auto [it, inserted] = rows.emplace(row.index, row);
    const SectionRow& first = it->second;
    if (!inserted && (first.rom_address != row.rom_address || first.address != row.address || first.size != row.size)) {
      table.errors.push_back("section " + std::to_string(row.index) + " is declared twice with different rows (" +
                             hex(first.address) + " and " + hex(row.address) + ")");
    }
  }
  std::map<size_t, std::vector<FunctionRow>> by_section;
  for (const FunctionRow& function : functions_in) {
    if (rows.count(function.section_index) == 0) {
      table.errors.push_back(std::string(function.name) + " names section " + std::to_string(function.section_index) +
                             ", which is not declared");
      continue;
    }
    by_section[function.section_index].push_back(function);
  }

  for (const auto& [index, row] : rows) {
    std::vector<FunctionRow>& functions = by_section[index];
    std::stable_sort(functions.begin(), functions.end(),
                     [](const FunctionRow& a, const FunctionRow& b) { return a.address < b.address; });
    auto list = std::make_unique<FuncEntry[]>(functions.size());
    size_t count = 0;
    for (size_t i = 0; i < functions.size(); ++i) {
      const FunctionRow& f = functions[i];
      if (f.address - row.address >= row.size) {
        table.errors.push_back(std::string(f.name) + " at " + hex(f.address) + " lies outside section " +
                               std::to_string(index));
        continue;
      }
      if (i > 0 && functions[i - 1].address == f.address) {
        table.errors.push_back("two declarations at " + hex(f.address) + " in section " + std::to_string(index) + ": " +
                               functions[i - 1].name + " and " + f.name);
        continue;
      }
      uint32_t size = f.size;
      if (size == kSizeFromLayout) {
        addr_t end = row.address + row.size;
        for (size_t j = i + 1; j < functions.size(); ++j) {
          if (functions[j].address != f.address) {
            if (functions[j].address - row.address < row.size)
              end = functions[j].address;
            break;
          }
        }
        size = end - f.address;
      }
      list[count++] = FuncEntry{f.function, f.address - row.address, size};
    }
    table.sections.push_back(
        SectionTableEntry{row.rom_address, row.address, row.size, list.get(), count, nullptr, 0, index});
    table.function_lists.push_back(std::move(list));
  }
  return table;
}

const char* function_name(size_t section_index, addr_t address) {
  for (const FunctionRow& f : declarations().functions) {
    if (f.section_index == section_index && f.address == address)
      return f.name;
  }
  return nullptr;
}

}  // namespace guest
