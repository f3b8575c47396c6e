// Action overlay 702: touching a hazard floor. The player loses one HP, shoots up out of
// the hazard (sinking for three frames first in lava, whose effect then trails it), flies
// over to the reset position at a constant speed, drops onto it, bounces once and goes on
// landing.

#include <array>

#include "../action_common.h"
#include "audio_engine/audio_engine.h"
#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/player_data.h"
#include "calls/player_movement.h"
#include "calls/script_api.h"
#include "field_actions/spin_and_hazard_actions.h"
#include "game_data/display_list.h"
#include "game_data/effect_spawn.h"
#include "game_data/player_stats.h"
#include "game_data/status_bar.h"
#include "script_api/builtin_scripts.h"
#include "script_api/collider_natives.h"

namespace game {

namespace hit_lava {

// Runs one step a frame through a table indexed by the substate; a step selects its successor by
// writing the substate, which takes effect on the next frame. Lava enters at kSink, other hazards
// at kLaunch, and both go on through the rise, the choice of a target, the flight, the drop and
// the bounce to the landing. The steps share state through the player record: the rise borrows
// jump_v2 and jump_v3 as height limits until choose_target loads a real fall curve there, and the
// chosen target is kept in the safe position for the flight.
enum : int8_t {
  kLaunch = 0,
  kWaitThenRise = 1,
  kRise = 2,
  kChooseTarget = 3,
  kAim = 4,
  kFlyOver = 5,
  kDrop = 6,
  kBounce = 7,
  kRecover = 8,
  kSink = 20,
  kWaitThenLaunch = 21,
};

constexpr uint32_t kHazardActionFlag = 0x40;  // game-wide: held while a hazard throws the player
constexpr int8_t kLava = 1;

void trail(guest::Rdram rdram, PlayerRecord player) {
  // The air frame count is even on every second frame, which halves the number of effects.
  // launch() zeroes it and the update then makes it 1, so the first frame of the rise has none.
  if (player.hazard_kind() == kLava && (player.air_frames() & 1) == 0)
    effects::spawn_effect_27(rdram, 0, player.pos_x(), player.pos_y(), player.pos_z(), 0.7f, 18);
}

void aim(guest::Rdram rdram, PlayerRecord player) {
  const float safe_x = player.safe_pos_x(), safe_z = player.safe_pos_z();
  data::lava_travel_yaw(rdram) = call::angle_to_point(rdram, player.pos_x(), player.pos_z(), safe_x, safe_z);
}

// Counts down; true on the frame the timer reaches `end`.
bool count_down(PlayerRecord player, int16_t end) {
  player.action_timer() -= 1;
  // An equality test, so the timer must start above `end`. From 2 to -1 takes three frames, from
  // 10 to 0 takes ten.
  return player.action_timer() == end;
}

void fly_over(guest::Rdram rdram, PlayerRecord player) {
  // The direction is worked out anew each frame: once one axis has been held at the target, the
  // rest of the way is along the other.
  aim(rdram, player);
  const float radians = degrees_to_radians(data::lava_travel_yaw(rdram));
  const float target_x = player.safe_pos_x(), target_z = player.safe_pos_z();
  const float dx = player.speed() * call::sine_radians(rdram, radians);
  player.pos_x() = player.pos_x() + dx;
  // Arrival is judged in the direction of travel, and the overshoot is removed: 95 + 10 = 105
  // passes a target of 100 and is set back to 100.
  const bool x_reached = dx >= 0.0f ? player.pos_x() >= target_x : player.pos_x() <= target_x;
  if (x_reached)
    player.pos_x() = target_x;
  const float dz = player.speed() * call::cosine_radians(rdram, radians);
  player.pos_z() = player.pos_z() - dz;
  // dz is subtracted from the position, so a positive dz moves toward smaller z and the
  // comparisons are the reverse of those for x.
  const bool z_reached = dz >= 0.0f ? player.pos_z() <= target_z : player.pos_z() >= target_z;
  if (z_reached)
    player.pos_z() = target_z;
  // The drop waits for both axes, since one may arrive earlier.
  if (x_reached && z_reached)
    player.action_substate() = kDrop;
}

// The substates; `out` is the frame's three words for the probes' answers.
using LavaStep = void (*)(guest::Rdram, PlayerRecord, guest::addr_t out);

void sink(guest::Rdram, PlayerRecord player, guest::addr_t) {
  if (count_down(player, -1))
    player.action_substate() = kLaunch;
  // Also runs on the frame that selects kLaunch, so the three frames sink the player by 12 units.
  player.pos_y() = player.pos_y() - 4.0f;
}

// Up out of the hazard, with lava's burst.
void launch(guest::Rdram rdram, PlayerRecord player, guest::addr_t) {
  if (player.hazard_kind() == kLava)
    effects::spawn_effect_27(rdram, 0, player.pos_x(), player.pos_y(), player.pos_z(), 1.0f, 40);
  call::player_set_anim_held(rdram, 0x80002);
  player.jump_v1() = 0.0f;
  player.air_frames() = 0;
  player.apex_air_frames() = 0;
  player.action_timer() = 1;
  player.flags() |= PlayerRecord::kJumping;
  player.jump_v0() = 20.0f;
  // During the rise these two are not a curve: 250 is the greatest climb, and the next value is
  // the height it is measured from. That height was stored before the sinking, so the sinking does
  // not lower the limit.
  player.jump_v2() = 250.0f;
  player.jump_v3() = data::lava_entry_y(rdram).get();
  player.jump_start_x() = player.pos_x().get();
  player.jump_start_z() = player.pos_z().get();
  player.jump_start_y() = player.pos_y().get();
  player.action_substate() = kRise;
}

// The rise along a sine of the rise angle, to at most 250 above the entry.
void rise(guest::Rdram rdram, PlayerRecord player, guest::addr_t) {
  trail(rdram, player);
  const float limit = player.jump_v3() + player.jump_v2();
  // Tested before the step, so an overshoot from the last frame is set back here: an entry at 50
  // stops at exactly 300.
  if (player.pos_y() >= limit) {
    player.pos_y() = limit;
    player.action_substate() = kChooseTarget;
    return;
  }
  // The angle starts at 90, so the first step is the full 16, and the steps shrink as it nears
  // 180. The whole run would add about 313 units, so the height limit normally ends the rise
  // first.
  const float step = 16.0f * call::sine_radians(rdram, degrees_to_radians(data::lava_rise_angle(rdram)));
  data::lava_rise_step(rdram) = std::max(step, -1.0f);
  player.pos_y() = player.pos_y() + data::lava_rise_step(rdram);
  data::lava_rise_angle(rdram) = data::lava_rise_angle(rdram) + 3.0f;
  if (data::lava_rise_angle(rdram) > 180.0f) {
    data::lava_rise_angle(rdram) = 180.0f;
    player.action_substate() = kChooseTarget;
  }
}

// The point to return to (or straight below without one), and the fall's curve.
void choose_target(guest::Rdram rdram, PlayerRecord player, guest::addr_t out) {
  trail(rdram, player);
  // A result of 0 means no return point was found; the present x and z then make the player come
  // down where it is.
  if (call::find_ground_return_point(rdram, out, out + 4, out + 8) == 0) {
    guest::store<float>(rdram, out, player.pos_x());
    guest::store<float>(rdram, out + 8, player.pos_z());
  }
  // The fraction is cut off, 123.7 becoming 123, so the flight ends on whole coordinates.
  player.safe_pos_x() = static_cast<int16_t>(guest::load<float>(rdram, out));
  player.safe_pos_z() = static_cast<int16_t>(guest::load<float>(rdram, out + 8));
  player.fall_start_y() = player.pos_y().get();
  // Overwrites the height limits kept in jump_v2 and jump_v3, so this must not happen before the
  // rise is over.
  player.jump_v0() = 0.1143f;
  player.jump_v1() = -0.2871f;
  player.jump_v2() = -0.1823f;
  player.jump_v3() = 0.01152f;
  player.action_substate() = kAim;
}

// The flight's speed: the way there in 18 frames.
void aim_flight(guest::Rdram rdram, PlayerRecord player, guest::addr_t) {
  aim(rdram, player);
  // A distance of 90 gives 5 units a frame. A distance of 0 gives speed 0, and fly_over then finds
  // both axes reached at once.
  player.speed() = call::distance_to_player(rdram, static_cast<float>(player.safe_pos_x()),
                                            static_cast<float>(player.safe_pos_z())) /
                   18.0f;
  player.action_substate() = kFlyOver;
}

// The height stays unchanged during the flight; falling begins with kDrop.
void fly(guest::Rdram rdram, PlayerRecord player, guest::addr_t) { fly_over(rdram, player); }

// The drop onto the floor: on landing the shake, the rumble, the sound and a bounce.
void drop(guest::Rdram rdram, PlayerRecord player, guest::addr_t out) {
  trail(rdram, player);
  const float v = call::player_integrate_vertical(rdram);
  player.pos_y() = call::player_test_vertical_move(rdram, v, out);
  if (guest::load<int32_t>(rdram, out) < 0)
    return;
  call::launch_builtin_script_3i1f(rdram, 0, 2, 1, 0.8f);
  call::request_vibration(rdram, 0x100, 50);
  call::phys_adjust_cam_on_landing(rdram);
  // Releases the hold on the heights taken on the first frame; the hold on the vertical follow is
  // left set. The cast is needed because ~ widens its operand to int.
  cameras(rdram, 0).mode_control() &= static_cast<uint16_t>(~kCameraHoldHeights);
  call::sound_play_near_player(rdram, 0x3FB, 0);
  call::player_set_anim_held(rdram, 0x8001A);
  player.hazard_kind() = 0;
  player.flags() &= ~(PlayerRecord::kHazardRefused | PlayerRecord::kAirborneSuppressed);
  player.jump_v0() = 6.0f;
  // Lifts the player off at once, so the next frame's floor test does not start from the floor it
  // has just hit.
  player.pos_y() = player.pos_y() + 6.0f;
  player.action_substate() = kBounce;
}

void bounce(guest::Rdram rdram, PlayerRecord player, guest::addr_t out) {
  // From 6 the steps run 5, 4, 3 and so on. With the 6 already added, the top is 21 above the
  // floor, and level ground is met again at about the twelfth step.
  player.jump_v0() = static_cast<float>(player.jump_v0() - 1.0);
  player.pos_y() = call::player_test_vertical_move(rdram, player.jump_v0(), out);
  if (guest::load<int32_t>(rdram, out) >= 0) {
    player.action_timer() = 10;
    player.action_substate() = kRecover;
  }
}

void recover(guest::Rdram rdram, PlayerRecord player, guest::addr_t) {
  if (count_down(player, 0)) {
    call::player_change_action(rdram, kActionLanding);
    // Movement input and the game-wide flag stay held through the bounce and the recovery, and are
    // released here together with the change to the landing.
    player.flags() &= ~PlayerRecord::kNoInputMove;
    data::game_flags(rdram) &= ~kHazardActionFlag;
  }
}

void wait_then_rise(guest::Rdram, PlayerRecord player, guest::addr_t) {
  if (count_down(player, 0))
    player.action_substate() = kRise;
}

void wait_then_launch(guest::Rdram, PlayerRecord player, guest::addr_t) {
  if (count_down(player, -1))
    player.action_substate() = kLaunch;
}

// The step of each substate; the numbers between have none.
constexpr auto kLavaSteps = [] {
  // The braces fill the table with null entries, which the dispatcher skips. The size follows the
  // highest substate, so a larger one has to be used here instead.
  std::array<LavaStep, kWaitThenLaunch + 1> t{};
  t[kLaunch] = launch, t[kWaitThenRise] = wait_then_rise, t[kRise] = rise, t[kChooseTarget] = choose_target;
  t[kAim] = aim_flight, t[kFlyOver] = fly, t[kDrop] = drop, t[kBounce] = bounce, t[kRecover] = recover;
  t[kSink] = sink, t[kWaitThenLaunch] = wait_then_launch;
  return t;
}();

void run_substate(guest::Rdram rdram, PlayerRecord player) {
  guest::Frame frame(rdram);
  const guest::addr_t out = frame.bytes(12);
  // The unsigned cast turns a negative substate into a large number, -1 into 255, so the single
  // size test rejects both ends.
  const auto substate = static_cast<uint8_t>(player.action_substate());
  if (substate < kLavaSteps.size() && kLavaSteps[substate] != nullptr)
    kLavaSteps[substate](rdram, player, out);
}

}  // namespace hit_lava

void action_update_hit_lava(guest::Rdram rdram) {
  using namespace hit_lava;
  const PlayerRecord player = player_record(rdram);
  if (actions::first_frame(player)) {
    player.flags() = (player.flags() & ~PlayerRecord::kActionChanged) | PlayerRecord::kNoInputMove |
                     PlayerRecord::kAirborneSuppressed | PlayerRecord::kHazardRefused;
    player.flags2() |= PlayerRecord::kFlag2_04;
    // The kind is set by the action that met the floor, before it changed to this one.
    if (player.hazard_kind() == kLava) {
      player.action_substate() = kSink;
      // sink() counts down to -1, so 2 gives three frames.
      player.action_timer() = 2;
    } else {
      player.action_substate() = kLaunch;
    }
    player.speed() = 0.0f;
    data::lava_rise_step(rdram) = 0.0f;
    // Taken before the first substate runs, so it is the height of contact and not a height after
    // sinking.
    data::lava_entry_y(rdram) = player.pos_y().get();
    cameras(rdram, 0).mode_control() |= kCameraHoldVerticalFollow | kCameraHoldHeights;
    data::lava_rise_angle(rdram) = 90.0f;
    call::player_lose_hp(rdram, 1);
    call::status_bar_show_timed(rdram);
    data::game_flags(rdram) |= kHazardActionFlag;
    call::sound_play_near_player(rdram, 0xE8, 0);
  }
  run_substate(rdram, player);
  // The sinking frames are left out because kSink is 20, above kBounce; the count covers the
  // launch up to the drop.
  if (player.action_substate() < kBounce)
    player.air_frames() += 1;
}
GUEST_FUNCTION(kHitLavaSection, 0x802B6000, action_update_hit_lava)

}  // namespace game
