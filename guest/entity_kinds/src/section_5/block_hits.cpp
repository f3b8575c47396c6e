// The block kinds' collision handler, their common set-ups and the small callbacks their
// command lists share.

#include "audio_engine/audio_engine.h"
#include "calls/audio_engine.h"
#include "calls/entities_models.h"
#include "calls/entity_kinds.h"
#include "calls/player_movement.h"
#include "data/entity_kinds.h"
#include "entities_models/entity_commands.h"
#include "entity_kinds/blocks.h"
#include "game_data/effect_spawn.h"
#include "game_data/player_record.h"
#include "game_data/player_stats.h"
#include "guest/resident_sections.h"
#include "player_movement/player_actions.h"

namespace game {

namespace {

// Decides what a contact does to a block. The handler sorts the contact bits in a fixed order,
// then looks at the block's kind, and answers by running the entity's command list, starting the
// break list or leaving the block alone. The common set-up fills the fields that the sinking and
// bump motions start from. The rest are small steps for command lists: starting a bound script,
// launching the player and playing an effect. The launch takes an input lock that the release step
// ends, so a list that uses one needs the other after it.
constexpr uint32_t kPlayerHammerLanded = 0x01000000;
constexpr uint32_t kPlayerBlockLaunch = 0x00800000;

// A breakable kind breaks when the jump level (from above) or the hammer level (hammer)
// reaches its own; the strongest kind needs the hammer level on both paths.
struct BreakRule {
  int32_t jump_level;  // -1: the hammer level decides from above too
  int32_t hammer_level;
  int32_t sound;
};
// Indexed by the distance from the first breakable kind modulo 3, so the breakable kinds repeat
// these strengths in order: the fifth one uses the second row.
constexpr BreakRule kBreakRules[] = {{1, 0, 0x14F}, {2, 1, 0x150}, {-1, 2, 0x151}};

// With boots level 1 and hammer level 0, a jump breaks the first row (1 >= 1) but not the second
// (1 < 2). The third row has no jump level, so it compares the hammer level, and 0 < 2 fails.
bool breaks(guest::Rdram rdram, const BreakRule& rule, bool from_above) {
  const PlayerStatsRecord stats = player_stats(rdram);
  if (from_above && rule.jump_level >= 0)
    return stats.boots_level() >= rule.jump_level;
  return stats.hammer_level() >= rule.hammer_level;
}

}  // namespace

int32_t entity_block_handle_collision(guest::Rdram rdram, Entity entity) {
  const uint32_t contact = entity.contact_set();
  const PlayerRecord player = player_record(rdram);
  // An invisible block ignores floor contact before anything else is tested; other contacts still
  // go on.
  if (entity.alpha() == 0 && (contact & kEntityContactFloor) != 0)
    return 0;
  if ((contact & kEntityContactShellToss) != 0) {
    // These kinds answer 0 and run nothing. The others answer 1 in either case, but run their list
    // only while the player is jumping.
    const int32_t kind = call::entity_type_of(rdram, entity.slot());
    if (kind == kBlockKindNoBumpFromBelow || (kind >= kBlockKindBreakableFirst && kind <= kBlockKindBreakableLast))
      return 0;
    if ((player.flags() & PlayerRecord::kJumping) != 0)
      call::run_entity_commandlist(rdram, entity);
    return 1;
  }
  if ((contact & kEntityContactHitRequest) != 0) {
    call::run_entity_commandlist(rdram, entity);
    return 1;
  }
  bool from_above = false;
  if ((contact & kEntityContactFloor) != 0) {
    const int32_t action = player.action_state();
    // The two jump actions answer 0, and only their impact actions go on to the kind tests below.
    // In any other action, such as standing on the block, the answer is 1 and nothing happens.
    if (action == kActionSpinJump || action == kActionTornadoJump)
      return 0;
    if (action != kActionSpinJumpImpact && action != kActionTornadoJumpImpact)
      return 1;
    from_above = true;
  } else if ((contact & kEntityContactHammer) == 0 || (player.flags() & kPlayerHammerLanded) == 0) {
    // A hammer contact counts only once the player's landed flag is set. It leaves from_above
    // false, so the break test goes by the hammer level.
    return 1;
  }

  const int32_t kind = call::entity_type_of(rdram, entity.slot());
  if (kind < kBlockKindFirst || kind > kBlockKindLast)
    return 1;
  if (kind >= kBlockKindBreakableFirst && kind <= kBlockKindBreakableLast) {
    const BreakRule& rule = kBreakRules[(kind - kBlockKindBreakableFirst) % 3];
    // A block that is too strong still answers 1, but neither breaks nor runs its own list.
    if (breaks(rdram, rule, from_above)) {
      call::entity_start_commandlist(rdram, entity, data::kBlockBreakList);
      call::sound_play_positional(rdram, rule.sound, 0, entity.pos().x().get(), entity.pos().y().get(),
                                  entity.pos().z().get());
    }
    return 1;
  }
  // Kind 12 is marked without running its list, and kind 19 does not react on this path at all.
  switch (kind) {
    case 11:
    case 27:
    case 28:
    case 29:
    case 30:
    case 31:
      call::entity_mark_if_bound(rdram, entity);
      call::run_entity_commandlist(rdram, entity);
      return 1;
    case 12:
      call::entity_mark_if_bound(rdram, entity);
      return 1;
    case 19:
      return 1;
    default:  // 13 to 18 and 20
      call::run_entity_commandlist(rdram, entity);
      return 1;
  }
}
GUEST_FUNCTION(guest::kSection5, 0x802E3BA4, entity_block_handle_collision)

void entity_block_init_common(guest::Rdram rdram, Entity entity) {
  const BlockData data = block_data(rdram, entity);
  // The sink step reads -1 as no item riding on the block. base_y is the height that sinking rises
  // back to and the bump ends on, so the entity must be at its rest position when this runs.
  data.item() = -1;
  data.sink_state() = kSinkIdle;
  data.base_y() = entity.pos().y();
  entity.flags() &= ~kBlockSinkActive;
}
GUEST_FUNCTION(guest::kSection5, 0x802E36E4, entity_block_init_common)

void entity_small_block_init_common(guest::Rdram rdram, Entity entity) {
  call::entity_block_init_common(rdram, entity);
  entity.scale().set(0.5f, 0.5f, 0.5f);
}
GUEST_FUNCTION(guest::kSection5, 0x802E3E30, entity_small_block_init_common)

void entity_block_mark_if_bound(guest::Rdram rdram, Entity entity) { call::entity_mark_if_bound(rdram, entity); }
GUEST_FUNCTION(guest::kSection5, 0x802E4040, entity_block_mark_if_bound)

int32_t entity_block_test_bound(guest::Rdram, Entity entity) {
  // Returns 1 only when a script is bound, and the start request is made only then.
  if (entity.bound_script_source() == 0)
    return 0;
  entity.flags() |= kEntityStartScript;
  return 1;
}
GUEST_FUNCTION(guest::kSection5, 0x802E44CC, entity_block_test_bound)

void entity_block_launch_player(guest::Rdram rdram, Entity) {
  // Zero speed, the falling action and a newly set up jump integrator start the player off from
  // rest. The input lock taken here stays on when this returns.
  call::player_begin_input_lock(rdram);
  const PlayerRecord player = player_record(rdram);
  player.flags() |= kPlayerBlockLaunch;
  player.speed() = 0.0f;
  call::player_change_action(rdram, kActionFalling);
  call::player_init_jump_integrator(rdram);
}
GUEST_FUNCTION(guest::kSection5, 0x802E44F8, entity_block_launch_player)

void entity_block_release_player(guest::Rdram rdram, Entity) { call::player_end_input_lock(rdram); }
GUEST_FUNCTION(guest::kSection5, 0x802E4540, entity_block_release_player)

void entity_block_play_effect_6f(guest::Rdram rdram, Entity entity) {
  effects::spawn_effect_6f(rdram, 0, entity.pos().x().get(), entity.pos().y().get(), entity.pos().z().get(), 1.0f, 60);
}
GUEST_FUNCTION(guest::kSection5, 0x802E31B0, entity_block_play_effect_6f)

void entity_block_play_effect_6f_keep(guest::Rdram rdram, Entity entity) {
  // One global serves every block, so a later call replaces the value kept here.
  data::block_kept_effect(rdram) = effects::spawn_effect_6f(rdram, 0, entity.pos().x().get(), entity.pos().y().get(),
                                                            entity.pos().z().get(), 1.0f, 60);
}
GUEST_FUNCTION(guest::kSection5, 0x802E405C, entity_block_play_effect_6f_keep)

}  // namespace game
