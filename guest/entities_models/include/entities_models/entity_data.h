#pragma once

// The entity data area: the cartridge data of the entity kinds (display lists,
// vertices, model-animator parts), stacked down from the top of a fixed region in load
// order, with the blueprint list that says whose data it holds.

#include "game_data/entities.h"
#include "recomp/guest_function.h"

namespace game {

// A part record of split data's second chunk: chunk offsets (0xFFFFFFFF none) that the
// relocation turns into guest addresses (0 none).
struct EntityDataPart : guest::Record<EntityDataPart, 0x28> {
  using Record::Record;
  GUEST_FIELD(uint32_t, chunk1_data, 0x00);  // low 16 bits of offset
  GUEST_FIELD(uint32_t, chunk2_data_a, 0x18);
  GUEST_FIELD(uint32_t, chunk2_data_b, 0x1C);
  GUEST_FIELD(uint32_t, chunk1_far_data, 0x24);  // low 20 bits of offset
};
inline constexpr uint32_t kEntityDataPartsEnd = 0xFFFFFFFF;
// The split kind whose chunks always go to the bottom of the area.
inline constexpr uint8_t kEntityTypeBottomSplitData = 67;

// Copies the data of every blueprint of the field list again, in list order.
void entity_data_reload_all(guest::Rdram rdram);
// Turns the offsets of split data's part table and part records into guest addresses.
void entity_split_data_relocate(guest::Rdram rdram, EntityKindDescriptor blueprint, guest::addr_t chunk2,
                                guest::addr_t chunk1);
// Gives the blueprint's space back when it was loaded last and no entity uses it.
void entity_data_release(guest::Rdram rdram, EntityKindDescriptor blueprint);

}  // namespace game
