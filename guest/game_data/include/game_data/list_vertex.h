#pragma once

// A display-list vertex in the console's layout: position, a flag word, texture
// coordinates (10.5 fixed point) and a colour (red, green, blue, and alpha or a normal's
// part when lit), as the effects write it into the frame's list and the rooms rewrite it
// in the model system's vertex copies.

#include "recomp/guest_record.h"

namespace game {

struct ListVertex : guest::Record<ListVertex, 16> {
  using Record::Record;
  GUEST_FIELD(int16_t, x, 0x0);
  GUEST_FIELD(int16_t, y, 0x2);
  GUEST_FIELD(int16_t, z, 0x4);
  GUEST_FIELD(uint16_t, flag, 0x6);
  GUEST_FIELD(int16_t, s, 0x8);
  GUEST_FIELD(int16_t, t, 0xA);
  GUEST_ARRAY(uint8_t, colour, 0xC, 4);
};

}  // namespace game
