#pragma once

// The sections of a family's copies in tests: the test binds each section that the
// section table gives no cartridge range (or no size) to a range of its own, past the
// game's, and loads a section as a room's load does, so that its copies are resident.

#include <algorithm>
#include <map>
#include <span>

#include <gtest/gtest.h>

#include "guest/copy.h"
#include "recomp/overlays.h"

namespace guest::testing {

inline constexpr uint32_t kCopyTestRom = 0x03F10000;
inline constexpr uint32_t kCopyTestSectionSize = 0x10000;

// Binds the sections of the rows (each to its copies' code and a little past it) and
// returns the load address of each by section.
template <class Values>
std::map<size_t, addr_t> bind_copy_sections(std::span<const CopyRow<Values>> rows) {
  std::map<size_t, addr_t> addresses;
  std::map<size_t, uint32_t> needed;
  for (const CopyRow<Values>& row : rows) {
    const auto range = recomp::overlays::get_section_range(recomp::overlays::section_position(row.section));
    addresses[row.section] = range.guest_address;
    needed[row.section] = std::max(needed[row.section], row.address - range.guest_address + 0x400);
  }
  for (const auto& [section, size] : needed) {
    const auto range = recomp::overlays::get_section_range(recomp::overlays::section_position(section));
    if (range.rom_address != kNoRomAddress && range.size != 0)
      continue;
    const uint32_t rom = range.rom_address != kNoRomAddress
                             ? range.rom_address
                             : kCopyTestRom + static_cast<uint32_t>(section) * kCopyTestSectionSize;
    EXPECT_TRUE(recomp::overlays::bind_section_rom(section, rom, range.size != 0 ? range.size : size))
        << "section " << section;
  }
  return addresses;
}

// Brings a section in from its cartridge range at `address`.
inline void make_section_resident(size_t section, addr_t address) {
  const auto range = recomp::overlays::get_section_range(recomp::overlays::section_position(section));
  recomp::overlays::load_overlays(range.rom_address, static_cast<int32_t>(address), range.size);
}

}  // namespace guest::testing
