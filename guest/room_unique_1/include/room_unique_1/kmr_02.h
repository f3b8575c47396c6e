#pragma once

// Room kmr_02's own script functions: three copies of a territory-preset loader for the
// room's enemies (each with its own preset table), two player queries, a partner
// dismissal, a turn of NPC 0, frame-counted fades of the model blend colour and of model
// tint colour B, the background tint mode, an endless bob of the script's own NPC, and
// one function that does nothing.

#include "data/room_unique_1.h"
#include "game_data/script_instance.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kKmr02Section, 339);

inline constexpr int32_t kTerritoryPresetWords = 14;

// The preset tables (a pointer to a 14-word preset per index), the bob's start delays by
// NPC id, and the fades' start values (four blend bytes, six tint bytes).
GUEST_DATA(kKmr02Section, 0x80244B2C, kmr_02_territory_presets_a, guest::addr_t)
GUEST_DATA(kKmr02Section, 0x802480AC, kmr_02_territory_presets_b, guest::addr_t)
GUEST_DATA(kKmr02Section, 0x8025578C, kmr_02_territory_presets_c, guest::addr_t)
GUEST_DATA(kKmr02Section, 0x8024E538, kmr_02_bob_delays, guest::addr_t)
GUEST_DATA(kKmr02Section, 0x80257F20, kmr_02_blend_start, guest::GlobalArray<uint8_t, 4>)
GUEST_DATA(kKmr02Section, 0x80257F24, kmr_02_tint_start, guest::GlobalArray<uint8_t, 6>)

// The bob's state in the calling script's words +0x70 to +0x7C.
struct NpcBobState : guest::Record<NpcBobState, 0x10> {
  using Record::Record;
  GUEST_FIELD(float, angle, 0x04);  // degrees
  GUEST_FIELD(uint32_t, npc, 0x08);
  GUEST_FIELD(int32_t, delay, 0x0C);
};

int32_t kmr_02_ApplyTerritoryPresetA(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t kmr_02_ApplyTerritoryPresetB(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t kmr_02_ApplyTerritoryPresetC(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t kmr_02_IsPlayerHpFull(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t kmr_02_DismissPartner(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);  // 1
int32_t kmr_02_TurnNpcZero(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// 0 while fading, 2 when done.
int32_t kmr_02_FadeBlendColor(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t kmr_02_SetBackgroundTintMode(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t kmr_02_FadeTintColorB(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t kmr_02_BobOwnerNpc(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);  // always 0
int32_t kmr_02_DoNothing(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t kmr_02_IsAnyBadgeEquipped(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
