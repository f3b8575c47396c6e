#pragma once

// How far the assembled section table is from the game's whole image.

#include <string>
#include <vector>

#include "guest/section.h"

namespace guest {

// The game's totals: code sections among all sections, and the main section's row.
inline constexpr size_t kCodeSectionTotal = 732;
inline constexpr size_t kSectionTotal = 2050;
inline constexpr uint32_t kMainSectionRom = 0x1000;
inline constexpr addr_t kMainSectionAddress = 0x80025C00;
inline constexpr uint32_t kMainSectionSize = 0x749B0;
inline constexpr size_t kMainSectionFunctions = 1199;
inline constexpr size_t kSectionsWithoutFunctions = 20;

struct SectionCheck {
  std::vector<std::string> errors;  // a wrong table: duplicates, conflicting or misplaced rows
  std::vector<std::string> report;  // distance from the totals, rows still without a cartridge range
  bool complete = false;            // every total met exactly
};

SectionCheck check_section_table(const SectionTable& table);

}  // namespace guest
