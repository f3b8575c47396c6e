// The motion of dropped, tossed and popped-out items: their launch, flight, bounces off
// ceilings, walls and floors, their lifetime and the blink or fade before they expire,
// and what collecting one gives.

#include <algorithm>

#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/messages_items.h"
#include "calls/player_movement.h"
#include "calls/script_interpreter.h"
#include "game_data/camera.h"
#include "game_data/display_list.h"
#include "game_data/effect_spawn.h"
#include "game_data/game_status.h"
#include "game_data/player_record.h"
#include "game_data/player_stats.h"
#include "guest/frame.h"
#include "guest/resident_sections.h"
#include "item_entity_shared.h"
#include "messages_items/item_entities.h"

namespace game {

namespace {

// Moves thrown items through a small state machine held in pickup_state. The first update
// allocates the physics block and launches the item, and later ones apply gravity, collisions and
// lifetime until the item is collected or vanishes. Those results are handled in the same update:
// the item gives its reward and is removed, or it becomes the pickup kind. The expiry blink runs
// from the UI pass and reads the lifetime kept in the physics block, so it works only while the
// item is moving.
constexpr float kMaxFallSpeed = -16.0f;
constexpr float kVanishHeight = -2000.0f;
constexpr float kRestSpeed = 3.0f;
constexpr int32_t kMotionFrames = 180, kJumpFrames = 60, kFadeFrames = 17, kLongFadeFrames = 20;
constexpr int32_t kBlinkFrames = 59, kFadeStart = 9;
constexpr int16_t kMaxCoins = 999, kMaxStarPoints = 100;
constexpr int32_t kMaxTotalCoins = 99999;
constexpr int32_t kScriptGroupItemWait = 2;

// Both ends belong to the range.
bool item_in(int32_t item, int32_t first, int32_t last) { return item >= first && item <= last; }
bool small_item(int32_t item) { return item_in(item, 16, 218); }
// Items 219 to 223 fall in neither range and so are not turned into a pickup by this test.
bool gives_pickup(int32_t item) { return small_item(item) || item_in(item, 224, 340); }

void sound_at(guest::Rdram rdram, ItemEntity e, int32_t sound) {
  call::sound_play_positional(rdram, sound, 0, e.position_x(), e.position_y(), e.position_z());
}

// Either side of the camera, 90 degrees off, spread over `span` degrees.
float side_heading(guest::Rdram rdram, float yaw, int32_t span) {
  // Picks one side about half the time. A span of 60 spreads the result up to 30 degrees around 90
  // or -90 from the yaw.
  const int32_t side = call::random_number(rdram, 10000) < 5000 ? 90 : -90;
  return yaw + static_cast<float>(side + call::random_number(rdram, span) - span / 2);
}

// The heading of a toss with no angle, from the camera's yaw and the item.
float random_heading(guest::Rdram rdram, ItemEntity e, ItemPhysics physics) {
  const int32_t item = e.item_id();
  const bool fade_kind = e.spawn_kind() == kItemKindPhysics23;
  // Physics23 items take their yaw from camera 1, the others from camera 0.
  const float yaw = cameras(rdram, fade_kind ? 1 : 0).yaw();
  // An item that matches no case below keeps heading 0, whatever the camera's yaw.
  float heading = 0.0f;
  if (small_item(item)) {
    const int32_t side = call::random_number(rdram, 10000) < 5000 ? 105 : -105;
    heading = yaw + static_cast<float>(side + call::random_number(rdram, 30) - 15);
    // Adds to the launch speed, so it must already be set: 12 becomes 16.
    physics.velocity_y() += 4.0f;
  } else if (item == kItemHeart || item == 344 || item == kItemHeartFlower) {
    heading = yaw + static_cast<float>(90 + call::random_number(rdram, 120) - 60);
  } else if (item == kItemCoin) {
    heading = side_heading(rdram, yaw, 120);
  } else if ((item == kItemStarPoint && fade_kind) || item == kItemPickupCounter) {
    heading = side_heading(rdram, yaw, 60);
  } else if (item == kItemStarPoint) {
    heading = yaw + static_cast<float>(-90 + call::random_number(rdram, 120) - 60);
  } else if (item == kItemFlower) {
    heading = yaw + static_cast<float>(-90 + call::random_number(rdram, 120) + 60);
  }
  return call::wrap_angle_360(rdram, heading);
}

void set_horizontal(guest::Rdram rdram, ItemPhysics physics, float speed) {
  // Heading 0 points along negative z and 90 along positive x: at 90 the sine is 1 and the cosine
  // 0, which puts the whole speed in x.
  const float radians = physics.heading() * 6.28318f / 360.0f;
  physics.velocity_x() = speed * call::sine_radians(rdram, radians);
  physics.velocity_z() = -speed * call::cosine_radians(rdram, radians);
}

void start_motion(guest::Rdram rdram, ItemEntity e) {
  // Shows the entity and its shadow in case it was hidden before its launch.
  call::item_entity_show(rdram, e);
  const guest::addr_t block = call::game_alloc(rdram, ItemPhysics::kSize);
  if (block == 0)
    item_entity_fatal(rdram, "No memory for an item's motion");
  // The entity owns the block from here on; removing the entity frees it.
  e.physics() = block;
  const ItemPhysics physics(rdram, block);
  const uint32_t flags = e.flags();
  // The highest toss wins when both flags are set.
  physics.velocity_y() = (flags & kItemEntityTossHighest) != 0 ? 16.0f
                         : (flags & kItemEntityTossHigh) != 0  ? 14.0f
                                                               : 12.0f;
  physics.gravity() = 2.0f;
  physics.collision_diameter() = 24.0f;
  physics.collision_height() = 24.0f;
  float speed;
  // A negative angle asks for a random heading. Otherwise the full turns in the angle carry the
  // speed: 725 gives heading 5 and two steps on top of 1.5.
  if (e.toss_angle() >= 0) {
    physics.heading() = call::wrap_angle_360(rdram, static_cast<float>(e.toss_angle()));
    speed =
        (flags & kItemEntitySlowToss) != 0
            ? 2.1f
            : static_cast<float>(1.5 + static_cast<double>(e.toss_angle() / 360) * data::item_toss_speed_step(rdram));
  } else {
    // Called after the vertical speed is set, because it may raise it. The random speed then runs
    // from the base up to 2 more, so from 1.5 to about 3.5 for a normal toss.
    physics.heading() = random_heading(rdram, e, physics);
    const double base = (flags & kItemEntityTossHighest) != 0 ? 2.0 : 1.5;
    speed = static_cast<float>(base + call::random_number(rdram, 2000) / 1000.0);
  }
  set_horizontal(rdram, physics, speed);
  const int8_t kind = e.spawn_kind();
  physics.collectable() = 0;
  // Replaces the launch speed and gravity chosen above, including what the random heading added.
  if (kind == kItemKindPhysics23) {
    physics.frames_left() = (flags & kItemEntityLongFade) != 0 ? kLongFadeFrames : kFadeFrames;
    physics.velocity_y() = 15.0f;
    physics.gravity() = 1.6f;
  } else {
    physics.frames_left() = kMotionFrames;
  }
  // Goes straight up and counts as collected at the top. From 12 the speed falls by 2 a move and
  // reaches 0 on the sixth, 30 units higher.
  if (kind == kItemKindPhysics20) {
    physics.frames_left() = kJumpFrames;
    physics.velocity_x() = physics.velocity_z() = 0.0f;
  }
  // These kinds start without speed and can be touched at once, where the others must first stop
  // rising.
  if (kind == kItemKindPhysics12 || kind == kItemKindPhysics16) {
    physics.velocity_y() = physics.velocity_x() = physics.velocity_z() = 0.0f;
    physics.collectable() = 1;
  }
  // The save flag is set at launch here, whether or not the item is ever collected.
  if ((flags & kItemEntitySaveOnToss) != 0)
    call::save_flag_set(rdram, e.pickup_flag_index());
  e.pickup_state() = kItemMotionMoving;
}

// A result of -1 means a silent bounce. Id 344 lies outside the first range and so reaches the
// switch.
int32_t bounce_sound(int32_t item) {
  if (item_in(item, 224, 340))
    return 0x21B;
  if (small_item(item))
    return 0x21A;
  switch (item) {
    case kItemHeart:
    case 344:
    case kItemHeartFlower:
      return 0x214;
    case kItemCoin:
    case kItemStarPoint:
      return 0x212;
    case kItemFlower:
      return 0x218;
    case kItemPickupCounter:
      return 0x219;
    default:
      return -1;
  }
}

// The floor under a falling item: 1 with its height in `floor`.
bool find_floor(guest::Rdram rdram, ItemEntity e, ItemPhysics physics, float& floor) {
  // Physics23 items land on the plane at height 0 without a collision test.
  if (e.spawn_kind() == kItemKindPhysics23) {
    floor = 0.0f;
    return e.position_y() < 0.0f;
  }
  guest::Frame frame(rdram);
  const guest::addr_t x = frame.bytes(16), y = x + 4, z = x + 8, length = x + 12;
  guest::store<float>(rdram, x, e.position_x());
  // Starts 12 above the height before this move and ends at the height after it, so a floor
  // crossed during the step is still found. At y 90 with speed -10 the ray starts at 112 and is 22
  // long, ending at 90.
  guest::store<float>(rdram, y, e.position_y() - physics.velocity_y() + 12.0f);
  guest::store<float>(rdram, z, e.position_z());
  guest::store<float>(rdram, length, 12.0f - physics.velocity_y());
  if (call::test_floor_three_rays(rdram, kItemCollisionMask, x, y, z, length, 180.0f, 20.0f) == 0)
    return false;
  floor = guest::load<float>(rdram, y);
  return true;
}

void move_item(guest::Rdram rdram, ItemEntity e, ItemPhysics physics) {
  const int8_t kind = e.spawn_kind();
  const uint32_t flags = e.flags();
  // Collecting ends the move early, so the item is taken where it was last drawn.
  if (kind != kItemKindPhysics20 && kind != kItemKindPhysics23 && physics.collectable() != 0 &&
      call::item_entity_test_player_touch(rdram, e) != 0) {
    e.pickup_state() = kItemMotionCollected;
    return;
  }
  if ((flags & (kItemEntityNoExpire | kItemEntityPendingCollect)) == 0 &&
      (data::game_flags(rdram) & kGameFlagsStopItemLifetimes) == 0) {
    // Vanishing needs a count below 0: from 180 the item survives 180 counted moves and goes on
    // the next.
    physics.frames_left() -= 1;
    if (physics.frames_left() < 0) {
      e.pickup_state() = kItemMotionVanish;
      return;
    }
  }
  // Gravity comes before the move, so the position changes by the new speed. The fall is capped at
  // 16 a frame.
  if ((flags & (kItemEntityFrozen | kItemEntityPendingCollect)) == 0) {
    physics.velocity_y() -= physics.gravity();
    if (physics.velocity_y() < kMaxFallSpeed)
      physics.velocity_y() = kMaxFallSpeed;
    e.position_y() += physics.velocity_y();
    e.position_x() += physics.velocity_x();
    e.position_z() += physics.velocity_z();
  }
  if (kind == kItemKindPhysics20 && physics.velocity_y() <= 0.0f) {
    e.pickup_state() = kItemMotionCollected;
    return;
  }
  // Reads the flags afresh. Resting items skip the ceiling and wall tests but not the floor test.
  const bool bounces_off_walls = (e.flags() & (kItemEntityNoCollision | kItemEntityResting)) == 0 &&
                                 kind != kItemKindPhysics20 && kind != kItemKindPhysics23;
  if (bounces_off_walls && physics.velocity_y() > 0.0f) {
    guest::Frame frame(rdram);
    const guest::addr_t x = frame.bytes(16), y = x + 4, z = x + 8, length = x + 12;
    guest::store<float>(rdram, x, e.position_x());
    guest::store<float>(rdram, y, e.position_y());
    guest::store<float>(rdram, z, e.position_z());
    // Looks ahead by the item's height plus this frame's speed, but only a ceiling closer than the
    // height stops it. A ceiling at 100 puts an item 24 high at 76 with no vertical speed left,
    // and it then falls.
    guest::store<float>(rdram, length, physics.collision_height() + physics.velocity_y());
    if (call::collision_ray_test(rdram, kItemCollisionMask, x, y, z, length) != 0 &&
        guest::load<float>(rdram, length) < physics.collision_height()) {
      e.position_y() = guest::load<float>(rdram, y) - physics.collision_height();
      physics.velocity_y() = 0.0f;
    }
  }
  if (bounces_off_walls && (physics.velocity_x() != 0.0f || physics.velocity_z() != 0.0f)) {
    guest::Frame frame(rdram);
    const guest::addr_t x = frame.bytes(12), y = x + 4, z = x + 8;
    guest::store<float>(rdram, x, e.position_x());
    guest::store<float>(rdram, y, e.position_y());
    guest::store<float>(rdram, z, e.position_z());
    // The tall variant serves until the item becomes collectable, which for a normal toss is when
    // it stops rising.
    const auto test = physics.collectable() != 0 ? call::npc_test_move_wall : call::npc_test_move_wall_tall;
    if (test(rdram, kItemCollisionMask, x, y, z, 0.0f, physics.heading(), physics.collision_height(),
             physics.collision_diameter()) != 0) {
      e.position_x() = guest::load<float>(rdram, x);
      e.position_y() = guest::load<float>(rdram, y);
      e.position_z() = guest::load<float>(rdram, z);
      // Turns straight back and leaves at speed 2, however fast it came.
      physics.heading() = call::wrap_angle_360(rdram, physics.heading() + 180.0f);
      set_horizontal(rdram, physics, 2.0f);
    }
  }
  float floor = 0.0f;
  // Runs once the item no longer rises and makes it collectable even with no floor below. A
  // resting item still passes here: gravity gives it -2, the floor lifts it back, and the bounce
  // of 1.6 leaves it at rest.
  if ((e.flags() & kItemEntityNoCollision) == 0 && kind != kItemKindPhysics20 && physics.velocity_y() <= 0.0f) {
    physics.collectable() = 1;
    if (find_floor(rdram, e, physics, floor)) {
      e.position_y() = floor;
      // Keeps four fifths of the impact speed: 16 gives 12.8. A bounce under 3, so an impact under
      // 3.75, ends the motion instead.
      const float bounce = static_cast<float>(-static_cast<double>(physics.velocity_y()) / 1.25);
      if (bounce < kRestSpeed) {
        physics.velocity_y() = physics.velocity_x() = physics.velocity_z() = 0.0f;
        e.flags() |= kItemEntityResting;
      } else {
        physics.velocity_y() = bounce;
        if (const int32_t sound = bounce_sound(e.item_id()); sound >= 0)
          sound_at(rdram, e, sound);
      }
    }
  }
  // Catches items that fell out of the world, and overrides the state set before.
  if (e.position_y() < kVanishHeight)
    e.pickup_state() = kItemMotionVanish;
}

// An HP or FP point: the effect when one was missing, then the point, its sound and sparkles.
void restore_point(guest::Rdram rdram, ItemEntity e, guest::Field<int8_t> value, int8_t max, int32_t variant,
                   int32_t sound) {
  const PlayerRecord player = player_record(rdram);
  const float top = player.pos_y() + static_cast<float>(player.collision_height());
  // Compared before the point is added; otherwise gaining the last missing point would show no
  // effect.
  if (value < max) {
    effects::spawn_effect_40(rdram, variant, player.pos_x(), top, player.pos_z(), 1);
    sound_at(rdram, e, 0x2056);
  }
  // `value` is a field in guest memory, so this updates the stats directly. The sum is made in 32
  // bits and capped at `max` before it is narrowed.
  value = static_cast<int8_t>(std::min<int32_t>(value + 1, max));
  sound_at(rdram, e, sound);
  effects::spawn_sparkles(rdram, 4, player.pos_x(), top, player.pos_z(), 30.0f);
}

void give_reward(guest::Rdram rdram, ItemEntity e) {
  const PlayerStatsRecord stats = player_stats(rdram);
  switch (e.item_id()) {
    case kItemCoin:
      // The purse stops at 999 while the running total goes on to 99999, so a coin counts in the
      // total even with a full purse.
      stats.coins() = static_cast<int16_t>(std::min<int32_t>(stats.coins() + 1, kMaxCoins));
      sound_at(rdram, e, 0x211);
      stats.coins_total() = std::min(stats.coins_total() + 1, kMaxTotalCoins);
      break;
    case kItemHeart:
      restore_point(rdram, e, stats.hp(), stats.max_hp(), 0, 0x213);
      break;
    case kItemFlower:
      restore_point(rdram, e, stats.fp(), stats.max_fp(), 1, 0x217);
      break;
    case kItemHeartFlower:
      stats.hp() = stats.max_hp();
      stats.fp() = stats.max_fp();
      sound_at(rdram, e, 0x213);
      break;
    case kItemStarPoint:
      stats.star_points() = static_cast<int8_t>(std::min<int32_t>(stats.star_points() + 1, kMaxStarPoints));
      sound_at(rdram, e, 0x211);
      break;
    default:
      break;
  }
}

void turn_into_pickup(guest::Rdram rdram, ItemEntity e) {
  // While this is up, update_item_entity_motion returns at once, so the other moving items stand
  // still until the pickup ends.
  data::item_pickup_active(rdram) = 1;
  e.spawn_kind() = kItemKindPickup;
  e.pickup_state() = 0;
  data::item_pending_collect(rdram) = 0;
  data::game_flags(rdram) |= kGameFlagItemCollecting;
}

void collect(guest::Rdram rdram, ItemEntity e) {
  if ((e.flags() & kItemEntitySaveOnCollect) != 0)
    call::save_flag_set(rdram, e.pickup_flag_index());
  effects::spawn_effect_49(rdram, 0, e.position_x(), e.position_y() + 16.0f, e.position_z(), 1.0f, 0);
  // Counted here, before the item turns into a pickup, because that path returns without reaching
  // the rewards.
  if (e.item_id() == kItemPickupCounter)
    player_stats(rdram).pickup_counter_total() += 1;
  if (gives_pickup(e.item_id()) || e.item_id() == kItemPickupCounter) {
    e.pickup_state() = kItemMotionToPickup;
    turn_into_pickup(rdram, e);
    return;
  }
  // Id -1 matches no reward, so a Physics23 item is removed after its effect and gives nothing.
  if (e.spawn_kind() == kItemKindPhysics23)
    e.item_id() = -1;
  give_reward(rdram, e);
  data::item_pending_collect(rdram) = 0;
  data::game_flags(rdram) &= ~kGameFlagItemCollecting;
  // Must come last, since it frees the entity and its physics block.
  call::remove_item_entity_by_reference(rdram, e);
}

}  // namespace

void update_item_entity_motion(guest::Rdram rdram, ItemEntity e) {
  if (data::item_pickup_active(rdram) != 0)
    return;
  // A delay of 3 lets three updates pass, and the fourth launches the item. The count stands still
  // during a pickup because of the check above.
  if (e.spawn_delay() != 0) {
    e.spawn_delay() = static_cast<uint8_t>(e.spawn_delay() - 1);
    return;
  }
  // Launching and moving exclude each other within an update, so the first step follows one update
  // after the launch.
  if (e.pickup_state() == kItemMotionInit)
    start_motion(rdram, e);
  else if (e.pickup_state() == kItemMotionMoving)
    move_item(rdram, e, ItemPhysics(rdram, e.physics()));
  // Reads the state again, so what the move has just decided takes effect in this update.
  switch (e.pickup_state()) {
    case kItemMotionVanish:
      call::remove_item_entity_by_reference(rdram, e);
      break;
    case kItemMotionCollected:
      collect(rdram, e);
      break;
    case kItemMotionWaitScript:
      // The item stays in its slot until the script has ended. It is then removed before the
      // waiting group resumes, so those scripts no longer find it.
      if (call::is_script_id_live(rdram, data::item_wait_script_id(rdram)) == 0) {
        data::item_pending_collect(rdram) = 0;
        call::remove_item_entity_by_reference(rdram, e);
        call::resume_scripts_in_group(rdram, kScriptGroupItemWait);
      }
      break;
    case kItemMotionToPickup:
      turn_into_pickup(rdram, e);
      break;
    default:
      break;
  }
}
GUEST_FUNCTION(guest::kSection2, 0x80134250, update_item_entity_motion)

void update_item_entity_expiry_blink(guest::Rdram rdram, ItemEntity e) {
  // The physics block exists only after the launch, so other states must leave before it is read.
  if (e.pickup_state() != kItemMotionMoving || e.spawn_kind() == kItemKindPhysics20)
    return;
  const ItemPhysics physics(rdram, e.physics());
  if (e.spawn_kind() == kItemKindPhysics23) {
    if (physics.frames_left() <= kFadeStart) {
      // Fades from 9 * 28 = 252 down to 0, which fits a byte. A count below 0 cannot come here, as
      // the item has left the moving state by then.
      e.alpha() = static_cast<uint8_t>(physics.frames_left() * 28);
      e.flags() |= kItemEntityTranslucent;
    }
    return;
  }
  if (physics.frames_left() > kBlinkFrames)
    return;
  // An item waiting to be collected no longer ages, so it is kept visible instead of being caught
  // in a hidden frame.
  if ((e.flags() & kItemEntityPendingCollect) != 0) {
    e.flags() &= ~kItemEntityHidden;
    return;
  }
  // Odd entities blink opposite to even ones: at step 10 an odd one is shown and an even one
  // hidden. Only the entity's own flag changes, not its shadow's.
  const uint32_t n = game_status(rdram).step_counter() + ((e.flags() & kItemEntityOdd) != 0 ? 1u : 0u);
  if ((n & 1) != 0)
    e.flags() &= ~kItemEntityHidden;
  else
    e.flags() |= kItemEntityHidden;
}
GUEST_FUNCTION(guest::kSection2, 0x8013559C, update_item_entity_expiry_blink)

}  // namespace game
