#pragma once

// A display-list vertex of a room's mesh as these rooms rewrite it in the model system's
// vertex copies: its position and texture coordinates; the flag halfword and the colour
// or normal bytes are left as the mesh has them.

#include "recomp/guest_record.h"

namespace game {

struct RoomMeshVertex : guest::Record<RoomMeshVertex, 0x10> {
  using Record::Record;
  GUEST_FIELD(int16_t, x, 0x0);
  GUEST_FIELD(int16_t, y, 0x2);
  GUEST_FIELD(int16_t, z, 0x4);
  GUEST_FIELD(int16_t, s, 0x8);
  GUEST_FIELD(int16_t, t, 0xA);
};

}  // namespace game
