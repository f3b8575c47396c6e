#pragma once

// One-off script functions of rooms of the iwa and sbk areas: the owner NPC's heading in
// iwa_04 (section 359), two spin angles and a stage-table lookup in the iwa room of
// section 361, and the clearing of a word of an effect's data in the sbk room of section
// 364. All return 2.

#include "data/room_unique_1.h"
#include "game_data/script_instance.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"

namespace game {

GUEST_SECTION(kIwa04Section, 359);
GUEST_SECTION(kIwaS361Section, 361);
GUEST_SECTION(kSbkS364Section, 364);

// Section 361's stage table: 14 entries of a threshold (ascending) and six words.
inline constexpr int32_t kIwaS361Stages = 14, kIwaS361StageWords = 7;
GUEST_DATA(kIwaS361Section, 0x80242148, iwa_s361_stage_table, guest::GlobalArray<int32_t, 98>)

// (heading): the owner NPC's heading.
int32_t iwa_04_SetNpcHeading(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Local 0 = local 2 times -2.4 degrees, wrapped; the slow one 0.6 of that.
int32_t iwa_s361_GetSpinAngle(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t iwa_s361_GetSlowSpinAngle(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Locals 5 to 10 = the six words of the last stage whose threshold is at most local 0.
int32_t iwa_s361_LookUpStageTable(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Word +0x3C of the data of the effect in room variable 0 = 0.
int32_t sbk_s364_ClearEffectWord(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
