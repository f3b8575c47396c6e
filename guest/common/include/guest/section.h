#pragma once

// Guest code sections and their function lists. The rows come from the game's table
// (guest/section_table.h); guest source files name their section by its number in
// that table and declare their functions in it (the declaration form is the runtime
// core's, recomp/guest_declaration.h, which the runtime's natives use too):
//
//   GUEST_SECTION(kRoomSection, 306);
//
//   GUEST_FUNCTION(kMainSection, 0x8002921C, heap_free)
//   GUEST_NATIVE(kMainSection, 0x80061AB0, osCreateThread_recomp)
//
// These declarations are the guest symbol table: the build reads them (with the
// prototypes in the owner's public headers) and gives every caller a typed call,
// `call::heap_free(rdram, ...)` (guest/call.h). The address is written here and nowhere
// else.
//
// A function copied into many sections is one family (guest/copy.h): one body, and a
// row per copy in its own section; the section rows themselves are never repeated. Different sections often hold
// different copies at one address, so function lists are always per section; two
// declarations of one address in one section are an error, and so is a function
// outside its row's range.
//
// Tests lay out sections of their own beside the game's, numbered from 732 on:
//
//   GUEST_TEST_SECTION(kTestSection, 732, 0x03F00000, 0x80400000, 0x1000);   // ROM, address, size

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "guest/section_table.h"
#include "recomp/guest_declaration.h"
#include "recomp/guest_function.h"
#include "recomp/overlays.h"

namespace guest {

// One row as the assembly takes it: the game's rows and the tests' own.
struct SectionRow {
  size_t number;
  uint32_t rom_address;  // kNoRomAddress until bound
  addr_t address;
  uint32_t size;  // kUnknown until bound
  size_t index;   // among all sections of the image; kNoSectionIndex when not known
};

// A test's own section; constructing one records its row.
class TestSection {
 public:
  TestSection(SectionNumber number, uint32_t rom_address, addr_t address, uint32_t size);
};

// The assembled tables, in section-number order: owns the function lists the section
// table points into.
struct SectionTable {
  std::vector<SectionTableEntry> sections;
  std::vector<size_t> numbers;  // the section number of each entry
  std::vector<std::unique_ptr<FuncEntry[]>> function_lists;
  std::vector<std::string> errors;  // conflicting rows, duplicates, functions outside their section
};

// The game's rows as the assembly takes them.
std::vector<SectionRow> game_section_rows();

// From the game's rows and every declaration linked into the program.
SectionTable assemble_section_table();
// From the given rows (tests and tools).
SectionTable assemble_section_table(const std::vector<SectionRow>& sections, const std::vector<FunctionRow>& functions);

// The function name a declaration gave for a host function in a section (for
// diagnostics), or null.
const char* function_name(SectionNumber section, addr_t address);

}  // namespace guest

#define GUEST_SECTION(name, number)                      \
  inline constexpr ::guest::SectionNumber name{number};  \
  static_assert((number) < ::guest::kCodeSectionTotal,   \
                "a game section's number is below 732; " \
                "tests use GUEST_TEST_SECTION")

#define GUEST_TEST_SECTION(name, number, rom, address, size)                                       \
  inline constexpr ::guest::SectionNumber name{number};                                            \
  static_assert((number) >= ::guest::kCodeSectionTotal, "test sections are numbered from 732 on"); \
  static const ::guest::TestSection GUEST_CONCAT_(guest_section_, __COUNTER__) { name, rom, address, size }
