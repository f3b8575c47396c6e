#pragma once

// Room hos_05's cut-scene characters and script values: the NPC pair 7 and 8 that always
// moves together, NPC 9, the group 0 to 6 carried with NPC 9, NPC 10 facing the camera;
// and small computations for the room's scripts (a float into a local word, a random
// launch vector, a fade of the model tint colour B, effects placed and their parts
// marked, and seven orbit slots round an effect). Their counters and saved values are
// room words that take the room image's values at each load.

#include "data/room_unique_1.h"
#include "game_data/script_instance.h"
#include "guest/data.h"
#include "guest/global.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"
#include "room_unique_1/storybook.h"

namespace game {

// The movers' counters, bob tables (16 halfwords, an entry for two frames), paths and
// saved values.
GUEST_DATA(kHos05Section, 0x80249910, hos_05_fly_in_counter, guest::Global<int32_t>)
GUEST_DATA(kHos05Section, 0x80249914, hos_05_fly_in_bob, guest::GlobalArray<int16_t, 16>)
GUEST_DATA(kHos05Section, 0x80249934, hos_05_fly_in_heights, guest::GlobalArray<int16_t, 20>)
GUEST_DATA(kHos05Section, 0x8024995C, hos_05_pair_bob_counter, guest::Global<int32_t>)
GUEST_DATA(kHos05Section, 0x80249960, hos_05_pair_bob, guest::GlobalArray<int16_t, 16>)
GUEST_DATA(kHos05Section, 0x80249984, hos_05_enter_counter, guest::Global<int32_t>)
GUEST_DATA(kHos05Section, 0x80249988, hos_05_enter_bob, guest::GlobalArray<int16_t, 16>)
GUEST_DATA(kHos05Section, 0x802499A8, hos_05_enter_path, guest::GlobalArray<int16_t, 80>)  // (x, height) pairs
GUEST_DATA(kHos05Section, 0x80249A48, hos_05_npc9_bob_counter, guest::Global<int32_t>)
GUEST_DATA(kHos05Section, 0x80249A4C, hos_05_npc9_bob, guest::GlobalArray<int16_t, 16>)
GUEST_DATA(kHos05Section, 0x80249A7C, hos_05_to_center_counter, guest::Global<int32_t>)
GUEST_DATA(kHos05Section, 0x8024A9CC, hos_05_aside_counter, guest::Global<int32_t>)
GUEST_DATA(kHos05Section, 0x8024AEC4, hos_05_raise_time, guest::Global<float>)
GUEST_DATA(guest::kNoSection, 0x8024F2C8, hos_05_fly_in_start_height, guest::Global<float>)
GUEST_DATA(guest::kNoSection, 0x8024F2CC, hos_05_pair_bob_start_height, guest::Global<float>)
GUEST_DATA(guest::kNoSection, 0x8024F2D8, hos_05_to_center_start, guest::GlobalArray<float, 2>)  // x, z
GUEST_DATA(guest::kNoSection, 0x8024F2F4, hos_05_aside_start, guest::GlobalArray<float, 2>)      // x, z
GUEST_DATA(guest::kNoSection, 0x8024F2FC, hos_05_carry_leader_start, guest::GlobalArray<float, 3>)
GUEST_DATA(guest::kNoSection, 0x8024F308, hos_05_carry_effect_start, guest::GlobalArray<float, 3>)
GUEST_DATA(guest::kNoSection, 0x8024F318, hos_05_carry_group_x, guest::GlobalArray<float, 7>)
GUEST_DATA(guest::kNoSection, 0x8024F338, hos_05_carry_group_y, guest::GlobalArray<float, 7>)
GUEST_DATA(guest::kNoSection, 0x8024F358, hos_05_carry_group_z, guest::GlobalArray<float, 7>)
GUEST_DATA(guest::kNoSection, 0x8024F374, hos_05_raise_start_height, guest::Global<float>)

// The script values' words: the tint fade's start bytes, targets, duration and count, the
// part counters, the launch vector's constants, and the orbit slots with their phases.
GUEST_DATA(guest::kNoSection, 0x8024F2A0, hos_05_tint_fade_start, guest::GlobalArray<uint8_t, 6>)
GUEST_DATA(guest::kNoSection, 0x8024F2A8, hos_05_tint_fade_targets, guest::GlobalArray<int32_t, 6>)
GUEST_DATA(guest::kNoSection, 0x8024F2C0, hos_05_tint_fade_duration, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x8024F2C4, hos_05_tint_fade_count, guest::Global<int32_t>)
GUEST_DATA(kHos05Section, 0x802495DC, hos_05_part_counter_a, guest::Global<int32_t>)
GUEST_DATA(kHos05Section, 0x802495E0, hos_05_part_counter_b, guest::Global<int32_t>)
GUEST_DATA(kHos05Section, 0x8024F1D0, hos_05_launch_scale, guest::Global<double>)
GUEST_DATA(kHos05Section, 0x8024F1D8, hos_05_launch_offset, guest::Global<double>)
GUEST_DATA(kHos05Section, 0x8024F208, hos_05_orbit_slot_phases, guest::GlobalArray<double, 7>)  // degrees
GUEST_DATA(guest::kNoSection, 0x8024F3F8, kHos05OrbitSlots, guest::addr_t)

// An orbit slot: the point it heads for, its point blended between that and the circle,
// and its point on the circle round the effect.
struct Hos05OrbitSlot : guest::Record<Hos05OrbitSlot, 0x28> {
  using Record::Record;
  GUEST_ARRAY(float, target, 0x00, 3);
  GUEST_ARRAY(float, blended, 0x0C, 3);
  GUEST_ARRAY(float, circle, 0x18, 3);
};
inline constexpr guest::GlobalRecordArray<Hos05OrbitSlot, 7> hos_05_orbit_slots{data::kHos05OrbitSlots};

// The movers, by NPC id. 1 when their counters reach 2000 (41 for the moves to the centre
// and aside; the raise once its time passes 40); the carry and the facing never end.
int32_t hos_05_FlyInNpcPair(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t hos_05_BobNpcPair(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t hos_05_EnterNpc9(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t hos_05_BobNpc9(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t hos_05_MoveNpcPairToCenter(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t hos_05_MoveNpc9Aside(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t hos_05_RaiseNpcPair(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t hos_05_CarryNpcGroup(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t hos_05_FaceNpc10ToCamera(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

// Script values, each 2 (the fade 0 while it runs). (local word N 0 to 15, value).
int32_t hos_05_FloatToLocalInt(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// From local words 1 (an angle) and 2 (a divisor): local words 2 to 4 and 10 to 13.
int32_t hos_05_RandomLaunchVector(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (six channels, frames).
int32_t hos_05_FadeTintColorB(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (effect, unused, x, y, z): the position in whole numbers.
int32_t hos_05_SetEffectPosition(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// The next 0x30-byte part of the effect in array word 0 takes 1 (or 3) in its byte
// +0x59 of the data block, counting from the part counter.
int32_t hos_05_SetEffectPartByte1(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t hos_05_SetEffectPartByte3(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// The effect in array word 16 at local words 0 to 2.
int32_t hos_05_SetEffectPosFromLocals(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (slot 1 to 6, y offset, blend): the slot's points round the effect in array word 0;
// local words 0 to 2 then hand the slot to the script (30, its address, 3).
int32_t func_802428C8_A2CB08(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
