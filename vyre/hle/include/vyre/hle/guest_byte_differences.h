#pragma once

// Where two copies of an image's guest bytes differ. Each copy is the whole host words
// that hold the image's `size` bytes (wholeWordBytes of it), in which the guest byte at
// a lies at host place a ^ 3 (recomp/rdram.h): where `size` is no multiple of 4, the
// image's last bytes lie at host places past it and the last word holds bytes past the
// image, which are not the image's.

#include <cstdint>

namespace Vyre {

// The first host byte at or after `from` at which two copies of `size` host bytes
// differ (size: none does), and the last one below `size` (0 when none does). A stretch
// that matches as a whole is passed over with one comparison.
uint32_t firstDifference(const uint8_t* a, const uint8_t* b, uint32_t from, uint32_t size);
uint32_t lastDifference(const uint8_t* a, const uint8_t* b, uint32_t size);

// The image's guest bytes that differ in the host word at `word` (a multiple of 4): bit i
// stands for the guest byte word + i; none of the bytes at or past `size`.
uint32_t differingGuestBytes(const uint8_t* now, const uint8_t* before, uint32_t size, uint32_t word);

}  // namespace Vyre
