#pragma once

// The record of an occupied slot of the virtual entity list.

#include "calls/script_api.h"
#include "script_api/virtual_entities.h"

namespace game {

// A null record for an empty slot or an index outside the list (requests that reach the
// model of such a slot are ignored).
inline VirtualEntityRecord occupied_virtual_entity(guest::Rdram rdram, int32_t index) {
  const VirtualEntityRecord record = call::virtual_entity_slot_record(rdram, index);
  return record && record.modelId() >= 0 ? record : VirtualEntityRecord(rdram, 0);
}

}  // namespace game
