#pragma once

// The angled part: one part of its model drawn turned about z by its creation angle less
// 90 degrees; an inspect of it marks its bound script.

#include "entity_kinds/kind_overlays.h"
#include "game_data/entities.h"
#include "recomp/guest_record.h"

namespace game {

struct AngledPartData : guest::Record<AngledPartData, 0x0C> {
  using Record::Record;
  GUEST_FIELD(float, angle, 0x04);  // degrees, the first creation word
  GUEST_FIELD(float, angle_copy, 0x08);
};

void entity_AngledPart_init(guest::Rdram rdram, Entity part);
void entity_AngledPart_setup_render(guest::Rdram rdram, int32_t slot);
void entity_AngledPart_idle(guest::Rdram rdram, Entity part);
void entity_AngledPart_nothing(guest::Rdram rdram, Entity part);

}  // namespace game
