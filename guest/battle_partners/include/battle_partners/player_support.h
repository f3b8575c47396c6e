#pragma once

// The eighth partner overlay, for the partner who works on the player: the player's
// status and size for its moves, the switch of the player's first part between its
// usual animations and those of the partner's support, the battle's marker byte, and
// the chosen target's size and the targets' mean chance for the partner's scripts.

#include "battle_partners/partner_overlay.h"

namespace game {

// Local 0 := the battle's marker byte.
int32_t battle_partner8_GetStoredCount(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Local 0 := the chosen target's mean size, half as much again.
int32_t battle_partner8_TargetSizeScale(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// The marker byte set from the battle, the player's support animations on, and the
// turn's player effect and its flag cleared.
int32_t battle_partner8_ClearTurnFlags(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (dx, dy): locals 0 and 1 moved by the offset at the player's size.
int32_t battle_partner8_OffsetByScale(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Local 0 := 1 while the player is under a status that keeps it from its support.
int32_t battle_partner8_CheckPlayerStatus(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// The player's usual animations back.
int32_t battle_partner8_SetPlayerPartAnimTable(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Local 0 := the mean of the move's chances over the targets it can reach, 0 for none.
int32_t battle_partner8_AverageTargetChance(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
