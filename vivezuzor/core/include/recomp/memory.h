#pragma once

// Guest memory: one host block whose offset 0 is guest physical address 0 (guest
// virtual 0x80000000), with the byte order of recomp/rdram.h. This header adds the
// reservation, the guest's mapped ranges and the translation of every guest address
// (direct windows, mapped ranges, the fall-back) for the runtime and guest code.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "recomp/context.h"
#include "recomp/rdram.h"

namespace recomp {

inline constexpr uint64_t kGuestReservationSize = 0x100000000ull;  // 4 GiB of address space
inline constexpr uint64_t kGuestCommittedSize = 0x20000000ull;     // first 512 MiB read-write

// One entry of the guest's TLB-style mapped ranges.
struct MappedRange {
  uint8_t valid;
  uint32_t virtual_start;
  uint32_t physical_start;
  uint32_t size;
};
inline constexpr size_t kMappedRangeCount = 32;
using MappedRangeTable = std::array<MappedRange, kMappedRangeCount>;
// Whether guest memory can show `range`: one left unused, or a range as osMapRange makes
// one, of a power-of-two size of a page (4 KiB) or more whose virtual start is a
// multiple of it. A table read from outside (a save state's) must hold only such ranges.
constexpr bool can_map(const MappedRange& range) {
  return !range.valid || (range.size >= 0x1000 && (range.size & (range.size - 1)) == 0 &&
                          range.virtual_start % range.size == 0);
}

namespace detail {
// Process-wide; written only through set_mapped_range(s), by the running guest thread.
extern MappedRangeTable mapped_ranges;
}  // namespace detail

inline const MappedRangeTable& mapped_range_table() { return detail::mapped_ranges; }
// Writes one entry (or the whole table) and updates the aliases of every live block.
void set_mapped_range(size_t index, const MappedRange& range);
void set_mapped_ranges(const MappedRangeTable& table);

// Reserves the 4 GiB block without access and makes the first 512 MiB read-write.
// Returns null when either step fails (the block is released again). Accesses that
// land in the no-access part are reported with their guest address and end the
// process with status 1.
//
// The read-write part is a memory file: the uncached window (host offsets 0x20000000
// onward) and every valid mapped range (at host offset virtual start + 0x80000000) show
// the same file pages as the bytes they translate to, so that an access is the base
// plus the 32-bit address + 0x80000000, with no test (access_host below). A range whose
// physical start is not on a page cannot be shown that way: its pages have no access,
// and each access there runs single-stepped over a copy of its bytes (slow, exact). A
// child made by fork() gets a copy of the file of its own, as of private memory.
uint8_t* reserve_guest_memory();
// Releases the block; prints "Failed to free rdram" when that fails.
void release_guest_memory(uint8_t* rdram);
// Makes every page of the first `size` bytes of the block present and writable, their
// contents unchanged, so that a copy over them or out of them (a save state's) takes no
// page faults: a page the guest never touched is not in the memory file until then, and
// 64 MiB of such pages took tens of milliseconds of faults. Any thread may call it; it
// does nothing where the system cannot.
void make_guest_pages_present(uint8_t* rdram, size_t size);

}  // namespace recomp

// Translates a guest address (a 64-bit register value plus offset) into a host pointer,
// step by step: the two direct windows, the mapped ranges in index order, the fall-back.
inline uint8_t* guest_address_to_host(uint8_t* rdram, gpr address) {
  const uint32_t address32 = static_cast<uint32_t>(address);
  if (recomp::in_direct_window(address32)) {
    return recomp::host_of_physical(rdram, address32);
  }
  for (const recomp::MappedRange& range : recomp::detail::mapped_ranges) {
    const uint32_t offset = address32 - range.virtual_start;
    if (range.valid && offset < range.size) {
      return rdram + ((range.physical_start + offset) & recomp::kRamMask);
    }
  }
  return rdram + static_cast<uint32_t>(address32 + recomp::kCachedWindow);
}

namespace recomp {

// The host byte a guest access at `address` touches: the same byte as
// guest_address_to_host, reached through the block's aliases (another host address for
// the uncached window and the mapped ranges). Outside the cached window it needs a
// block from reserve_guest_memory.
inline uint8_t* access_host(uint8_t* rdram, gpr address) {
  return rdram + static_cast<uint32_t>(static_cast<uint32_t>(address) + kCachedWindow);
}

}  // namespace recomp

// The guest's TLB-map services, called directly by guest code.
void osMapRange_recomp(uint8_t* rdram, recomp_context* ctx);
void osUnmapRange_recomp(uint8_t* rdram, recomp_context* ctx);

// Memory-access primitives of recompiled code: lvalues at base register + offset.
#define MEM_W(offset, reg)      \
  (*reinterpret_cast<int32_t*>( \
      recomp::access_host(rdram, static_cast<gpr>(reg) + static_cast<gpr>(static_cast<int64_t>(offset)))))
#define MEM_WU(offset, reg)      \
  (*reinterpret_cast<uint32_t*>( \
      recomp::access_host(rdram, static_cast<gpr>(reg) + static_cast<gpr>(static_cast<int64_t>(offset)))))
#define MEM_H(offset, reg)                          \
  (*reinterpret_cast<int16_t*>(recomp::access_host( \
      rdram, recomp::half_offset(static_cast<gpr>(reg) + static_cast<gpr>(static_cast<int64_t>(offset))))))
#define MEM_HU(offset, reg)                          \
  (*reinterpret_cast<uint16_t*>(recomp::access_host( \
      rdram, recomp::half_offset(static_cast<gpr>(reg) + static_cast<gpr>(static_cast<int64_t>(offset))))))
