#pragma once

// The natives that take hold of the player: its locks, placement, body, animation and
// action, read-backs into variables, waits on its floor, forced move and input lock, its
// statistics and partner slots. The player proxy is an NPC-shaped record through which
// the player's movement, jump and turning natives drive the player with the NPC
// movement routines; its speed, gravity, body and animation rate persist between them.

#include "game_data/npc_record.h"
#include "script_interpreter/native.h"

namespace game {

// The proxy's address is data of the script API's section: no code writes it.
inline constexpr guest::GlobalPointer<NpcRecord> playerProxy{0x802D9D20};

// The animation whose request also starts the first built-in script with (0, 0, 2).
inline constexpr int32_t kPlayerAnimStartsBuiltin = 0x80003;

// 1 when the player's action state lets a script go on (below 3 read unsigned, or 10, 11,
// 14, 16 and 26), else 0.
int32_t player_action_allows_script(guest::Rdram rdram);

int32_t SetPlayerShadowHidden(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetPlayerActionsLocked(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetPlayerCutsceneLock(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetPlayerFullSize(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SwitchPlayerFlags(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetPlayerSecondaryFlag80Clear(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t RaisePlayerSecondaryFlag8(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t RaisePlayerSecondaryFlag4(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t PlacePlayerAt(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetPlayerBodySize(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetPlayerWalkSpeed(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetPlayerJumpGravity(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetPlayerAnimationRate(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ShowPlayerAnimation(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ChangePlayerAction(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetPlayerPushVector(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t StorePartnerFollowSubstate(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t PlaySoundAtPlayer(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ReadPlayerHeading(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ReadPlayerAction(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ReadPlayerPosition(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ReadPlayerAnimation(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ReadPlayerGrounded(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ReadActivePartner(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t RefillPlayerHpFp(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t FillPlayerGauge(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t OpenPartnerSlot(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ClosePartnerSlot(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t AwaitPlayerGrounded(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t AwaitPlayerFloor(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t AwaitPlayerForcedMoveEnd(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t AwaitPlayerInputUnlocked(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
