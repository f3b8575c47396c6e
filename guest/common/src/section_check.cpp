#include "guest/section_check.h"

#include <cstdio>

namespace guest {

namespace {

std::string line(const char* format, size_t have, size_t want) {
  char text[160];
  std::snprintf(text, sizeof text, format, have, want);
  return text;
}

}  // namespace

SectionCheck check_section_table(const SectionTable& table) {
  SectionCheck check;
  check.errors = table.errors;
  size_t functions = 0, empty = 0, unbound = 0;
  const SectionTableEntry* main = nullptr;
  for (const SectionTableEntry& section : table.sections) {
    functions += section.function_count;
    if (section.function_count == 0)
      ++empty;
    if (section.rom_address == kNoRomAddress)
      ++unbound;
    if (section.index >= kSectionTotal) {
      check.errors.push_back(
          line("section index %zu is not below the image's %zu sections", section.index, kSectionTotal));
    }
    if (section.guest_address == kMainSectionAddress)
      main = &section;
  }
  check.report.push_back(line("code sections declared: %zu of %zu", table.sections.size(), kCodeSectionTotal));
  check.report.push_back(
      line("functions declared: %zu (main section alone holds %zu)", functions, kMainSectionFunctions));
  check.report.push_back(line("sections without functions: %zu (the image has %zu)", empty, kSectionsWithoutFunctions));
  check.report.push_back(line("sections still without a cartridge range: %zu of %zu", unbound, table.sections.size()));
  bool main_ok = false;
  if (main == nullptr) {
    check.report.push_back("main section: not declared");
  } else {
    if (main->rom_address != kMainSectionRom || main->size != kMainSectionSize) {
      check.errors.push_back("main section row differs from ROM 0x1000, 0x749B0 bytes");
    }
    check.report.push_back(line("main section functions: %zu of %zu", main->function_count, kMainSectionFunctions));
    main_ok = main->function_count == kMainSectionFunctions;
  }
  check.complete = check.errors.empty() && main_ok && table.sections.size() == kCodeSectionTotal &&
                   empty == kSectionsWithoutFunctions && unbound == 0;
  return check;
}

}  // namespace guest
