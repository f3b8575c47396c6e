/*
 * Supplies small guest functions whose results are easy to work out by hand, so that tests can
 * tell whether arguments, calls and traps behave. Most bodies are ordinary typed functions tied to
 * an address in the test section. ts_dispatch goes back through the function lookup, while
 * ts_sum_vec calls its neighbour directly. ts_record_registers instead reads the raw context and
 * leaves what it saw in guest memory.
 */
#include "test_section.h"

#include "guest/copy.h"

#include <iterator>

#include "guest/arith.h"
#include "guest/section.h"
#include "recomp/traps.h"

namespace test_section {

// Each argument has its own weight, so swapped arguments change the sum unless they are equal. Six
// ones give 21.
int32_t ts_add_many(guest::Rdram, int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f) {
  return a + 2 * b + 3 * c + 4 * d + 5 * e + 6 * f;
}
GUEST_FUNCTION(kTestSection, kAddMany, ts_add_many)

float ts_scale(guest::Rdram, float x, float y) { return x * y; }
GUEST_FUNCTION(kTestSection, kScale, ts_scale)

float ts_mix(guest::Rdram, Vec3 v, float t) { return v.x() + (v.y() - v.x()) * t; }
GUEST_FUNCTION(kTestSection, kMix, ts_mix)

int64_t ts_wide(guest::Rdram, int32_t a, int64_t b) { return b * a; }
GUEST_FUNCTION(kTestSection, kWide, ts_wide)

// Calls a guest function by address, as code holding a function pointer does.
int32_t ts_dispatch(guest::Rdram rdram, guest::addr_t function, int32_t x) {
  // The signature must match the function at that address, as it decides where the arguments go.
  // The last argument differs from the rest, so the result for kAddMany is 21 * x + 6, or 48 for x
  // = 2.
  return guest::call_pointer<int32_t(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t)>(rdram, function, x, x, x, x,
                                                                                            x, x + 1);
}
GUEST_FUNCTION(kTestSection, kDispatch, ts_dispatch)

int32_t ts_sum_vec(guest::Rdram rdram, Vec3 v) {
  // The float fields are truncated to integers. kind is signed, so a stored byte 0xFB counts as
  // -5.
  return ts_add_many(rdram, static_cast<int32_t>(v.x()), static_cast<int32_t>(v.y()), static_cast<int32_t>(v.z()),
                     v.flags(), v.kind(), v.count());
}
GUEST_FUNCTION(kTestSection, kSumVec, ts_sum_vec)

int32_t ts_divide(guest::Rdram, int32_t a, int32_t b) { return guest::divide_or_break(a, b, 0x804001A4).quotient; }
GUEST_FUNCTION(kTestSection, kDivide, ts_divide)

int32_t ts_select(guest::Rdram, int32_t index) {
  switch (index) {
    case 0:
      return 10;
    case 1:
      return 20;
    default:
      // Ends the process, so no return follows.
      switch_error(__func__, 0x804001C8, 0x80400F00);
  }
}
GUEST_FUNCTION(kTestSection, kSelect, ts_select)

int32_t ts_sum_words(guest::Rdram rdram, int32_t count, guest::VarArgs words) {
  int32_t sum = 0;
  for (int32_t i = 0; i < count; ++i) {
    // Variable arguments lie in consecutive 4-byte words. Words 1, -2, 3 give 1 - 4 + 9 = 6, and a
    // count of zero or less reads nothing.
    sum += (i + 1) * guest::load<int32_t>(rdram, words.address + 4u * static_cast<guest::addr_t>(i));
  }
  return sum;
}
GUEST_FUNCTION(kTestSection, kSumWords, ts_sum_words)

// The entry at kRecordMix takes nothing apart: it stores what it finds in a0..a3, f12,
// f14 and the first four stack words, for tests of the argument placement of calls.
void ts_record_registers(uint8_t* rdram, recomp_context* ctx) {
  // Registers are cut to their low 32 bits, and the floating-point ones are split high word first.
  // Stack words start at sp+16 because the 16 bytes below are the home words of a0..a3.
  const uint32_t words[] = {static_cast<uint32_t>(ctx->r4),
                            static_cast<uint32_t>(ctx->r5),
                            static_cast<uint32_t>(ctx->r6),
                            static_cast<uint32_t>(ctx->r7),
                            static_cast<uint32_t>(ctx->f12.u64 >> 32),
                            static_cast<uint32_t>(ctx->f12.u64),
                            static_cast<uint32_t>(ctx->f14.u64 >> 32),
                            static_cast<uint32_t>(ctx->f14.u64),
                            guest::load<uint32_t>(rdram, static_cast<guest::addr_t>(ctx->r29) + 16),
                            guest::load<uint32_t>(rdram, static_cast<guest::addr_t>(ctx->r29) + 20),
                            guest::load<uint32_t>(rdram, static_cast<guest::addr_t>(ctx->r29) + 24),
                            guest::load<uint32_t>(rdram, static_cast<guest::addr_t>(ctx->r29) + 28)};
  for (guest::addr_t i = 0; i < std::size(words); ++i)
    guest::store<uint32_t>(rdram, kRecordedMix + 4 * i, words[i]);
}
// Declared by hand because the function already has the raw entry signature and needs no argument
// unpacking.
const guest::FunctionDeclaration record_registers{kTestSection, kRecordMix, "ts_record_mix", &ts_record_registers};

// One body, two copies with their own constants.
int32_t ts_offset(guest::Rdram, const CopyValues& copy, int32_t x) { return copy.base + x; }
// The row belonging to the called copy supplies base: x = 5 gives 1005 in one section and 2005 in
// the other.
GUEST_COPY_FAMILY(kOffsetCopies, ts_offset)

}  // namespace test_section
