// The napping guard's sleep, wake tests and waking, one body each for every room's copy,
// and their registration in the rooms.

#include "room_npc_6/zadidi_napping.h"

#include <algorithm>
#include <array>

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/player_data.h"
#include "game_data/effect_spawn.h"
#include "game_data/partner_action.h"
#include "game_data/player_record.h"
#include "game_data/player_stats.h"
#include "guest/frame.h"
#include "player_data/partner_npc.h"

namespace game {

namespace {

// Runs a guard's sleep from settling down to waking. The root's set-up leaves the state at 0 and
// the timer at 30; settling counts that down and enters state 1, where each call tests for waking
// and advances the snore cycle. Waking enters state 2, whose countdown hands over to the
// look-around. All three handlers share the NPC's one state timer, so each has to leave it at a
// value the next can start from.
constexpr int32_t kSleepAnimation = 10;
constexpr int32_t kWakingAnimation = 11;
constexpr int32_t kDozeAnimation = 12;
constexpr float kWakeRadius = 80.0f;
constexpr int16_t kWakingFrames = 10;
constexpr int32_t kWakeEmoteFrames = 15;
// The sound ids with the top bit set do not fit a positive int32_t, so they are kept unsigned and
// cast at the call, which preserves their bits.
constexpr uint32_t kWakeSound = 0xB000000E;
constexpr int32_t kAlertSound = 0x2F4;
constexpr uint32_t kAlertSoundFlags = 0x200000;
constexpr uint32_t kFirstSnore = 0xB000000C;
constexpr uint32_t kSecondSnore = 0xB000000D;
constexpr int32_t kLookAround = 3;
constexpr int32_t kAfterLookAround = 40;
// The player's action states in which a noticed player wakes the guard.
constexpr std::array<int8_t, 10> kWakingActions = {2, 3, 10, 11, 14, 16, 18, 19, 26, 37};

void set_zadidi_animation(EnemyRecord enemy, NpcRecord npc, int32_t entry) {
  npc.animation() = static_cast<uint32_t>(enemy.animation(entry).get());
}

// Seeing the player is not enough to wake the guard: the player must also be in a listed action,
// or partner 2 must have ability value 2. An action of 3 wakes it, an action of 1 alone does not.
bool wakes(guest::Rdram rdram, EnemyRecord enemy, NpcRecord npc, AiTerritoryView view) {
  bool wake = false;
  const int8_t partner = PlayerStatsRecord(rdram, call::player_data_ptr(rdram)).current_partner();
  const uint8_t ability = partner_action(rdram).partner_ability_active();
  if (call::enemy_ai_sees_player(rdram, view, enemy, kWakeRadius, 0.0f, 0) != 0) {
    const int8_t action = player_record_ptr(rdram).action_state();
    if (std::find(kWakingActions.begin(), kWakingActions.end(), action) != kWakingActions.end())
      wake = true;
    if (partner == 2 && ability == 2)
      wake = true;
  }
  // This test stands outside the sight check, so partners 1 and 3 can wake the guard while the
  // player is unseen. Only x and z count, measured from the partner's NPC, and a distance of
  // exactly 80 still wakes.
  if ((partner == 1 && ability != 0) || (partner == 3 && ability == 2)) {
    const NpcRecord partner_npc_record(rdram, data::partner_npc(rdram));
    if (call::planar_distance(rdram, npc.pos().x(), npc.pos().z(), partner_npc_record.pos().x(),
                              partner_npc_record.pos().z()) <= kWakeRadius)
      wake = true;
  }
  return wake;
}

}  // namespace

void zadidi_ai_nap_start(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, NpcAiSettings,
                         AiTerritoryView) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  // From 30, the 29th call reaches 1 and shows the doze animation, and the 30th reaches 0 and
  // falls asleep. A timer already at 0 or below goes to sleep on the first call.
  if (npc.state_timer() > 0)
    npc.state_timer() = static_cast<int16_t>(npc.state_timer() - 1);
  if (npc.state_timer() == 1) {
    set_zadidi_animation(enemy, npc, kDozeAnimation);
  } else if (npc.state_timer() <= 0) {
    set_zadidi_animation(enemy, npc, kSleepAnimation);
    // The snore cycle counts up from 0, so the timer must be cleared before state 1 takes over.
    npc.state_timer() = 0;
    ai_state(script) = 1;
  }
}

void zadidi_ai_nap_step(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, NpcAiSettings,
                        AiTerritoryView view) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  if (wakes(rdram, enemy, npc, view)) {
    call::enemy_ai_play_sound(rdram, npc, static_cast<int32_t>(kWakeSound), 0);
    // The increment below also runs on the waking call, so state 2 begins with 11 rather than 10.
    // A value here just under a snore mark, such as 58, would let the cycle replace the waking
    // animation.
    npc.state_timer() = kWakingFrames;
    set_zadidi_animation(enemy, npc, kWakingAnimation);
    guest::Frame frame(rdram);
    const guest::addr_t emote = frame.bytes(4);
    effects::spawn_effect_10(rdram, 0, npc.address(), 0, static_cast<float>(npc.collision_height()), 1.0f, 2.0f, -20.0f,
                             kWakeEmoteFrames, emote);
    call::enemy_ai_play_sound(rdram, npc, kAlertSound, kAlertSoundFlags);
    ai_state(script) = 2;
  }
  // The snore cycle, on every call.
  npc.state_timer() = static_cast<int16_t>(npc.state_timer() + 1);
  // One cycle lasts 60 calls: sounds at 27 and 57, the doze animation for a single call at 59,
  // then sleep again with the count back at 0.
  switch (npc.state_timer()) {
    case 27:
      call::enemy_ai_play_sound(rdram, npc, static_cast<int32_t>(kFirstSnore), 0);
      break;
    case 57:
      call::enemy_ai_play_sound(rdram, npc, static_cast<int32_t>(kSecondSnore), 0);
      break;
    case 59:
      set_zadidi_animation(enemy, npc, kDozeAnimation);
      break;
    case 60:
      set_zadidi_animation(enemy, npc, kSleepAnimation);
      npc.state_timer() = 0;
      break;
    default:
      break;
  }
}

void zadidi_ai_wake_step(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, NpcAiSettings,
                         AiTerritoryView) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  npc.state_timer() = static_cast<int16_t>(npc.state_timer() - 1);
  if (npc.state_timer() <= 0) {
    // Leaves 1 in the timer for the look-around, where the root's lost-player branch leaves 15.
    npc.state_timer() = 1;
    // The 40 is the root's walk-home state and the 3 below its look-around state; both numbers are
    // repeated here and must match the root's table.
    enemy.vars(kZadidiStateAfterLook) = kAfterLookAround;
    ai_state(script) = kLookAround;
  }
}

// None of the three bodies reads its copy values, so the registered copies all behave alike.
GUEST_COPY_COUNTS(kZadidiAiNapStartCopies, kZadidiAiNapStartCounts);
GUEST_COPY_FAMILY(kZadidiAiNapStartCopies, zadidi_ai_nap_start)
GUEST_COPY_COUNTS(kZadidiAiNapStepCopies, kZadidiAiNapStepCounts);
GUEST_COPY_FAMILY(kZadidiAiNapStepCopies, zadidi_ai_nap_step)
GUEST_COPY_COUNTS(kZadidiAiWakeStepCopies, kZadidiAiWakeStepCounts);
GUEST_COPY_FAMILY(kZadidiAiWakeStepCopies, zadidi_ai_wake_step)

}  // namespace game
