#pragma once

// DMEM and IMEM images hold 32-bit words in host byte order, like guest memory: the
// byte at address a lies at index a ^ 3, the halfword at an even a at a ^ 2, and every
// address is taken modulo 4 KiB.

#include <cstdint>
#include <cstring>

namespace rsp {

inline constexpr uint32_t kImageSize = 0x1000;
inline constexpr uint32_t kImageMask = kImageSize - 1;

inline uint8_t image_u8(const uint8_t* image, uint32_t address) { return image[(address & kImageMask) ^ 3]; }
inline void set_image_u8(uint8_t* image, uint32_t address, uint8_t value) { image[(address & kImageMask) ^ 3] = value; }

// Halfword at an even address.
inline uint16_t image_u16(const uint8_t* image, uint32_t address) {
  uint16_t value;
  std::memcpy(&value, image + ((address & kImageMask) ^ 2), 2);
  return value;
}
inline void set_image_u16(uint8_t* image, uint32_t address, uint16_t value) {
  std::memcpy(image + ((address & kImageMask) ^ 2), &value, 2);
}

// Word at an address that is a multiple of 4.
inline uint32_t image_u32(const uint8_t* image, uint32_t address) {
  uint32_t value;
  std::memcpy(&value, image + (address & kImageMask), 4);
  return value;
}
inline void set_image_u32(uint8_t* image, uint32_t address, uint32_t value) {
  std::memcpy(image + (address & kImageMask), &value, 4);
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
