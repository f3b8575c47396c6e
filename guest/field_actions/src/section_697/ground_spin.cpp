// Action overlay 697: the ground spin. The player spins on the spot and dashes along the
// stick, finishes the turn until the sprite faces a side again and slows down for two
// frames before standing. Three badges lengthen it, speed it up and change its effect and
// sound; a second Z late in the spin buffers the next one, and the jump or the hammer
// take over at any time.

#include "../action_common.h"
#include "audio_engine/audio_engine.h"
#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/player_data.h"
#include "calls/player_movement.h"
#include "field_actions/spin_and_hazard_actions.h"
#include "game_data/effect_spawn.h"
#include "player_data/abilities.h"

namespace game {

namespace ground_spin {

// The phases run in this order. The slow-down can start in the same call that finishes the turn.
enum : int8_t { kSpinning = 0, kFinishTurn = 1, kSlowDown = 2 };

// The badges that change the spin, as variant bits.
constexpr uint32_t kLongSpin = 1, kSpinEffectB = 2, kSpinEffectA = 4;
constexpr int32_t kLongSpinAbility = 0x27, kEffectAAbility = 0x28, kEffectBAbility = 0x2D;

constexpr float kMaxDashSpeed = 9.0f;

// A heading of 30 under a camera yaw of 90 gives -60, which wraps to 300.
float camera_relative(guest::Rdram rdram, PlayerRecord player) {
  return call::wrap_angle_360(rdram, player.facing_heading() - cameras(rdram, data::current_camera_id(rdram)).yaw());
}

// The direction is taken relative to the camera, so speed 4 at a relative angle of 90 gives about
// 4 in x and 0 in z. The speed must be updated before this call.
void set_dash_velocity(guest::Rdram rdram, PlayerRecord player, SpinStateRecord spin) {
  const float radians = degrees_to_radians(camera_relative(rdram, player));
  spin.dash_vel_x() = call::sine_radians(rdram, radians) * spin.dash_speed();
  spin.dash_vel_z() = -call::cosine_radians(rdram, radians) * spin.dash_speed();
}

// The spin's state at its start: the plain spin's timings.
void reset_spin(PlayerRecord player, SpinStateRecord spin) {
  player.flags() =
      (player.flags() & ~(PlayerRecord::kActionChanged | PlayerRecord::kFlag80000)) | PlayerRecord::kSpinDraw;
  player.action_timer() = 0;
  player.action_substate() = kSpinning;
  spin.spin_countdown() = 0;
  spin.spin_requested() = 0;
  spin.wall_frames() = 0;
  spin.dash_speed() = 0.0f;
  spin.dash_vel_x() = 0.0f;
  spin.dash_vel_z() = 0.0f;
  spin.spin_param_a() = 0;
  spin.spin_param_b() = 0;
  spin.spin_sound() = 0;
  player.action_effect() = 0;
  spin.countdown_length() = 25;
  spin.dash_frames() = 15;
  player.flags2() = (player.flags2() & ~PlayerRecord::kFlag2_40000) | PlayerRecord::kSpinActive;
  spin.rotation_rate() = 40.0f;
  spin.dash_factor() = 2.0f;
  spin.decel_step() = 0.5f;
  spin.countdown() = 25;
}

// The spin's sound by its abilities (effect B sounds as the plain spin).
int32_t spin_sound_of(uint32_t bits) {
  int32_t sound = 0x2111;
  // Masking out effect B makes the long spin with B (bits 3) sound like the long spin alone,
  // 0x2112, and all three badges (bits 7) sound like A with the long spin, 0x2114.
  switch (bits & ~kSpinEffectB) {
    case kSpinEffectA:
      sound = 0x2113;
      break;
    case kLongSpin:
      sound = 0x2112;
      break;
    case kSpinEffectA | kLongSpin:
      sound = 0x2114;
      break;
    default:
      break;
  }
  return sound;
}

void first_frame(guest::Rdram rdram, PlayerRecord player, SpinStateRecord spin) {
  // The plain timings go in first, because the long spin badge overwrites some of them below.
  reset_spin(player, spin);
  uint32_t bits = 0;
  if (call::is_ability_active(rdram, kEffectAAbility) != 0)
    bits |= kSpinEffectA;
  if (call::is_ability_active(rdram, kEffectBAbility) != 0)
    bits |= kSpinEffectB;
  if (call::is_ability_active(rdram, kLongSpinAbility) != 0) {
    bits |= kLongSpin;
    spin.countdown_length() = 30;
    spin.rotation_rate() = 40.0f;
    spin.dash_frames() = 20;
    spin.countdown() = 30;
    spin.dash_factor() = 2.7f;
    spin.decel_step() = 0.9f;
  }
  int32_t variant = 0;
  uint32_t anim = 0;
  // Effect A wins over effect B, and B over the long spin, so all three badges together give
  // variant 2. The plain spin's -1 never reaches an effect, as none is spawned when no bit is set.
  if (bits == 0) {
    variant = -1;
    anim = 0x10010;
  } else if ((bits & kSpinEffectA) != 0) {
    variant = 2;
    anim = 0x10012;
  } else if ((bits & kSpinEffectB) != 0) {
    variant = 4;
    anim = 0x10010;
  } else {
    variant = 0;
    anim = 0x10011;
  }
  const int32_t sound = spin_sound_of(bits);
  spin.spin_sound() = sound;
  call::sound_play_near_player(rdram, sound, 0);
  call::player_set_anim_held(rdram, anim);
  // The direction comes from the heading held before the spin, as the stick's angle replaces it
  // only further down. Variants come in pairs: effect A uses 2 for a positive rate and 3 for a
  // negative one.
  if (camera_relative(rdram, player) <= 180.0f) {
    player.spin_rate() = spin.rotation_rate();
  } else {
    variant += 1;
    player.spin_rate() = -spin.rotation_rate();
  }
  if (bits != 0)
    player.action_effect() = effects::spawn_effect_46(rdram, variant, player.address(), 1.0f, 1000);
  // Must come before record_history, which writes this spin's first entries later in the same
  // call.
  call::player_clear_position_history(rdram);
  const actions::Stick stick = actions::read_stick(rdram);
  player.facing_heading() = stick.angle;
  // This magnitude is kept for the whole spin: dash tests it rather than the live stick.
  spin.stick_magnitude() = stick.magnitude;
}

// Two slots a frame: the angle alone, then the position with the angle.
void record_history(guest::Rdram rdram, PlayerRecord player) {
  const auto next = [](int32_t i) { return i + 1 >= kPositionHistoryEntries ? 0 : i + 1; };
  const int16_t angle = static_cast<int16_t>(static_cast<int32_t>(player.sprite_rotation().get()));
  int32_t index = data::position_history_index(rdram);
  // This slot receives only an angle; its x, y and z keep what they held.
  data::position_history_angle(rdram, index) = angle;
  index = next(index);
  data::position_history_x(rdram, index) = static_cast<int32_t>(player.pos_x().get());
  data::position_history_y(rdram, index) = static_cast<int32_t>(player.pos_y().get());
  data::position_history_z(rdram, index) = static_cast<int32_t>(player.pos_z().get());
  data::position_history_angle(rdram, index) = angle;
  // The index is left on the next slot to write: starting at 3, slots 3 and 4 are filled and 5 is
  // stored, unless the buffer wraps to 0.
  data::position_history_index(rdram) = next(index);
}

void end_spin_flags(PlayerRecord player) {
  player.flags() &= ~PlayerRecord::kSpinDraw;
  player.flags2() &= ~PlayerRecord::kSpinActive;
}

// The dash of phase 0 and 1; returns the factor of the run speed the player moves at.
float dash(guest::Rdram rdram, PlayerRecord player, SpinStateRecord spin) {
  const int32_t t = player.action_timer();
  if (t > spin.dash_frames()) {
    // The first frame past the dash keeps the full factor. For the plain spin, timer 16 gives 2.0,
    // 17 gives 1.5 and 18 gives 1.0; for the long one, 21 gives 2.7 and 22 gives 1.8.
    float factor = spin.dash_factor() - static_cast<float>(t - spin.dash_frames() - 1) * spin.decel_step();
    // A factor below the minimum drops to 0.1 instead of being held at the minimum.
    if (data::spin_min_dash_factor(rdram) > factor)
      factor = 0.1f;
    if (spin.stick_magnitude() == 0.0f)
      factor = 0.0f;
    spin.dash_speed() = std::max(spin.dash_speed() - 1.0f, 0.0f);
    return factor;
  }
  const float factor = spin.stick_magnitude() == 0.0f ? 0.0f : spin.dash_factor().get();
  spin.dash_speed() = std::min(static_cast<float>(spin.dash_speed() + data::spin_dash_gain(rdram)), kMaxDashSpeed);
  set_dash_velocity(rdram, player, spin);
  return factor;
}

void move_with_stick(guest::Rdram rdram, PlayerRecord player, float factor) {
  // The action before the spin decides the movement. From standing, the live stick can stop the
  // player on any frame; from walking or running, only the factor counts; any other action leaves
  // the speed untouched.
  switch (player.prev_action_state()) {
    case kActionStanding: {
      const actions::Stick stick = actions::read_stick(rdram);
      call::player_update_front_collider(rdram);
      if (call::check_input_jump(rdram) != 0)
        player.facing_heading() = stick.angle;
      player.speed() = stick.magnitude == 0.0f ? 0.0f : factor * player.run_speed();
      break;
    }
    case kActionWalking:
    case kActionRunning:
      player.speed() = factor * player.run_speed();
      break;
    default:
      break;
  }
}

// Phase 1: true when the turn ends this frame.
bool finish_turn(guest::Rdram rdram, PlayerRecord player, SpinStateRecord spin) {
  const float old_rotation = player.sprite_rotation();
  const float rotation = old_rotation + player.spin_rate();
  player.sprite_rotation() = rotation;
  bool ended = spin.spin_requested() != 0;
  // The turn stops on the frame that crosses a side. Going up, 160 + 40 = 200 snaps to 180, while
  // 340 + 40 wraps to 20 and turns on. Going down, 30 - 40 = -10 snaps to 0. A buffered spin ends
  // the turn at once without snapping.
  if (!ended && rotation > old_rotation && rotation >= 180.0f && old_rotation < 180.0f) {
    player.sprite_rotation() = 180.0f;
    ended = true;
  } else if (!ended && rotation < old_rotation && rotation <= 0.0f && old_rotation < 90.0f) {
    player.sprite_rotation() = 0.0f;
    ended = true;
  }
  if (ended) {
    // The timer counted up during the dash; from here it counts down the slow-down frames.
    player.action_timer() = 2;
    player.action_substate() = kSlowDown;
    player.flags() &= ~PlayerRecord::kSpinDraw;
    call::player_set_anim(rdram, 0x10002);
  }
  // Wrapping waits until after the crossing tests, since -10 turned into 350 would no longer look
  // like a step below 0.
  player.sprite_rotation() = call::wrap_angle_360(rdram, player.sprite_rotation());
  return ended;
}

void slow_down(guest::Rdram rdram, PlayerRecord player, SpinStateRecord spin) {
  spin.dash_speed() = std::max(spin.dash_speed() - 1.0f, 0.0f);
  set_dash_velocity(rdram, player, spin);
  player.action_timer() -= 1;
  // The first decrement happens in the call that ended the turn, so 2 becomes 1 there and the next
  // call reaches 0 and stands.
  if (player.action_timer() == 0) {
    spin.spin_countdown() = 4;
    call::player_change_action(rdram, kActionStanding);
    end_spin_flags(player);
    call::sound_halt(rdram, spin.spin_sound());
  }
  player.speed() = 0.0f;
}

}  // namespace ground_spin

void action_update_ground_spin(guest::Rdram rdram) {
  using namespace ground_spin;
  const PlayerRecord player = player_record(rdram);
  const SpinStateRecord spin = spin_state(rdram);
  // Read before first_frame runs, because its reset clears kActionChanged. The saved answer also
  // keeps the entry call from testing the hammer and the jump.
  const bool entering = actions::first_frame(player);
  if (entering)
    first_frame(rdram, player, spin);
  // Recorded before this call moves or turns the player, so the entries hold the pose from the
  // start of the update.
  record_history(rdram, player);
  // The hammer is asked first, and the jump only if the hammer was not taken. Leaving here skips
  // slow_down, so the flags and the sound are cleared up on the spot.
  if (!entering && (call::check_input_hammer(rdram) != 0 || call::check_input_jump(rdram) != 0)) {
    end_spin_flags(player);
    call::sound_halt(rdram, spin.spin_sound());
    player.facing_heading() = actions::read_stick(rdram).angle;
    return;
  }
  // The countdown drops only while spinning, so Z starts to count on the 16th call of a plain spin
  // and the 21st of a long one. It is still accepted while the turn finishes and slows down.
  if (spin.countdown() < 11 && (player.buttons_pressed() & kButtonZ) != 0) {
    spin.spin_requested() = 1;
    spin.spin_resume_action() = player.prev_action_state();
    spin.spin_param_a() = player.stick_x();
    spin.spin_param_b() = player.stick_y();
  }
  if (player.action_substate() != kSlowDown) {
    if (player.action_substate() == kSpinning) {
      if ((player.flags2() & PlayerRecord::kFlag2_40000) != 0) {
        player.action_substate() = kFinishTurn;
      } else if (player_contact(rdram).pushing_wall() >= 0) {
        // This is a total, not a streak: frames without wall contact do not reset it, and the
        // tenth contact ends the spinning phase.
        spin.wall_frames() += 1;
        if (spin.wall_frames() == 10)
          player.action_substate() = kFinishTurn;
      }
    }
    const float factor = dash(rdram, player, spin);
    player.action_timer() += 1;
    move_with_stick(rdram, player, factor);
    if (player.action_substate() == kSpinning) {
      spin.countdown() -= 1;
      if (spin.countdown() > 0) {
        // The timer has already been advanced, so the entry call, where it is 1, leaves the sprite
        // unturned.
        if (player.action_timer() >= 2)
          player.sprite_rotation() = call::wrap_angle_360(rdram, player.sprite_rotation() + player.spin_rate());
        return;
      }
      // Falls through, so the turn begins to finish in the call where the countdown runs out,
      // without an idle frame.
      player.action_substate() = kFinishTurn;
    }
    if (!finish_turn(rdram, player, spin))
      return;
  }
  slow_down(rdram, player, spin);
}
GUEST_FUNCTION(kGroundSpinSection, 0x802B6000, action_update_ground_spin)

}  // namespace game
