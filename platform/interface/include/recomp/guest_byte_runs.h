#pragma once

// Runs of guest bytes moved as the guest orders them (big-endian), over guest memory's
// host-order words (recomp/rdram.h): what framebuffer uploads and write-backs copy.

#include <cstdint>
#include <cstring>

#include "recomp/rdram.h"

namespace recomp {

// Runs of bytes in the guest's own (big-endian) order, to and from guest offset
// `offset` of a word-aligned base: byte i lives at (offset + i) ^ 3, so whole words
// move byte-reversed. The caller bounds the range to whole words: a run that starts or
// ends inside a word touches that word.
inline void store_guest_bytes(uint8_t* base, uint64_t offset, const uint8_t* bytes, uint64_t length) {
  uint64_t i = 0;
  for (; i < length && ((offset + i) & 3) != 0; ++i) {
    base[byte_offset(offset + i)] = bytes[i];
  }
  for (; i + 4 <= length; i += 4) {
    uint32_t word;
    std::memcpy(&word, bytes + i, sizeof word);
    word = __builtin_bswap32(word);
    std::memcpy(base + offset + i, &word, sizeof word);
  }
  for (; i < length; ++i) {
    base[byte_offset(offset + i)] = bytes[i];
  }
}
inline void load_guest_bytes(const uint8_t* base, uint64_t offset, uint8_t* bytes, uint64_t length) {
  uint64_t i = 0;
  for (; i < length && ((offset + i) & 3) != 0; ++i) {
    bytes[i] = base[byte_offset(offset + i)];
  }
  for (; i + 4 <= length; i += 4) {
    uint32_t word;
    std::memcpy(&word, base + offset + i, sizeof word);
    word = __builtin_bswap32(word);
    std::memcpy(bytes + i, &word, sizeof word);
  }
  for (; i < length; ++i) {
    bytes[i] = base[byte_offset(offset + i)];
  }
}

}  // namespace recomp
