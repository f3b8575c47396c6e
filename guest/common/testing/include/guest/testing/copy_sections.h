#pragma once

// The sections of a family's copies in tests: the test binds each section that the
// section table gives no cartridge range (or no size) to a range of its own, past the
// game's, and loads a section as a room's load does, so that its copies are resident.

#include <algorithm>
#include <map>
#include <optional>
#include <span>
#include <string>

#include <gtest/gtest.h>

#include "guest/copy.h"
#include "recomp/overlays.h"

namespace guest::testing {

inline constexpr uint32_t kCopyTestRom = 0x03F10000;
inline constexpr uint32_t kCopyTestSectionSize = 0x10000;

inline constexpr uint32_t kTestSectionStep = 0x400;

// Binds a section that the section table gives no cartridge range to a range of the
// test's own, the whole room of kCopyTestSectionSize, and one with a start but no size to
// the least size from `least` up, in steps of 0x400, that holds every function registered
// in it (the bind refuses, changing nothing, a size that a function lies past), so that it
// fits before the next section's start. True when the section has its range.
inline bool bind_test_section(size_t section, uint32_t least = kTestSectionStep) {
  const auto range = recomp::overlays::get_section_range(recomp::overlays::section_position(section));
  if (range.rom_address != kNoRomAddress && range.size != 0)
    return true;
  if (range.rom_address == kNoRomAddress)
    return recomp::overlays::bind_section_rom(section,
                                              kCopyTestRom + static_cast<uint32_t>(section) * kCopyTestSectionSize,
                                              range.size != 0 ? range.size : kCopyTestSectionSize);
  for (uint32_t size = least; size <= kCopyTestSectionSize; size += kTestSectionStep)
    if (recomp::overlays::bind_section_rom(section, range.rom_address, size))
      return true;
  return false;
}

// Binds the sections of the rows as bind_test_section does (a size at least past each
// copy's start) and returns the load address of each by section.
template <class Values>
std::map<size_t, addr_t> bind_copy_sections(std::span<const CopyRow<Values>> rows) {
  std::map<size_t, addr_t> addresses;
  std::map<size_t, uint32_t> needed;
  for (const CopyRow<Values>& row : rows) {
    const auto range = recomp::overlays::get_section_range(recomp::overlays::section_position(row.section));
    addresses[row.section] = range.guest_address;
    needed[row.section] = std::max(needed[row.section], row.address - range.guest_address + kTestSectionStep);
  }
  for (const auto& [section, least] : needed)
    EXPECT_TRUE(bind_test_section(section, least)) << "section " << section;
  return addresses;
}

// Brings a section in from its cartridge range at `address`.
inline void make_section_resident(size_t section, addr_t address) {
  const auto range = recomp::overlays::get_section_range(recomp::overlays::section_position(section));
  recomp::overlays::load_overlays(range.rom_address, static_cast<int32_t>(address), range.size);
}

// Binds a section as bind_test_section does and brings it in at its load address over
// whatever held that range, as the game's loads of a shared overlay range do. False when
// it cannot be bound.
inline bool make_bound_section_resident(size_t section) {
  if (!bind_test_section(section))
    return false;
  const auto range = recomp::overlays::get_section_range(recomp::overlays::section_position(section));
  recomp::overlays::unload_overlays_overlapping(static_cast<int32_t>(range.guest_address), range.size);
  make_section_resident(section, range.guest_address);
  return true;
}

// Checks the lookup entry of a copy at its offset in its section: the family's `entry`
// with the address of the row's values as its word and, where the family states one,
// `size` as its size; then brings the section in, so that the copy can be called.
// Returns whether the section has an entry there (nothing is checked or loaded if not).
template <class Values>
bool expect_copy_entry(recomp_func_t* entry, const CopyRow<Values>& row, const std::map<size_t, addr_t>& addresses,
                       std::optional<uint32_t> size = std::nullopt) {
  const std::string where = "section " + std::to_string(row.section) + " at " + std::to_string(row.address);
  const addr_t section_address = addresses.at(row.section);
  FuncEntry found{};
  if (!recomp::overlays::find_function_entry(recomp::overlays::section_position(row.section),
                                             row.address - section_address, found)) {
    ADD_FAILURE() << where << ": no function entry";
    return false;
  }
  EXPECT_EQ(found.function, entry) << where;
  EXPECT_EQ(found.data, reinterpret_cast<uintptr_t>(&row.values)) << where;
  if (size) {
    EXPECT_EQ(found.size, *size) << where;
  }
  make_section_resident(row.section, section_address);
  return true;
}

// The same for a family registered with `Body`, whose entry is `copy_entry<Body>`.
template <auto Body, class Values>
bool expect_copy_entry(const CopyRow<Values>& row, const std::map<size_t, addr_t>& addresses,
                       std::optional<uint32_t> size = std::nullopt) {
  return expect_copy_entry(&copy_entry<Body>, row, addresses, size);
}

}  // namespace guest::testing
