// The spinning bar of NPCs and its event handler.

#include "room_shared_8/spinning_bar.h"

#include <cmath>

#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/player_movement.h"
#include "calls/script_interpreter.h"
#include "game_data/encounter_records.h"
#include "game_data/npc_record.h"
#include "game_data/partner_action.h"
#include "game_data/player_record.h"
#include "guest/arith.h"
#include "script_interpreter/native.h"

namespace game {

namespace spinning_bar {

// Turns a row of NPCs about a centre like the hand of a clock and lets the player jump over it.
// The first call allocates a state block and leaves its address in a script scratch word; each
// later call finds it there, places the NPCs, tests for contact, moves the angle on, and then may
// hurt the player or count a pass. Hits, passes and frames are reported through the callback held
// in the state. spinning_bar_event_handler answers such events by changing the speed and flags of
// that same block, which the next placement and contact test read.
constexpr int32_t kStateWord = 1, kPartnerNpc = -4;
constexpr uint32_t kPlayerUntouchable = 0x8000;
constexpr int32_t kHurtAction = 21, kHurtKind = 3, kHurtSound = 232, kCoolDown = 45;
constexpr uint8_t kAbilityInUse = 1, kRaisedPartner = 8, kLoweredPartner = 4;
constexpr float kHalf = 0.5f, kHeightShare = 0.8f, kLoweredBy = 10.0f;
constexpr float kSpeedUp = 1.12f, kSlowDown = 0.95f;

// Half of half of a collision width: how far a body reaches from its centre here.
float reach_of(float width) { return kHalf * (kHalf * width); }

// A callback of 0 means nobody listens. The callback gets the state's own address and may change
// it, so callers finish their updates to the state before reporting.
void report(guest::Rdram rdram, SpinningBarState state, int32_t event) {
  if (state.callback() != 0)
    guest::call_pointer<void(guest::addr_t, int32_t)>(rdram, state.callback(), state.address(), event);
}

// The bar's state, in a block of its own, from its configuration.
void start_bar(guest::Rdram rdram, ScriptInstance script, SpinningBarConfig config) {
  const SpinningBarState fresh(rdram, call::game_alloc(rdram, SpinningBarState::kSize));
  // The scratch word is how later calls find the block again, so the script must leave it alone
  // while the bar runs.
  script.scratch(kStateWord) = fresh.address();
  fresh.flags() = 0;
  for (int c = 0; c < 3; ++c)
    fresh.centre(c) = static_cast<float>(config.centre(c).get());
  fresh.speed() = static_cast<float>(config.speed().get());
  fresh.first_npc() = config.first_npc();
  fresh.npc_count() = config.npc_count();
  fresh.callback() = config.callback();
  fresh.passes() = 0;
  fresh.previous_difference() = 0.0f;
  fresh.angle() = 0.0f;
  // Kept so that the event handler can read the configured speed after the running speed has moved
  // away from it.
  fresh.config() = config.address();
}

// Places the bar's NPCs along it (unless its flags say not) and answers whether one of
// them touches the player (or the raised or lowered partner's height); `last` becomes
// the outermost NPC.
int32_t place_and_touch(guest::Rdram rdram, SpinningBarState state, NpcRecord partner, NpcRecord& last) {
  const PlayerRecord player = player_record(rdram);
  const float cx = state.centre(0), cy = state.centre(1), cz = state.centre(2);
  int32_t contact = 0;
  for (int32_t i = 0; i < state.npc_count(); ++i) {
    // The bar's NPCs have consecutive ids: the one at place i is first_npc + i.
    const NpcRecord npc = call::find_npc_by_id(rdram, guest::add32(state.first_npc(), i));
    last = npc;
    if ((state.flags() & kSpinningBarNoPlacement) == 0) {
      // Place 0 sits on the centre and the rest follow one scaled collision diameter apart: with a
      // diameter of 20 and a scale of 1, places 0, 1 and 2 are 0, 20 and 40 out. The product is
      // taken in 64 bits and cut to 32, so a large one wraps without signed overflow.
      const float r = static_cast<float>(static_cast<int32_t>(static_cast<int64_t>(npc.collision_diameter()) * i)) *
                      npc.scale().x();
      // Angle 0 points along negative z and 90 along positive x.
      npc.pos().x() = cx + call::sine_degrees(rdram, state.angle()) * r;
      npc.pos().y() = cy;
      npc.pos().z() = cz - call::cosine_degrees(rdram, state.angle()) * r;
      npc.yaw() = call::angle_to_point(rdram, npc.pos().x(), npc.pos().z(), player.pos_x(), player.pos_z());
    }
    // Skips the touch test alone; the NPC has been placed by now, so the bar keeps turning while
    // it cannot hurt.
    if ((state.flags() & kSpinningBarNoContact) != 0 || (player.flags() & kPlayerUntouchable) != 0)
      continue;
    float dy = player.pos_y() - npc.pos().y();
    const PartnerActionRecord ability = partner_action(rdram);
    // An ability in use changes the height that is compared: the raised partner brings its own,
    // the lowered one takes 10 off the player's, and other abilities keep the player's. The
    // horizontal test below uses the player's position in each case.
    if (ability.partner_ability_active() == kAbilityInUse) {
      if (ability.partner_ability_id() == kRaisedPartner)
        dy = partner.pos().y() - npc.pos().y();
      else if (ability.partner_ability_id() == kLoweredPartner)
        dy = (player.pos_y() - kLoweredBy) - npc.pos().y();
    }
    // An NPC of height 30 can touch while the heights differ by less than 24; a jump of 24 clears
    // it.
    if (kHeightShare * npc.height() > std::fabs(dy)) {
      const float ex = player.pos_x() - npc.pos().x(), ez = player.pos_z() - npc.pos().z();
      const float d = std::sqrt(ex * ex + ez * ez);
      // An NPC 24 wide at scale 1 reaches 6 and a player 28 wide reaches 7, so they touch at a
      // distance of 13 or less. The loop runs on after a touch, because the NPCs further out still
      // need placing and `last` must end as the outermost.
      if (reach_of(npc.diameter() * npc.scale().x()) + reach_of(static_cast<float>(player.collision_width().get())) >=
          d)
        contact = 1;
    }
  }
  return contact;
}

// A touch hurts the player, with its sound and its grace, and starts the count again.
void hurt_player(guest::Rdram rdram, SpinningBarState state) {
  const PlayerRecord player = player_record(rdram);
  player.hazard_kind() = kHurtKind;
  call::player_change_action(rdram, kHurtAction);
  call::sound_play_positional(rdram, kHurtSound, 0, player.pos_x(), player.pos_y(), player.pos_z());
  // The encounter grace and the player's blinking start from the same count, so they begin
  // together.
  encounter_status(rdram).grace_countdown() = kCoolDown;
  player.blink_timer() = kCoolDown;
  // The spot of the hit becomes the safe position in whole units, cut toward zero: -12.7 is kept
  // as -12.
  player.safe_pos_x() = static_cast<int16_t>(guest::trunc_w(player.pos_x().get()));
  player.safe_pos_y() = static_cast<int16_t>(guest::trunc_w(player.pos_y().get()));
  player.safe_pos_z() = static_cast<int16_t>(guest::trunc_w(player.pos_z().get()));
  // Cleared before the report, so the callback already sees the count at zero.
  state.passes() = 0;
  report(rdram, state, kSpinningBarHit);
}

}  // namespace spinning_bar

// Both ways out return kScriptBlocked, so the script does not move past this function by itself.
int32_t RunSpinningNpcBar(guest::Rdram rdram, const SpinningBarCopy& copy, ScriptInstance script, bool isInitialCall) {
  using namespace spinning_bar;
  ScriptArgs args(script);
  const SpinningBarConfig config(rdram, args.next_address());
  const EnemyRecord enemy(rdram, static_cast<guest::addr_t>(script.ownerActorId()));
  const NpcRecord owner = call::find_npc_by_id(rdram, enemy.npc_id());
  const NpcRecord partner = call::find_npc_by_id(rdram, kPartnerNpc);
  // Has to come before the state is read below, since start_bar fills the scratch word that holds
  // its address.
  if (isInitialCall)
    start_bar(rdram, script, config);
  const SpinningBarState state(rdram, script.scratch(kStateWord));
  // While time is frozen the angle, the counts and the events all stand still; the set-up of the
  // first call is already done by then.
  if (call::get_time_freeze_mode(rdram) != 0)
    return kScriptBlocked;
  const PlayerRecord player = player_record(rdram);
  const float cx = state.centre(0), cy = state.centre(1), cz = state.centre(2);
  // Starts as the owner, so the distances below have an NPC to measure even when the bar's count
  // is zero.
  NpcRecord last = owner;
  int32_t contact = place_and_touch(rdram, state, partner, last);
  // -1 rules out both outcomes below: a hit needs a contact above 0 and a pass needs exactly 0.
  if ((player.flags() & kPlayerUntouchable) != 0)
    contact = -1;
  state.angle() = state.angle() + state.speed();
  const float wrapped = call::wrap_angle_360(rdram, state.angle());
  // Wrapping alters the angle only when it has run out of its range, which marks a completed turn:
  // at speed 2, 359 goes to 361 and wraps to 1, and the turn's sound plays.
  if (wrapped != state.angle()) {
    state.angle() = wrapped;
    // A count past the table's last entry plays the last entry's sound.
    const int32_t entry = state.passes() < kSpinningBarSoundEntries ? state.passes() : kSpinningBarSoundEntries - 1;
    const int32_t sound = guest::load<int32_t>(rdram, copy.sound_table + 4 * static_cast<guest::addr_t>(entry));
    call::sound_play_positional(rdram, sound, 0, cx, cy, cz);
  }
  const float to_player = call::planar_distance(rdram, cx, cz, player.pos_x(), player.pos_z());
  const float to_last = call::planar_distance(rdram, cx, cz, last.pos().x(), last.pos().z());
  // How far out the bar can still matter to the player. With the last NPC 80 out and reaches of 6
  // and 7 this is 93, so a player 90 from the centre can score a pass and one at 93 cannot.
  const float reach = to_last + reach_of(last.diameter() * last.scale().x()) +
                      reach_of(static_cast<float>(player.collision_width().get()));
  const float bearing = call::angle_to_point(rdram, cx, cz, player.pos_x(), player.pos_z());
  // Taken from where the outermost NPC stands, not from the state's angle, which has already moved
  // on for the next call.
  const float bar = call::angle_to_point(rdram, cx, cz, last.pos().x(), last.pos().z());
  const float difference = call::signed_angle_difference(rdram, bearing, bar);
  // A player still in the hurt action is not hurt again by the same touch.
  if (contact > 0 && player.action_state() != kHurtAction) {
    hurt_player(rdram, state);
  } else if (reach > to_player && (state.flags() & kSpinningBarNoContact) == 0 && contact == 0 &&
             player.action_state() != kHurtAction) {
    const float previous = state.previous_difference();
    // A pass is a change of sign between two calls, in the direction that belongs to the sign of
    // the speed: at a positive speed, -3 followed by 2 counts and 2 followed by -3 does not. The
    // fresh state's 0 keeps the first call from counting.
    const bool passed =
        state.speed() > 0.0f ? previous < 0.0f && difference > 0.0f : previous > 0.0f && difference < 0.0f;
    if (passed) {
      // Raised before the report, because the handler compares the new count with its goal.
      state.passes() = guest::add32(state.passes(), 1);
      report(rdram, state, kSpinningBarPass);
    }
  }
  // Saved on every unfrozen call, also after a hit or out of reach, so the next comparison is with
  // the call just before it.
  state.previous_difference() = difference;
  report(rdram, state, kSpinningBarFrame);
  return kScriptBlocked;
}

void spinning_bar_event_handler(guest::Rdram rdram, const SpinningBarHandlerCopy& copy, SpinningBarState state,
                                int32_t event) {
  using namespace spinning_bar;
  if (event == kSpinningBarPass) {
    // Speed grows by 12 percent a pass: 2 becomes 2.24, then about 2.51.
    state.speed() = state.speed() * kSpeedUp;
    if (state.passes() == kSpinningBarGoalPasses) {
      const ScriptInstance goal = call::launch_script(rdram, copy.goal_script, 1, 0);
      goal.localWords(0) = state.first_npc();
      goal.localWords(1) = state.npc_count();
      // The flag stops touches and passes alike, so while it is set the count stays at the goal
      // and the goal script is not launched again.
      state.flags() = state.flags() | kSpinningBarNoContact;
    }
  } else if (event == kSpinningBarHit) {
    // Read from the configuration because the running speed also holds what earlier passes added.
    const int32_t configured = SpinningBarConfig(rdram, state.config()).speed();
    // The magnitude as the guest's negation gives it (the lowest word stays itself).
    const int32_t magnitude = configured < 0 ? guest::sub32(0, configured) : configured;
    // A hit turns the bar round and drops the gained speed: a running 2.51 with a configured 2
    // becomes -2.
    state.speed() = call::float_sign(rdram, -state.speed()) * static_cast<float>(magnitude);
  } else if (event == kSpinningBarFrame) {
    if ((state.flags() & kSpinningBarNoContact) != 0)
      state.speed() = state.speed() * kSlowDown;
  }
}

}  // namespace game
