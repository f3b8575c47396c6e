#pragma once

// Reading an entity's data buffer as the kind's own record.

#include "entities_models/entities.h"

namespace game::kinds {

template <class Data>
Data data_of(Entity entity) {
  return Data(entity.rdram(), entity.data_buffer());
}

}  // namespace game::kinds
