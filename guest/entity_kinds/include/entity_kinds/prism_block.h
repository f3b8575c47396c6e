#pragma once

// The prism block: while its save flag is assigned and clear, it carries a content that
// floats above it, turns, cycles its colours through a palette table, leaves two fading
// afterimages and shimmers; room code retires the content.

#include "data/entity_kinds.h"
#include "game_data/entities.h"
#include "game_data/matrix.h"
#include "guest/data.h"
#include "guest/resident_sections.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

struct PrismContentData : guest::Record<PrismContentData, 0x130> {
  using Record::Record;
  static constexpr int32_t kHistorySlots = 21;
  GUEST_FIELD(uint8_t, parent_slot, 0x00);
  GUEST_FIELD(int8_t, shimmer_countdown, 0x02);
  GUEST_FIELD(uint8_t, colour_countdown, 0x08);
  GUEST_FIELD(uint8_t, colour_index, 0x09);  // of the current pair, even
  GUEST_FIELD(uint8_t, retired, 0x0A);
  GUEST_SUBRECORD(FixedMatrix, pass_1, 0x10);
  GUEST_SUBRECORD(FixedMatrix, pass_2, 0x50);
  GUEST_SUBRECORD(FixedMatrix, pass_3, 0x90);
  GUEST_FIELD(uint16_t, history_index, 0xD0);
  GUEST_ARRAY(float, yaw_history, 0xD4, kHistorySlots);
  GUEST_FIELD(uint32_t, second_list, 0x128);
  GUEST_FIELD(uint32_t, display_list, 0x12C);
};

// Cartridge data: {frame count, palette number} byte pairs, ended by a count of 0 or
// less; and per palette number a 4-byte entry whose halfword +2 is its offset in the
// kind's data.
GUEST_DATA(guest::kSection5, 0x802EA870, kPrismColourTable, guest::addr_t)
GUEST_DATA(guest::kSection5, 0x802EA860, kPrismPaletteTable, guest::addr_t)
GUEST_DATA(guest::kSection5, 0x802EA934, kPrismContentBlueprint, guest::addr_t)

float entity_PrismBlockContent_yaw_history_get(guest::Rdram rdram, PrismContentData data, int32_t n);
void entity_PrismBlock_retire_content(guest::Rdram rdram, int32_t block);
void entity_PrismBlock_idle_step(guest::Rdram rdram, Entity entity);
void entity_PrismBlock_spawn_content(guest::Rdram rdram, Entity entity);
void entity_PrismBlock_setup(guest::Rdram rdram, Entity entity);
void entity_PrismBlock_setup_a(guest::Rdram rdram, Entity entity);
void entity_PrismBlock_setup_b(guest::Rdram rdram, Entity entity);
void entity_PrismBlockContent_follow_parent(guest::Rdram rdram, Entity entity);
void entity_PrismBlockContent_setup_render(guest::Rdram rdram, int32_t slot);
void entity_PrismBlockContent_idle_step(guest::Rdram rdram, Entity entity);
void entity_PrismBlockContent_setup_a(guest::Rdram rdram, Entity entity);
void entity_PrismBlockContent_setup_b(guest::Rdram rdram, Entity entity);

inline PrismContentData prism_content_data(guest::Rdram rdram, Entity entity) {
  return PrismContentData(rdram, entity.data_buffer());
}

}  // namespace game
