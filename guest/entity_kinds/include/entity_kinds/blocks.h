#pragma once

// The block kinds: the collision handler their blueprints name, their common set-ups,
// their motion (sinking and rising, bounces and bumps), their replacement by used
// blocks, and their contents (items, coins) and looks (hidden and translucent blocks).
// Blueprints and command lists are cartridge data that reach these by guest address.

#include "data/entity_kinds.h"
#include "entity_kinds/block_data.h"
#include "game_data/entities.h"
#include "game_states/enemy_drops.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/resident_sections.h"
#include "recomp/guest_function.h"

namespace game {

// Block kind ids (blueprint type bytes) the handler tells apart.
inline constexpr int32_t kBlockKindFirst = 11, kBlockKindLast = 31;
inline constexpr int32_t kBlockKindNoBumpFromBelow = 12;
inline constexpr int32_t kBlockKindShatters = 13;
inline constexpr int32_t kBlockKindMultiCoin = 14;
inline constexpr int32_t kBlockKindBreakableFirst = 21, kBlockKindBreakableLast = 26;
inline constexpr int32_t kBlockKindHalfSizeFirst = 24;

// Cartridge records the block code names.
GUEST_DATA(guest::kSection5, 0x802E9E80, kBlockBreakList, guest::addr_t)
GUEST_DATA(guest::kSection5, 0x802EA07C, kUsedBlockBlueprint, guest::addr_t)
GUEST_DATA(guest::kSection5, 0x802EA0A0, kUsedBlockBlueprintB, guest::addr_t)     // kinds 18 to 20
GUEST_DATA(guest::kSection5, 0x802EA660, kHitAnimationBlueprintB, guest::addr_t)  // kinds 18 and 20
GUEST_DATA(guest::kSection5, 0x802EA618, kHitAnimationBlueprintAbove, guest::addr_t)
GUEST_DATA(guest::kSection5, 0x802EA63C, kHitAnimationBlueprintGround, guest::addr_t)
GUEST_DATA(guest::kSection5, 0x802EA310, kUsedBlockSwitchList, guest::addr_t)
GUEST_DATA(guest::kSection5, 0x802E9E54, kUsedBlockAfterCoinsList, guest::addr_t)

// The effect entity_block_play_effect_6f_keep keeps.
GUEST_DATA(guest::kNoSection, 0x802EB3B0, block_kept_effect, guest::Global<uint32_t>)

// The sink motion's speed clamps (the section's read-only data).
GUEST_DATA(guest::kSection5, 0x802EB1F0, block_rise_speed_max, guest::Global<double>)
GUEST_DATA(guest::kSection5, 0x802EB1F8, block_rise_speed_min, guest::Global<double>)
GUEST_DATA(guest::kSection5, 0x802EB200, block_sink_speed_max, guest::Global<double>)
GUEST_DATA(guest::kSection5, 0x802EB208, block_sink_speed_min, guest::Global<double>)

// Entity flags of the block kinds.
inline constexpr uint32_t kBlockItemReleased = 0x00100000;
inline constexpr uint32_t kBlockSinkActive = 0x00200000;
inline constexpr uint32_t kBlockCopiedFlags = 0x00040000 | 0x00000004;
inline constexpr uint32_t kBlockReplaced = 0x20000020;  // no bounds refresh, deleted after its step

// The multi-coin block's coins (kCoinItem) and window.
inline constexpr int32_t kMultiCoinCount = 10, kMultiCoinWindow = 123;

// Collision and hits.
int32_t entity_block_handle_collision(guest::Rdram rdram, Entity entity);
void entity_block_init_common(guest::Rdram rdram, Entity entity);
void entity_small_block_init_common(guest::Rdram rdram, Entity entity);
void entity_block_mark_if_bound(guest::Rdram rdram, Entity entity);
int32_t entity_block_test_bound(guest::Rdram rdram, Entity entity);
void entity_block_launch_player(guest::Rdram rdram, Entity entity);
void entity_block_release_player(guest::Rdram rdram, Entity entity);
void entity_block_play_effect_6f(guest::Rdram rdram, Entity entity);
void entity_block_play_effect_6f_keep(guest::Rdram rdram, Entity entity);

// Motion, bumps and replacement.
int32_t entity_block_update_sink(guest::Rdram rdram, Entity entity);
void entity_block_sink_motion(guest::Rdram rdram, Entity entity);
void entity_block_sink_step_a(guest::Rdram rdram, Entity entity);
void entity_block_sink_step_b(guest::Rdram rdram, Entity entity);
void entity_block_bounce_init(guest::Rdram rdram, Entity entity);
void entity_block_bounce_update(guest::Rdram rdram, Entity entity);
void entity_block_bump_update(guest::Rdram rdram, Entity entity);
void entity_block_replace_if_used(guest::Rdram rdram, Entity entity);
void entity_block_check_used(guest::Rdram rdram, Entity entity);
void entity_block_split_used(guest::Rdram rdram, Entity entity);
void entity_block_hide(guest::Rdram rdram, Entity entity);
void entity_block_show_linked(guest::Rdram rdram, Entity entity);

// Contents and looks.
void entity_multi_coin_block_init(guest::Rdram rdram, Entity entity);
void entity_multi_coin_block_give_coin(guest::Rdram rdram, Entity entity);
void entity_multi_coin_block_tick_timer(guest::Rdram rdram, Entity entity);
void entity_item_block_idle(guest::Rdram rdram, Entity entity);
void entity_item_block_release_item(guest::Rdram rdram, Entity entity);
void entity_item_block_init(guest::Rdram rdram, Entity entity);
void entity_hidden_item_block_init(guest::Rdram rdram, Entity entity);
void entity_animated_block_init(guest::Rdram rdram, Entity entity);
void entity_translucent_block_init(guest::Rdram rdram, Entity entity);
void entity_block_start_hit_animation(guest::Rdram rdram, Entity entity);
void entity_translucent_block_setup_render(guest::Rdram rdram, int32_t slot);
void entity_item_block_setup_render(guest::Rdram rdram, int32_t slot);
void entity_hidden_block_fade(guest::Rdram rdram, Entity entity);
void entity_hidden_block_reveal(guest::Rdram rdram, Entity entity);

inline BlockData block_data(guest::Rdram rdram, Entity entity) { return BlockData(rdram, entity.data_buffer()); }

}  // namespace game
