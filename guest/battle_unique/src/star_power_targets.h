#pragma once

// Whether a star power can reach the target its owner has chosen: not an intangible,
// uncounted or 0x2000-flagged actor, and (where the part is asked) not a part with
// either of the flags 0x40000 and 0x80000. A target that is gone never passes.

#include "overlay_actors.h"

namespace game {

inline constexpr uint32_t kStarPowerRefusingActor =
    BattleActor::kIntangible | BattleActor::kNotCountedForClear | 0x2000;
inline constexpr uint32_t kStarPowerRefusingPart = 0x40000 | 0x80000;  // ActorPartRecord flags3

inline bool star_power_actor_open(BattleActor target) {
  return target && (target.flags() & kStarPowerRefusingActor) == 0;
}

// The owner's target when it passes with its chosen part, else a null view.
inline BattleActor star_power_reachable_target(guest::Rdram rdram, ScriptInstance script) {
  const BattleActor owner = overlay_owner(rdram, script);
  const BattleActor target = overlay_owner_target(rdram, owner);
  if (!star_power_actor_open(target))
    return BattleActor(rdram, 0);
  const ActorPartRecord part = call::actor_part_by_index(rdram, target, owner.target_part());
  if (!part || (part.flags3() & kStarPowerRefusingPart) != 0)
    return BattleActor(rdram, 0);
  return target;
}

}  // namespace game
