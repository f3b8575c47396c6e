#pragma once

// Records that several battle areas' own functions fill in: the data record of an effect
// instance, with the fields the areas set after a spawn or every frame, and the small
// motion record of a start point, two random values and an end point.

#include "game_data/effects.h"
#include "game_data/matrix.h"
#include "recomp/guest_record.h"

namespace game {

// The fields of an effect instance's data record (`EffectObject::data`) that the areas
// write; each effect reads those of its own kind.
struct AreaEffectData : guest::Record<AreaEffectData, 0x5C> {
  using Record::Record;
  GUEST_SUBRECORD(Vec3f, position, 0x04);
  GUEST_FIELD(float, width, 0x10);
  GUEST_FIELD(float, height, 0x14);
  GUEST_ARRAY(int32_t, colour_18, 0x18, 3);  // three words a colour
  GUEST_ARRAY(int32_t, colour_28, 0x28, 3);
  GUEST_ARRAY(int32_t, colour_30, 0x30, 3);
  GUEST_FIELD(float, value_34, 0x34);
  GUEST_FIELD(float, value_38, 0x38);  // the heading of effect 0x5C
  GUEST_ARRAY(int32_t, colour_40, 0x40, 3);
  GUEST_ARRAY(uint32_t, words_4c, 0x4C, 4);
};

// The data record of the effect instance whose address a script argument holds.
inline AreaEffectData area_effect_data(guest::Rdram rdram, int32_t instance) {
  return AreaEffectData(rdram, EffectObject(rdram, static_cast<guest::addr_t>(instance)).data());
}

// A start point, a fall (minus a random amount), a random rise, a cleared word and an end
// point.
struct MotionRecord : guest::Record<MotionRecord, 0x24> {
  using Record::Record;
  GUEST_SUBRECORD(Vec3f, start, 0x00);
  GUEST_FIELD(float, fall, 0x0C);
  GUEST_FIELD(float, rise, 0x10);
  GUEST_FIELD(int32_t, time, 0x14);
  GUEST_SUBRECORD(Vec3f, end, 0x18);
};

}  // namespace game
