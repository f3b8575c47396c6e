// The avoid-player behaviour's own states: the flight's planning, the flight and the wait
// after losing the player, one body each for the copies of every room that has them.

#include <cmath>

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/player_movement.h"
#include "game_data/effect_spawn.h"
#include "game_data/player_record.h"
#include "guest/frame.h"
#include "room_npc_6/avoid_player.h"

namespace game {

namespace {

// Carries an NPC through the flight from the player, one script state per call. The flight's start
// draws a duration, turns the NPC away from the player and probes for walls, then hands over to
// the flight step. That step checks sight, moves and counts down, ending either in a fresh start
// or, with the player lost, in the wait that leads back to roaming. The NPC record's timer, yaw,
// speed and animation carry the plan from one state to the next, so the start must run before the
// step.
constexpr int32_t kFleeAnimation = 3;
constexpr int32_t kCorneredAnimation = 8;
constexpr int32_t kAvoidIdleAnimation = 0;
constexpr float kAwayOffset = 180.0f;
constexpr float kSideAngle = 35.0f;
constexpr double kProbeLengthFactor = 4.5;
constexpr double kCorneredLimitFactor = 1.5;
constexpr int16_t kCorneredFrames = 10;
constexpr uint8_t kCorneredSeesAhead = 0;  // along 270 minus the drawn heading
constexpr uint8_t kFleeSeesAlongYaw = 1;
constexpr float kFastSurfaceSpeed = 4.0f;
constexpr int32_t kAvoidLostEmoteKind = 2;
constexpr int32_t kAvoidLostEmoteFrames = 15;
constexpr int16_t kAvoidGiveUpFrames = 25;

// The yaw turned toward `heading` by at most the tuning's largest turn.
void capped_turn(guest::Rdram rdram, NpcRecord npc, NpcAiSettings settings, float heading) {
  // The signed difference takes the short way round and the sum is wrapped afterwards. With yaw
  // 355, heading 20 and a limit of 10, the turn is +25, so 365 is wrapped to 5.
  const float yaw = npc.yaw();
  const float turn = call::signed_angle_difference(rdram, yaw, heading);
  const float limit = static_cast<float>(settings.pursue_turn().get());
  float turned = heading;
  if (std::fabs(turn) > limit)
    turned = turn < 0.0f ? yaw - limit : yaw + limit;
  npc.yaw() = call::wrap_angle_360(rdram, turned);
}

// A wall probe from the NPC's place along `heading`; the point where it stopped, and
// whether a wall stopped it.
struct FleeProbe {
  bool hit;
  float x, z;
};
FleeProbe probe_flight(guest::Rdram rdram, NpcRecord npc, float length, float heading) {
  // The wall test works on guest addresses and moves the point it is given, so the NPC's position
  // is copied into a frame and the NPC itself stays put. The results are loaded before the frame
  // ends.
  guest::Frame frame(rdram);
  const guest::addr_t point = frame.bytes(12);
  guest::store<float>(rdram, point, npc.pos().x());
  guest::store<float>(rdram, point + 4, npc.pos().y());
  guest::store<float>(rdram, point + 8, npc.pos().z());
  const bool hit = call::npc_test_move_wall_stop(rdram, npc.collision_mask(), point, point + 4, point + 8, length,
                                                 heading, static_cast<float>(npc.collision_height().get()),
                                                 static_cast<float>(npc.collision_diameter().get())) != 0;
  return {hit, guest::load<float>(rdram, point), guest::load<float>(rdram, point + 8)};
}

float clearance(guest::Rdram rdram, NpcRecord npc, const FleeProbe& probe) {
  return call::planar_distance(rdram, npc.pos().x(), npc.pos().z(), probe.x, probe.z);
}

void set_avoid_animation(EnemyRecord enemy, NpcRecord npc, int32_t entry) {
  npc.animation() = static_cast<uint32_t>(enemy.animation(entry).get());
}

}  // namespace

void avoid_player_ai_flee_start(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script,
                                NpcAiSettings settings, AiTerritoryView view) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  // One half is fixed and the other drawn, so flights differ in length but keep a minimum. With
  // pursue_frames at 20, the timer is 10 plus a draw bounded by 11.
  const int32_t half = settings.pursue_frames() / 2;
  npc.state_timer() = static_cast<int16_t>(half + call::random_number(rdram, half + 1));
  set_avoid_animation(enemy, npc, kFleeAnimation);
  npc.move_speed() = settings.pursue_speed().get();
  const PlayerRecord player = player_record_ptr(rdram);
  // The angle points at the player, so half a turn is added: a player at 300 gives 480, wrapped to
  // 120.
  const float away = call::wrap_angle_360(
      rdram, call::angle_to_point(rdram, npc.pos().x(), npc.pos().z(), player.pos_x(), player.pos_z()) + kAwayOffset);
  capped_turn(rdram, npc, settings, away);

