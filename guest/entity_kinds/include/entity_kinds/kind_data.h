#pragma once

// Reading an entity's data buffer as the kind's own record.

#include "game_data/entities.h"

namespace game::kinds {

template <class Data>
Data data_of(Entity entity) {
  return Data(entity.rdram(), entity.data_buffer());
}

// The player stands on the entity this frame.
inline bool player_stands_on(Entity entity) { return (entity.contact_set() & kEntityContactFloor) != 0; }

}  // namespace game::kinds
