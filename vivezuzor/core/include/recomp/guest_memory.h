#pragma once

// Guest memory as guest code sees it: typed loads and stores at 32-bit guest
// addresses (the runtime's byte-order rule and address translation apply), and
// C strings. Guest bytes are never copied as host bytes.

#include <cstdint>
#include <string>

#include "recomp/memory.h"

namespace guest {

using Rdram = uint8_t*;
using addr_t = uint32_t;  // a guest virtual address

inline gpr reg_address(addr_t address) { return recomp::sign_extend32(address); }

template <class T>
inline T load(Rdram rdram, addr_t address) {
  return recomp::load<T>(rdram, reg_address(address));
}

template <class T>
inline void store(Rdram rdram, addr_t address, T value) {
  recomp::store<T>(rdram, reg_address(address), value);
}

// True when the first and the last of `size` bytes from `address` (size at least 1) are
// guest memory: a direct window, a valid mapped range or the read-write part the
// translation's fall-back reaches. A read of an address that fails this ends the
// process, so a guest pointer of data that code follows without a test is checked here.
bool mapped(addr_t address, uint32_t size);

// Reads a zero-terminated guest string, stopping after `limit` bytes.
std::string read_string(Rdram rdram, addr_t address, size_t limit = 0x10000);
// Writes the bytes of `text` and a terminating zero.
void write_string(Rdram rdram, addr_t address, const std::string& text);

}  // namespace guest
