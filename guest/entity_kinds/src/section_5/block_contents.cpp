// Block contents (item blocks, the multi-coin block), the set-ups of the item, hidden,
// animated and translucent blocks, their render set-up and the hidden blocks' opacity.

#include "calls/entities_models.h"
#include "calls/entity_kinds.h"
#include "calls/messages_items.h"
#include "calls/player_movement.h"
#include "data/entity_kinds.h"
#include "data/game_data.h"
#include "data/player_data.h"
#include "entities_models/animators.h"
#include "entities_models/entity_commands.h"
#include "entity_kinds/blocks.h"
#include "entity_kinds/kind_drawing.h"
#include "entity_kinds/kind_spawning.h"
#include "game_data/player_record.h"
#include "game_data/player_stats.h"
#include "guest/arith.h"
#include "guest/resident_sections.h"
#include "messages_items/messages.h"

namespace game {

namespace {

// Sets up the blocks that hold coins or items and the animated and translucent ones, hands out
// what they hold, and swaps a spent block for a used one. The multi-coin block runs on two
// counters, coins left and a time window, which the coin step and the timer step both change. The
// item block's idle step either runs the command list on a hit or does the timer, the sinking and
// the replacement. Alpha ties the rest together: fade and reveal change it, and the shared render
// helper chooses its drawing mode from it.
constexpr float kCoinHeight = 28.0f, kItemHeight = 20.0f;
constexpr int32_t kSpawnCoin = 20, kSpawnReleasedCoin = 21, kSpawnItem = 10, kSpawnItemB = 11;
constexpr uint16_t kItemFlagSpawnB = 0x40;
constexpr uint32_t kPlayerFlag2HiddenBlocksShow = 0x1;
constexpr uint8_t kAnimatedBlockRenderMode = 17;
constexpr uint32_t kAnimatorBackfaceCull = 0x10000;
constexpr guest::addr_t kHitAnimationScript = 0x94;

// Replaces the block by a used block, which starts its own list, and lets the block go.
void replace_by_used_block(guest::Rdram rdram, Entity entity) {
  create_entity_at(rdram, data::kUsedBlockBlueprint, entity, entity.rotation().y());
  entity.flags() |= kBlockReplaced;
}

// Shared by the two render callbacks below. Only an alpha of exactly 255 takes the opaque path;
// 254 or less puts the alpha in the primitive colour, so a fading block needs no other switch.
void block_setup_render(guest::Rdram rdram, int32_t slot) {
  const Entity entity = call::entity_lookup(rdram, slot);
  gfx_append(rdram, gbi::set_texture_lut(gbi::TlutType::None));
  gfx_append(rdram, gbi::texture({0, 0, 1, 0xFFFF, 0xFFFF}));
  if (entity.alpha() == 255) {
    gfx_append(rdram, kKindOpaqueMode);
    gfx_append(rdram, kKindOpaqueCombine);
  } else {
    gfx_append(rdram, kKindAlphaCombine);
    gfx_append(rdram, gbi::set_prim_color(entity.alpha().get()));
  }
}

}  // namespace

void entity_multi_coin_block_init(guest::Rdram rdram, Entity entity) {
  call::entity_block_init_common(rdram, entity);
  const BlockData data = block_data(rdram, entity);
  // A full count also marks a block that has not given a coin yet: the timer leaves the window
  // alone until the count changes.
  data.coins_left() = kMultiCoinCount;
  data.coin_window() = kMultiCoinWindow;
  data.save_flag() = kNoSaveFlag;
}
GUEST_FUNCTION(guest::kSection5, 0x802E3898, entity_multi_coin_block_init)

void entity_multi_coin_block_give_coin(guest::Rdram rdram, Entity entity) {
  const BlockData data = block_data(rdram, entity);
  // Only the first coin carries the block's save flag and the released spawn mode; later ones pass
  // 0. With no coins left nothing spawns, but the replacement below still runs.
  if (data.coins_left() > 0) {
    const bool first = data.coins_left() == kMultiCoinCount;
    call::item_entity_spawn(rdram, kCoinItem, entity.pos().x().get(), entity.pos().y() + kCoinHeight,
                            entity.pos().z().get(), first ? kSpawnReleasedCoin : kSpawnCoin,
                            first ? int32_t{data.save_flag()} : 0);
    data.coins_left() -= 1;
  }
  // The block stays in use only while both counters are non-zero. The last coin takes the count
  // from 1 to 0 and spends it; with 5 coins and the window at 0, one coin comes out and the other
  // 4 are given up.
  if (data.coins_left() != 0 && data.coin_window() != 0)
    return;
  data.used_request() = 1;
  // A negative slot means that no used block was created. Its list is then not started, but this
  // block is marked as replaced all the same.
  const int32_t used = create_entity_at(rdram, data::kUsedBlockBlueprint, entity, entity.rotation().y());
  if (used >= 0)
    call::entity_start_commandlist(rdram, call::entity_lookup(rdram, used), data::kUsedBlockAfterCoinsList);
  entity.flags() |= kBlockReplaced;
}
GUEST_FUNCTION(guest::kSection5, 0x802E38D8, entity_multi_coin_block_give_coin)

void entity_multi_coin_block_tick_timer(guest::Rdram rdram, Entity entity) {
  const BlockData data = block_data(rdram, entity);
  // The type test matters because the idle, bounce and bump steps call this for other kinds too,
  // whose counters must stay as they are.
  if (entity.type() != kBlockKindMultiCoin || data.coins_left() == kMultiCoinCount)
    return;
  data.coin_window() -= 1;
  // A window of 1 drops to 0 on one call and to -1 on the next, where it is put back to 0 and the
  // count is forced to 1. The next hit then gives one last coin and spends the block.
  if (data.coin_window() < 0) {
    data.coin_window() = 0;
    data.coins_left() = 1;
  }
}
GUEST_FUNCTION(guest::kSection5, 0x802E3A00, entity_multi_coin_block_tick_timer)

void entity_item_block_idle(guest::Rdram rdram, Entity entity) {
  // A hit takes the whole call: the timer, the sinking and the replacement wait for a later one.
  if ((entity.contact_set() & kEntityContactHitRequest) != 0) {
    call::run_entity_commandlist(rdram, entity);
    return;
  }
  call::entity_multi_coin_block_tick_timer(rdram, entity);
  call::entity_block_update_sink(rdram, entity);
  if (block_data(rdram, entity).used_request() != 0)
    replace_by_used_block(rdram, entity);
}
GUEST_FUNCTION(guest::kSection5, 0x802E3A48, entity_item_block_idle)

void entity_item_block_release_item(guest::Rdram rdram, Entity entity) {
  const BlockData data = block_data(rdram, entity);
  const int32_t item = data.item();
  // Item 0 means nothing to release. The flag stays on the entity, so repeated calls from a
  // command list give the item only once.
  if (item == 0 || (entity.flags() & kBlockItemReleased) != 0)
    return;
  // The yaw is cut to whole degrees: 90.7 becomes 90, which a coin receives as 90 and another item
  // as 450.
  const int32_t angle = guest::trunc_w(call::player_camera_side_yaw(rdram));
  entity.flags() |= kBlockItemReleased;
  const float x = entity.pos().x(), y = entity.pos().y(), z = entity.pos().z();
  if (item == kCoinItem) {
    call::make_item_entity(rdram, kCoinItem, x, y + kCoinHeight, z, kSpawnReleasedCoin, 0, angle, data.save_flag());
    return;
  }
  // The item number indexes the table directly, and a bit in the record's type flags picks between
  // the two spawn modes.
  const uint16_t item_flags =
      guest::load<uint16_t>(rdram, data::kItemTable + kItemRecordSize * static_cast<uint32_t>(item) + kItemTypeFlags);
  call::make_item_entity(rdram, item, x, y + kItemHeight, z,
                         (item_flags & kItemFlagSpawnB) != 0 ? kSpawnItemB : kSpawnItem, 0, angle + 360,
                         data.save_flag());
}
GUEST_FUNCTION(guest::kSection5, 0x802E3F0C, entity_item_block_release_item)

void entity_item_block_init(guest::Rdram rdram, Entity entity) {
  call::entity_block_init_common(rdram, entity);
  const BlockData data = block_data(rdram, entity);
  // Has to follow the common set-up, which writes -1 to this field. The first creation argument is
  // narrowed to 16 bits.
  data.item() = static_cast<int16_t>(data::entity_creation_arguments(rdram, 0));
  data.save_flag() = kNoSaveFlag;
  entity.render_setup() = call::entity_item_block_setup_render.address;
}
GUEST_FUNCTION(guest::kSection5, 0x802E464C, entity_item_block_init)

void entity_hidden_item_block_init(guest::Rdram rdram, Entity entity) {
  call::entity_item_block_init(rdram, entity);
  // At alpha 0 the collision handler ignores floor contact, so the block cannot be triggered from
  // above until something raises its alpha.
  entity.alpha() = 0;
}
GUEST_FUNCTION(guest::kSection5, 0x802E4694, entity_hidden_item_block_init)

void entity_animated_block_init(guest::Rdram rdram, Entity entity) {
  call::entity_block_init_common(rdram, entity);
  // Stored before the animator lookup, so a block without an animator still gets its render
  // callback.
  entity.render_setup() = call::entity_item_block_setup_render.address;
  const ModelAnimator animator = call::animator_lookup(rdram, entity.model_id());
  if (animator.is_null())
    return;
  animator.render_mode() = kAnimatedBlockRenderMode;
  animator.flags() |= kAnimatorBackfaceCull;
}
GUEST_FUNCTION(guest::kSection5, 0x802E46BC, entity_animated_block_init)

void entity_translucent_block_init(guest::Rdram rdram, Entity entity) {
  call::entity_block_init_common(rdram, entity);
  entity.render_setup() = call::entity_translucent_block_setup_render.address;
}
GUEST_FUNCTION(guest::kSection5, 0x802E3E00, entity_translucent_block_init)

void entity_block_start_hit_animation(guest::Rdram rdram, Entity entity) {
  call::animator_start_script(rdram, entity.model_id(), kHitAnimationScript);
}
GUEST_FUNCTION(guest::kSection5, 0x802E40A0, entity_block_start_hit_animation)

void entity_translucent_block_setup_render(guest::Rdram rdram, int32_t slot) { block_setup_render(rdram, slot); }
GUEST_FUNCTION(guest::kSection5, 0x802E30C0, entity_translucent_block_setup_render)

void entity_item_block_setup_render(guest::Rdram rdram, int32_t slot) { block_setup_render(rdram, slot); }
GUEST_FUNCTION(guest::kSection5, 0x802E455C, entity_item_block_setup_render)

void entity_hidden_block_fade(guest::Rdram rdram, Entity entity) {
  // Moves alpha by 32 a call towards 192 while the player's flag is set and towards 0 otherwise,
  // so a full fade in takes six calls. Testing before the arithmetic keeps the 8-bit value from
  // wrapping: 170 goes to 192, and 20 goes to 0.
  const uint8_t alpha = entity.alpha();
  if ((player_record(rdram).flags2() & kPlayerFlag2HiddenBlocksShow) != 0)
    entity.alpha() = alpha <= 160 ? static_cast<uint8_t>(alpha + 32) : uint8_t{192};
  else
    entity.alpha() = alpha > 32 ? static_cast<uint8_t>(alpha - 32) : uint8_t{0};
}
GUEST_FUNCTION(guest::kSection5, 0x802E3E9C, entity_hidden_block_fade)

void entity_hidden_block_reveal(guest::Rdram, Entity entity) {
  const uint8_t alpha = entity.alpha();
  // Starting at 31 makes the steps of 32 land exactly on 255, which the equality test needs: 31,
  // 63, 95 and so on to 223 and 255, eight calls from 0. From then on the render helper draws the
  // block as opaque.
  if (alpha != 255)
    entity.alpha() = alpha == 0 ? uint8_t{31} : static_cast<uint8_t>(alpha + 32);
}
GUEST_FUNCTION(guest::kSection5, 0x802E3EE0, entity_hidden_block_reveal)

}  // namespace game
