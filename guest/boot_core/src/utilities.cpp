#include "boot_core/utilities.h"

#include "calls/script_interpreter.h"
#include "calls/system_library.h"
#include "calls/vivezuzor.h"
#include "data/boot_core.h"
#include "guest/frame.h"
#include "guest/global.h"
#include "recomp/main_section.h"
#include "system_library/division.h"
#include "system_library/memory.h"
#include "system_library/sdk.h"
#include "system_library/string_lz.h"

namespace game {

namespace {

// The script engine's argument resolver, in the resident script code.
// The argument word that names save byte 0, the story-progress value.
inline constexpr int32_t kStoryProgressWord = -170000000;
// The progress values that open stages 1 to 7.
inline constexpr int32_t kStageThresholds[] = {-77, -55, -15, 5, 37, 57, 87};

int32_t resolve_int(guest::Rdram rdram, int32_t word) {
  return call::evt_resolve_int(rdram, ScriptInstance(rdram, 0), word);
}

}  // namespace

int32_t int_sign(guest::Rdram, int32_t value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); }
GUEST_FUNCTION(guest::kMainSection, 0x800294B0, int_sign)

// A base of 0 stops at the remainder routine's break, as in the guest; a base of 1
// fills all 39 positions; a negative base indexes the table with negative digits.
guest::addr_t int_to_string(guest::Rdram rdram, int32_t value, guest::addr_t buffer, int32_t base) {
  guest::Frame frame(rdram);
  const guest::addr_t text = frame.bytes(40);
  guest::store<uint8_t>(rdram, text + 39, 0);
  int64_t n = value;
  const bool negative = n < 0;
  if (negative)
    n = -n;
  guest::addr_t position = text + 38;
  for (;; --position) {
    const int64_t digit = call::remainder_s64(rdram, n, base);
    guest::store<uint8_t>(rdram, position,
                          guest::load<uint8_t>(rdram, data::kDigitCharacters + static_cast<guest::addr_t>(digit)));
    n = call::divide_s64(rdram, n, base);
    if (n == 0 || position == text)
      break;
  }
  if (negative)
    guest::store<uint8_t>(rdram, --position, '-');
  return call::copy_string(rdram, buffer, position);
}
GUEST_FUNCTION(guest::kMainSection, 0x800294C4, int_to_string)

void fill_zero(guest::Rdram rdram, guest::addr_t address, int32_t count) {
  for (int32_t i = 0; i < count; ++i)
    guest::store<uint8_t>(rdram, address + static_cast<guest::addr_t>(i), 0);
}
GUEST_FUNCTION(guest::kMainSection, 0x80029600, fill_zero)

void transform_point_homogeneous(guest::Rdram rdram, FloatMatrix m, float x, float y, float z, float,
                                 guest::addr_t out_x, guest::addr_t out_y, guest::addr_t out_z, guest::addr_t out_w) {
  const guest::addr_t outs[4] = {out_x, out_y, out_z, out_w};
  for (int col = 0; col < 4; ++col) {
    guest::store<float>(rdram, outs[col], ((x * m.m(0, col) + y * m.m(1, col)) + z * m.m(2, col)) + m.m(3, col));
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x80029620, transform_point_homogeneous)

void copy_matrix_f(guest::Rdram rdram, FloatMatrix source, FloatMatrix destination) {
  call::move_bytes(rdram, source.address(), destination.address(), FloatMatrix::kSize);
}
GUEST_FUNCTION(guest::kMainSection, 0x80029720, copy_matrix_f)

// Each threshold passes the resolver too, which gives it back unchanged.
int32_t story_progress_stage(guest::Rdram rdram) {
  const int32_t progress = resolve_int(rdram, kStoryProgressWord);
  int32_t stage = 0;
  for (const int32_t threshold : kStageThresholds) {
    if (progress < resolve_int(rdram, threshold))
      return stage;
    ++stage;
  }
  return stage;
}
GUEST_FUNCTION(guest::kMainSection, 0x8002AE40, story_progress_stage)

int32_t push_onto_linked_list(guest::Rdram rdram, guest::addr_t record) {
  call::os_noop_before_list_push(rdram);
  guest::store<uint32_t>(rdram, record, data::pushed_list_head(rdram));
  data::pushed_list_head(rdram) = record;
  call::os_noop_after_list_push(rdram);
  return 0;
}
GUEST_FUNCTION(guest::kMainSection, 0x80060EC0, push_onto_linked_list)

}  // namespace game
