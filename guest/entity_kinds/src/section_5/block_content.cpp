// The block-content entity: grow-in, following its block, sparkles, the trigger on a
// hit of its block and the afterimage drawing.

#include <algorithm>

#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/entity_kinds.h"
#include "calls/player_movement.h"
#include "calls/system_library.h"
#include "entities_models/entity_commands.h"
#include "entity_kinds/block_content.h"
#include "entity_kinds/kind_drawing.h"
#include "game_data/display_list.h"
#include "game_data/effect_spawn.h"
#include "game_data/player_record.h"
#include "guest/frame.h"
#include "guest/resident_sections.h"

namespace game {

namespace {

// Drives an entity that sits above its parent block through four states kept in its guest data:
// hidden, growing to full scale, settling on the block's position, then idle with periodic
// sparkles. Each update steps the state first and then tests the parent for a bump from below,
// which runs the entity's command list and holds the player and time. The render callback draws
// the model list twice, turned by yaws read back from a ring of past angles. Init has to run
// first, as it stores that callback and the starting state.
enum ContentState : uint8_t { kContentHidden = 0, kContentGrowing = 1, kContentSettling = 2, kContentIdle = 3 };
constexpr int8_t kSparkleInterval = 50;
constexpr gbi::Command kAfterimageMode = gbi::set_render_mode(0x00504358);

// One drawing pass: how many entries back in the yaw ring it reads, and the ceiling on the alpha
// it emits.
struct Afterimage {
  int32_t frames_back;
  uint8_t alpha_cap;
};
constexpr Afterimage kAfterimages[] = {{2, 92}, {3, 72}};

}  // namespace

// The first set-up starts at full scale and goes straight to settling; a later one starts at scale
// 0, so that the entity grows in. set_up_before carries this difference from one run to the next.
void entity_content_init(guest::Rdram rdram, Entity entity) {
  const BlockContentData data = content_data(rdram, entity);
  entity.render_setup() = call::entity_content_setup_render.address;
  entity.alpha() = 255;
  entity.flags() |= kEntityFacesCamera;
  if (data.set_up_before() != 0) {
    data.state() = kContentHidden;
    entity.scale().x() = 0.0f;
  } else {
    data.set_up_before() = 1;
    data.state() = kContentSettling;
    entity.scale().x() = 1.0f;
  }
  data.word_0c() = 0;
  data.word_10() = 0;
  entity.rotation().set(0.0f, 0.0f, 0.0f);
  entity.scale().y() = entity.scale().x().get();
  entity.scale().z() = entity.scale().x().get();
  // Places the entity now because the growing state never moves it.
  call::entity_content_follow_parent(rdram, entity);
}
GUEST_FUNCTION(guest::kSection5, 0x802E4B60, entity_content_init)

void entity_content_update(guest::Rdram rdram, Entity entity, int32_t hold) {
  const BlockContentData data = content_data(rdram, entity);
  switch (data.state()) {
    case kContentHidden:
      entity.scale().set(0.0f, 0.0f, 0.0f);
      // While held, the return also skips the bump test below, so a hidden entity cannot be
      // triggered.
      if (hold != 0)
        return;
      data.state() = kContentGrowing;
      break;
    case kContentGrowing: {
      float scale = static_cast<float>(static_cast<double>(entity.scale().x()) + data::content_growth_step(rdram));
      // An overshoot such as 1.05 is stored as 1. The zeroed countdown makes the first idle pass
      // that counts spawn its stars at once.
      if (1.0f <= scale) {
        scale = 1.0f;
        data.sparkle_countdown() = 0;
        data.state() = kContentSettling;
      }
      entity.scale().set(scale, scale, scale);
      break;
    }
    case kContentSettling:
    case kContentIdle:
      // Settling lasts one call: it takes the block's position again and goes on with the idle
      // work. Idle itself does not follow the block.
      if (data.state() == kContentSettling) {
        call::entity_content_follow_parent(rdram, entity);
        data.state() = kContentIdle;
      }
      if (data::game_flags(rdram) == 0) {
        // Counts only while no game flag is set. From 50, the fiftieth such call reaches 0, spawns
        // the stars and reloads 50.
        data.sparkle_countdown() = static_cast<int8_t>(data.sparkle_countdown() - 1);
        if (data.sparkle_countdown() <= 0) {
          data.sparkle_countdown() = kSparkleInterval;
          effects::spawn_stars_shimmer(rdram, data.sparkle_kind(), entity.pos().x().get(), entity.pos().y().get(),
                                       entity.pos().z().get(), 22.0f, 8.0f, 4, 20);
        }
      }
      break;
    default:
      break;
  }
  const Entity parent = call::entity_lookup(rdram, data.parent_slot());
  if (parent.is_null() || call::entity_is_bumped_from_below(rdram, parent) == 0)
    return;
  call::run_entity_commandlist(rdram, entity);
  call::player_begin_input_lock(rdram);
  const PlayerRecord player = player_record(rdram);
  player.speed() = 0.0f;
  player.flags2() |= kPlayerFlag2HeldByContent;
  call::set_time_freeze_mode(rdram, 1);
  // This also stops the sparkle countdown above, which needs game_flags to be 0.
  data::game_flags(rdram) |= kGameFlagKindHolds;
}
GUEST_FUNCTION(guest::kSection5, 0x802E4C10, entity_content_update)

void entity_content_follow_parent(guest::Rdram rdram, Entity entity) {
  const Entity parent = call::entity_lookup(rdram, content_data(rdram, entity).parent_slot());
  if (parent.is_null())
    return;
  entity.pos().set(parent.pos().x(), parent.pos().y() + kContentHeight, parent.pos().z());
}
GUEST_FUNCTION(guest::kSection5, 0x802E4B10, entity_content_follow_parent)

void entity_content_reset(guest::Rdram rdram, Entity entity) {
  // The scale of 1 lasts only until the next update, whose hidden case sets it to 0 before it
  // looks at hold.
  content_data(rdram, entity).state() = kContentHidden;
  entity.scale().set(1.0f, 1.0f, 1.0f);
  entity.rotation().z() = 0.0f;
}
GUEST_FUNCTION(guest::kSection5, 0x802E4DE0, entity_content_reset)

void entity_content_setup_render(guest::Rdram rdram, int32_t slot) {
  call::entity_content_draw_afterimages(rdram, slot, kContentAfterimageList);
}
GUEST_FUNCTION(guest::kSection5, 0x802E4AEC, entity_content_setup_render)

void entity_content_draw_afterimages(guest::Rdram rdram, int32_t slot, uint32_t display_list) {
  const Entity entity = call::entity_lookup(rdram, slot);
  const BlockContentData data = content_data(rdram, entity);
  // Only the low 16 bits of the list address count, as an offset into the entity's kind data.
  const uint32_t model = entity.kind_data() + (display_list & 0xFFFF);
  const uint8_t alpha = entity.alpha();
  gfx_append(rdram, kKindAlphaCombine);
  gfx_append(rdram, gbi::set_prim_color(alpha));
  guest::Frame frame(rdram);
  const FloatMatrix turn = frame.alloc<FloatMatrix>();
  const FixedMatrix kept[] = {data.afterimage_1(), data.afterimage_2()};
  for (int j = 0; j < 2; ++j) {
    const float yaw = call::entity_content_angle_history_get(rdram, data, kAfterimages[j].frames_back).value;
    call::mtx_f_rotate_axis(rdram, turn, yaw, 0.0f, 1.0f, 0.0f);
    call::mtx_f_to_fixed(rdram, turn, kept[j]);
    const guest::addr_t matrix = take_matrix_slot(rdram);
    for (uint32_t i = 0; i < FixedMatrix::kSize; i += 4)
      guest::store<uint32_t>(rdram, matrix + i, guest::load<uint32_t>(rdram, kept[j].address() + i));
    // The primitive colour follows the model call, so it applies to what is drawn next: at entity
    // alpha 255 the first call starts with 255, the second with 92, and 72 stays in force
    // afterwards. The pop removes this pass's turn so that the next one does not add to it.
    const gbi::Command commands[] = {gbi::matrix(kKindMatrixMultiply, matrix),
                                     kAfterimageMode,
                                     gbi::call_list(model),
                                     gbi::pipe_sync(),
                                     kKindAlphaCombine,
                                     gbi::set_prim_color(std::min(alpha, kAfterimages[j].alpha_cap)),
                                     kKindPopMatrix};
    gfx_append(rdram, commands);
  }
}
GUEST_FUNCTION(guest::kSection5, 0x802E4730, entity_content_draw_afterimages)

guest::FloatAt entity_content_angle_history_get(guest::Rdram rdram, BlockContentData data, int32_t n) {
  // The ring wraps once: index 1 with n 3 gives -2, the second slot from the end. So n may exceed
  // the index by no more than kHistorySlots.
  int32_t i = data.history_index() - n;
  if (i < 0)
    i += BlockContentData::kHistorySlots;
  const guest::addr_t slot = data.yaw_history(0).address() + 4u * static_cast<uint32_t>(i);
  return {slot, guest::load<float>(rdram, slot)};
}
GUEST_FUNCTION(guest::kSection5, 0x802E4710, entity_content_angle_history_get)

}  // namespace game
