#pragma once

// What the partners' moves share when they judge a target's chance: a transparent target,
// or a part that keeps itself out of a move's chance, has none.

#include "game_data/battle_actor.h"

namespace game::partner_overlay {

inline constexpr int8_t kTransparentStatus = 14;    // BattleActor::transparency_key
inline constexpr uint32_t kPartOutOfChance = 0x20;  // ActorPartRecord::flags3

inline bool kept_out_of_chance(BattleActor target, ActorPartRecord part) {
  return target.transparency_key() == kTransparentStatus || (part && (part.flags3() & kPartOutOfChance) != 0);
}

}  // namespace game::partner_overlay
