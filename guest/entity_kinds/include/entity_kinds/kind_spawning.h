#pragma once

// Entities that entity kinds create beside themselves (replacements, contents,
// fragments): a blueprint at another entity's place, its position and the given yaw
// truncated toward zero as create_entity takes them, with no creation words.

#include "calls/entities_models.h"
#include "entities_models/entities.h"
#include "guest/arith.h"

namespace game {

inline int32_t create_entity_at(guest::Rdram rdram, guest::addr_t blueprint, Entity at, float yaw) {
  return call::create_entity(rdram, blueprint, guest::trunc_w(at.pos().x().get()), guest::trunc_w(at.pos().y().get()),
                             guest::trunc_w(at.pos().z().get()), guest::trunc_w(yaw), 0x80000000u);
}

}  // namespace game
