// The follow trail and the follow set-ups and per-frame updates around the follow
// machines: filling the trail when a partner starts to follow, recording the player's
// positions into it once a frame, putting a partner that strayed far back on the player,
// keeping it from covering the player on screen, and a flying partner's hover height.

#include "player_data/partner_follow.h"

#include <algorithm>
#include <cmath>

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/player_data.h"
#include "calls/player_movement.h"
#include "game_data/camera.h"
#include "game_data/game_status.h"
#include "game_data/partner_action.h"
#include "game_data/player_record.h"
#include "guest/frame.h"
#include "guest/resident_sections.h"
#include "partner_scripts.h"
#include "player_data/partner_npc.h"
#include "player_data/partner_state.h"

namespace game {

namespace {

// Leaves both cursors alone; a caller that wants an empty trail must also make them equal.
void fill_trail(guest::Rdram rdram, float x, float y, float z) {
  for (int32_t i = 0; i < kFollowTrailPoints; ++i) {
    const FollowTrailPoint point = partner_trail(rdram, i);
    point.airborne() = 0;
    point.x() = x;
    point.y() = y;
    point.z() = z;
  }
}

// What both set-ups do after choosing the follow state.
void finish_follow_setup(guest::Rdram rdram, NpcRecord npc) {
  data::partner_follow_aux_a(rdram) = 0;
  // These two start a step behind the player: step 0 makes fly_behind_player aim, and 16 is the
  // divisor for its speed, so 80 units give 5 per frame.
  data::partner_move_step(rdram) = 0;
  data::partner_move_frames(rdram) = 16;
  data::partner_follow_distance(rdram) = kDefaultFollowDistance;
  npc.animation() = partner_anim_table(rdram, data::partner_current(rdram)).idle();
  call::partner_npc_clear_move_flags(rdram, npc);
  npc.collision_mask() = 0x10000;
}

// The handlers that later switch to kFollowWait leave the substate alone, so the value set here
// decides whether the first wait hovers (0) or walks to the player's side (non-zero).
void set_follow(guest::Rdram rdram, int16_t state, int16_t substate) {
  data::partner_follow_state(rdram) = state;
  data::partner_follow_substate(rdram) = substate;
}

// Appends a point after the newest one unless it repeats it or the ring is full.
void record_point(guest::Rdram rdram, uint8_t airborne, float x, float y, float z) {
  // The write cursor names the newest point, not the next free slot. Two airborne points in a row
  // are stored even at the same position, while a change of the airborne flag alone adds nothing.
  const FollowTrailPoint newest = partner_trail(rdram, data::partner_trail_write(rdram));
  if (!(newest.airborne() != 0 && airborne != 0) && newest.x() == x && newest.y() == y && newest.z() == z)
    return;
  int32_t next = data::partner_trail_write(rdram) + 1;
  if (next >= kFollowTrailPoints)
    next = 0;
  // Equal cursors mean an empty trail, so one slot must stay unused. When the ring is full the new
  // point is dropped and the unread ones are kept.
  if (next == data::partner_trail_read(rdram))
    return;
  data::partner_trail_write(rdram) = next;
  const FollowTrailPoint point = partner_trail(rdram, next);
  point.airborne() = airborne;
  point.x() = x;
  point.y() = y;
  point.z() = z;
}

// Whether the follow machine runs this frame: always with the player's own controller;
// with a controller of its own only while the player is held or the partner acts.
bool partner_follows_now(guest::Rdram rdram) {
  // With a partner controller, any one of three things lets the machine run: a player flag in
  // 0x3000, a non-zero lock count or the follow button flag.
  const PartnerActionRecord action = partner_action(rdram);
  return !(game_status(rdram).partner_controller() != 0 && (player_record(rdram).flags() & 0x3000) == 0 &&
           action.lock_count() == 0 && action.follow_button_flag() == 0);
}

// Called after the follow machine, so the frame of the button press still gets its follow step.
void clear_follow_button_flag(guest::Rdram rdram) {
  if ((partner_action(rdram).pressed_buttons() & 0x6006) != 0)
    partner_action(rdram).follow_button_flag() = 0;
}

// A partner more than 1000 units above or below the player is put on the player.
void bring_back_from_afar(guest::Rdram rdram, NpcRecord npc) {
  // Works in every follow state but kFollowSuspended, and a gap of exactly 1000 is still allowed.
  // The trail, its cursors and the state are not changed.
  const PlayerRecord player = player_record(rdram);
  if (data::partner_follow_state(rdram) == kFollowSuspended || std::fabs(npc.pos().y() - player.pos_y()) <= 1000.0f)
    return;
  npc.pos().set(player.pos_x(), player.pos_y(), player.pos_z());
  // Clears the fall along with the position, so the partner does not carry its old vertical speed
  // on from the player's place.
  npc.vertical_speed() = 0.0f;
  npc.jump_scale() = 0.0f;
  npc.flags() &= ~0x800u;
}

void save_npc_position(guest::Rdram rdram, NpcRecord npc) {
  partner_saved_pos(rdram).set(npc.pos().x(), npc.pos().y(), npc.pos().z());
}

}  // namespace

// Puts the partner at its saved position with an empty trail, picks the state from the flag and
// entry mode, and applies the shared set-up before its own flags and jump values.
void partner_walking_init(guest::Rdram rdram, NpcRecord npc, int32_t flag) {
  const Vec3f saved = partner_saved_pos(rdram);
  npc.pos().set(saved.x(), saved.y(), saved.z());
  const PlayerRecord player = player_record(rdram);
  // Filled with the player's position, not the partner's, so that the point under the cursors
  // names the player before anything is recorded.
  fill_trail(rdram, player.pos_x(), player.pos_y(), player.pos_z());
  data::partner_trail_write(rdram) = 0;
  data::partner_trail_read(rdram) = 0;
  set_follow(rdram, kFollowTrail, flag != 0 ? 2 : 0);
  // The entry mode overrides the flag's choice. The room and swap modes are used up by resetting
  // them to 0; the quick mode stays set and suspends the machine.
  switch (data::partner_entry_mode(rdram).get()) {
    case kEntryRoom:
    case kEntrySwap:
      data::partner_entry_mode(rdram) = 0;
      set_follow(rdram, kFollowTrail, 0);
      break;
    case kEntryQuick:
      set_follow(rdram, kFollowSuspended, 0);
      break;
    default:
      break;
  }
  finish_follow_setup(rdram, npc);
  // Comes after finish_follow_setup, which has its own call on the move flags; setting these bits
  // earlier would put them at the mercy of that call.
  npc.flags() |= 0x00400300;
  npc.vertical_speed() = 0.0f;
  npc.jump_scale() = 1.8f;
}
GUEST_FUNCTION(guest::kSection1, 0x800EB8A8, partner_walking_init)

void partner_flying_init(guest::Rdram rdram, NpcRecord npc, int32_t flag) {
  // Unlike the walking set-up, the trail is filled with the partner's own saved position, so it
  // has nowhere to go until the player's positions are recorded.
  const Vec3f saved = partner_saved_pos(rdram);
  npc.pos().set(saved.x(), saved.y(), saved.z());
  fill_trail(rdram, saved.x(), saved.y(), saved.z());
  data::partner_trail_write(rdram) = 0;
  data::partner_trail_read(rdram) = 0;
  // A zero flag skips the entry mode and leaves it as it is for a later set-up.
  if (flag == 0) {
    set_follow(rdram, kFollowTrail, 0);
  } else {
    switch (data::partner_entry_mode(rdram).get()) {
      case 0:
        // Starts with a step behind the player, which relies on the step and frame count that
        // finish_follow_setup sets below.
        set_follow(rdram, kFollowStepBehind, 2);
        break;
      case kEntryRoom:
      case kEntrySwap:
        data::partner_entry_mode(rdram) = 0;
        set_follow(rdram, kFollowTrail, 0);
        break;
      case kEntryQuick:
        set_follow(rdram, kFollowSuspended, 0);
        break;
      // Any other mode keeps the follow state and substate that were there before the call.
      default:
        break;
    }
  }
  finish_follow_setup(rdram, npc);
  // The walking set-up sets both of these bits; a flying partner has 0x200 cleared and only 0x100
  // set.
  npc.flags() = (npc.flags() & ~0x200u) | 0x100u;
}
GUEST_FUNCTION(guest::kSection1, 0x800ED310, partner_flying_init)

void partner_walking_record_trail(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  // Action states 9 and 10 count as grounded even while one of the 0x6 flags is set.
  const bool airborne = (player.flags() & 0x6) != 0 && player.action_state() != 9 && player.action_state() != 10;
  record_point(rdram, airborne ? 1 : 0, player.pos_x(), player.pos_y(), player.pos_z());
}
GUEST_FUNCTION(guest::kSection1, 0x800EBA3C, partner_walking_record_trail)

void partner_flying_record_trail(guest::Rdram rdram, NpcRecord npc) {
  const PlayerRecord player = player_record(rdram);
  float y = player.pos_y();
  // While the player hangs on or climbs something, the partner keeps above its hold.
  if (player.action_state() == 0x17 || player.action_state() == 0x15)
    y = static_cast<float>(player.safe_pos_y() + npc.collision_height() + 5);
  // Points are recorded as grounded in every case. With a safe height of 100 and a partner 30 tall
  // the raised y is 135, and fly_along_trail adds at least 20 more.
  record_point(rdram, 0, player.pos_x(), y, player.pos_z());
}
GUEST_FUNCTION(guest::kSection1, 0x800ED4B8, partner_flying_record_trail)

void partner_reset_follow_trail(guest::Rdram rdram, NpcRecord npc) {
  // The cursors stay where they are, so the number of unread points is unchanged, but all of them
  // now name the partner's position and are passed over at distance 0.
  save_npc_position(rdram, npc);
  fill_trail(rdram, npc.pos().x(), npc.pos().y(), npc.pos().z());
}
GUEST_FUNCTION(guest::kSection1, 0x800EF45C, partner_reset_follow_trail)

void partner_walking_update(guest::Rdram rdram, NpcRecord npc) {
  // The follow step comes first, then the two corrections, and the save comes last so that a later
  // set-up resumes from the corrected position. The corrections run even when the follow machine
  // does not.
  if (partner_follows_now(rdram)) {
    if ((player_record(rdram).flags2() & 0x800) == 0)
      call::partner_walking_follow_player(rdram, npc);
    clear_follow_button_flag(rdram);
  }
  bring_back_from_afar(rdram, npc);
  call::partner_avoid_player(rdram, npc);
  save_npc_position(rdram, npc);
}
GUEST_FUNCTION(guest::kSection1, 0x800EBB40, partner_walking_update)

void partner_flying_update(guest::Rdram rdram, NpcRecord npc) {
  const PlayerRecord player = player_record(rdram);
  if (partner_follows_now(rdram)) {
    // The ceiling value read here is the previous call's result, as it is cleared and tested again
    // further down. Player flag 0x800 holds the machine back only after a hit.
    if ((player.flags2() & 0x800) == 0 || data::partner_ceiling_hit(rdram) == 0)
      call::partner_flying_follow_player(rdram, npc);
    clear_follow_button_flag(rdram);
  }
  bring_back_from_afar(rdram, npc);

  guest::Frame frame(rdram);
  const Vec3f probe = frame.alloc<Vec3f>();
  const guest::Field<float> length = guest::Field<float>(rdram, frame.bytes(4));
  const int16_t height = npc.collision_height();
  data::partner_ceiling_hit(rdram) = 0;
  // The ray starts at the partner's middle and is half its height long; integer halving makes 12
  // of a height of 25.
  probe.set(npc.pos().x(), npc.pos().y() + static_cast<float>(height / 2), npc.pos().z());
  length = static_cast<float>(height / 2);
  if (call::collision_ray_test(rdram, 0, probe.x().address(), probe.y().address(), probe.z().address(),
                               length.address()) != 0) {
    data::partner_ceiling_hit(rdram) = 1;
    // A hit ends the frame early, without the screen nudge or the height correction, so neither
    // shifts the partner while something is in the way.
    save_npc_position(rdram, npc);
    return;
  }
  call::partner_avoid_player(rdram, npc);

  if (data::partner_follow_state(rdram) != kFollowSuspended) {
    // The start and length are loaded again because the ray test was given their addresses.
    probe.set(npc.pos().x(), npc.pos().y(), npc.pos().z());
    length = 1000.0f;
    // The player's height stands in as the floor when the probe finds none within 1000 units.
    float floor = player.pos_y();
    if (call::test_floor_three_rays(rdram, 0x10000, probe.x().address(), probe.y().address(), probe.z().address(),
                                    length.address(), npc.yaw(), static_cast<float>(npc.collision_diameter())) != 0)
      floor = probe.y();
    const float h = static_cast<float>(height);
    const float y = npc.pos().y();
    float step;
    // The partner is low over the floor. Beside a still player it heads for 10 above the higher of
    // floor and player, from y 2 by (10 - 2) * 0.25 = 2. Beside a moving one it heads for half its
    // height plus 2 above the floor, at an eighth per frame.
    if (y <= floor + h + 2.0f) {
      if (player.speed() == 0.0f)
        step = (std::max(floor, player.pos_y().get()) + 10.0f - y) * 0.25f;
      else
        step = (static_cast<float>(height / 2) + floor + 2.0f - y) * 0.125f;
    } else if (floor <= player.pos_y() + static_cast<float>(player.collision_height())) {
      // High over a floor that is not above the player's top, it drifts to 5 above that top. With
      // the player at 0 and 40 tall, y 61 gives (45 - 61) * 0.0625 = -1.
      step = (player.pos_y() + static_cast<float>(player.collision_height()) + 5.0f - y) * 0.0625f;
    } else {
      // The floor lies above the player's top, as on a ledge overhead, so the floor sets the
      // height: floor 100 and height 30 give a goal of 130.
      step = (floor + h - y) * 0.125f;
    }
    data::partner_vertical_step(rdram) = step;
    npc.pos().y() = y + step;
  }
  save_npc_position(rdram, npc);
}
GUEST_FUNCTION(guest::kSection1, 0x800ED5D0, partner_flying_update)

void partner_avoid_player(guest::Rdram rdram, NpcRecord npc) {
  // Compares both positions after the transform by camera 0's matrix, so closeness is judged as
  // that camera sees it and not by ground distance.
  const PlayerRecord player = player_record(rdram);
  guest::Frame frame(rdram);
  const Vec3f a = frame.alloc<Vec3f>(), b = frame.alloc<Vec3f>();
  const guest::Field<float> w = guest::Field<float>(rdram, frame.bytes(4));
  const FloatMatrix view = cameras(rdram, 0).projection();
  call::transform_point_homogeneous(rdram, view, player.pos_x(), player.pos_y(), player.pos_z(), 1.0f, a.x().address(),
                                    a.y().address(), a.z().address(), w.address());
  call::transform_point_homogeneous(rdram, view, npc.pos().x(), npc.pos().y(), npc.pos().z(), 1.0f, b.x().address(),
                                    b.y().address(), b.z().address(), w.address());
  const float dx = std::fabs(a.x() - b.x()), dy = std::fabs(a.y() - b.y()), dz = std::fabs(a.z() - b.z());
  // One difference over its limit is enough to leave the partner alone. Widths of 30 and 25 allow
  // 55 * 0.9 = 49.5 sideways, and a depth gap above 4 means neither needs to move.
  if (dx > static_cast<float>(player.collision_width() + npc.collision_diameter()) * 0.9f ||
      dy > static_cast<float>(npc.collision_height() + player.collision_height()) || dz > 4.0f)
    return;
  // Steps 1 unit straight away from the player, then 2 units along the current camera's yaw, which
  // need not be camera 0. The nudge repeats on each call while the two still overlap, and it
  // overwrites the partner's yaw.
  const float away = call::angle_to_point(rdram, player.pos_x(), player.pos_z(), npc.pos().x(), npc.pos().z());
  npc.yaw() = away;
  call::npc_move_along_heading(rdram, npc, 1.0f, away);
  call::move_point_by_heading(rdram, npc.pos().x().address(), npc.pos().z().address(), 2.0f,
                              cameras(rdram, data::current_camera_id(rdram)).yaw());
}
GUEST_FUNCTION(guest::kSection1, 0x800EF640, partner_avoid_player)

}  // namespace game
