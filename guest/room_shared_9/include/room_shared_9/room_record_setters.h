#pragma once

// Script functions with which rooms adjust one item entity, move a running effect, give
// one NPC another's collision size and choose the battle or stage of their encounters.
// Each does its work on the first call and returns 2.

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// Local word 0: an item entity; its scale := 0.6 or 0.8.
int32_t SetItemEntityScale06(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                             bool isInitialCall);
int32_t SetItemEntityScale08(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                             bool isInitialCall);
// Local word 0: an item entity, drawn from now on with its opacity, which becomes 255.
int32_t EnableItemEntityOpacity(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                bool isInitialCall);
// Arguments: an effect, then x, y and z, written into its data from +0x08 or from +0x04.
int32_t SetEffectDataPosition8(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                               bool isInitialCall);
int32_t SetEffectDataPosition4(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                               bool isInitialCall);
// The NPC of local word 3 takes the collision size of the NPC of local word 4.
int32_t CopyNpcCollisionSize(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                             bool isInitialCall);
// Arguments: four integers; with n of them 0 (1 to 4), the owner enemy's encounter starts
// battle 0x2100 + n.
int32_t SetEncounterBattleByZeroCount(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                      bool isInitialCall);
// Arguments: x and z bounds (inclusive), the stage outside them and the stage inside;
// every encounter of the room takes the stage where the player stands.
int32_t SetEncounterStageByPlayerArea(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                      bool isInitialCall);

// The placements, from the game's data (guest/common/data/copies).
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kSetItemEntityScale06Copies[] = {
#include "copies/SetItemEntityScale06.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSetItemEntityScale08Copies[] = {
#include "copies/SetItemEntityScale08.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kEnableItemEntityOpacityCopies[] = {
#include "copies/EnableItemEntityOpacity.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSetEffectDataPosition8Copies[] = {
#include "copies/SetEffectDataPosition8.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSetEffectDataPosition4Copies[] = {
#include "copies/SetEffectDataPosition4.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kCopyNpcCollisionSizeCopies[] = {
#include "copies/CopyNpcCollisionSize.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSetEncounterBattleByZeroCountCopies[] = {
#include "copies/SetEncounterBattleByZeroCount.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSetEncounterStageByPlayerAreaCopies[] = {
#include "copies/SetEncounterStageByPlayerArea.inc"
};
#undef COPY_ROW

}  // namespace game
