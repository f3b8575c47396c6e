// The Zavirazovo's dive and climb, one body each for the copies of every room that has
// Zavirazovos.

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "game_data/player_record.h"
#include "guest/arith.h"
#include "room_npc_1/flying_roam.h"
#include "room_npc_6/zavirazovo.h"

namespace game {

namespace {

// Carries the dive from its set-up through a timed descent to a climb that ends at cruising
// height. The three steps share the NPC's vertical speed, with jump_scale as its acceleration, and
// the yaw chosen at the start. The dive start must run first, since it loads the speeds, timer and
// heading that the dive step uses, and the dive step in turn loads those of the climb.
constexpr float kDiveVerticalSpeed = -5.0f;
constexpr float kDiveAcceleration = 0.15f;
constexpr float kDiveSpeed = 7.0f;
constexpr int16_t kDiveFrames = 12;
constexpr int32_t kDiveSound = 0x2C1;
constexpr int32_t kDiveAnimation = 9;
constexpr float kClimbAcceleration = 0.3f;
constexpr float kClimbSpeed = 3.0f;
constexpr int32_t kClimbAnimation = 10;
constexpr float kClimbProbeLength = 1000.0f;
constexpr double kCruiseHundredths = 100.0;
constexpr int16_t kHoverFrames = 10;
constexpr int32_t kHoverAnimation = 11;

void set_zavirazovo_animation(EnemyRecord enemy, NpcRecord npc, int32_t entry) {
  npc.animation() = static_cast<uint32_t>(enemy.animation(entry).get());
}

// One frame of the vertical motion: the speed takes the acceleration, the height the speed.
void rise(NpcRecord npc) {
  // The speed changes before the height does, so the first dive frame drops 4.85, not 5. Over 12
  // frames the drop is 48.3 and the speed ends at -3.2.
  npc.vertical_speed() = npc.vertical_speed() + npc.jump_scale();
  npc.pos().y() = npc.pos().y() + npc.vertical_speed();
}

}  // namespace

void zavirazovo_ai_dive_start(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, NpcAiSettings,
                              AiTerritoryView) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  npc.vertical_speed() = kDiveVerticalSpeed;
  npc.jump_scale() = kDiveAcceleration;
  set_zavirazovo_animation(enemy, npc, kDiveAnimation);
  // Halved from the saved height rather than the current one, so repeated dives don't shrink it
  // further: a saved 40 gives 20 each time. The climb puts it back on reaching its target.
  npc.collision_height() = static_cast<int16_t>(enemy.vars(kZavirazovoSavedHeight) / 2);
  npc.move_speed() = kDiveSpeed;
  // The position where the dive begins is kept in whole units, cut toward zero (-10.7 becomes
  // -10). The flag set below stays on until the last dive frame clears it.
  enemy.fixed_centre(0) = static_cast<int16_t>(guest::trunc_w(npc.pos().x().get()));
  enemy.fixed_centre(1) = static_cast<int16_t>(guest::trunc_w(npc.pos().y().get()));
  enemy.fixed_centre(2) = static_cast<int16_t>(guest::trunc_w(npc.pos().z().get()));
  enemy.fixed_centre_on() = 1;
  call::enemy_ai_play_sound(rdram, npc, kDiveSound, 0);
  const PlayerRecord player = player_record_ptr(rdram);
  // The aim is taken once. The dive and the climb both keep this yaw, so a player who moves
  // afterwards is not followed.
  npc.yaw() = call::angle_to_point(rdram, npc.pos().x(), npc.pos().z(), player.pos_x(), player.pos_z());
  npc.state_timer() = kDiveFrames;
  ai_state(script) = kZavirazovoDive;
}

void zavirazovo_ai_dive_step(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, NpcAiSettings,
                             AiTerritoryView) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  rise(npc);
  call::npc_move_along_heading(rdram, npc, npc.move_speed(), npc.yaw());
  npc.state_timer() = static_cast<int16_t>(npc.state_timer() - 1);
  if (npc.state_timer() <= 0) {
    enemy.fixed_centre_on() = 0;
    // The climb starts from rest; without this the leftover downward speed would keep the NPC
    // sinking for its first frames.
    npc.vertical_speed() = 0.0f;
    npc.jump_scale() = kClimbAcceleration;
    npc.move_speed() = kClimbSpeed;
    set_zavirazovo_animation(enemy, npc, kClimbAnimation);
    ai_state(script) = kZavirazovoClimb;
  }
}

void zavirazovo_ai_climb_step(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, NpcAiSettings,
                              AiTerritoryView) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  rise(npc);
  // The cruise height is stored in hundredths, so 6000 means 60.0.
  const float cruise = static_cast<float>(
      static_cast<double>(static_cast<float>(enemy.vars(kFlyingCruiseHeight).get())) / kCruiseHundredths);
  call::npc_move_along_heading(rdram, npc, npc.move_speed(), npc.yaw());
  // Probed after the move, so the target follows the floor under the new position.
  const FloorProbe floor =
      flying_probe_floor(rdram, npc, npc.pos().x(), npc.pos().y(), npc.pos().z(), kClimbProbeLength);
  // With a floor at 20 and a cruise of 60 the target is 80; with no floor found, 60 is taken as
  // the height itself. Reaching the target exactly ends the climb, and any overshoot is kept.
  const float target = floor.hit ? floor.height + cruise : cruise;
  if (target > npc.pos().y())
    return;
  npc.state_timer() = kHoverFrames;
  set_zavirazovo_animation(enemy, npc, kHoverAnimation);
  npc.collision_height() = static_cast<int16_t>(enemy.vars(kZavirazovoSavedHeight).get());
  ai_state(script) = kZavirazovoHover;
}

}  // namespace game
