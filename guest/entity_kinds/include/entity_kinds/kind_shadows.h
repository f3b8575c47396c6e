#pragma once

// An entity's own shadow, or a null view when it has none (a negative index names no
// slot of the shadow table).

#include "calls/entities_models.h"
#include "game_data/shadows.h"

namespace game {

inline Shadow entity_own_shadow(guest::Rdram rdram, Entity entity) {
  const int16_t index = entity.shadow_index();
  return index < 0 ? Shadow(rdram, 0) : call::shadow_lookup(rdram, index);
}

}  // namespace game
