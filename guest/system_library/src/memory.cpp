/*
 * Copies, clears, searches and compares bytes in guest memory through typed loads and stores.
 * move_bytes accepts overlapping ranges: it picks a direction, then either a byte loop or one of
 * the two aligned movers, which share the small copy helpers. The other routines are plain byte
 * walks that keep no state between calls. Argument order differs between the two copiers:
 * move_bytes takes the source first, copy_bytes the destination.
 */
#include "system_library/memory.h"

#include <array>

#include "recomp/main_section.h"

namespace game {

using guest::addr_t;
using guest::load;
using guest::store;

namespace {

void copy_byte(guest::Rdram rdram, addr_t from, addr_t to) { store<uint8_t>(rdram, to, load<uint8_t>(rdram, from)); }

// A run of whole words, every word read before any is written.
template <size_t Words>
void copy_words(guest::Rdram rdram, addr_t from, addr_t to) {
  // The buffer matters when the ranges overlap within a block: a backward move of 8 words with dst
  // 4 bytes above src would otherwise overwrite words still to be read.
  std::array<uint32_t, Words> words;
  for (size_t i = 0; i < Words; ++i)
    words[i] = load<uint32_t>(rdram, from + 4 * static_cast<addr_t>(i));
  for (size_t i = 0; i < Words; ++i)
    store<uint32_t>(rdram, to + 4 * static_cast<addr_t>(i), words[i]);
}

void copy_halfword(guest::Rdram rdram, addr_t from, addr_t to) {
  store<uint16_t>(rdram, to, load<uint16_t>(rdram, from));
}

void move_forward_aligned(guest::Rdram rdram, addr_t src, addr_t dst, uint32_t count) {
  // src and dst agree modulo 4, so aligning one aligns both. The caller passes at least 16 bytes,
  // so taking up to 3 off the unsigned count cannot wrap it.
  switch (src & 3) {
    case 1:
      copy_byte(rdram, src, dst);
      copy_halfword(rdram, src + 1, dst + 1);
      src += 3, dst += 3, count -= 3;
      break;
    case 2:
      copy_halfword(rdram, src, dst);
      src += 2, dst += 2, count -= 2;
      break;
    case 3:
      copy_byte(rdram, src, dst);
      src += 1, dst += 1, count -= 1;
      break;
  }
  for (; count >= 32; src += 32, dst += 32, count -= 32)
    copy_words<8>(rdram, src, dst);
  for (; count >= 16; src += 16, dst += 16, count -= 16)
    copy_words<4>(rdram, src, dst);
  for (; count >= 4; src += 4, dst += 4, count -= 4)
    copy_words<1>(rdram, src, dst);
  for (; count > 0; ++src, ++dst, --count)
    copy_byte(rdram, src, dst);
}

// From the ends downward; `src` and `dst` are the end addresses.
void move_backward_aligned(guest::Rdram rdram, addr_t src, addr_t dst, uint32_t count) {
  // The low bits of the end address tell how many bytes lie past the last word boundary. An end of
  // 0x1007 moves byte 0x1006, then halfword 0x1004, and leaves the end at 0x1004.
  switch (src & 3) {
    case 3:
      copy_byte(rdram, src - 1, dst - 1);
      copy_halfword(rdram, src - 3, dst - 3);
      src -= 3, dst -= 3, count -= 3;
      break;
    case 2:
      copy_halfword(rdram, src - 2, dst - 2);
      src -= 2, dst -= 2, count -= 2;
      break;
    case 1:
      copy_byte(rdram, src - 1, dst - 1);
      src -= 1, dst -= 1, count -= 1;
      break;
  }
  for (; count >= 32; src -= 32, dst -= 32, count -= 32)
    copy_words<8>(rdram, src - 32, dst - 32);
  for (; count >= 16; src -= 16, dst -= 16, count -= 16)
    copy_words<4>(rdram, src - 16, dst - 16);
  for (; count >= 4; src -= 4, dst -= 4, count -= 4)
    copy_words<1>(rdram, src - 4, dst - 4);
  for (; count > 0; --src, --dst, --count)
    copy_byte(rdram, src - 1, dst - 1);
}

}  // namespace

addr_t move_bytes(guest::Rdram rdram, addr_t source, addr_t destination, uint32_t count) {
  if (count == 0 || source == destination)
    return destination;
  const auto s = static_cast<int32_t>(source), d = static_cast<int32_t>(destination);
  // Copying upward would destroy unread source bytes when the destination starts inside the source
  // range. With source 0x1000 and count 16, destination 0x1004 goes backward and 0x1010 goes
  // forward.
  const bool backward = s < d && d < static_cast<int32_t>(source + count);
  // Word moves need both addresses to have the same low two bits; 0x1001 and 0x2005 qualify,
  // 0x1001 and 0x2002 do not.
  const bool bytewise = count < 16 || ((source ^ destination) & 3) != 0;
  if (backward) {
    if (bytewise) {
      for (uint32_t i = count; i > 0; --i)
        copy_byte(rdram, source + i - 1, destination + i - 1);
    } else {
      move_backward_aligned(rdram, source + count, destination + count, count);
    }
  } else if (bytewise) {
    for (uint32_t i = 0; i < count; ++i)
      copy_byte(rdram, source + i, destination + i);
  } else {
    move_forward_aligned(rdram, source, destination, count);
  }
  return destination;
}
GUEST_FUNCTION(guest::kMainSection, 0x80064650, move_bytes)

// Every byte of the range ends up 0, whichever of the guest's word and byte stores
// cleared it.
void zero_bytes(guest::Rdram rdram, addr_t address, int32_t count) {
  // The count is signed, so a negative one clears nothing.
  for (int32_t i = 0; i < count; ++i)
    store<uint8_t>(rdram, address + static_cast<addr_t>(i), 0);
}
GUEST_FUNCTION(guest::kMainSection, 0x80064970, zero_bytes)

addr_t find_char(guest::Rdram rdram, addr_t string, int32_t character) {
  const auto wanted = static_cast<int8_t>(character);
  for (addr_t p = string;; ++p) {
    const int8_t c = load<int8_t>(rdram, p);
    // The match is tested before the terminator, so searching for 0 returns the terminator's
    // address rather than 0.
    if (c == wanted)
      return p;
    if (c == 0)
      return 0;
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x80064A10, find_char)

uint32_t string_length(guest::Rdram rdram, addr_t string) {
  uint32_t length = 0;
  while (load<uint8_t>(rdram, string + length) != 0)
    ++length;
  return length;
}
GUEST_FUNCTION(guest::kMainSection, 0x80064A50, string_length)

addr_t copy_bytes(guest::Rdram rdram, addr_t destination, addr_t source, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i)
    copy_byte(rdram, source + i, destination + i);
  return destination;
}
GUEST_FUNCTION(guest::kMainSection, 0x80064A74, copy_bytes)

// The guest compares whole words where it can; the answer only says whether a
// difference exists, so a byte walk gives the same result.
int32_t compare_bytes(guest::Rdram rdram, addr_t first, addr_t second, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    if (load<uint8_t>(rdram, first + i) != load<uint8_t>(rdram, second + i))
      return 1;
  }
  return 0;
}
GUEST_FUNCTION(guest::kMainSection, 0x8006B870, compare_bytes)

}  // namespace game
