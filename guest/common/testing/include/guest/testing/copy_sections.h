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

// Binds the sections of the rows and returns the load address of each by section. A
// section without a cartridge range gets one of the test's own, the whole room of
// kCopyTestSectionSize (other families may have copies further on in it). One with a
// start but no size gets the least size, in steps of 0x400 from its copies' code, that
// holds every function registered in it (the bind refuses, changing nothing, a size
// that a function lies past), so that it fits before the next section's start.
template <class Values>
std::map<size_t, addr_t> bind_copy_sections(std::span<const CopyRow<Values>> rows) {
  constexpr uint32_t kStep = 0x400;
  std::map<size_t, addr_t> addresses;
  std::map<size_t, uint32_t> needed;
  for (const CopyRow<Values>& row : rows) {
    const auto range = recomp::overlays::get_section_range(recomp::overlays::section_position(row.section));
    addresses[row.section] = range.guest_address;
    needed[row.section] = std::max(needed[row.section], row.address - range.guest_address + kStep);
  }
  for (const auto& [section, least] : needed) {
    const auto range = recomp::overlays::get_section_range(recomp::overlays::section_position(section));
    if (range.rom_address != kNoRomAddress && range.size != 0)
      continue;
    bool bound = false;
    if (range.rom_address == kNoRomAddress) {
      bound = recomp::overlays::bind_section_rom(section,
                                                 kCopyTestRom + static_cast<uint32_t>(section) * kCopyTestSectionSize,
                                                 range.size != 0 ? range.size : kCopyTestSectionSize);
    } else {
      for (uint32_t size = least; !bound && size <= kCopyTestSectionSize; size += kStep)
        bound = recomp::overlays::bind_section_rom(section, range.rom_address, size);
    }
    EXPECT_TRUE(bound) << "section " << section;
  }
  return addresses;
}

// Brings a section in from its cartridge range at `address`.
inline void make_section_resident(size_t section, addr_t address) {
  const auto range = recomp::overlays::get_section_range(recomp::overlays::section_position(section));
  recomp::overlays::load_overlays(range.rom_address, static_cast<int32_t>(address), range.size);
}

}  // namespace guest::testing
