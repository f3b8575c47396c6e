// The tackle's four steps, one body each for the copies of every room with a tackling
// root.

#include "room_shared_6/tackle.h"

#include <algorithm>
#include <iterator>

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/player_movement.h"
#include "game_data/encounter_records.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "guest/arith.h"
#include "guest/frame.h"

namespace game {

namespace {

// The enemy's animation list entries of the tackle.
constexpr int32_t kWindupAnimation = 8;
constexpr int32_t kDashAnimation = 9;
constexpr int32_t kRecoverAnimation = 10;
// The kinds of enemy whose height is halved for the dash.
constexpr int32_t kHalvedKinds[] = {0, 1, 5};
// The recovery count at which the normal height comes back first.
constexpr int16_t kRecoverHeightCount = 3;

// The low half of a working word, where the tackle keeps a halfword.
int16_t low_half(EnemyRecord enemy, int32_t word) { return static_cast<int16_t>(enemy.vars(word).get()); }

}  // namespace

// Aims once, at where the player stands now. None of the later steps writes yaw again, so the dash
// keeps the NPC's heading and does not track the player.
void tackle_windup_start(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, NpcAiSettings,
                         AiTerritoryView) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  const PlayerRecord player = player_record_ptr(rdram);
  npc.animation() = static_cast<uint32_t>(enemy.animation(kWindupAnimation).get());
  npc.state_timer() = low_half(enemy, kTackleWindupWord);
  npc.yaw() = call::angle_to_point(rdram, npc.pos().x(), npc.pos().z(), player.pos_x(), player.pos_z());
  ai_state(script) = kTackleWindup;
}

// Holds the wind-up through two waits, first the countdown and then the turn, and only then
// prepares everything the dash reads: speed, height and length.
void tackle_windup_step(guest::Rdram rdram, const TackleWindupCopy& copy, ScriptInstance script, NpcAiSettings settings,
                        AiTerritoryView) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  // A timer of 1 drops to 0 and falls through to the turn check in the same call. Once at 0 it is
  // left alone, so later calls go straight to that check.
  if (npc.state_timer() > 0) {
    npc.state_timer() = static_cast<int16_t>(npc.state_timer() - 1);
    if (npc.state_timer() > 0)
      return;
  }
  if (npc.turn_angle() != 0)
    return;
  npc.animation() = static_cast<uint32_t>(enemy.animation(kDashAnimation).get());
  // Must be set before the dash length is worked out, which divides by it.
  npc.move_speed() = settings.pursue_speed();
  // The half is taken from the stored height word, not from the NPC's current height, so repeated
  // tackles do not shrink it further.
  const int32_t kind = enemy.vars(kTackleKindWord);
  if (std::find(std::begin(kHalvedKinds), std::end(kHalvedKinds), kind) != std::end(kHalvedKinds))
    npc.collision_height() = static_cast<int16_t>(guest::divide(enemy.vars(kTackleHeightWord).get(), 2).quotient);
  const PlayerRecord player = player_record_ptr(rdram);
  const float distance = call::planar_distance(rdram, npc.pos().x(), npc.pos().z(), player.pos_x(), player.pos_z());
  const float frames = distance / npc.move_speed();
  // A distance of 100 at speed 4 gives 25 frames, to which the room's own addend is added before
  // truncation.
  const double length = static_cast<double>(frames) + guest::load<double>(rdram, copy.dash_addend);
  npc.state_timer() = static_cast<int16_t>(guest::trunc_w(length));
  // A player standing close would give a very short dash, so the length is raised to the enemy's
  // minimum.
  if (npc.state_timer() < enemy.vars(kTackleShortestDashWord))
    npc.state_timer() = low_half(enemy, kTackleShortestDashWord);
  // The full length is kept because the timer counts down; the dash step compares the two to find
  // its second call.
  enemy.vars(kTackleDashWord) = npc.state_timer();
  ai_state(script) = kTackleDash;
}

void tackle_dash_step(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, NpcAiSettings,
                      AiTerritoryView) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  // The second call of the dash, after the first step, is where the attack starts.
  if (npc.state_timer() == guest::sub32(enemy.vars(kTackleDashWord), 1)) {
    // With a length of 20 the first call sees 20 and leaves 19, which matches here on the second.
    // A length of 1 ends within its first call and never gets here.
    enemy.fixed_centre(0) = static_cast<int16_t>(guest::trunc_w(npc.pos().x().get()));
    enemy.fixed_centre(1) = static_cast<int16_t>(guest::trunc_w(npc.pos().y().get()));
    enemy.fixed_centre(2) = static_cast<int16_t>(guest::trunc_w(npc.pos().z().get()));
    enemy.fixed_centre_on() = 1;
  }
  // The probe's corrected point is not used: only the step below moves the NPC.
  guest::Frame frame(rdram);
  const Vec3f probe = frame.alloc<Vec3f>();
  probe.set(npc.pos().x(), npc.pos().y(), npc.pos().z());
  const bool wall = call::npc_test_move_wall(rdram, npc.collision_mask(), probe.x().address(), probe.y().address(),
                                             probe.z().address(), npc.move_speed(), npc.yaw(),
                                             static_cast<float>(npc.collision_height()),
                                             static_cast<float>(npc.collision_diameter())) != 0;
  if (!wall)
    call::npc_move_along_heading(rdram, npc, npc.move_speed(), npc.yaw());
  // The dash ends when the timer runs out or at once on a wall, whatever time is left.
  if (npc.state_timer() > 0) {
    npc.state_timer() = static_cast<int16_t>(npc.state_timer() - 1);
    if (npc.state_timer() > 0 && !wall)
      return;
  }
  enemy.fixed_centre_on() = 0;
  npc.animation() = static_cast<uint32_t>(enemy.animation(kRecoverAnimation).get());
  // Recovery counts up from 0, and a dash cut short by a wall still has time on the timer.
  npc.state_timer() = 0;
  ai_state(script) = kTackleRecover;
}

void tackle_recover_step(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, NpcAiSettings,
                         AiTerritoryView) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  npc.state_timer() = static_cast<int16_t>(npc.state_timer() + 1);
  if (npc.state_timer() == kRecoverHeightCount)
    npc.collision_height() = low_half(enemy, kTackleHeightWord);
  if (npc.state_timer() >= enemy.vars(kTackleRecoverWord)) {
    // Written again for a recovery shorter than kRecoverHeightCount: with a length of 2 the check
    // above never matches.
    npc.collision_height() = low_half(enemy, kTackleHeightWord);
    ai_state(script) = kAiRoamBegin;
  }
}

}  // namespace game