#define MEM_B(offset, reg)                         \
  (*reinterpret_cast<int8_t*>(recomp::access_host( \
      rdram, recomp::byte_offset(static_cast<gpr>(reg) + static_cast<gpr>(static_cast<int64_t>(offset))))))
#define MEM_BU(offset, reg)                         \
  (*reinterpret_cast<uint8_t*>(recomp::access_host( \
      rdram, recomp::byte_offset(static_cast<gpr>(reg) + static_cast<gpr>(static_cast<int64_t>(offset))))))

namespace recomp {

inline gpr sign_extend32(uint32_t value) { return static_cast<gpr>(static_cast<int64_t>(static_cast<int32_t>(value))); }

// Typed loads and stores at a guest address, applying the byte-order rule.
// T is one of the 8-, 16-, 32- or 64-bit integers, float or double. 64-bit values
// are two words, the high half at the lower address, each translated on its own.
template <class T>
inline T load(uint8_t* rdram, gpr address) {
  static_assert(std::is_arithmetic_v<T>);
  if constexpr (sizeof(T) == 1) {
    return static_cast<T>(*access_host(rdram, byte_offset(address)));
  } else if constexpr (sizeof(T) == 2) {
    uint16_t raw;
    std::memcpy(&raw, access_host(rdram, half_offset(address)), 2);
    return static_cast<T>(raw);
  } else if constexpr (sizeof(T) == 4) {
    T value;
    std::memcpy(&value, access_host(rdram, address), 4);
    return value;
  } else {
    static_assert(sizeof(T) == 8);
    uint32_t hi, lo;
    std::memcpy(&hi, access_host(rdram, address), 4);
    std::memcpy(&lo, access_host(rdram, address + 4), 4);
    const uint64_t raw = (static_cast<uint64_t>(hi) << 32) | lo;
    T value;
    std::memcpy(&value, &raw, 8);
    return value;
  }
}

template <class T>
inline void store(uint8_t* rdram, gpr address, T value) {
  static_assert(std::is_arithmetic_v<T>);
  if constexpr (sizeof(T) == 1) {
    *access_host(rdram, byte_offset(address)) = static_cast<uint8_t>(value);
  } else if constexpr (sizeof(T) == 2) {
    const uint16_t raw = static_cast<uint16_t>(value);
    std::memcpy(access_host(rdram, half_offset(address)), &raw, 2);
  } else if constexpr (sizeof(T) == 4) {
    std::memcpy(access_host(rdram, address), &value, 4);
  } else {
    static_assert(sizeof(T) == 8);
    uint64_t raw;
    std::memcpy(&raw, &value, 8);
    const uint32_t hi = static_cast<uint32_t>(raw >> 32), lo = static_cast<uint32_t>(raw);
    std::memcpy(access_host(rdram, address), &hi, 4);
    std::memcpy(access_host(rdram, address + 4), &lo, 4);
  }
}

// Copies between guest memory and big-endian byte streams (ROM image, save medium):
// byte i moves to or from guest address (address + i) ^ 3.
void copy_to_guest(uint8_t* rdram, gpr address, const uint8_t* bytes, size_t count);
void copy_from_guest(uint8_t* rdram, gpr address, uint8_t* bytes, size_t count);

}  // namespace recomp

// The unaligned-access and 64-bit primitives are inline. guest_load_u64, do_lwl and
// do_swr also have out-of-line forms with the same behaviour (recomp::out_of_line,
// below), for callers that need them as functions rather than as inline code.

// 64-bit load: the high word from the lower address.
inline uint64_t guest_load_u64(uint8_t* rdram, gpr address) { return recomp::load<uint64_t>(rdram, address); }

// Unaligned word loads and stores; k = address & 3, all shifts 32-bit.
inline gpr do_lwl(uint8_t* rdram, gpr old, gpr address) {
  const uint32_t shift = 8 * (static_cast<uint32_t>(address) & 3);
  const uint32_t word = recomp::load<uint32_t>(rdram, address & ~gpr{3});
  return recomp::sign_extend32((word << shift) | (static_cast<uint32_t>(old) & ((1u << shift) - 1)));
}
inline gpr do_lwr(uint8_t* rdram, gpr old, gpr address) {
  const uint32_t shift = 8 * (3 - (static_cast<uint32_t>(address) & 3));
  const uint32_t word = recomp::load<uint32_t>(rdram, address & ~gpr{3});
  return recomp::sign_extend32((word >> shift) | (static_cast<uint32_t>(old) & ~(0xFFFFFFFFu >> shift)));
}
inline void do_swl(uint8_t* rdram, gpr address, gpr value) {
  const uint32_t shift = 8 * (static_cast<uint32_t>(address) & 3);
  const gpr aligned = address & ~gpr{3};
  const uint32_t word = recomp::load<uint32_t>(rdram, aligned);
  recomp::store<uint32_t>(rdram, aligned, (word & ~(0xFFFFFFFFu >> shift)) | (static_cast<uint32_t>(value) >> shift));
}
inline void do_swr(uint8_t* rdram, gpr address, gpr value) {
  const uint32_t shift = 8 * (3 - (static_cast<uint32_t>(address) & 3));
  const gpr aligned = address & ~gpr{3};
  const uint32_t word = recomp::load<uint32_t>(rdram, aligned);
  recomp::store<uint32_t>(rdram, aligned, (word & ~(0xFFFFFFFFu << shift)) | (static_cast<uint32_t>(value) << shift));
}

namespace recomp::out_of_line {

uint64_t guest_load_u64(uint8_t* rdram, gpr address);
gpr do_lwl(uint8_t* rdram, gpr old, gpr address);
void do_swr(uint8_t* rdram, gpr address, gpr value);

}  // namespace recomp::out_of_line
