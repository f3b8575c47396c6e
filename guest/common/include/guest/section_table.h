#pragma once

// The game's table of code sections: 732 rows, numbered by their place in the table
// (0 to 731, rising in cartridge order). The rows are data (code_sections.inc beside
// the toolkit's sources, generated once by tools/section_table and reviewed); guest
// code names its section by number and never repeats a row.
//
// A row holds what is known of its section: cartridge start, size, load address,
// its number among all 2,050 sections of the image where that is known, the catalogue
// of the game that binds the rest at start-up, and where each fact was read.

#include <cstddef>
#include <cstdint>
#include <span>

#include "recomp/guest_memory.h"

namespace guest {

inline constexpr size_t kCodeSectionTotal = 732;
inline constexpr size_t kSectionTotal = 2050;

// A missing fact: a cartridge start, size or load address nothing gives.
inline constexpr uint32_t kUnknown = 0xFFFFFFFFu;
// A row whose number among all sections of the image is not known.
inline constexpr uint16_t kNoIndex = 0xFFFF;

// What a section holds. Rows of one family share a load address, except the resident
// code (each segment has its own), the effects (each on a boundary of its own, which
// the effect catalogue names) and the sections nothing is known of.
enum class SectionFamily : uint8_t {
  kMain,           // the resident main section
  kResident,       // code segments the game initialisation copies in once
  kMenu,           // the pause and file-select menus, 0x80242BA0
  kBattle,         // the battle code, 0x8023E000
  kUnassigned,     // sections no catalogue or function places
  kFieldPartner,   // 0x802BD100
  kFieldItem,      // the field item-use overlay, 0x802C0000
  kEffectLibrary,  // 0xE0200000
  kEffect,         // on 0x2000-byte boundaries from 0xE0000000, where the catalogue says
  kBattleMenu,     // 0x802A1000
  kActionCommand,  // 0x802A9000
  kBattleArea,     // 0x80218000 (three at 0x80231000)
  kBattlePartner,  // 0x80238000
  kBattleMove,     // items, moves and star powers in battle, 0x802A1000
  kMapScript,      // the map script overlay, 0x80280000
  kRoom,           // 0x80240000
  kFieldIcon,      // 0x802B7000
  kPlayerAction,   // 0x802B6000
  kEntityKind,     // 0x802BAE00
};
inline constexpr size_t kSectionFamilyCount = 19;

// The catalogue in the cartridge image that binds a row's cartridge range at start-up
// (the row's facts are checked against it), or none when the table holds the range.
enum class SectionCatalogue : uint8_t {
  kNone,
  kSegmentDescriptors,  // the menu segment descriptors at 0x8007795C and 0x8007798C
  kRoomTable,           // the area table at 0x800934F0 and its room lists
  kBattleAreaTable,     // the battle-area table at 0x80095A30
  kBattleMoveTables,    // the item, move and star-power overlay tables of the battle code
  kEffectCatalogue,     // the effect catalogue at 0x8007F210
};
inline constexpr size_t kSectionCatalogueCount = 6;

struct CodeSectionRow {
  uint16_t number;
  SectionFamily family;
  uint32_t rom;    // cartridge start, or kUnknown
  uint32_t size;   // or kUnknown
  addr_t address;  // load address, or kUnknown
  uint16_t index;  // number among all sections of the image, or kNoIndex
  SectionCatalogue catalogue;
  const char* source;  // where the facts were read
};

std::span<const CodeSectionRow> code_section_rows();

const char* family_name(SectionFamily family);
const char* catalogue_name(SectionCatalogue catalogue);

// The load address most rows of the family have, or kUnknown when the family has no
// single one (battle areas 195 to 197 load at 0x80231000 instead of 0x80218000).
addr_t family_load_address(SectionFamily family);
// Whether a row of the family may load at `address`.
bool family_admits(SectionFamily family, addr_t address);
// Whether a row's load address follows its family's rule.
bool follows_family_rule(const CodeSectionRow& row);

}  // namespace guest