  const float speed = npc.move_speed();
  // The probe reaches further the faster the NPC flees: a speed of 2 looks 9 units ahead, and the
  // cornered limit below is then 3.
  const float length = static_cast<float>(kProbeLengthFactor * static_cast<double>(speed));
  const FleeProbe straight = probe_flight(rdram, npc, length, away);
  if (straight.hit) {
    const float k1 = clearance(rdram, npc, straight);
    const FleeProbe plus = probe_flight(rdram, npc, length, call::wrap_angle_360(rdram, away + kSideAngle));
    const float k2 = plus.hit ? clearance(rdram, npc, plus) : 0.0f;
    const FleeProbe minus = probe_flight(rdram, npc, length, call::wrap_angle_360(rdram, away - kSideAngle));
    const float k3 = minus.hit ? clearance(rdram, npc, minus) : 0.0f;
    const double limit = kCorneredLimitFactor * static_cast<double>(speed);
    // Being cornered takes both short clearances on all three headings and a player in sight. With
    // the limit at 3, walls at 1, 2 and 2.5 qualify, but if the player isn't seen the NPC still
    // picks a heading and runs.
    const bool closed = k1 < limit && k2 < limit && k3 < limit;
    if (closed && call::enemy_ai_sees_player(rdram, view, enemy, settings.roam_radius(), settings.roam_look_ahead(),
                                             kCorneredSeesAhead) != 0) {
      npc.state_timer() = kCorneredFrames;
      set_avoid_animation(enemy, npc, kCorneredAnimation);
    } else {
      // Toward the probe with strictly the most room, the other two unequal; else away.
      const auto toward = [&](const FleeProbe& p) {
        return call::angle_to_point(rdram, npc.pos().x(), npc.pos().z(), p.x, p.z);
      };
      float heading = away;
      if ((k1 > k2 && k2 > k3) || (k1 > k3 && k3 > k2))
        heading = toward(straight);
      else if ((k2 > k1 && k1 > k3) || (k2 > k3 && k3 > k1))
        heading = toward(plus);
      else if ((k3 > k1 && k1 > k2) || (k3 > k2 && k2 > k1))
        heading = toward(minus);
      // This turn starts from the yaw the first capped turn has already written, so one start can
      // turn the NPC by up to twice the limit. With a limit of 10, yaw 0 can become 10 and then
      // 20.
      capped_turn(rdram, npc, settings, heading);
    }
  }
  // Cornered or running, the next state is the same; the step tells the two apart by the animation
  // set above.
  ai_state(script) = kAvoidPlayerFlee;
}

void avoid_player_ai_flee_step(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script,
                               NpcAiSettings settings, AiTerritoryView view) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  // Sight is tested before anything moves, so the frame that loses the player neither advances the
  // NPC nor counts the flight timer.
  if (call::enemy_ai_sees_player(rdram, view, enemy, settings.chase_radius(), settings.chase_look_ahead(),
                                 kFleeSeesAlongYaw) == 0) {
    guest::Frame frame(rdram);
    // The effect call wants a guest address as its last argument; nothing reads the slot
    // afterwards.
    const guest::addr_t emote = frame.bytes(4);
    effects::spawn_effect_10(rdram, kAvoidLostEmoteKind, npc.address(), 0, static_cast<float>(npc.collision_height()),
                             1.0f, 2.0f, -20.0f, kAvoidLostEmoteFrames, emote);
    npc.state_timer() = kAvoidGiveUpFrames;
    set_avoid_animation(enemy, npc, kAvoidIdleAnimation);
    ai_state(script) = kAvoidPlayerGiveUpWait;
    return;
  }
  // The cornered animation doubles as the stand-still flag. An enemy whose entries 3 and 8 held
  // the same animation would stay in place during an ordinary flight too.
  if (npc.animation() != static_cast<uint32_t>(enemy.animation(kCorneredAnimation).get())) {
    call::npc_surface_spawn_fx(rdram, npc, npc.move_speed() >= kFastSurfaceSpeed ? 1 : 0);
    call::npc_move_along_heading(rdram, npc, npc.move_speed(), npc.yaw());
  }
  // The state changes on the call that finds the timer already at zero: a cornered NPC's 10 frames
  // are ten calls counting down, and the eleventh plans again.
  if (npc.state_timer() > 0)
    npc.state_timer() = static_cast<int16_t>(npc.state_timer() - 1);
  else
    ai_state(script) = kAiPursueBegin;
}

void avoid_player_ai_give_up_wait(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, NpcAiSettings,
                                  AiTerritoryView) {
  const NpcRecord npc = call::find_npc_by_id(rdram, ai_enemy(script).npc_id());
  // Counting comes before the test, so 25 ends on the 25th call. The test is for exactly zero, so
  // whoever enters this state must first set a positive timer.
  npc.state_timer() = static_cast<int16_t>(npc.state_timer() - 1);
  if (npc.state_timer() == 0)
    ai_state(script) = kAiRoamBegin;
}

}  // namespace game
