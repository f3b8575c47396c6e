#pragma once

// The room overlay's small natives: the partner's following and place, the player raised
// out of the floor at the arrival entrance or walked forward for some frames, the loaded
// map's entrances, tests of the player's action state and of running scripts, and two
// short word lists in fixed memory for other natives.

#include "data/script_api.h"
#include "guest/data.h"
#include "guest/global.h"
#include "script_api/room_overlay.h"
#include "script_interpreter/native.h"

namespace game {

// Three words each: up to two values, then -1.
GUEST_DATA(guest::kNoSection, 0x802DBD28, wordListOne, guest::GlobalArray<int32_t, 3>)
GUEST_DATA(guest::kNoSection, 0x802DBC7C, wordListTwo, guest::GlobalArray<int32_t, 3>)
// Set on the player while it rises at the entrance.
inline constexpr uint32_t kPlayerRisingAtEntry = 0x4000000;

int32_t SendPartnerToPoint(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetPartnerFollowState15(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetPartnerFollowParam20(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ResetPartnerFollowParam(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t PlacePartnerOnPlayer(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ReadPartnerAbilityState(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ReturnPlayerToSavedSpot(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t RaisePlayerAtEntry(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t WalkPlayerForFrames(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ReadMapEntry(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t IsPlayerInActionState(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t IsScriptSourceRunning(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t PackOneIdInList(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t PackTwoIdsInList(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t PackOneIdPerList(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t PackTwoIdsPerList(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
