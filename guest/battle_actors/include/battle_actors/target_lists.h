#pragma once

// Target lists: before an actor acts, the battle code fills that actor's list of the
// actors and parts it may aim at (`TargetEntry`, with a target point, a cell of the 4 x 4
// battle grid and a priority) and a sort order over it. What may be targeted is chosen by
// the targeting flags the caller puts into the battle record first.

#include "data/battle_actors.h"
#include "game_data/battle_actor.h"
#include "game_data/battle_section.h"
#include "guest/data.h"
#include "guest/global.h"
#include "recomp/guest_function.h"

namespace game {

// The targeting flags (`BattleRecord` +0x184). The removal rules apply to enemy entries
// only; r and c are the row and column of the acting actor's cell (+0x197).
namespace targeting {
inline constexpr int32_t kRowZeroOnly = 0x4;           // entries whose row is not 0 are removed
inline constexpr int32_t kPlayer = 0x8;                // the player is put in; no enemy is
inline constexpr int32_t kRowsBelowTwo = 0x10;         // rows 2 and 3 are removed
inline constexpr int32_t kNoActorFlag200 = 0x20;       // actors with flag 0x200 are removed
inline constexpr int32_t kNotRowZero = 0x40;           // row 0 is removed
inline constexpr int32_t kPartner = 0x100;             // the partner is put in; no enemy is
inline constexpr int32_t kNoUpsideDown = 0x400;        // actors with flag 0x800 are removed
inline constexpr int32_t kNoPartFlags2Bit1 = 0x800;    // parts whose flags 2 have 0x1 are removed
inline constexpr int32_t kNoPartFlags2Bit2 = 0x1000;   // parts whose flags 2 have 0x2 are removed
inline constexpr int32_t kFrontOfRowOnly = 0x2000;     // only the smallest column of a row and band stays
inline constexpr int32_t kTopOfColumnOnly = 0x4000;    // only the greatest row of a column and band stays
inline constexpr int32_t kSingleTargetParts = 0x8000;  // only parts with flag 0x800000, neither hidden (0x40)
inline constexpr int32_t kKeepIntangible = 0x10000;    // actors with flag 0x4000 are kept
inline constexpr int32_t kNoFlag80 = 0x20000;          // the actor or the part with flag 0x80 is removed
inline constexpr int32_t kNoUpsideDownToo = 0x40000;   // actors with flag 0x800 are removed
inline constexpr int32_t kRowAtOrAbove = 0x100000;     // row r + 1 and rows below r are removed
inline constexpr int32_t kRowAtOrBelow = 0x200000;     // row r - 1 and rows above r are removed
inline constexpr int32_t kColumnAtOrBelow = 0x400000;  // column c - 1 and columns above c are removed
inline constexpr int32_t kColumnAtOrAbove = 0x800000;  // column c + 1 and columns below c are removed
inline constexpr int32_t kRefused = static_cast<int32_t>(0x80000000);  // no list: the count is -1
}  // namespace targeting

// `BattleRecord` flags 2: darkness hides nothing / the last build came out empty because
// darkness hid its entries.
inline constexpr uint32_t kDarknessHidesNothing = 0x4000;
inline constexpr uint32_t kTargetsHiddenByDarkness = 0x1000;
// The back screen overlay's amount from which darkness hides the enemies.
inline constexpr float kDarknessHidingAmount = 215.0f;

// The doubles (game data) that scale the player's and the partner's size into their
// target point: x and y for the current position, then x and y for the home position.
GUEST_DATA(kBattleSection, 0x8029D5A0, kPlayerTargetScales, guest::addr_t)
GUEST_DATA(kBattleSection, 0x8029D5C0, kPartnerTargetScales, guest::addr_t)

// The enemy-part target priority of an actor whose flags hold 0x4000 without 0x10.
inline constexpr int32_t kIntangibleTargetPriority = 100;
inline constexpr int8_t kPlayerTargetPriority = -100, kPartnerTargetPriority = -50;

// mode 0: from the current positions, 1: from the home positions.
void build_target_list(guest::Rdram rdram, BattleActor actor, int32_t mode);
void build_target_list_current(guest::Rdram rdram, BattleActor actor);
void build_target_list_home(guest::Rdram rdram, BattleActor actor);
// The single-target parts of one actor into the owner's list; returns the count (0 and
// the owner's list untouched for a null target).
int32_t build_actor_parts_target_list(guest::Rdram rdram, BattleActor owner, BattleActor target, int32_t unused);
int32_t build_single_actor_target_list(guest::Rdram rdram, BattleActor owner, BattleActor target);
int32_t build_single_actor_target_list_home(guest::Rdram rdram, BattleActor owner, BattleActor target);

}  // namespace game
