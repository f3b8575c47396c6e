#pragma once

// Block contents: small entities shown above a parent block (the heart of the heart
// block) that grow in, follow the block, sparkle, take the game when the block is struck
// from below, and draw two fading afterimages; and the heart block's own callbacks.

#include "data/entity_kinds.h"
#include "entity_kinds/block_data.h"
#include "game_data/entities.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/resident_sections.h"
#include "recomp/guest_function.h"

namespace game {

// The growth a frame of a content's grow-in (the section's read-only data).
GUEST_DATA(guest::kSection5, 0x802EB270, content_growth_step, guest::Global<double>)
inline constexpr uint32_t kContentAfterimageList = 0x0A000808;
inline constexpr float kContentHeight = 14.0f;
// Set in the game flags while a content (or a first-use message) holds the game.
inline constexpr uint32_t kGameFlagKindHolds = 0x40;
inline constexpr uint32_t kPlayerFlag2HeldByContent = 0x200;

// The heart block.
GUEST_DATA(guest::kSection5, 0x802EA7BC, kHeartContentBlueprint, guest::addr_t)
GUEST_DATA(guest::kSection5, 0x802EA728, kHeartModelIdle, guest::addr_t)
GUEST_DATA(guest::kSection5, 0x802EA744, kHeartModelSpin, guest::addr_t)
GUEST_DATA(guest::kSection5, 0x802EA760, kHeartModelAfter, guest::addr_t)
GUEST_DATA(guest::kSection5, 0x802EB290, heart_orbit_descent, guest::Global<double>)
GUEST_DATA(guest::kSection5, 0x802EB298, heart_throb_growth, guest::Global<double>)
GUEST_DATA(guest::kSection5, 0x802EB2A0, heart_throb_shrink, guest::Global<double>)
GUEST_DATA(guest::kNoSection, 0x802EB3C0, heart_message_done, guest::Global<uint32_t>)
inline constexpr int32_t kMessageHeartFirstUse = 0x1D0001;
// Save flag 96 in the scripts' encoding of a flag variable.
inline constexpr int32_t kHeartFirstUseFlag = -129999904;

void entity_content_init(guest::Rdram rdram, Entity entity);
void entity_content_update(guest::Rdram rdram, Entity entity, int32_t hold);
void entity_content_follow_parent(guest::Rdram rdram, Entity entity);
void entity_content_reset(guest::Rdram rdram, Entity entity);
void entity_content_setup_render(guest::Rdram rdram, int32_t slot);
void entity_content_draw_afterimages(guest::Rdram rdram, int32_t slot, uint32_t display_list);
// The yaw stored n frames back, with the address of its slot.
guest::FloatAt entity_content_angle_history_get(guest::Rdram rdram, BlockContentData data, int32_t n);

void entity_HeartBlockContent__anim_heal(guest::Rdram rdram, Entity entity, int32_t unused);
void entity_HeartBlock_idle_step(guest::Rdram rdram, Entity entity);
void entity_HeartBlockContent_throb(guest::Rdram rdram, Entity entity);
void entity_HeartBlockContent_follow_step(guest::Rdram rdram, Entity entity);
void entity_HeartBlockContent_setup(guest::Rdram rdram, Entity entity);
void entity_HeartBlockContent_idle_step(guest::Rdram rdram, Entity entity);
void entity_HeartBlockContent_heal_step(guest::Rdram rdram, Entity entity);
void entity_HeartBlockContent_switch_model(guest::Rdram rdram, Entity entity);
void entity_HeartBlock_first_use_message(guest::Rdram rdram, Entity entity);
void entity_HeartBlock_await_message(guest::Rdram rdram, Entity entity);
void entity_block_create_content(guest::Rdram rdram, Entity block, guest::addr_t blueprint);
void entity_HeartBlock_setup(guest::Rdram rdram, Entity entity);

inline BlockContentData content_data(guest::Rdram rdram, Entity entity) {
  return BlockContentData(rdram, entity.data_buffer());
}

}  // namespace game
