#pragma once

// Battle area s203's own functions (section 203): four textured ribbons, each along a
// smoothed curve through control points its scripts place, drawn by a render task that a
// world render hook queues every frame; a music cue; and the script functions that place
// points and set up its effects.

#include "data/battle_unique.h"
#include "game_data/script_instance.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kS203AreaSection, 203);

// One ribbon.
struct RibbonChain : guest::Record<RibbonChain, 0x1E0> {
  using Record::Record;
  static constexpr int32_t kControlPoints = 9, kCurvePoints = 27;
  static constexpr int32_t kChains = 4;
  GUEST_ARRAY(float, control_points, 0x000, 3 * kControlPoints);  // x, y, z each
  GUEST_ARRAY(float, angles, 0x06C, kControlPoints);              // degrees, one per control point
  GUEST_FIELD(int32_t, control_count, 0x090);
  GUEST_FIELD(float, half_width, 0x094);
  GUEST_ARRAY(float, curve_points, 0x098, 3 * kCurvePoints);
  GUEST_FIELD(int32_t, curve_count, 0x1DC);
};

// The four ribbons, and the drawing's state right after them, past the area's image:
// -1 nothing is drawn, 0 the next draw sets the ribbons up, other values draw.
GUEST_DATA(guest::kNoSection, 0x8022ADD0, kRibbonChains, guest::addr_t)
GUEST_DATA(guest::kNoSection, 0x8022B550, ribbon_chain_state, guest::Global<int32_t>)
// The music cue's frame counter.
GUEST_DATA(kS203AreaSection, 0x80222B68, music_sequence_frame, guest::Global<int32_t>)
// The ribbons' material list and the bias added to the averaged angles.
GUEST_DATA(kS203AreaSection, 0x8021CF40, kRibbonChainMaterial, guest::addr_t)
GUEST_DATA(kS203AreaSection, 0x8022AC40, ribbon_angle_bias, guest::Global<double>)
// Two word tables of the area's data.
GUEST_DATA(kS203AreaSection, 0x80222D48, kS203WordTableA, guest::addr_t)
GUEST_DATA(kS203AreaSection, 0x80222E20, kS203WordTableB, guest::addr_t)

inline RibbonChain ribbon_chain(guest::Rdram rdram, int32_t chain) {
  return RibbonChain(rdram, data::kRibbonChains + RibbonChain::kSize * static_cast<uint32_t>(chain));
}

// Script function (chain, point, x, y, z): the chain's control point. Returns 2.
int32_t b_area_s203_SetChainPoint(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Script function (row, column, two words read and not used, value): the chain's angle
// `column` := the value. Returns 2.
int32_t StoreRowFloat(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Script function: five arguments resolved and dropped. Returns 2.
int32_t DiscardFiveArgs(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Render-task draw function (argument unused): the ribbons, set up first when the state
// asks for it.
void b_area_s203_draw_ribbon_chains(guest::Rdram rdram, int32_t argument);
// Script function: the state to -1 and a world render hook that queues the drawing.
// Returns 2.
int32_t b_area_s203_InstallRibbonChains(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Script function (effect, x, y, angle, radius, y offset, scale in hundredths): the
// effect at radius back along the angle from (x, y + y offset), at the scale.
// Returns 2.
int32_t PlaceEffectAtPolarOffset(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Script function: a song, its stop 80 frames on and the next song at 340. Returns 0
// until the next song starts, then 2.
int32_t b_area_s203_PlayMusicSequence(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Script functions (index, variable): the table's word. Return 2.
int32_t GetTableWordA(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t GetTableWordB(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Script function (cx, cy, angle, radius, dy, two variables): the point radius back along
// the angle from (cx, cy + dy), truncated. Returns 2.
int32_t b_area_s203_GetOffsetPoint(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Script functions (effect, value): the effect data's float +0x2C; +0x04 (from an
// integer); +0x2C and +0x30. Return 2.
int32_t b_area_s203_SetEffectData2C(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t b_area_s203_SetEffectData04(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetEffectFloatPair(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
