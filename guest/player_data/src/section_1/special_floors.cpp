// The floor kinds' routines: dispatch by the low byte of the floor collider's flags, the
// default kind's landing dust and step dust (rings on one room), and kinds 6, 7 and 9.

#include "player_data/special_floors.h"
#include "boot_core/random.h"
#include "calls/boot_core.h"
#include "calls/effects_maps.h"
#include "calls/player_data.h"
#include "floor_motion.h"
#include "game_data/collision.h"
#include "game_data/effect_spawn.h"
#include "game_data/game_status.h"
#include "game_data/player_record.h"
#include "guest/resident_sections.h"

namespace game {

namespace {

constexpr int8_t kStateJump = 3, kStateLand = 10, kStateSlide = 26;
constexpr uint32_t kLandingFlag = 0x400;
// Compared with the air frames stored at landing: 10 leaves a mark, 9 does not.
constexpr int32_t kLongFall = 10;

// Narrows a state test to the frames where this flag is set, so a landing isn't handled again for
// as long as its state lasts.
bool action_changed(PlayerRecord player) { return (player.flags() & PlayerRecord::kActionChanged) != 0; }

// A landing that may leave marks: the end of a fall, or states 14 and 16 with flag 0x400.
bool landing_state(PlayerRecord player) {
  const int8_t state = player.action_state();
  return state == kStateLand && action_changed(player);
}
// The counterpart of landing_state for states 14 and 16, which go by the landing flag instead of
// the action change.
bool bounce_landing(PlayerRecord player) {
  const int8_t state = player.action_state();
  return (state == 14 || state == 16) && (player.flags() & kLandingFlag) != 0;
}

// The one room whose default floor makes rings instead of dust.
bool ring_room(guest::Rdram rdram) {
  const GameStatusRecord gs = game_status(rdram);
  return gs.area() == 5 && gs.room() == 2;
}

// The caller gives x and z; the height is always the player's own.
void spawn_ring(guest::Rdram rdram, PlayerRecord player, float x, float z, float radius, int32_t duration) {
  effects::spawn_effect_72(rdram, 3, x, player.pos_y() + 0.0f, z, radius, 10.0f, 1.0f, 5, duration);
}

// `radius` and `duration` shape the ring alone. The dust branch ignores them and takes its
// argument from landing_dust_arg.
void spawn_landing(guest::Rdram rdram, PlayerRecord player, float radius, int32_t duration) {
  if (ring_room(rdram))
    spawn_ring(rdram, player, player.pos_x(), player.pos_z(), radius, duration);
  else
    effects::spawn_landing_dust(rdram, 0, player.pos_x(), player.pos_y() + 0.0f, player.pos_z(),
                                data::landing_dust_arg(rdram));
}

// `ring_radius` is the ring's distance from the player along the facing heading, not its size, and
// has no effect outside the ring room.
void step_effect(guest::Rdram rdram, PlayerRecord player, float ring_radius) {
  if (ring_room(rdram)) {
    const PolarOffset p = polar_offset(rdram, player.facing_heading());
    effects::spawn_effect_72(rdram, 3, player.pos_x() + ring_radius * p.s, player.pos_y() + 1.5f,
                             player.pos_z() + ring_radius * p.c, 13.0f, 10.0f, 1.0f, 5, 30);
    return;
  }
  // The dust is placed by yaw instead of heading, a fifth of the collision width from the player:
  // with width 30 and p.s at 1, x moves by 6. The same p.s and p.c are also passed on to the
  // effect.
  const PolarOffset p = polar_offset(rdram, -player.yaw());
  const float r = static_cast<float>(player.collision_width());
  effects::spawn_effect_07(rdram, 0, player.pos_x() + (r * p.s) * 0.2f, player.pos_y() + 1.5f,
                           player.pos_z() + (r * p.c) * 0.2f, p.s, p.c);
}

// A random offset of -5 to 4 and the drop that goes with the pair.
struct Fragment {
  float rx, rz, dy;
};
// The drop grows with the squared distance from the centre: (0, 0) gives -2, (-5, -5) gives -2 -
// 50 / 5 = -12. Two separate statements fix which random number becomes rx and which rz.
Fragment random_fragment(guest::Rdram rdram) {
  const float rx = static_cast<float>(call::random_number(rdram, 10) - 5);
  const float rz = static_cast<float>(call::random_number(rdram, 10) - 5);
  return {rx, rz, -2.0f - (rx * rx + rz * rz) / 5.0f};
}

}  // namespace

void handle_floor_behavior(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  // While jumping, the kind is the one stored by the previous call, so it has to be read before
  // the store below replaces it. A jump off a kind 7 floor thus still runs kind 7 on its first
  // call.
  int32_t kind = player.action_state() == kStateJump ? data::floor_kind_last(rdram).get() : 0;
  const uint32_t flags = call::collider_flags_of(rdram, player_contact(rdram).floor_collider());
  // Stored in every state, jumps included, so during a jump the dispatch runs one call behind the
  // collider.
  data::floor_kind_last(rdram) = static_cast<int32_t>(flags & 0xFF);
  if (player.action_state() != kStateJump)
    kind = static_cast<int32_t>(flags & 0xFF);
  // Takes the air frames of the call before the landing, so it must run before air_frames_prev is
  // overwritten. A previous count of 12 becomes the landing's count and passes the kLongFall test
  // in the handlers.
  if (player.action_state() == kStateLand && action_changed(player))
    data::landing_air_frames(rdram) = data::air_frames_prev(rdram).get();
  data::air_frames_prev(rdram) = player.air_frames();
  // The dispatch comes last because the default kind and kind 7 read the landing count stored
  // above. Kind 0 and all numbers without a case run the default.
  switch (kind) {
    case 1:
      call::floor_step_effect_a(rdram);
      break;
    case 6:
      call::floor_behavior_kind_6(rdram);
      break;
    case 7:
      call::floor_behavior_kind_7(rdram);
      break;
    case 8:
      call::floor_step_effect_b(rdram);
      break;
    case 9:
      call::floor_behavior_kind_9(rdram);
      break;
    default:
      call::floor_behavior_default(rdram);
      break;
  }
}
GUEST_FUNCTION(guest::kSection1, 0x800EFD08, handle_floor_behavior)

void floor_behavior_default(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  const int8_t state = player.action_state();
  // A shorter fall goes on past this test; state 10 matches none of the later ones, so it ends by
  // priming the step counter.
  if (landing_state(player) && data::landing_air_frames(rdram) >= kLongFall) {
    spawn_landing(rdram, player, 13.0f, 30);
    return;
  }
  // No air-frame test here, unlike in kind 7: each bounce landing leaves its mark, with a ring as
  // wide as the player's collision width.
  if (bounce_landing(player)) {
    spawn_landing(rdram, player, static_cast<float>(player.collision_width()), 40);
    return;
  }
  // Tests the count from before the increment, so an effect comes when it has reached 4. The reset
  // value sets the spacing: from 2 the next effect is three calls later, from 0 it is five.
  const auto step = [&](int16_t reset, float ring_radius) {
    const int16_t c = data::floor_default_step_counter(rdram);
    data::floor_default_step_counter(rdram) = static_cast<int16_t>(c + 1);
    if (c < 4)
      return;
    data::floor_default_step_counter(rdram) = reset;
    step_effect(rdram, player, ring_radius);
  };
  // An unordered speed counts as moving.
  if (state == kStateSlide && !(player.speed() == 0.0f)) {
    step(2, static_cast<float>(player.collision_width()));
    return;
  }
  // A slide gets here only with a speed of exactly 0, since a moving one returned above. The speed
  // doubles as the ring's distance.
  if (state == 2 || (state == kStateSlide && player.action_substate() == 0)) {
    step(0, player.speed());
    return;
  }
  // Any other state primes the counter at 4, so the first step after it leaves an effect at once
  // instead of four calls late.
  data::floor_default_step_counter(rdram) = 4;
}
GUEST_FUNCTION(guest::kSection1, 0x800EFE2C, floor_behavior_default)

void floor_behavior_kind_6(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  // The counter keeps two jump effects apart: after a reset to 0, five calls must pass before it
  // is back at 5 and the next jump can spawn.
  if (player.action_state() == kStateJump && player.air_frames() == 5 && data::floor6_jump_counter(rdram) == 5) {
    effects::spawn_effect_08(rdram, player.pos_x(), player.pos_y() + 14.0f, player.pos_z(),
                             data::floor6_jump_angle(rdram));
    // Turns the stored angle by 35 for the next effect, so that repeated jumps don't all look
    // alike.
    data::floor6_jump_angle(rdram) = call::wrap_angle_360(rdram, data::floor6_jump_angle(rdram) + 35.0f);
    data::floor6_jump_counter(rdram) = 0;
    return;
  }
  // Counts on every call that spawned no jump effect and stops at 5, which the equality test above
  // relies on.
  data::floor6_jump_counter(rdram) += 1;
  if (data::floor6_jump_counter(rdram) >= 6)
    data::floor6_jump_counter(rdram) = 5;
  if (!player_is_walking(player)) {
    data::floor6_step_counter(rdram) = 0;
    return;
  }
  const int16_t c = data::floor6_step_counter(rdram);
  data::floor6_step_counter(rdram) = static_cast<int16_t>(c + 1);
  // The first walking call only counts (0 becomes 1); the second spawns and resets. So walking
  // leaves an effect on every other call, and a stop starts the pair again.
  if (c <= 0)
    return;
  data::floor6_step_counter(rdram) = 0;
  const PolarOffset p = polar_offset(rdram, -player.yaw());
  const float r = static_cast<float>(player.collision_width());
  // The negative factor puts the effect on the opposite side of the player from the default kind's
  // dust, at 0.4 of the collision width.
  const float x = player.pos_x() + (r * p.s) * -0.4f, z = player.pos_z() + (r * p.c) * -0.4f;
  const float y = player.pos_y() + 15.5f;
  const int32_t n = call::random_number(rdram, 10);
  // The random number less 5 scatters the angle from -5 to 4 around the negated yaw. The toggle is
  // passed first and flipped after, so successive effects alternate between 0 and 1.
  effects::spawn_effect_09(rdram, 0, x, y, z, static_cast<float>(n) - player.yaw() - 5.0f,
                           static_cast<float>(data::floor6_toggle(rdram).get()));
  data::floor6_toggle(rdram) = data::floor6_toggle(rdram) == 0 ? 1 : 0;
}
GUEST_FUNCTION(guest::kSection1, 0x800F0248, floor_behavior_kind_6)

void floor_behavior_kind_7(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  const float r = static_cast<float>(player.collision_width());
  // Both landings need the long fall here. The count is stored only by a state 10 landing, so a
  // bounce is judged by the last one stored.
  if ((landing_state(player) || bounce_landing(player)) && data::landing_air_frames(rdram) >= kLongFall) {
    effects::spawn_effect_0a(rdram, player.pos_x(), (player.pos_y() + 14.0f) - 5.0f, player.pos_z(),
                             data::floor7_landing_angle(rdram));
    data::floor7_landing_angle(rdram) = call::wrap_angle_360(rdram, data::floor7_landing_angle(rdram) + 35.0f);
    // Four pieces, at 0, 90, 180 and 270 degrees from the negated yaw, each with its own random
    // scatter.
    for (int32_t a = 0; a < 360; a += 90) {
      const Fragment fragment = random_fragment(rdram);
      const PolarOffset p = polar_offset(rdram, static_cast<float>(a) - player.yaw());
      // With a drop between -2 and -12, a piece starts 13.5 to 3.5 above the player's y, lower the
      // further out it lies.
      effects::spawn_effect_0b(rdram, 0, (r * p.s) * -0.3f + player.pos_x() + fragment.rx,
                               15.5f + player.pos_y() + fragment.dy, -0.3f * (r * p.c) + player.pos_z() + fragment.rz);
    }
    return;
  }
  // Walking has no step counter on this floor: every walking call throws one piece, marked with a
  // 1 where the landing's pieces have 0.
  if (!player_is_walking(player))
    return;
  const Fragment fragment = random_fragment(rdram);
  const PolarOffset p = polar_offset(rdram, -player.yaw());
  effects::spawn_effect_0b(rdram, 1, player.pos_x() + (r * p.s) * -0.3f + fragment.rx,
                           15.5f + player.pos_y() + fragment.dy, (r * p.c) * -0.3f + player.pos_z() + fragment.rz);
}
GUEST_FUNCTION(guest::kSection1, 0x800F0490, floor_behavior_kind_7)

void floor_behavior_kind_9(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  const int8_t state = player.action_state();
  // Besides walking, the call on which the player lands or enters state 0 counts as a step.
  // Everything else primes the counter, as in the default kind.
  if (!(player_is_walking(player) || ((state == kStateLand || state == 0) && action_changed(player)))) {
    data::floor9_step_counter(rdram) = 4;
    return;
  }
  const int16_t c = data::floor9_step_counter(rdram);
  data::floor9_step_counter(rdram) = static_cast<int16_t>(c + 1);
  if (c < 4)
    return;
  data::floor9_step_counter(rdram) = 0;
  const PolarOffset p = polar_offset(rdram, -player.yaw());
  const float r = static_cast<float>(player.collision_width());
  // The height is a fixed 40, not taken from the player's y. Steps come every fifth call, as the
  // counter goes back to 0.
  effects::spawn_effect_2c(rdram, 0, player.pos_x() + (r * p.s) * 0.2f, 40.0f, player.pos_z() + (r * p.c) * 0.2f);
}
GUEST_FUNCTION(guest::kSection1, 0x800F09EC, floor_behavior_kind_9)

}  // namespace game
