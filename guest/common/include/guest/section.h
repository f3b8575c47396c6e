#pragma once

// Guest code sections and their function lists, assembled from the declarations in
// the guest source files.
//
// Each guest source file names its section row once:
//
//   GUEST_SECTION(kMainSection, 0, 0x1000, 0x80025C00, 0x749B0);   // index, ROM, address, size
//
// (kNoRomAddress as the ROM address when the cartridge range is bound at run time),
// and each function or native service declares itself in that section:
//
//   GUEST_FUNCTION(kMainSection, 0x8002921C, heap_free)
//   GUEST_COPY(kRoomSection, 0x80240000, "texture_scroll", (texture_scroll<kRoomScroll>))
//   GUEST_NATIVE(kMainSection, 0x80061AB0, osCreateThread_recomp)
//
// Different sections often hold different copies at one address, so rows are always
// per section; two declarations of one address in one section are an error.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "guest/function.h"
#include "recomp/overlays.h"

namespace guest {

struct SectionRow {
  size_t index;
  uint32_t rom_address;
  addr_t address;
  uint32_t size;
};

// Function entries without a stated size get the distance to the next function in
// their section (or to the section's end).
inline constexpr uint32_t kSizeFromLayout = 0xFFFFFFFFu;

struct FunctionRow {
  size_t section_index;
  addr_t address;
  const char* name;
  recomp_func_t* function;
  uint32_t size;
};

// Declaration objects; constructing one records its row.
class Section {
 public:
  Section(size_t index, uint32_t rom_address, addr_t address, uint32_t size);
  const SectionRow& row() const { return row_; }

 private:
  SectionRow row_;
};

class FunctionDeclaration {
 public:
  FunctionDeclaration(const Section& section, addr_t address, const char* name, recomp_func_t* function,
                      uint32_t size = kSizeFromLayout);
};

// The assembled tables: owns the function lists the section table points into.
struct SectionTable {
  std::vector<SectionTableEntry> sections;
  std::vector<std::unique_ptr<FuncEntry[]>> function_lists;
  std::vector<std::string> errors;  // conflicting rows, duplicates, functions outside their section
};

// From every declaration linked into the program.
SectionTable assemble_section_table();
// From the given rows (tests and tools).
SectionTable assemble_section_table(const std::vector<SectionRow>& sections, const std::vector<FunctionRow>& functions);

// The function name a declaration gave for a host function in a section (for
// diagnostics), or null.
const char* function_name(size_t section_index, addr_t address);

}  // namespace guest

#define GUEST_CONCAT_INNER_(a, b) a##b
#define GUEST_CONCAT_(a, b) GUEST_CONCAT_INNER_(a, b)

#define GUEST_SECTION(name, index, rom, address, size) \
  static const ::guest::Section name { index, rom, address, size }

#define GUEST_FUNCTION(section, address, function)                                                                   \
  static const ::guest::FunctionDeclaration GUEST_CONCAT_(guest_function_, __COUNTER__){section, address, #function, \
                                                                                        &::guest::entry<&function>};

#define GUEST_COPY(section, address, name, instance)                                                            \
  static const ::guest::FunctionDeclaration GUEST_CONCAT_(guest_function_, __COUNTER__){section, address, name, \
                                                                                        &::guest::entry<&instance>};

#define GUEST_NATIVE(section, address, native)                                                                     \
  static const ::guest::FunctionDeclaration GUEST_CONCAT_(guest_function_, __COUNTER__){section, address, #native, \
                                                                                        &native, 0};
