// Room jan_x534's breathing scale and its script arithmetic.

#include "room_unique_2/jan_x534.h"

#include <bit>

#include "calls/boot_core.h"
#include "calls/system_library.h"
#include "game_data/display_list.h"
#include "game_data/matrix.h"
#include "game_data/player_record.h"
#include "guest/arith.h"
#include "script_interpreter/native.h"

namespace game {

namespace jan_x534_room {

// Appends a pulsing scale matrix to the display list and does two pieces of arithmetic for the
// room's script. The matrix builder turns a counter into two sine waves, and from them a height
// and a width, then takes the next free matrix slot. The script functions read their input from
// local words and write their results back there.
constexpr uint32_t kMatrixOffsetMask = 0x3FFFC0;
// Floats of this size lie 16 apart, so adding the bias rounds the scaled value to a multiple of
// 16, or 1/64 of a unit.
constexpr float kFixedPointBias = 230000000.0f;
constexpr float kStep = 25.0f;
inline const float kPi = std::bit_cast<float>(0x40490FD8u);  // the game's 3.141592

float wave(guest::Rdram rdram, float t, double rate) {
  return call::sine_radians(rdram, static_cast<float>(static_cast<double>(t) * rate));
}

}  // namespace jan_x534_room

void jan_x534_build_pulse_scale_matrix(guest::Rdram rdram) {
  using namespace jan_x534_room;
  const uint16_t counter = data::jan_x534_pulse_counter(rdram);
  const float t = static_cast<float>(counter);
  const double rate_a = data::jan_x534_pulse_rate_a(rdram), rate_b = data::jan_x534_pulse_rate_b(rdram);
  const double depth = data::jan_x534_pulse_depth(rdram), base = data::jan_x534_pulse_base(rdram);
  const float w0 = wave(rdram, t, rate_a);
  const float w1 = wave(rdram, t, rate_b);
  // Adding 1 lifts each sine from -1..1 to 0..2, so with positive depth and rate_b the result runs
  // from base to base + 2 * depth + 2 * rate_b.
  const float s = static_cast<float>((static_cast<double>(w0) + 1.0) * depth + base +
                                     (static_cast<double>(w1) + 1.0) * rate_b);
  const float h = static_cast<float>(0.5 + static_cast<double>(s) * depth);

  const uint16_t position = data::matrix_slot_count(rdram);
  const guest::addr_t slots = data::display_list_pool(rdram) + kPoolMatrixSlots;
  // Height gets s itself, while x and z share h, which varies around s scaled by depth.
  call::mtx_scale(rdram, FixedMatrix(rdram, slots + 64u * position), h, s, h);
  // The largest 16-bit position times 64 is 0x3FFFC0, the mask itself, so this address matches the
  // slot written above.
  gfx_append(rdram, gbi::matrix(gbi::kMatrixNoPush, slots + ((position * 64u) & kMatrixOffsetMask)));
  // Moves past the slot just used; without it the next matrix would overwrite this one before it
  // is drawn.
  data::matrix_slot_count(rdram) = static_cast<uint16_t>(position + 1);
  data::jan_x534_pulse_counter(rdram) = static_cast<uint16_t>(counter + 1);
}
GUEST_FUNCTION(kJanX534Section, 0x80240000, jan_x534_build_pulse_scale_matrix)

int32_t jan_x534_PercentToFloat(guest::Rdram, ScriptInstance script, bool) {
  using namespace jan_x534_room;
  const float hundredths = static_cast<float>(script.localWords(1).get());
  // 150 hundredths become 1.5, then 1536, then -229998464.
  const int32_t word = guest::trunc_w(hundredths / 100.0f * 1024.0f - kFixedPointBias);
  script.localWords(2) = word;
  script.localWords(3) = word;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kJanX534Section, 0x802401AC, jan_x534_PercentToFloat)

int32_t jan_x534_StepPointBehindPlayer(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace jan_x534_room;
  int32_t x = script.localWords(0).get(), z = script.localWords(2).get();
  // Below -99 in local 1 the step ignores the heading and goes straight along z.
  if (script.localWords(1).get() < -99) {
    z += 25;
  } else {
    const float angle = player_record(rdram).facing_heading() / 180.0f * kPi;
    // Each part is cut toward zero before it is applied. Heading 0 moves z by +25, heading 90
    // moves x by -25, and heading 45 moves x by -17 and z by +17.
    x -= guest::trunc_w(kStep * call::sine_radians(rdram, angle));
    z -= guest::trunc_w(-call::cosine_radians(rdram, angle) * kStep);
  }
  script.localWords(0) = x;
  script.localWords(2) = z;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kJanX534Section, 0x802402B8, jan_x534_StepPointBehindPlayer)

}  // namespace game
