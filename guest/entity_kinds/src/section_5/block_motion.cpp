// Block motion (the sink, wait and rise of floating blocks, the bounce and the bump of a
// hit block) and the replacement of spent blocks by used blocks.

#include "boot_core/trigonometry.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/entity_kinds.h"
#include "calls/messages_items.h"
#include "calls/script_interpreter.h"
#include "data/entity_kinds.h"
#include "entities_models/entity_commands.h"
#include "entity_kinds/blocks.h"
#include "entity_kinds/kind_shadows.h"
#include "entity_kinds/kind_spawning.h"
#include "game_data/item_entities.h"
#include "game_data/player_record.h"
#include "guest/resident_sections.h"

namespace game {

namespace {

// Moves blocks and exchanges them for their used form. A floating block sinks from its base
// height, waits and rises again, with one signed state number serving as both phase and wait
// counter. Bounce and bump follow a sine curve whose angle is kept in bounce_angle, and run the
// command list when it ends. The exchange creates a hidden used block and a separate hit entity
// that carries its slot, so that a later step can show it. The common set-up must have stored
// base_y, and the bounce needs its init step, before these run.
constexpr float kSinkDepth = 50.0f;
constexpr float kSinkSlowDepth = 25.0f;
constexpr float kSinkFastSpeed = 1.2f, kSinkSlowSpeed = 0.3f;
constexpr float kRidingItemHeight = 4.0f;
constexpr uint32_t kShadowPlaceHidden = kShadowPlaceOnce | kShadowHidden;
constexpr uint32_t kShadowFadeHidden = kShadowFading | kShadowHidden;

// The sink and rise speed: faster in the middle of the way down, clamped by the two
// bounds of its direction.
float sink_speed(float y, float base, double fast_above, double slow_below) {
  // An eighth of the distance to the nearer end of the 50-unit path, so depths 5 and 45 both give
  // 0.625 and the middle gives 3.125 before the bounds apply.
  float speed = base - kSinkSlowDepth > y ? 0.125f * (y - base + kSinkDepth) : 0.125f * (base - y);
  if (fast_above < speed)
    speed = kSinkFastSpeed;
  // The bounds only decide when to clamp; the speeds put in are the fixed constants. At either end
  // of the path the raw speed is 0, so without this lower clamp a block at its base would never
  // start moving.
  if (slow_below > speed)
    speed = kSinkSlowSpeed;
  return speed;
}

bool used_flag_set(guest::Rdram rdram, BlockData data) {
  // The no-flag value is ruled out first, so it never reaches the save flag test.
  return data.save_flag() != kNoSaveFlag && call::save_flag_test(rdram, data.save_flag()) != 0;
}

}  // namespace

int32_t entity_block_update_sink(guest::Rdram rdram, Entity entity) {
  // Returns 0 without moving when the ground distance is 0 or the block is not active. The motion
  // step clears the active flag itself once the rise is over.
  if (call::entity_ground_distance(rdram, entity) == 0 || (entity.flags() & kBlockSinkActive) == 0)
    return 0;
  call::entity_block_sink_motion(rdram, entity);
  const BlockData data = block_data(rdram, entity);
  // Runs after the motion so that the item is placed from the new height; otherwise it would trail
  // the block by one step.
  if (data.item() != -1) {
    const ItemEntity item = call::item_entity_lookup(rdram, data.item());
    if (!item.is_null())
      item.position_y() = entity.pos().y() + kRidingItemHeight;
  }
  return 1;
}
GUEST_FUNCTION(guest::kSection5, 0x802E3650, entity_block_update_sink)

void entity_block_sink_motion(guest::Rdram rdram, Entity entity) {
  const BlockData data = block_data(rdram, entity);
  // A block that is not fully opaque stops where it is; its height and state are not put back.
  if (entity.alpha() < 255) {
    entity.flags() &= ~kBlockSinkActive;
    return;
  }
  const float base = data.base_y();
  const int16_t state = data.sink_state();
  const bool from_below = (entity.contact_set() & kEntityContactShellToss) != 0;
  const PlayerRecord player = player_record(rdram);
  // A negative state means going down. Values from 0 up to kSinkRising count the wait, and from
  // kSinkRising on the block rises.
  if (state < 0) {
    // A jump from below ends the descent at the present height and starts the wait.
    if (from_below && (player.flags() & PlayerRecord::kJumping) != 0) {
      data.sink_state() = 1;
      return;
    }
    const Shadow shadow = entity_own_shadow(rdram, entity);
    if (!shadow.is_null()) {
      const float ground = from_below ? static_cast<float>(player.collision_height() + 1) : shadow.pos().y().get();
      const float level = from_below ? shadow.pos().y().get() : entity.pos().y().get();
      // Without contact from below, this compares the block with its shadow's height: a block at
      // 40 over a shadow at 42 is set to 42 and begins to wait.
      if (ground >= level) {
        entity.pos().y() = ground;
        data.sink_state() = 1;
        return;
      }
    }
    // Contact from below also ends the descent when the shadow test did not, or when there is no
    // shadow.
    if (from_below) {
      data.sink_state() = 1;
      return;
    }
    const float y = entity.pos().y() - sink_speed(entity.pos().y(), base, data::block_sink_speed_max(rdram),
                                                  data::block_sink_speed_min(rdram));
    // Keeps the descent within 50 units of the base: with a base of 100, a step to 49.9 is stored
    // as 50 and the wait begins.
    if (y < base - kSinkDepth) {
      entity.pos().y() = base - kSinkDepth;
      data.sink_state() = 1;
    } else {
      entity.pos().y() = y;
    }
  } else if (state < kSinkRising) {
    // The descent leaves the state at 1, and each call adds one until it reaches kSinkRising.
    data.sink_state() = static_cast<int16_t>(state + 1);
  } else {
    const float y = entity.pos().y() + sink_speed(entity.pos().y(), base, data::block_rise_speed_max(rdram),
                                                  data::block_rise_speed_min(rdram));
    // Passing the base ends the cycle: the height is set to the base exactly, so no error builds
    // up over repeated sinks, and clearing the flag stops further motion.
    if (y > base) {
      entity.pos().y() = base;
      data.sink_state() = kSinkIdle;
      entity.flags() &= ~kBlockSinkActive;
    } else {
      entity.pos().y() = y;
    }
  }
}
GUEST_FUNCTION(guest::kSection5, 0x802E3370, entity_block_sink_motion)

void entity_block_sink_step_a(guest::Rdram rdram, Entity entity) { call::entity_block_update_sink(rdram, entity); }
GUEST_FUNCTION(guest::kSection5, 0x802E2450, entity_block_sink_step_a)

void entity_block_sink_step_b(guest::Rdram rdram, Entity entity) { call::entity_block_update_sink(rdram, entity); }
GUEST_FUNCTION(guest::kSection5, 0x802E3E80, entity_block_sink_step_b)

void entity_block_bounce_init(guest::Rdram rdram, Entity entity) { block_data(rdram, entity).bounce_angle() = 90.0f; }
GUEST_FUNCTION(guest::kSection5, 0x802E3714, entity_block_bounce_init)

void entity_block_bounce_update(guest::Rdram rdram, Entity entity) {
  // Keeps the coin window running during the motion, as the idle step that also ticks it may not
  // be running.
  call::entity_multi_coin_block_tick_timer(rdram, entity);
  const BlockData data = block_data(rdram, entity);
  const float angle = data.bounce_angle();
  entity.pos().y() = static_cast<float>(static_cast<double>(entity.pos().y()) +
                                        2.0 * call::sine_radians(rdram, degrees_to_radians(angle)));
  const float next = angle + 60.0f;
  // From the initial 90 the steps use 90, 150, 210, 270, 330, 390 and 450, since 450 itself does
  // not pass the test. They add about 2, 1, -1, -2, -1, 1 and 2, so the block ends some 2 units
  // above its start. The last call wraps 510 to 150 and runs the list.
  if (next > 450.0f) {
    data.bounce_angle() = call::wrap_angle_360(rdram, next);
    call::run_entity_commandlist(rdram, entity);
  } else {
    data.bounce_angle() = next;
  }
}
GUEST_FUNCTION(guest::kSection5, 0x802E3728, entity_block_bounce_update)

void entity_block_bump_update(guest::Rdram rdram, Entity entity) {
  call::entity_multi_coin_block_tick_timer(rdram, entity);
  const BlockData data = block_data(rdram, entity);
  const float angle = data.bounce_angle();
  entity.pos().y() += call::sine_radians(rdram, degrees_to_radians(angle));
  const float next = angle + 60.0f;
  // From angle 0 this takes six calls, 0 to 300 in steps of 60, with a peak of about 1.7 units.
  // The offsets cancel only up to rounding, so the height is set back to base_y, and the angle to
  // 0 for the next bump.
  if (next >= 360.0f) {
    data.bounce_angle() = 0.0f;
    entity.pos().y() = data.base_y();
    call::run_entity_commandlist(rdram, entity);
  } else {
    data.bounce_angle() = next;
  }
}
GUEST_FUNCTION(guest::kSection5, 0x802E37E4, entity_block_bump_update)

void entity_block_replace_if_used(guest::Rdram rdram, Entity entity) {
  if (!used_flag_set(rdram, block_data(rdram, entity)))
    return;
  create_entity_at(rdram, data::kUsedBlockBlueprint, entity, entity.rotation().y());
  entity.flags() |= kBlockReplaced;
}
GUEST_FUNCTION(guest::kSection5, 0x802E3B08, entity_block_replace_if_used)

void entity_block_check_used(guest::Rdram rdram, Entity entity) {
  // An unused block carries on with its own list. A used one gets its replacement and moves to the
  // switch list instead.
  if (!used_flag_set(rdram, block_data(rdram, entity))) {
    call::run_entity_commandlist(rdram, entity);
    return;
  }
  const bool kind_b = call::entity_type_of(rdram, entity.slot()) == 20;
  create_entity_at(rdram, kind_b ? data::kUsedBlockBlueprintB : data::kUsedBlockBlueprint, entity,
                   entity.rotation().y());
  call::entity_start_commandlist(rdram, entity, data::kUsedBlockSwitchList);
}
GUEST_FUNCTION(guest::kSection5, 0x802E4154, entity_block_check_used)

void entity_block_split_used(guest::Rdram rdram, Entity entity) {
  const int32_t kind = call::entity_type_of(rdram, entity.slot());
  // Taken before the flag changes below, so both new entities get the block's original values for
  // these bits.
  const uint32_t copied = entity.flags() & kBlockCopiedFlags;
  const int32_t used_slot =
      create_entity_at(rdram, kind >= 18 && kind <= 20 ? data::kUsedBlockBlueprintB : data::kUsedBlockBlueprint, entity,
                       entity.rotation().y());
  if (used_slot >= 0) {
    const Entity used = call::entity_lookup(rdram, used_slot);
    // The used block exists from now on but stays out of sight, as does its shadow, until
    // entity_block_show_linked clears both hidden flags.
    used.flags() |= kEntityHidden | copied;
    const Shadow shadow = entity_own_shadow(rdram, used);
    if (!shadow.is_null())
      shadow.flags() |= kShadowPlaceHidden;
  }

  const int32_t distance = call::entity_ground_distance(rdram, entity);
  // Kind 19 gets used blueprint B above, but its hit animation is chosen by ground distance like
  // that of the other kinds.
  const guest::addr_t blueprint = kind == 18 || kind == 20 ? data::kHitAnimationBlueprintB
                                  : distance != 0          ? data::kHitAnimationBlueprintAbove
                                                           : data::kHitAnimationBlueprintGround;
  const int32_t hit_slot = create_entity_at(rdram, blueprint, entity, entity.rotation().y());
  // Stays null if the hit entity cannot be created, which the shadow step at the end tests.
  Entity hit(rdram, 0);
  if (hit_slot >= 0) {
    hit = call::entity_lookup(rdram, hit_slot);
    // A hidden or partly transparent block gives its hit animation alpha 32; otherwise the
    // animation takes the block's own alpha, which is then 255.
    const bool faded = (entity.flags() & kEntityHidden) != 0 || entity.alpha() < 255;
    hit.alpha() = faded ? uint8_t{32} : entity.alpha().get();
    hit.flags() |= copied;
    // This is the link that entity_block_show_linked follows from the hit entity to the used
    // block. Without a data buffer there is nowhere to keep it.
    if (hit.data_buffer() != 0)
      block_data(rdram, hit).linked_slot() = static_cast<int16_t>(used_slot);
  }

  // The original gives up its shadow here, but the entity itself is neither hidden nor removed;
  // entity_block_hide does the hiding.
  entity.flags() &= ~kEntityShadow;
  const Shadow own = entity_own_shadow(rdram, entity);
  if (!own.is_null())
    own.flags() |= kShadowFadeHidden;
  if (!hit.is_null()) {
    const Shadow shadow = entity_own_shadow(rdram, hit);
    if (!shadow.is_null())
      shadow.flags() |= kShadowPlaceOnce;
  }
}
GUEST_FUNCTION(guest::kSection5, 0x802E421C, entity_block_split_used)

void entity_block_hide(guest::Rdram rdram, Entity entity) {
  // Sets the hidden bit and clears the shadow bit in one store, then fades out the shadow that
  // already exists.
  entity.flags() = (entity.flags() | kEntityHidden) & ~kEntityShadow;
  const Shadow shadow = entity_own_shadow(rdram, entity);
  if (!shadow.is_null())
    shadow.flags() |= kShadowFadeHidden;
}
GUEST_FUNCTION(guest::kSection5, 0x802E4484, entity_block_hide)

void entity_block_show_linked(guest::Rdram rdram, Entity entity) {
  // Expects the entity whose data holds the slot, so it has to run on the hit entity after the
  // split. If the lookup finds nothing, nothing changes.
  const Entity linked = call::entity_lookup(rdram, block_data(rdram, entity).linked_slot());
  if (linked.is_null())
    return;
  linked.flags() &= ~kEntityHidden;
  const Shadow shadow = entity_own_shadow(rdram, linked);
  if (!shadow.is_null())
    shadow.flags() &= ~kShadowHidden;
}
GUEST_FUNCTION(guest::kSection5, 0x802E4108, entity_block_show_linked)

}  // namespace game
