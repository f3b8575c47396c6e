// The melee NPCs' swing: the reach-and-arc test against the companion's words and the
// turn, wind-up, strike and recovery states, the melee phase kept in the enemy's first
// work word.

#include <cmath>

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "game_data/camera.h"
#include "game_data/effect_spawn.h"
#include "game_data/partner_action.h"
#include "game_data/player_record.h"
#include "guest/frame.h"
#include "room_npc_4/melee_attack.h"

namespace game {

namespace melee_attack {

// The arc is measured from one of two fixed headings, 90 or 270, chosen by which side the NPC
// faces, and not from its own yaw.
constexpr float kSideTowardPlusX = 90.0f;
constexpr float kSideTowardMinusX = 270.0f;
// The partner abilities under which no guard swings.
constexpr int8_t kNoStrikeAbilities[] = {9, 7};
// These index the enemy's animation list and are passed to set_animation, so an enemy using these
// states needs entries 0, 8 and 9 filled.
constexpr int32_t kIdleAnimation = 0;
constexpr int32_t kWindupAnimation = 8;
constexpr int32_t kStrikeAnimation = 9;
constexpr int32_t kRecoveryEmoteKind = 3;
// A recovery this long or longer shows the emote.
constexpr int32_t kRecoveryEmoteFrom = 8;

// The frame count a work word keeps in its low half.
int16_t low_half(EnemyRecord enemy, int word) { return static_cast<int16_t>(enemy.vars(word).get()); }

// One frame of a timer; true when it has run out.
bool count_down(NpcRecord npc) {
  // The decrement comes before the test, so a timer of 1 runs out on this very call, and one
  // already at 0 or below does so too.
  npc.state_timer() = static_cast<int16_t>(npc.state_timer() - 1);
  return npc.state_timer() <= 0;
}

void set_animation(NpcRecord npc, EnemyRecord enemy, int32_t entry) {
  npc.animation() = static_cast<uint32_t>(enemy.animation(entry).get());
}

}  // namespace melee_attack

// Returns 1 only when distance, arc, height and partner ability all pass. Each test can only clear
// the result, so their order does not matter. The limits come from the enemy whose NPC id is one
// higher, which must therefore be laid out right after the melee NPC.
int32_t melee_ai_player_in_reach(guest::Rdram rdram, const MeleeReachCopy& copy, ScriptInstance script) {
  using namespace melee_attack;
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  const EnemyRecord companion = call::find_enemy_by_npc_id(rdram, enemy.npc_id() + 1);
  const PlayerRecord player = player_record_ptr(rdram);
  int32_t strike = 1;
  // Only a greater distance fails; a player exactly at the reach can still be struck.
  if (call::planar_distance(rdram, npc.pos().x(), npc.pos().z(), player.pos_x(), player.pos_z()) >
      static_cast<float>(companion.vars(kMeleeReachWord).get()))
    strike = 0;
  const CameraRecord camera = cameras(rdram, data::active_camera_index(rdram));
  const float relative = call::wrap_angle_360(rdram, call::signed_angle_difference(rdram, camera.yaw(), npc.yaw()));
  // The split is a double read from guest memory at the address the room's copy gives. Were it
  // 180, a relative angle of 100 would select heading 90 and one of 200 would select 270; an angle
  // equal to the split selects 270.
  const float side = guest::load<double>(rdram, copy.facing_split) > static_cast<double>(relative) ? kSideTowardPlusX
                                                                                                   : kSideTowardMinusX;
  const float bearing = call::angle_to_point(rdram, npc.pos().x(), npc.pos().z(), player.pos_x(), player.pos_z());
  if (std::fabs(call::signed_angle_difference(rdram, side, bearing)) >
      static_cast<float>(companion.vars(kMeleeArcWord).get()))
    strike = 0;
  // The height gap must stay below twice the NPC's height: for a height of 26, a gap of 51 passes
  // and 52 fails.
  if (std::fabs(npc.pos().y() - player.pos_y()) >= 2.0f * npc.height())
    strike = 0;
  const int8_t ability = static_cast<int8_t>(partner_action(rdram).partner_ability_id().get());
  for (const int8_t no_strike : kNoStrikeAbilities)
    if (ability == no_strike)
      strike = 0;
  return strike;
}

void melee_ai_attack_start(guest::Rdram rdram, ScriptInstance script) {
  using namespace melee_attack;
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  // The phase leaves idle before the turn is checked, which stops the root from testing the reach
  // again while the attack is under way.
  enemy.vars(kMeleePhaseWord) = kMeleeTurning;
  if (npc.turn_angle() != 0)
    return;
  enemy.vars(kMeleePhaseWord) = kMeleeWindingUp;
  // Only the low 16 bits become the timer: a word of 0x00010005 gives 5 frames.
  npc.state_timer() = low_half(enemy, kMeleeWindupWord);
  set_animation(npc, enemy, kWindupAnimation);
  ai_state(script) = kMeleeWindup;
}

// Counts the timer set by the attack start, then loads the strike's own timer and pose. The phase
// written here is what the strike zone's script waits for, so it has to change together with the
// state.
void melee_ai_windup_step(guest::Rdram rdram, ScriptInstance script) {
  using namespace melee_attack;
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  if (!count_down(npc))
    return;
  enemy.vars(kMeleePhaseWord) = kMeleeStriking;
  npc.state_timer() = low_half(enemy, kMeleeStrikeWord);
  set_animation(npc, enemy, kStrikeAnimation);
  ai_state(script) = kMeleeStrike;
}

void melee_ai_strike_step(guest::Rdram rdram, ScriptInstance script) {
  using namespace melee_attack;
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  if (!count_down(npc))
    return;
  enemy.vars(kMeleePhaseWord) = kMeleeRecovering;
  set_animation(npc, enemy, kIdleAnimation);
  npc.state_timer() = low_half(enemy, kMeleeRecoveryWord);
  // The emote test uses the whole word while the timer above took its low half. A recovery of 8
  // shows the emote for 7 frames; a recovery of 7 shows none.
  const int32_t recovery = enemy.vars(kMeleeRecoveryWord);
  if (recovery >= kRecoveryEmoteFrom) {
    // The spawn call takes a guest address as its last argument, so four bytes are reserved in a
    // guest frame that lasts until the end of this block.
    guest::Frame frame(rdram);
    const guest::addr_t emote = frame.bytes(4);
    effects::spawn_effect_10(rdram, kRecoveryEmoteKind, npc.address(), 0, npc.height(), 1.0f, 2.0f, -20.0f,
                             recovery - 1, emote);
  }
  ai_state(script) = kMeleeRecover;
}

void melee_ai_recover_step(guest::Rdram rdram, ScriptInstance script) {
  using namespace melee_attack;
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  if (!count_down(npc))
    return;
  // Back at idle, the phase lets the root test the reach again. The NPC resumes with the pursuit,
  // not with roaming.
  enemy.vars(kMeleePhaseWord) = kMeleeIdle;
  ai_state(script) = kAiPursueBegin;
}

}  // namespace game
