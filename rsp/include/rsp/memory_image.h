#pragma once

// DMEM and IMEM images hold 32-bit words in host byte order, with guest memory's
// byte-order rule (recomp/rdram.h); every address is taken modulo 4 KiB.

#include <cstdint>
#include <cstring>

#include "recomp/rdram.h"

namespace rsp {

inline constexpr uint32_t kImageSize = 0x1000;
inline constexpr uint32_t kImageMask = kImageSize - 1;

inline uint8_t image_u8(const uint8_t* image, uint32_t address) {
  return recomp::guest_byte(image, address & kImageMask);
}
inline void set_image_u8(uint8_t* image, uint32_t address, uint8_t value) {
  recomp::set_guest_byte(image, address & kImageMask, value);
}

// Halfword at an even address.
inline uint16_t image_u16(const uint8_t* image, uint32_t address) {
  return recomp::guest_half(image, address & kImageMask);
}
inline void set_image_u16(uint8_t* image, uint32_t address, uint16_t value) {
  recomp::set_guest_half(image, address & kImageMask, value);
}

// Word at an address that is a multiple of 4.
inline uint32_t image_u32(const uint8_t* image, uint32_t address) {
  return recomp::guest_word(image, address & kImageMask);
}
inline void set_image_u32(uint8_t* image, uint32_t address, uint32_t value) {
  recomp::set_guest_word(image, address & kImageMask, value);
}

// The halfword stored at raw image index `index` (image order, no XOR).
inline int16_t image_raw_s16(const uint8_t* image, uint32_t index) {
  int16_t value;
  std::memcpy(&value, image + (index & kImageMask), 2);
  return value;
}
inline void set_image_raw_s16(uint8_t* image, uint32_t index, int16_t value) {
  std::memcpy(image + (index & kImageMask), &value, 2);
}

}  // namespace rsp
