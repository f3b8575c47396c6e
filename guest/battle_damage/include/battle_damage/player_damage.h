#pragma once

// Damage dealt to the player: an amount taken from the player's HP (the player data's HP
// is the real one, the actor's a working copy), the damage count and hit effect at his
// goal, and the event started on his fixed event script. Also the small script functions
// of the same code that read battle values or switch the player's after-image.

#include "game_data/battle_section.h"
#include "recomp/guest_function.h"
#include "script_interpreter/native.h"

namespace game {

// 1 when the battle flags carry 0x40 or 0x200, else 0. `keep_goal` 0 first aims the
// player's goal at his own first part and plays the hurt sound there.
int32_t deliver_player_damage_event(guest::Rdram rdram, int32_t amount, int32_t event, int32_t keep_goal);
// Clears the attack's elements and the script byte, then delivers with a fresh goal.
int32_t deliver_player_damage_event_default(guest::Rdram rdram, int32_t amount, int32_t event);
int32_t deliver_player_damage_event_keep_goal(guest::Rdram rdram, int32_t amount, int32_t event);

int32_t HurtPlayer(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ReadMenuChoice(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ReadPlayerHealth(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ReadBattleByte81(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t RaiseBattleFlag200000(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t TogglePlayerAfterimage(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t StopPlayerAfterimage(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ClearPlayerAfterimage(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
