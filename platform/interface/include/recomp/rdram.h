#pragma once

// Guest memory (rdram) as every layer sees it through a host pointer: the runtime,
// the OS services, the RSP core and the display-list interpreter all read guest
// bytes with these, so the byte-order rule and the direct-mapped address windows
// are written once.
//
// One host block holds guest memory; its offset 0 is guest physical address 0. A
// 32-bit word is one host (little-endian) value at its own offset; the byte at
// guest offset o lives at host offset o ^ 3 and the halfword at o ^ 2. The rule
// holds from any word-aligned base: a record's first byte, a DMEM image, a table.

#include <cstdint>
#include <cstring>

namespace recomp {

inline constexpr uint32_t kRamSize = 0x800000;  // the console's 8 MiB
inline constexpr uint32_t kRamMask = kRamSize - 1;

// The two direct-mapped windows onto physical memory (cached and uncached).
inline constexpr uint32_t kCachedWindow = 0x80000000u;
inline constexpr uint32_t kUncachedWindow = 0xA0000000u;

// Host offset of the byte or halfword at guest offset `offset` from a word-aligned
// base; words need none. Works on 32- and 64-bit address values alike.
template <class A>
constexpr A byte_offset(A offset) {
  return offset ^ 3;
}
template <class A>
constexpr A half_offset(A offset) {
  return offset ^ 2;
}

inline uint8_t guest_byte(const uint8_t* base, uint32_t offset) { return base[byte_offset(offset)]; }
inline uint16_t guest_half(const uint8_t* base, uint32_t offset) {
  uint16_t value;
  std::memcpy(&value, base + half_offset(offset), sizeof value);
  return value;
}
inline uint32_t guest_word(const uint8_t* base, uint32_t offset) {
  uint32_t value;
  std::memcpy(&value, base + offset, sizeof value);
  return value;
}
inline void set_guest_byte(uint8_t* base, uint32_t offset, uint8_t value) { base[byte_offset(offset)] = value; }
inline void set_guest_half(uint8_t* base, uint32_t offset, uint16_t value) {
  std::memcpy(base + half_offset(offset), &value, sizeof value);
}
inline void set_guest_word(uint8_t* base, uint32_t offset, uint32_t value) {
  std::memcpy(base + offset, &value, sizeof value);
}

// True for an address of either direct-mapped window (within the 8 MiB).
constexpr bool in_direct_window(uint32_t address) {
  return address - kCachedWindow <= kRamMask || address - kUncachedWindow <= kRamMask;
}

// The host byte of a physical address (wrapped into the 8 MiB), and of a
// direct-mapped guest address.
inline uint8_t* host_of_physical(uint8_t* rdram, uint32_t physical) { return rdram + (physical & kRamMask); }
inline const uint8_t* host_of_physical(const uint8_t* rdram, uint32_t physical) {
  return rdram + (physical & kRamMask);
}

// The guest address (in the cached window) of a host pointer into guest memory.
inline uint32_t guest_address_of(const uint8_t* rdram, const void* host) {
  return kCachedWindow + static_cast<uint32_t>(static_cast<const uint8_t*>(host) - rdram);
}

}  // namespace recomp
