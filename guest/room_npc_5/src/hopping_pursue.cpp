// The hopping behaviour's chase: 12, the launch of a hop at the player, and 13, its frames
// in the air up to the landing, where the chase goes on or the player is lost.

#include "behaviour_steps.h"
#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/player_movement.h"
#include "game_data/effect_spawn.h"
#include "game_data/player_record.h"
#include "guest/frame.h"
#include "room_npc_5/hopping_behaviour.h"

namespace game {

namespace {

constexpr int32_t kChaseLaunchDraw = 5;  // the launch speed: 10.0 + a whole draw of 0 to 5
constexpr double kChaseLaunchBase = 10.0;
constexpr int32_t kLandingDust = 2;
constexpr int32_t kLostEmote = 2;
constexpr int16_t kLostFrames = 25;

}  // namespace

// Launches one hop of the chase. The shared pursuit set-up runs first, so the speed, heading and
// state written after it are the ones that hold.
void hopping_ai_pursue_start(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script,
                             NpcAiSettings settings, AiTerritoryView view) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  call::enemy_ai_pursue_begin(rdram, script, settings, view);
  npc.flags() |= kNpcNoFloorHandling;
  const int32_t launch = call::random_number(rdram, kChaseLaunchDraw);
  // A draw of 0 gives 10.0. Losing 1.5 a frame, that hop climbs for 7 frames to 38.5 units, and
  // its speed is first negative, so that it can land, on the eighth.
  npc.vertical_speed() = static_cast<float>(kChaseLaunchBase + static_cast<double>(launch));
  npc.jump_scale() = steps::kHopGravity;
  const PlayerRecord player = player_record_ptr(rdram);
  // The heading is taken once, at launch. The step never aims again, so a player who moves during
  // the hop is only followed from the next one.
  npc.yaw() = call::angle_to_point(rdram, npc.pos().x(), npc.pos().z(), player.pos_x(), player.pos_z());
  npc.move_speed() = settings.pursue_speed();
  ai_state(script) = kAiPursue;
  steps::play_hop_sound(rdram, npc);
}

void hopping_ai_pursue_step(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script,
                            NpcAiSettings settings, AiTerritoryView view) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  // A wall sets the speed to 0, and it stays 0 until the next launch: the rest of the hop goes
  // straight up and down.
  if (npc.move_speed() > 0.0f) {
    guest::Frame frame(rdram);
    // The wall test takes addresses and may move the point it is given, so it gets a copy of the
    // position: x, y and z at offsets 0, 4 and 8.
    const guest::addr_t probe = frame.bytes(12);
    guest::store<float>(rdram, probe, npc.pos().x());
    guest::store<float>(rdram, probe + 4, npc.pos().y());
    guest::store<float>(rdram, probe + 8, npc.pos().z());
    if (call::npc_test_move_wall(rdram, npc.collision_mask(), probe, probe + 4, probe + 8, npc.move_speed(), npc.yaw(),
                                 static_cast<float>(npc.collision_height()),
                                 static_cast<float>(npc.collision_diameter())) != 0)
      npc.move_speed() = 0.0f;
    else
      call::npc_move_along_heading(rdram, npc, npc.move_speed(), npc.yaw());
  }

  // The floor is tested after the sideways move, at the spot the NPC has just reached, and before
  // the height changes, so a landing frame adds no further fall.
  if (!steps::land_hop(rdram, npc)) {
    steps::fly_hop(npc);
    return;
  }
  effects::spawn_effect_07(rdram, kLandingDust, npc.pos().x(), npc.pos().y(), npc.pos().z(), 0.0f, 0.0f);
  // Another hop is the default. Sight of the player is checked only on landing, so a chase is
  // never broken off in mid-air.
  ai_state(script) = kAiPursueBegin;
  if (call::enemy_ai_sees_player(rdram, view, enemy, settings.chase_radius(), settings.chase_look_ahead(), 1) == 0) {
    steps::show_emote(rdram, npc, kLostEmote, steps::kEmoteFrames);
    npc.state_timer() = kLostFrames;
    ai_state(script) = kAiLoseTrack;
  }
}

}  // namespace game
