#pragma once

// Player, partner and NPC movement functions: script functions with which rooms push the
// player and partner along x on moving walkways, probe the floor under the partner, wait
// for a partner flag, bob and shadow an NPC and measure the yaw between two points kept
// in script locals.

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// Arguments: dx, colliders A and B (or the one collider K). The player's push x := dx
// while the player stands on or leaves one of them; a partner on one moves dx along x.
int32_t PushAlongXOnColliders(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                              bool isInitialCall);
int32_t PushAlongXOnCollider(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                             bool isInitialCall);
// Argument: a variable := the collider within 1 below the partner's feet, or -1.
int32_t GetColliderBelowPartner(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                bool isInitialCall);
// Returns 0 until the partner NPC's flag 0x1000 is set, then 2.
int32_t WaitForPartnerNpcFlag1000(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                  bool isInitialCall);
// The owner NPC's sprite bobs by up to 5 (6) units, 4.5 (18) degrees of phase a frame;
// returns 0 every call.
int32_t BobOwnerNpcSlow(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script, bool isInitialCall);
int32_t BobOwnerNpcFast(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script, bool isInitialCall);
// Arguments: an NPC (-1 the owner, an id or an address), a factor for its shadow's size.
int32_t SetNpcShadowScale(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                          bool isInitialCall);
// The owner NPC's trail: the leader's position added when it has moved on, and one
// frame of the NPC's walk along it.
int32_t RecordOwnerNpcTrail(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                            bool isInitialCall);
int32_t StepOwnerNpcAlongTrail(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                               bool isInitialCall);
int32_t DisableOwnerNpcShadow(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                              bool isInitialCall);
// Local word 10 := the yaw in whole degrees from (local 0, local 2) to (local 3, local 5).
int32_t GetYawBetweenLocalPoints(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                 bool isInitialCall);

// The placements, from the game's data (guest/common/data/copies).
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kPushAlongXOnCollidersCopies[] = {
#include "copies/PushAlongXOnColliders.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kPushAlongXOnColliderCopies[] = {
#include "copies/PushAlongXOnCollider.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kGetColliderBelowPartnerCopies[] = {
#include "copies/GetColliderBelowPartner.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kWaitForPartnerNpcFlag1000Copies[] = {
#include "copies/WaitForPartnerNpcFlag1000.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kBobOwnerNpcSlowCopies[] = {
#include "copies/BobOwnerNpcSlow.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kBobOwnerNpcFastCopies[] = {
#include "copies/BobOwnerNpcFast.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSetNpcShadowScaleCopies[] = {
#include "copies/SetNpcShadowScale.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kDisableOwnerNpcShadowCopies[] = {
#include "copies/DisableOwnerNpcShadow.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kRecordOwnerNpcTrailCopies[] = {
#include "copies/RecordOwnerNpcTrail.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kStepOwnerNpcAlongTrailCopies[] = {
#include "copies/StepOwnerNpcAlongTrail.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kGetYawBetweenLocalPointsCopies[] = {
#include "copies/GetYawBetweenLocalPoints.inc"
};
#undef COPY_ROW

}  // namespace game
