#pragma once

// Which kinds of enemy the player has learned about: a bit per actor type in the save
// data and a second set in the battle record for this battle. Learning a type learns its
// whole group; one ability makes every type count as learned.

#include "data/battle_script_api.h"
#include "game_data/battle_actor.h"
#include "game_data/battle_section.h"
#include "guest/data.h"
#include "recomp/guest_function.h"

namespace game {

inline constexpr int32_t kSeenTypesSaveByte = 0x16D;  // bit (type & 7) of byte + (type >> 3)
inline constexpr int32_t kAbilityAllTypesSeen = 54;
// Battle code data: guest addresses of type-byte lists ended by 0xFF, the list ended by 0.
GUEST_DATA(kBattleSection, 0x80284044, kActorTypeGroups, guest::addr_t)
inline constexpr uint8_t kActorTypeGroupEnd = 0xFF;

int32_t actor_type_seen_for_actor(guest::Rdram rdram, BattleActor actor);
int32_t actor_type_seen(guest::Rdram rdram, int32_t type);
void record_actor_type_seen(guest::Rdram rdram, int32_t type);
void mark_actor_type_seen_in_battle(guest::Rdram rdram, int32_t type);

}  // namespace game
