// Action overlay 700: sliding down a slide. The player rides the slide's fixed heading,
// speeding up while the floor under it is a slide surface, hops off where the slope ends
// abruptly, brakes by a third of its speed a frame on ordinary ground, and gets up and
// stands after a short pause. The room's slide parameter record gives the heading, the
// limits, the brake and the hop.

#include "../action_common.h"
#include "audio_engine/audio_engine.h"
#include "audio_engine/sfx_player.h"
#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/effects_maps.h"
#include "calls/field_actions.h"
#include "calls/player_movement.h"
#include "field_actions/spin_and_hazard_actions.h"
#include "game_data/collision.h"
#include "game_data/collision_probes.h"

namespace game {

namespace sliding {

// The room's description of a slide.
struct SlideParamsRecord : guest::Record<SlideParamsRecord, 0x20> {
  using Record::Record;
  GUEST_FIELD(float, heading, 0x00);
  GUEST_FIELD(float, accel_max, 0x04);
  // Added to the speed, not subtracted, so it must be negative to slow the player.
  GUEST_FIELD(float, brake, 0x08);
  GUEST_FIELD(float, speed_max, 0x0C);
  // The four values become jump_v0 to jump_v3. At four bytes each from 0x10 they fill the record
  // to its size of 0x20.
  GUEST_ARRAY(float, hop, 0x10, 4);
};

// kSliding leaves for kBraking or kHop. A hop goes on through kFalling, kTouchDown and kGettingUp
// to kPause, while kBraking reaches kPause directly if it keeps the floor. kStop then changes to
// standing.
enum : int8_t {
  kSliding = 0,
  kBraking = 1,
  kHop = 2,
  kFalling = 3,
  kTouchDown = 4,
  kGettingUp = 5,
  kPause = 6,
  kStop = 7
};

constexpr uint32_t kSlideSurface = 5;
constexpr int32_t kSlideSound = 0x167, kStopSound = 0x172;

// A negative collider means no floor. The tilt is then 0, and y must not be taken for a floor
// height.
struct FloorHit {
  int32_t collider;
  float y, tilt_z;
};

FloorHit probe_floor(guest::Rdram rdram, PlayerRecord player, float length) {
  guest::Frame frame(rdram);
  // Eight words: x, y, z and length go in, and answers come back in place. On a hit the second
  // word holds the floor's height and the sixth its tilt; the other answers are not used here.
  const guest::addr_t out = frame.bytes(4 * 8);
  guest::store<float>(rdram, out, player.pos_x());
  // The probe starts half the collision height above the player's position, so a floor slightly
  // above that position can still be found.
  guest::store<float>(rdram, out + 4, player.pos_y() + static_cast<float>(player.collision_height()) * 0.5f);
  guest::store<float>(rdram, out + 8, player.pos_z());
  guest::store<float>(rdram, out + 12, length);
  guest::store<float>(rdram, out + 20, 0.0f);
  const int32_t c = call::player_probe_floor_facing(rdram, player, out, out + 4, out + 8, out + 12, out + 16, out + 20,
                                                    out + 24, out + 28);
  return {c, guest::load<float>(rdram, out + 4), c >= 0 ? guest::load<float>(rdram, out + 20) : 0.0f};
}

void brake(guest::Rdram rdram, PlayerRecord player) {
  // The brake value is negative in use: speed 5 with -1 becomes 4, and 0.5 becomes 0 instead of
  // running backward.
  player.speed() = std::max(player.speed() + data::slide_brake(rdram), 0.0f);
}

// A third of the speed off; true when that stops the player.
bool lose_a_third(PlayerRecord player, double stop_below) {
  // The limit is compared with the third, not with the speed. Speed 9 loses 3 and keeps 6. Speed
  // 0.9 with a limit of 0.5 is zeroed and then still loses 0.3, so on true the speed may be
  // negative and the caller has to set it to 0. Without the limit the thirds would shrink for a
  // very long time.
  const float third = static_cast<float>(player.speed() / 3.0);
  if (stop_below > third)
    player.speed() = 0.0f;
  player.speed() = player.speed() - third;
  return player.speed() <= 0.0f;
}

void hop(guest::Rdram rdram, PlayerRecord player) {
  brake(rdram, player);
  // A plain constant deceleration, with no floor test on the way up. Starting from 6 with -2, the
  // frames move 4, 2 and 0, and the third one switches to falling.
  player.jump_v0() = player.jump_v0() + player.jump_v1();
  player.pos_y() = player.pos_y() + player.jump_v0();
  if (player.jump_v0() > 0.0f)
    return;
  // The room's hop values end here; the fall needs a full curve of its own for
  // player_integrate_vertical.
  player.jump_v0() = 0.1143f;
  player.jump_v1() = -0.2871f;
  player.jump_v2() = -0.1823f;
  player.jump_v3() = 0.01152f;
  player.action_substate() = kFalling;
}

void slide(guest::Rdram rdram, PlayerRecord player) {
  // The acceleration itself grows, up to its limit, before it is added to the speed. With a gain
  // of 0.5 and a limit of 2 it runs 0.5, 1, 1.5, 2, and the speed 0.5, 1.5, 3, 5, until the speed
  // limit holds it.
  data::slide_accel(rdram) = std::min(static_cast<float>(data::slide_accel(rdram) + data::slide_accel_gain(rdram)),
                                      data::slide_accel_max(rdram).get());
  player.speed() = std::min(player.speed() + data::slide_accel(rdram), data::slide_speed_max(rdram).get());
  const FloorHit floor = probe_floor(rdram, player, 100.0f);
  // The old tilt has to be saved before the new one replaces it, as the test for an abrupt end
  // compares the two.
  data::slide_prev_tilt(rdram) = data::slide_tilt(rdram).get();
  data::slide_tilt(rdram) = floor.tilt_z;
  if (floor.collider >= 0 && (call::collider_flags_of(rdram, floor.collider) & 0xFF) == kSlideSurface) {
    player_contact(rdram).floor_collider() = static_cast<int16_t>(floor.collider);
    // Updated only on a slide surface, so after leaving it still describes the last stretch of the
    // slide, which the height correction below uses.
    data::slide_slope(rdram) = 180.0f + floor.tilt_z;
    player.pos_y() = floor.y;
    return;
  }
  // No floor, or a tilt change of 50 degrees or more, counts as abrupt. From 30 to 0 the player
  // brakes; from 60 to 0 it hops.
  const bool abrupt = floor.collider < 0 || std::fabs(data::slide_prev_tilt(rdram) - data::slide_tilt(rdram)) >= 50.0f;
  player.action_substate() = abrupt ? kHop : kBraking;
  guest::Frame frame(rdram);
  const guest::addr_t out = frame.bytes(8);
  call::sincos_radians(rdram, degrees_to_radians(data::slide_slope(rdram)), out, out + 4);
  // The tangent turns the frame's horizontal step into a height. A slope value of 225 has tangent
  // 1, so at speed 10 the player is raised by 10; fabs makes it a raise for either direction of
  // tilt.
  const float tangent = guest::load<float>(rdram, out) / guest::load<float>(rdram, out + 4);
  player.pos_y() = player.pos_y() + std::fabs(tangent * player.speed());
  call::snd_cancel_effect(rdram, kSlideSound);
}

void pause_then_stop(guest::Rdram rdram, PlayerRecord player) {
  call::sound_play_near_player(rdram, kStopSound, 0);
  // kPause counts this down and moves on to kStop on the fifteenth frame.
  player.action_timer() = 15;
  player.action_substate() = kPause;
}

}  // namespace sliding

void action_sliding_load_params(guest::Rdram rdram) {
  using namespace sliding;
  const PlayerRecord player = player_record(rdram);
  // slide_params holds a guest address and must already point at the room's record when the action
  // starts.
  const SlideParamsRecord params(rdram, player.slide_params());
  // The hop is loaded at the start and waits unused during the slide, which moves the player by
  // the floor height alone.
  player.jump_v0() = params.hop(0).get();
  player.jump_v1() = params.hop(1).get();
  player.jump_v2() = params.hop(2).get();
  player.jump_v3() = params.hop(3).get();
  // Nothing later in this action changes the heading, so the whole slide, the hop and the braking
  // follow one line.
  player.move_heading() = params.heading().get();
  data::slide_accel_max(rdram) = params.accel_max().get();
  data::slide_brake(rdram) = params.brake().get();
  data::slide_speed_max(rdram) = params.speed_max().get();
}
GUEST_FUNCTION(kSlidingSection, 0x802B6000, action_sliding_load_params)

namespace sliding {

// The slide's first frame: its parameters, its animation and sound, the camera's hold.
void start_slide(guest::Rdram rdram, PlayerRecord player) {
  player.flags() &= ~PlayerRecord::kActionChanged;
  player.action_substate() = kSliding;
  player.speed() = 0.0f;
  player.flags2() |= PlayerRecord::kFlag2_04;
  call::action_sliding_load_params(rdram);
  // These values live outside the player record and would otherwise carry over from an earlier
  // slide, giving a false start speed or a false tilt change.
  data::slide_accel(rdram) = 0.0f;
  data::slide_slope(rdram) = 0.0f;
  data::slide_prev_tilt(rdram) = 0.0f;
  data::slide_tilt(rdram) = 0.0f;
  call::player_set_anim(rdram, 0x1000A);
  call::sound_play_near_player(rdram, kSlideSound, 0);
  cameras(rdram, 0).mode_control() |= kCameraHoldVerticalFollow;
}

// Every frame the player moves along its heading, stopped by the walls.
void move_along_walls(guest::Rdram rdram, PlayerRecord player) {
  guest::Frame frame(rdram);
  const guest::addr_t out = frame.bytes(12);
  guest::store<float>(rdram, out, player.pos_x());
  guest::store<float>(rdram, out + 4, player.pos_y());
  guest::store<float>(rdram, out + 8, player.pos_z());
  // Takes the position through guest memory and corrects it in place. It runs before the substate,
  // so it uses the speed left by the previous frame; on the first frame that is 0.
  call::player_test_move_wall(rdram, player, out, out + 4, out + 8, player.speed(), player.move_heading());
  player.pos_x() = guest::load<float>(rdram, out);
  player.pos_y() = guest::load<float>(rdram, out + 4);
  player.pos_z() = guest::load<float>(rdram, out + 8);
}

// Braking on the floor to a stop and a pause; off the floor a hop.
void braking(guest::Rdram rdram, PlayerRecord player) {
  const FloorHit floor = probe_floor(rdram, player, 50.0f);
  if (floor.collider < 0) {
    // The substate stays kBraking while hop() raises the player, so if the probe finds a floor
    // again the braking simply resumes. Otherwise hop() selects kFalling at the top.
    hop(rdram, player);
    return;
  }
  if (lose_a_third(player, data::slide_brake_stop(rdram))) {
    call::sound_play_near_player(rdram, kStopSound, 0);
    call::player_set_anim_held(rdram, 0x10031);
    player.action_substate() = kPause;
    player.action_timer() = 15;
    // lose_a_third can leave a speed below zero, which would push the player backward during the
    // pause.
    player.speed() = 0.0f;
    player.pos_y() = floor.y;
  }
}

// Falling while braking, until the floor: the touch-down.
void falling(guest::Rdram rdram, PlayerRecord player) {
  brake(rdram, player);
  guest::Frame frame(rdram);
  const guest::addr_t floor = frame.bytes(4);
  const float v = call::player_integrate_vertical(rdram);
  player.pos_y() = call::player_test_vertical_move(rdram, v, floor);
  if (guest::load<int32_t>(rdram, floor) >= 0) {
    // Replaces the room's brake for the touch-down, the getting up and the pause. The next slide
    // loads its own value again.
    data::slide_brake(rdram) = -1.0f;
    call::player_set_anim_held(rdram, 0x80003);
    call::sound_play_near_player(rdram, 0x162, 0);
    player.action_substate() = kTouchDown;
  }
}

}  // namespace sliding

void action_update_sliding(guest::Rdram rdram) {
  using namespace sliding;
  const PlayerRecord player = player_record(rdram);
  if (actions::first_frame(player))
    start_slide(rdram, player);
  move_along_walls(rdram, player);
  switch (player.action_substate()) {
    case kSliding:
      slide(rdram, player);
      return;
    case kBraking:
      braking(rdram, player);
      return;
    case kHop:
      hop(rdram, player);
      return;
    case kFalling:
      falling(rdram, player);
      return;
    case kTouchDown:
      brake(rdram, player);
      // The step waits for the animation's signal, not for a frame count, while the brake keeps
      // working.
      if (player.anim_notify() != 0) {
        call::player_set_anim_held(rdram, 0x10030);
        player.action_substate() = kGettingUp;
      }
      return;
    case kGettingUp:
      brake(rdram, player);
      if (player.anim_notify() != 0) {
        call::player_set_anim_held(rdram, 0x10031);
        pause_then_stop(rdram, player);
      }
      return;
    case kPause:
      brake(rdram, player);
      player.action_timer() -= 1;
      if (player.action_timer() == 0)
        player.action_substate() = kStop;
      return;
    case kStop:
      // If the pause has already brought the speed to 0, a third of it is 0 too, and the player
      // stands on this first frame.
      if (lose_a_third(player, data::slide_final_stop(rdram))) {
        // Cleared before the change, so standing does not begin with the negative remainder.
        player.speed() = 0.0f;
        call::player_change_action(rdram, kActionStanding);
      }
      return;
    default:
      return;
  }
}
GUEST_FUNCTION(kSlidingSection, 0x802B6060, action_update_sliding)

}  // namespace game
