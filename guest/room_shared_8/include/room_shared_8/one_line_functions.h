#pragma once

// One-line functions that rooms (and, for the selected-move reader, battle areas) carry
// as identical copies: render-hook updates that mark the partner's NPC to be drawn again
// as a mirror image, script functions that start effect 0x82 at the origin, script
// functions that copy one fixed global into the variable their first argument names, and
// the test whether a script's owning enemy is the one of the encounter event in progress.
// Each distinct constant is a function of its own.

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// Render-hook updates (the hook's record is not read): the partner's NPC, when there is
// one, gets its floor and wall mirror bits (0xA0000), the floor bit (0x80000) or the wall
// bit (0x20000) ORed into its flags.
void mirror_partner_both_hook(guest::Rdram rdram, const guest::NoCopyValues& copy);
void mirror_partner_floor_hook(guest::Rdram rdram, const guest::NoCopyValues& copy);
void mirror_partner_wall_hook(guest::Rdram rdram, const guest::NoCopyValues& copy);

// One more instance of effect 0x82 of kind 0 or 1 at the origin, lasting until it is told
// to end. Returns 2.
int32_t SpawnEffect82Kind0(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                           bool isInitialCall);
int32_t SpawnEffect82Kind1(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                           bool isInitialCall);

// (variable): receives, sign-extended, the move selected for the battle's current action,
// the player's floor collider, the collider of the player's lateral movement test, the
// kind of the player's proxy NPC, or the partner whose field ability is in progress.
// Returns 2.
int32_t ReadSelectedMove(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                         bool isInitialCall);
int32_t ReadPlayerFloorCollider(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                bool isInitialCall);
int32_t ReadPlayerWallCollider(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                               bool isInitialCall);
int32_t ReadPlayerProxyNpcKind(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                               bool isInitialCall);
int32_t ReadPartnerAbilityKind(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                               bool isInitialCall);

// Local word 0 := 1 when the script's owner is the enemy of the encounter event in
// progress, else 0. Returns 2.
int32_t TestOwnerIsEncounterEnemy(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                  bool isInitialCall);

// The copies, the game's counts of them and the size of each copy's code, from
// the game's data (guest/common/data/copies).
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kMirrorPartnerBothHookCopies[] = {
#include "copies/mirror_partner_both_hook.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kMirrorPartnerFloorHookCopies[] = {
#include "copies/mirror_partner_floor_hook.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kMirrorPartnerWallHookCopies[] = {
#include "copies/mirror_partner_wall_hook.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSpawnEffect82Kind0Copies[] = {
#include "copies/SpawnEffect82Kind0.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSpawnEffect82Kind1Copies[] = {
#include "copies/SpawnEffect82Kind1.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kReadSelectedMoveCopies[] = {
#include "copies/ReadSelectedMove.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kReadPlayerFloorColliderCopies[] = {
#include "copies/ReadPlayerFloorCollider.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kReadPlayerWallColliderCopies[] = {
#include "copies/ReadPlayerWallCollider.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kReadPlayerProxyNpcKindCopies[] = {
#include "copies/ReadPlayerProxyNpcKind.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kReadPartnerAbilityKindCopies[] = {
#include "copies/ReadPartnerAbilityKind.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kTestOwnerIsEncounterEnemyCopies[] = {
#include "copies/TestOwnerIsEncounterEnemy.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kMirrorPartnerBothHookCounts[] = {
#include "copies/mirror_partner_both_hook.inc"
};
inline constexpr guest::CopyCount kMirrorPartnerFloorHookCounts[] = {
#include "copies/mirror_partner_floor_hook.inc"
};
inline constexpr guest::CopyCount kMirrorPartnerWallHookCounts[] = {
#include "copies/mirror_partner_wall_hook.inc"
};
inline constexpr guest::CopyCount kSpawnEffect82Kind0Counts[] = {
#include "copies/SpawnEffect82Kind0.inc"
};
inline constexpr guest::CopyCount kSpawnEffect82Kind1Counts[] = {
#include "copies/SpawnEffect82Kind1.inc"
};
inline constexpr guest::CopyCount kReadSelectedMoveCounts[] = {
#include "copies/ReadSelectedMove.inc"
};
inline constexpr guest::CopyCount kReadPlayerFloorColliderCounts[] = {
#include "copies/ReadPlayerFloorCollider.inc"
};
inline constexpr guest::CopyCount kReadPlayerWallColliderCounts[] = {
#include "copies/ReadPlayerWallCollider.inc"
};
inline constexpr guest::CopyCount kReadPlayerProxyNpcKindCounts[] = {
#include "copies/ReadPlayerProxyNpcKind.inc"
};
inline constexpr guest::CopyCount kReadPartnerAbilityKindCounts[] = {
#include "copies/ReadPartnerAbilityKind.inc"
};
inline constexpr guest::CopyCount kTestOwnerIsEncounterEnemyCounts[] = {
#include "copies/TestOwnerIsEncounterEnemy.inc"
};
#undef COPY_COUNT
#define COPY_SIZE(bytes) bytes
inline constexpr uint32_t kMirrorPartnerBothHookSize =
#include "copies/mirror_partner_both_hook.inc"
    ;
inline constexpr uint32_t kMirrorPartnerFloorHookSize =
#include "copies/mirror_partner_floor_hook.inc"
    ;
inline constexpr uint32_t kMirrorPartnerWallHookSize =
#include "copies/mirror_partner_wall_hook.inc"
    ;
inline constexpr uint32_t kSpawnEffect82Kind0Size =
#include "copies/SpawnEffect82Kind0.inc"
    ;
inline constexpr uint32_t kSpawnEffect82Kind1Size =
#include "copies/SpawnEffect82Kind1.inc"
    ;
inline constexpr uint32_t kReadSelectedMoveSize =
#include "copies/ReadSelectedMove.inc"
    ;
inline constexpr uint32_t kReadPlayerFloorColliderSize =
#include "copies/ReadPlayerFloorCollider.inc"
    ;
inline constexpr uint32_t kReadPlayerWallColliderSize =
#include "copies/ReadPlayerWallCollider.inc"
    ;
inline constexpr uint32_t kReadPlayerProxyNpcKindSize =
#include "copies/ReadPlayerProxyNpcKind.inc"
    ;
inline constexpr uint32_t kReadPartnerAbilityKindSize =
#include "copies/ReadPartnerAbilityKind.inc"
    ;
inline constexpr uint32_t kTestOwnerIsEncounterEnemySize =
#include "copies/TestOwnerIsEncounterEnemy.inc"
    ;
#undef COPY_SIZE

}  // namespace game
