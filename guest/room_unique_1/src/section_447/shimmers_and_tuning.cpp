// Room hos_02's three shimmering vertex copies and its two effect tunings.

#include "calls/entities_models.h"
#include "game_data/display_list.h"
#include "hos_effect_tuning.h"
#include "hos_vertex_shimmer.h"
#include "room_unique_1/hos_rooms.h"
#include "script_interpreter/native.h"

namespace game {

namespace hos_02_shimmers {

// Recolours three vertex copies, each from its own phase and base colours, and appends their
// display lists. The three draw functions differ only in copy number and bases and share one
// routine, while the tuning functions pass a script on to the shared tuner. At this step a 16-bit
// phase comes round in about 110 draws.
constexpr uint16_t kShimmerStep = 595;

// Shimmer n (1 to 3) of copy n: recoloured with its bases, drawn, its phase advanced.
void shimmer(guest::Rdram rdram, int32_t n, const hos_vertex_shimmer::Bases& bases) {
  const uint16_t phase = data::hos_02_shimmer_phases(rdram, n - 1);
  hos_vertex_shimmer::recolour(rdram, n, phase, bases);
  // Appended after the recolouring, so the list drawn belongs to the copy just written.
  gfx_append(rdram, gbi::call_list(call::model_vertex_copy_flip(rdram, n)));
  // The cast wraps the phase at 65536, which keeps the cycle going: 65500 + 595 becomes 559.
  data::hos_02_shimmer_phases(rdram, n - 1) = static_cast<uint16_t>(phase + kShimmerStep);
}

}  // namespace hos_02_shimmers

void hos_02_draw_shimmer_1(guest::Rdram rdram) {
  hos_02_shimmers::shimmer(
      rdram, 1,
      {data::hos_02_shimmer_1_red(rdram), data::hos_02_shimmer_1_green(rdram), data::hos_02_shimmer_1_blue(rdram)});
}
GUEST_FUNCTION(kHos02Section, 0x80240610, hos_02_draw_shimmer_1)

void hos_02_draw_shimmer_2(guest::Rdram rdram) {
  // Green is a fixed 100 here, while red and blue come from the room's data; in the third shimmer
  // red is the fixed one.
  hos_02_shimmers::shimmer(rdram, 2, {data::hos_02_shimmer_2_red(rdram), 100.0, data::hos_02_shimmer_2_blue(rdram)});
}
GUEST_FUNCTION(kHos02Section, 0x80240904, hos_02_draw_shimmer_2)

void hos_02_draw_shimmer_3(guest::Rdram rdram) {
  hos_02_shimmers::shimmer(rdram, 3,
                           {100.0, data::hos_02_shimmer_3_green(rdram), data::hos_02_shimmer_3_blue(rdram)});
}
GUEST_FUNCTION(kHos02Section, 0x80240BFC, hos_02_draw_shimmer_3)

int32_t hos_02_TuneEffectA(guest::Rdram rdram, ScriptInstance script, bool) {
  hos_effect_tuning::tune(rdram, script, hos_effect_tuning::kTuningA, true);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kHos02Section, 0x80240EF4, hos_02_TuneEffectA)

int32_t hos_02_TuneEffectB(guest::Rdram rdram, ScriptInstance script, bool) {
  hos_effect_tuning::tune(rdram, script, hos_effect_tuning::kTuningB, true);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kHos02Section, 0x80240F68, hos_02_TuneEffectB)

}  // namespace game
