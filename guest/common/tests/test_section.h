#pragma once

// A small guest section for the toolkit's own tests.

#include "guest/call.h"
#include "guest/copy.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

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
// One of each kind of argument: a word, a float after it (a word too), a double on an
// aligned pair, a 64-bit value, and stack words; its entry records what it received.
void ts_record_mix(guest::Rdram rdram, int32_t a, float b, double c, int64_t d, uint16_t e, float f);
inline constexpr guest::addr_t kRecordMix = 0x80400280;
// What ts_record_mix received, in order.
inline constexpr guest::addr_t kRecordedMix = 0x80100100;

// The typed calls of the test section, as the symbol table gives guest code its own.
inline constexpr guest::Callee<decltype(&ts_add_many)> add_many{"ts_add_many", 732, kAddMany};
inline constexpr guest::Callee<decltype(&ts_scale)> scale{"ts_scale", 732, kScale};
inline constexpr guest::Callee<decltype(&ts_wide)> wide{"ts_wide", 732, kWide};
inline constexpr guest::Callee<decltype(&ts_sum_vec)> sum_vec{"ts_sum_vec", 732, kSumVec};
inline constexpr guest::Callee<decltype(&ts_sum_words)> sum_words{"ts_sum_words", 732, kSumWords};
inline constexpr guest::Callee<decltype(&ts_record_mix)> record_mix{"ts_record_mix", 732, kRecordMix};

// A family of two copies at kCopy, one in each test section, each with its own base.
struct CopyValues {
  int32_t base;
};
int32_t ts_offset(guest::Rdram rdram, const CopyValues& copy, int32_t x);
inline constexpr guest::CopyRow<CopyValues> kOffsetCopies[] = {{kTestSection.value, kCopy, {1000}},
                                                               {kOtherSection.value, kCopy, {2000}}};

}  // namespace test_section
