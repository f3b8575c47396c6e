#pragma once

// A small guest section for the toolkit's own tests.

#include "guest/function.h"
#include "guest/record.h"
#include "guest/section.h"

namespace test_section {

struct Vec3 : guest::Record<Vec3, 0x10> {
  using Record::Record;
  GUEST_FIELD(float, x, 0x0);
  GUEST_FIELD(float, y, 0x4);
  GUEST_FIELD(float, z, 0x8);
  GUEST_FIELD(uint8_t, flags, 0xC);
  GUEST_FIELD(int8_t, kind, 0xD);
  GUEST_FIELD(uint16_t, count, 0xE);
};

inline constexpr guest::addr_t kSectionAddress = 0x80400000;
// Past every range of the game's own table.
inline constexpr uint32_t kSectionRom = 0x03F00000;
inline constexpr uint32_t kOtherSectionRom = 0x03F01000;

GUEST_TEST_SECTION(kTestSection, 732, kSectionRom, kSectionAddress, 0x1000);
GUEST_TEST_SECTION(kOtherSection, 733, kOtherSectionRom, kSectionAddress, 0x800);

inline constexpr guest::addr_t kAddMany = 0x80400000;
inline constexpr guest::addr_t kScale = 0x80400040;
inline constexpr guest::addr_t kMix = 0x80400080;
inline constexpr guest::addr_t kWide = 0x804000C0;
inline constexpr guest::addr_t kDispatch = 0x80400100;
inline constexpr guest::addr_t kSumVec = 0x80400140;
inline constexpr guest::addr_t kDivide = 0x80400180;
inline constexpr guest::addr_t kSelect = 0x804001C0;
inline constexpr guest::addr_t kCopy = 0x80400200;
inline constexpr guest::addr_t kSumWords = 0x80400240;

int32_t ts_add_many(guest::Rdram rdram, int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f);
float ts_scale(guest::Rdram rdram, float x, float y);
float ts_mix(guest::Rdram rdram, Vec3 v, float t);
int64_t ts_wide(guest::Rdram rdram, int32_t a, int64_t b);
int32_t ts_dispatch(guest::Rdram rdram, guest::addr_t function, int32_t x);
int32_t ts_sum_vec(guest::Rdram rdram, Vec3 v);
int32_t ts_divide(guest::Rdram rdram, int32_t a, int32_t b);
int32_t ts_select(guest::Rdram rdram, int32_t index);
// Sum of (i + 1) * word i of its `count` variable arguments.
int32_t ts_sum_words(guest::Rdram rdram, int32_t count, guest::VarArgs words);

}  // namespace test_section
