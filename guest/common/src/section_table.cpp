/*
 * Holds the constant table of code sections and the rules on where each family of sections may
 * load. The rows are fixed at compile time, and the build fails if their count or numbering is
 * off, so callers can use a section number as an index. The family and catalogue lookups index
 * their arrays by enum value.
 */
#include "guest/section_table.h"

#include <array>

namespace guest {

namespace {

using enum SectionFamily;
using enum SectionCatalogue;

// Each SECTION_ROW line of the included list expands to one initialiser, in the order of its
// fields.
constexpr CodeSectionRow kRows[] = {
#define SECTION_ROW(number, family, rom, size, address, index, catalogue, source) \
  {number, family, rom, size, address, index, catalogue, source},
#include "code_sections.inc"
#undef SECTION_ROW
};
static_assert(std::size(kRows) == kCodeSectionTotal, "the table has a row for every code section");

constexpr bool numbered_in_order() {
  for (size_t i = 0; i < std::size(kRows); ++i) {
    if (kRows[i].number != i)
      return false;
  }
  return true;
}
static_assert(numbered_in_order(), "row i of the table is section i");

struct FamilyInfo {
  const char* name;
  addr_t address;           // kUnknown: no single load address
  addr_t other = kUnknown;  // a second load address some rows of the family use
};

// Entries must stand in the order of SectionFamily, whose value is the index.
constexpr std::array<FamilyInfo, kSectionFamilyCount> kFamilies = {{
    {"main", 0x80025C00},
    {"resident code", kUnknown},
    {"menus", 0x80242BA0},
    {"battle code", 0x8023E000},
    {"unassigned", kUnknown},
    {"field partners", 0x802BD100},
    {"field item use", 0x802C0000},
    {"effect library", 0xE0200000},
    {"effects", kUnknown},
    {"battle menu", 0x802A1000},
    {"action commands", 0x802A9000},
    {"battle areas", 0x80218000, 0x80231000},
    {"battle partners", 0x80238000},
    {"items, moves and star powers", 0x802A1000},
    {"map script overlay", 0x80280000},
    {"rooms", 0x80240000},
    {"field icons", 0x802B7000},
    {"player actions", 0x802B6000},
    {"entity kinds", 0x802BAE00},
}};

// In the order of SectionCatalogue, for the same reason.
constexpr std::array<const char*, kSectionCatalogueCount> kCatalogues = {
    "none",
    "segment descriptors",
    "area and room table",
    "battle-area table",
    "item, move and star-power tables",
    "effect catalogue",
};

// Effect code is linked on a 0x2000-byte boundary below the library; where, the effect
// catalogue says (an effect's id does not give it).
constexpr addr_t kEffectBase = 0xE0000000;
constexpr addr_t kEffectStride = 0x2000;

}  // namespace

std::span<const CodeSectionRow> code_section_rows() { return kRows; }

const char* family_name(SectionFamily family) { return kFamilies[static_cast<size_t>(family)].name; }

const char* catalogue_name(SectionCatalogue catalogue) { return kCatalogues[static_cast<size_t>(catalogue)]; }

addr_t family_load_address(SectionFamily family) { return kFamilies[static_cast<size_t>(family)].address; }

// An effect may have no address yet, or one on its boundary: 0xE0006000 is admitted, 0xE0007000 is
// not, and 0xE0200000 is excluded as the library's own.
bool family_admits(SectionFamily family, addr_t address) {
  switch (family) {
    case kEffect:
      return address == kUnknown ||
             (address >= kEffectBase && address < 0xE0200000 && (address - kEffectBase) % kEffectStride == 0);
    case kResident:
      return address != kUnknown;
    case kUnassigned:
      return true;
    default: {
      // The families without a single address are handled above, so info.address is a real one
      // here. The test on other keeps an unknown address from matching a family that has no second
      // one.
      const FamilyInfo& info = kFamilies[static_cast<size_t>(family)];
      return address == info.address || (info.other != kUnknown && address == info.other);
    }
  }
}

bool follows_family_rule(const CodeSectionRow& row) { return family_admits(row.family, row.address); }

}  // namespace guest
