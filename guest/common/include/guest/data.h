#pragma once

// Guest data addresses: each table, global, script or list of the game's data that code
// reaches is named once, by its owner, in the owner's header or source:
//
//   GUEST_DATA(guest::kMainSection, 0x8008A680, kItemIconTable, guest::addr_t)
//   GUEST_DATA(guest::kNoSection, 0x802FB800, data::kGeneralHeap, guest::addr_t)
//
// (section, address, name, type). The build's generator (tools/guest_calls) reads every
// declaration into the data rows of the guest symbol table and writes the names, one
// header per owner, into `data/<owner>.h`:
//
//   namespace data {
//   inline constexpr guest::addr_t kItemIconTable{0x8008A680};
//   }
//
// Any guest subsystem includes the generated header of the data's owner without the
// owner's own headers and reaches the address by that name (`data::kItemIconTable`);
// the address is written in the declaration and nowhere else. The type is the name's
// C++ type and is the toolkit's (guest::addr_t, a scalar, guest::Global<scalar>,
// guest::GlobalArray<scalar, count>), so the generated header needs nothing of the owner.
//
// The section is the one whose image holds the data (its load address up to its size);
// data outside every section's image (the uninitialised data the boot clears, stacks,
// heaps and fixed buffers) is declared in guest::kNoSection. The generator fails the
// build on two names for one address in one section, one name for two rows, an address
// outside its section's image (or, in kNoSection, inside a resident section's image), a
// data row at a function's address and a type that is not the toolkit's; it also refuses,
// in every guest source, a second constant (`constexpr ... kName = 0x8...`) whose value is
// a declared data address (in tests and test aids, one in a section's image: a test may
// lay its own data into the memory outside them).

#include <type_traits>

#include "data/boot_core.h"
#include "guest/global.h"
#include "guest/section.h"

namespace guest {

// The section of data outside every section's image.
struct NoSection {};
inline constexpr NoSection kNoSection{};

template <class Other>
constexpr bool is_data_section(const Other&) {
  return false;
}
constexpr bool is_data_section(SectionNumber) { return true; }
constexpr bool is_data_section(NoSection) { return true; }

constexpr addr_t data_address(addr_t address) { return address; }
template <class Named>
requires requires(const Named& named) { named.address; }
constexpr addr_t data_address(const Named& named) { return named.address; }

}  // namespace guest

// A data row. The declaring file includes its owner's generated header, so the row is
// checked against the name the build generated from it.
#define GUEST_DATA(section, address, name, ...)                                               \
  static_assert(::guest::is_data_section(section) && (address) >= 0x80000000u &&              \
                    ::guest::data_address(::data::name) == (address) &&                       \
                    std::is_same_v<std::remove_const_t<decltype(::data::name)>, __VA_ARGS__>, \
                "a data row names a section, a guest address, its name and its type as data/<owner>.h has them");
