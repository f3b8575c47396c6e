// Action overlay 692: walking and running, chosen by the stick's deflection, with the
// footsteps and the turn latch that holds a sharp turn back for one frame.

#include "../action_common.h"
#include "calls/field_actions.h"
#include "calls/player_data.h"
#include "calls/player_movement.h"
#include "field_actions/action_updates.h"
#include "game_data/player_stats.h"
#include "player_data/abilities.h"

namespace game {

namespace {

// Moves the player on the ground and switches between walking, running and standing by the stick.
// Each update sets speed and animation on its first frame, then lets a timed move take over, then
// checks buttons and stick. An action change returns at once or ends the update, so footsteps and
// frame counters cover only frames that stay in the state. The turn latch in flags2 is shared by
// walking and running and carries over when one changes to the other. The alternate character's
// versions skip the latch and the button checks.
constexpr int32_t kAbilityKeepWalking = 11;
// The square of 55 is 3025, so for whole-number squares 3026 is the first value past the run
// deflection. Walking starts a run from 3026 and running drops back at 55 or less, so the two
// limits meet without overlap.
constexpr int32_t kRunSquare = 3026;
constexpr float kRunDeflection = 55.0f;

bool keep_walking(guest::Rdram rdram) { return call::is_ability_active(rdram, kAbilityKeepWalking) != 0; }

// The first frame of walking and running: the speed unless a timed move keeps its own.
void enter_moving(PlayerRecord player, uint32_t mask, float speed) {
  // The flags are read before the mask is applied, so the timed-move test sees the state as it was
  // on entry, whatever bits the mask clears.
  const uint32_t old = player.flags();
  player.flags() &= mask;
  player.speed_aux() = 0.0f;
  if ((old & PlayerRecord::kTimedMove) == 0)
    player.speed() = speed;
}

// While a timed move runs the state only follows its heading.
bool follow_timed_move(guest::Rdram rdram, PlayerRecord player, int32_t footstep) {
  // A true result ends the caller's update, so stick, jump and hammer are all ignored until the
  // timed move is over.
  if ((player.flags() & PlayerRecord::kTimedMove) == 0)
    return false;
  player.facing_heading() = player.move_heading().get();
  call::player_play_footstep(rdram, footstep);
  return true;
}

// The stick, the front collider and the jump and hammer checks: true when one began.
bool button_checks(guest::Rdram rdram, bool first) {
  actions::read_stick(rdram);
  call::player_update_front_collider(rdram);
  if (call::check_input_jump(rdram) != 0)
    return true;
  // The hammer is skipped on the first frame of the state, while a jump may begin on any frame.
  return !first && call::check_input_hammer(rdram) != 0;
}

float facing_distance(guest::Rdram rdram, float angle) {
  return std::fabs(static_cast<float>(data::sprite_facing_hold(rdram).get()) - angle);
}

// A sharp turn waits for the latch: the first such frame only sets it.
void latch_turn(PlayerRecord player, float angle) {
  // The latch stays set after the turn, so while the callers keep coming here the heading follows
  // the stick on each frame. Only the first frame is held back.
  if ((player.flags2() & PlayerRecord::kTurnLatch) != 0) {
    player.facing_heading() = angle;
  } else {
    player.flags2() |= PlayerRecord::kTurnLatch;
  }
}

}  // namespace

void action_update_walking(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  if (actions::alt_character(player)) {
    call::action_update_walking_alt(rdram);
    return;
  }
  const bool first = actions::first_frame(player);
  if (first) {
    enter_moving(player, 0x7F77FFFFu, player.walk_speed());
    call::player_set_anim(rdram, actions::anim_variant(player, 0x90003, 0x60000, 0x10004));
  }
  if (follow_timed_move(rdram, player, 8))
    return;
  if (button_checks(rdram, first))
    return;
  const actions::Stick stick = actions::read_stick(rdram);
  if (stick.magnitude == 0.0f) {
    call::player_change_action(rdram, kActionStanding);
    return;
  }
  // A light push within 90 degrees only clears the latch and leaves the heading as it is. A push
  // of 20 or more goes through the latch even when the turn is small: the first such frame sets it
  // and the next one turns.
  if (facing_distance(rdram, stick.angle) <= 90.0f && stick.magnitude < 20.0f)
    player.flags2() &= ~PlayerRecord::kTurnLatch;
  else
    latch_turn(player, stick.angle);
  // The ability blocks the change to running here, and in the running update it forces the way
  // back to walking.
  if (!keep_walking(rdram) && actions::stick_square(player) >= kRunSquare) {
    call::player_change_action(rdram, kActionRunning);
    return;
  }
  call::player_play_footstep(rdram, 8);
  player_stats(rdram).walk_frames() += 1;
}
GUEST_FUNCTION(kWalkingSection, 0x802B6000, action_update_walking)

void action_update_running(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  if (actions::alt_character(player)) {
    call::action_update_running_alt(rdram);
    return;
  }
  const bool first = actions::first_frame(player);
  if (first) {
    enter_moving(player, 0x7F77FFFFu, player.run_speed());
    call::player_set_anim(rdram, actions::anim_variant(player, 0x90003, 0x60002, 0x10005));
  }
  if (follow_timed_move(rdram, player, 4))
    return;
  // Set again on each frame so that a spin starting or ending mid-run changes the speed at once.
  // It comes after the timed-move return, which leaves that move's own speed alone.
  player.speed() = player.run_speed() * ((player.flags2() & PlayerRecord::kSpinActive) != 0 ? 1.5f : 1.0f);
  if (button_checks(rdram, first))
    return;
  const actions::Stick stick = actions::read_stick(rdram);
  if (stick.magnitude == 0.0f) {
    call::player_change_action(rdram, kActionStanding);
    return;
  }
  if (facing_distance(rdram, stick.angle) <= 90.0f) {
    // With the latch set, a small turn spends this frame clearing it and the heading follows on
    // the next one. With it clear, the heading follows at once, unlike in walking.
    if ((player.flags2() & PlayerRecord::kTurnLatch) == 0)
      player.facing_heading() = stick.angle;
    player.flags2() &= ~PlayerRecord::kTurnLatch;
  } else {
    latch_turn(player, stick.angle);
  }
  if (keep_walking(rdram) || actions::stick_deflection(rdram, player) <= kRunDeflection) {
    call::player_change_action(rdram, kActionWalking);
    return;
  }
  call::player_play_footstep(rdram, 4);
  player_stats(rdram).run_frames() += 1;
}
GUEST_FUNCTION(kWalkingSection, 0x802B6288, action_update_running)

void action_walking_set_alt_anim(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  // The disguise comes first, then the alternate animation set, and only then the table indexed by
  // the character's look.
  if (actions::disguised(player)) {
    call::player_set_disguise_anim(rdram, actions::disguise_anim(rdram, player, 4));
    return;
  }
  call::player_set_anim(rdram, actions::alt_anim_set(rdram)
                                   ? 0xD000Du
                                   : data::walking_alt_anims(rdram, game_status(rdram).second_character_look()).get());
}
GUEST_FUNCTION(kWalkingSection, 0x802B6550, action_walking_set_alt_anim)

void action_update_walking_alt(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  if (actions::first_frame(player)) {
    enter_moving(player, 0x7FFFFFFFu, player.walk_speed());
    call::action_walking_set_alt_anim(rdram);
  }
  if (follow_timed_move(rdram, player, 8))
    return;
  const actions::Stick stick = actions::read_stick(rdram);
  call::player_update_front_collider(rdram);
  if (stick.magnitude == 0.0f) {
    call::player_change_action(rdram, kActionStanding);
    return;
  }
  player.facing_heading() = stick.angle;
  // Only look 0 may go from walking to running; any other look keeps walking at full deflection.
  if (game_status(rdram).second_character_look() == 0 && actions::stick_deflection(rdram, player) > kRunDeflection)
    call::player_change_action(rdram, kActionRunning);
  else
    call::player_play_footstep(rdram, 8);
}
GUEST_FUNCTION(kWalkingSection, 0x802B65E8, action_update_walking_alt)

void action_update_running_alt(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  if (actions::first_frame(player)) {
    enter_moving(player, 0x7FFFFFFFu, player.run_speed());
    const uint8_t look = game_status(rdram).second_character_look();
    if (actions::disguised(player))
      call::player_set_disguise_anim(rdram, actions::disguise_anim(rdram, player, 8));
    else
      call::player_set_anim(rdram, actions::alt_anim_set(rdram) ? 0xD000Du
                                   : look != 0                  ? data::walking_alt_anims(rdram, look).get()
                                                                : 0xA0003u);
  }
  if (follow_timed_move(rdram, player, 4))
    return;
  player.speed() = player.run_speed().get();
  const actions::Stick stick = actions::read_stick(rdram);
  call::player_update_front_collider(rdram);
  if (stick.magnitude == 0.0f) {
    call::player_change_action(rdram, kActionStanding);
    return;
  }
  player.facing_heading() = stick.angle;
  // The limits differ at exactly 55: a walk needs more than 55 to become a run, and a run needs
  // less than 55 to end, so at 55 the current state stays.
  if (actions::stick_deflection(rdram, player) < kRunDeflection)
    call::player_change_action(rdram, kActionWalking);
  else
    call::player_play_footstep(rdram, 4);
}
GUEST_FUNCTION(kWalkingSection, 0x802B6738, action_update_running_alt)

}  // namespace game
