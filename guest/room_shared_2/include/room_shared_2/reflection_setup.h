#pragma once

// The reflection set-up: the native script functions with which the mirror rooms switch
// on the player's floor reflection (and the item entities' with it) and the partner's
// floor and wall reflections, by registering world render hooks.

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// What a copy has of its own: the functions of its room that it registers.
struct PlayerFloorReflectionCopy {
  guest::addr_t queue_player_floor_reflection;
};
struct PartnerReflectionCopy {
  guest::addr_t keep_partner_floor_wall_reflection;
  guest::addr_t keep_partner_floor_reflection;
  guest::addr_t keep_partner_wall_reflection;
};

// With local 0 (the reflection kind: 0 floor and wall, 1 floor, 2 wall) 0 or 1: a world
// hook drawing the room's floor reflection of the player, its id in word 0 of the
// script's array, and the floor-mirror bit of the game flags. Returns 2.
int32_t EnablePlayerFloorReflection(guest::Rdram rdram, const PlayerFloorReflectionCopy& copy, ScriptInstance script,
                                    bool isInitialCall);
// By local 0 and local 1 (non-zero: no wall): a world hook whose update keeps the
// partner's floor and wall reflection flags, its id in word 1 of the script's array, and
// those flags on the partner NPC at once. Returns 2.
int32_t EnablePartnerReflection(guest::Rdram rdram, const PartnerReflectionCopy& copy, ScriptInstance script,
                                bool isInitialCall);

// The copies and the game's counts of them, from the game's data
// (guest/common/data/copies).
#define COPY_ROW(section, address, queue) {section, address, {queue}},
inline constexpr guest::CopyRow<PlayerFloorReflectionCopy> kEnablePlayerFloorReflectionCopies[] = {
#include "copies/EnablePlayerFloorReflection.inc"
};
#undef COPY_ROW
#define COPY_ROW(section, address, floor_wall, floor, wall) {section, address, {floor_wall, floor, wall}},
inline constexpr guest::CopyRow<PartnerReflectionCopy> kEnablePartnerReflectionCopies[] = {
#include "copies/EnablePartnerReflection.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kEnablePlayerFloorReflectionCounts[] = {
#include "copies/EnablePlayerFloorReflection.inc"
};
inline constexpr guest::CopyCount kEnablePartnerReflectionCounts[] = {
#include "copies/EnablePartnerReflection.inc"
};
#undef COPY_COUNT

}  // namespace game
