// Prints how far the assembled section table is from the game's whole image, family
// by family; exits 1 when the table is wrong (faulty rows, duplicate or misplaced
// declarations). Given the guest symbol table the build generated (--symbols FILE), it
// also checks that every row there is a function the program registers at that address
// in that section, so the generator cannot misread a declaration unnoticed, and that no
// data row lies at an address the program registers a function at in the row's section
// (a copy of a family's body among them, which the generator does not see), and that
// every function a declaration registers (a copy aside) is a row there. With
// --slots FILE it writes every registered function there, one "section<TAB>address" line
// each, for the tools that compare the program with what the game's code holds.

#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "guest/section_check.h"

namespace {

using Slot = std::pair<size_t, uint32_t>;  // section number, guest address

std::set<Slot> registered_slots(const guest::SectionTable& table) {
  std::set<Slot> slots;
  for (size_t i = 0; i < table.sections.size(); ++i) {
    const SectionTableEntry& section = table.sections[i];
    for (size_t f = 0; f < section.function_count; ++f)
      slots.emplace(table.numbers[i], section.guest_address + section.functions[f].offset);
  }
  return slots;
}

// Every function a declaration registers is a row of the symbol table, so that the tools
// that read the table see the program whole. The copies of a family's body (rows that
// carry a copy's values) are rows of the copy tables instead.
int check_declarations_listed(const char* path, const std::set<Slot>& listed) {
  int errors = 0;
  for (const guest::FunctionRow& row : guest::declared_functions()) {
    if (row.data != 0 || listed.count({row.section, row.address}) != 0)
      continue;
    std::fprintf(stderr, "symbol table error: %s: %s at 0x%08X in section %zu is registered but not a row\n", path,
                 row.name, row.address, row.section);
    ++errors;
  }
  return errors;
}

// Rows: section, address, name, kind, owner, declared at, prototype header, type (data
// rows: kind "data", section "-" for data outside every section's image).
int check_symbols(const char* path, const std::set<Slot>& registered) {
  std::ifstream file(path);
  if (!file) {
    std::fprintf(stderr, "symbol table error: cannot read %s\n", path);
    return 1;
  }
  std::string line;
  std::getline(file, line);  // the heading
  int errors = 0;
  size_t rows = 0;
  std::set<Slot> listed;  // the function rows (pending ones aside)
  while (std::getline(file, line)) {
    std::istringstream fields(line);
    std::string section, address, name, kind, owner, declared;
    if (!std::getline(fields, section, '\t') || !std::getline(fields, address, '\t') ||
        !std::getline(fields, name, '\t') || !std::getline(fields, kind, '\t') || !std::getline(fields, owner, '\t') ||
        !std::getline(fields, declared, '\t')) {
      std::fprintf(stderr, "symbol table error: %s: a row without its fields: %s\n", path, line.c_str());
      ++errors;
      continue;
    }
    ++rows;
    if (kind == "data" && section == "-")
      continue;
    const Slot slot{std::stoul(section), static_cast<uint32_t>(std::stoul(address, nullptr, 16))};
    const bool found = registered.count(slot) != 0;
    if (kind != "data" && kind != "pending")
      listed.insert(slot);
    if (kind == "data") {
      if (found) {
        std::fprintf(stderr, "symbol table error: %s: the data row %s at %s is a function in section %s\n",
                     declared.c_str(), name.c_str(), address.c_str(), section.c_str());
        ++errors;
      }
    } else if (kind == "pending" && found) {
      std::fprintf(stderr, "symbol table error: %s: the pending %s at %s is registered\n", declared.c_str(),
                   name.c_str(), address.c_str());
      ++errors;
    } else if (kind != "pending" && !found) {
      std::fprintf(stderr, "symbol table error: %s: %s at %s in section %s is not registered there\n", declared.c_str(),
                   name.c_str(), address.c_str(), section.c_str());
      ++errors;
    }
  }
  errors += check_declarations_listed(path, listed);
  std::printf("symbol table: %zu rows, %s\n", rows,
              errors == 0 ? "each as registered, and every registered function a row" : "with errors");
  return errors == 0 ? 0 : 1;
}

int write_slots(const char* path, const std::set<Slot>& registered) {
  std::ofstream file(path);
  for (const Slot& slot : registered) {
    char line[32];
    std::snprintf(line, sizeof line, "%zu\t0x%08X\n", slot.first, slot.second);
    file << line;
  }
  if (!file) {
    std::fprintf(stderr, "slots error: cannot write %s\n", path);
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const guest::SectionTable table = guest::assemble_section_table();
  const guest::SectionCheck check = guest::check_section_table(table);
  for (const std::string& line : check.report)
    std::printf("section table: %s\n", line.c_str());
  for (const std::string& error : check.errors)
    std::fprintf(stderr, "section table error: %s\n", error.c_str());
  if (check.complete)
    std::printf("section table: complete\n");
  int result = check.errors.empty() ? 0 : 1;
  for (int i = 1; i < argc; i += 2) {
    if (i + 1 == argc) {
      std::fprintf(stderr, "usage: %s [--symbols FILE] [--slots FILE]\n", argv[0]);
      return 2;
    } else if (std::strcmp(argv[i], "--symbols") == 0) {
      result |= check_symbols(argv[i + 1], registered_slots(table));
    } else if (std::strcmp(argv[i], "--slots") == 0) {
      result |= write_slots(argv[i + 1], registered_slots(table));
    } else {
      std::fprintf(stderr, "usage: %s [--symbols FILE] [--slots FILE]\n", argv[0]);
      return 2;
    }
  }
  return result;
}
