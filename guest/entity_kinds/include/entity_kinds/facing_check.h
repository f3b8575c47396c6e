#pragma once

// The per-frame callback of the kinds the player inspects from the front: the entity is
// inspectable while the player stands on the ground within 40 degrees of the direction
// it faces, and an inspect of it marks its bound script.

#include "game_data/entities.h"

namespace game {

inline constexpr float kFacingHalfAngle = 40.0f;

void entity_check_facing_interaction(guest::Rdram rdram, Entity entity);

}  // namespace game
