// The flying pursue step, one body for the copies of every room that has flying NPCs:
// the dive at the player, re-aimed every few frames and stopped by the floor or the base
// level, then the climb back to the cruising height above the floor.

#include <cmath>

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "game_data/player_record.h"
#include "room_npc_1/flying_pursue.h"
#include "room_npc_1/flying_roam.h"

namespace game {

namespace {

// Flies one frame of an attack whose phase is held only in the sign of the vertical speed: below
// zero the NPC dives, from zero up it climbs. Each frame adds the acceleration, moves the NPC
// along its heading, then changes its height in one of the two ways. A dive stopped by the floor
// or base level has its speed set to 0, so a positive acceleration turns it into a climb on the
// next frame. The climb ends by setting the state back to roaming.
constexpr int32_t kClimbAnimation = 9;
constexpr float kClimbProbeLength = 1000.0f;

// The heading turned toward the player by at most the settings' turn.
void reaim_dive(guest::Rdram rdram, NpcRecord npc, NpcAiSettings settings) {
  npc.state_timer() = 0;
  const PlayerRecord player = player_record_ptr(rdram);
  const float target = call::angle_to_point(rdram, npc.pos().x(), npc.pos().z(), player.pos_x(), player.pos_z());
  const float turn = call::signed_angle_difference(rdram, npc.yaw(), target);
  const float cap = static_cast<float>(settings.pursue_turn().get());
  float heading = target;
  // With yaw 350, a turn of 30 and a cap of 10 the heading becomes 360, which wraps to 0. A turn
  // within the cap goes straight to the target.
  if (std::fabs(turn) > cap)
    heading = turn < 0.0f ? npc.yaw() - cap : npc.yaw() + cap;
  npc.yaw() = call::wrap_angle_360(rdram, heading);
}

void dive(guest::Rdram rdram, NpcRecord npc, NpcAiSettings settings, float base, float v) {
  npc.state_timer() = static_cast<int16_t>(npc.state_timer() + 1);
  // The frame's horizontal move is already done, so a new heading first counts on the next frame.
  if (npc.state_timer() >= settings.pursue_frames())
    reaim_dive(rdram, npc, settings);
  const float y = npc.pos().y();
  if ((npc.flags() & kNpcFlyingFixedLevel) != 0) {
    // With base 50, height 52 and speed -4 the step would reach 48, so the NPC is put at 50 and
    // stopped.
    if (y + v < base) {
      npc.pos().y() = base;
      npc.vertical_speed() = 0.0f;
    } else {
      npc.pos().y() = y + v;
    }
    return;
  }
  const float height = static_cast<float>(npc.collision_height());
  // The probe starts at the top of the body, so the reach is body height plus this frame's drop.
  // For height 24 and speed -4 it is 28: a floor 26 below the top would be passed, and the NPC
  // lands on it.
  const float reach = std::fabs(v) + height;
  const FloorProbe floor = flying_probe_floor(rdram, npc, npc.pos().x(), y + height, npc.pos().z(),
                                              static_cast<float>(static_cast<double>(reach) + 10.0));
  if (floor.hit) {
    if (reach >= floor.length) {
      npc.vertical_speed() = 0.0f;
      npc.pos().y() = floor.height;
    } else {
      npc.pos().y() = y + v;
    }
  } else if (height + (y - base) > std::fabs(v)) {
    npc.pos().y() = y + v;
  } else {
    // With no floor found, the dive goes on while the body's top stays above the base level; here
    // the NPC stops without taking the step.
    npc.vertical_speed() = 0.0f;
  }
}

void climb(guest::Rdram rdram, ScriptInstance script, EnemyRecord enemy, NpcRecord npc, float cruise, float v) {
  npc.pos().y() = npc.pos().y() + v;
  npc.animation() = static_cast<uint32_t>(enemy.animation(kClimbAnimation).get());
  enemy.fixed_centre_on() = 0;
  // A fixed-level NPC skips the probe and is treated as a miss, so its climb ends at the target
  // height instead.
  const FloorProbe floor =
      (npc.flags() & kNpcFlyingFixedLevel) != 0
          ? FloorProbe{false, 0.0f, 0.0f}
          : flying_probe_floor(rdram, npc, npc.pos().x(), npc.pos().y(), npc.pos().z(), kClimbProbeLength);
  if (floor.hit) {
    const float cruising = floor.height + cruise;
    // Floor 20 and cruise 60 give 80; a climb that reaches 81 is set back to 80 before roaming
    // begins.
    if (npc.pos().y() >= cruising) {
      npc.pos().y() = cruising;
      ai_state(script) = kAiRoamBegin;
    }
  } else if (npc.pos().y() >= npc.target().y()) {
    ai_state(script) = kAiRoamBegin;
  }
}

}  // namespace

void flying_ai_pursue_step(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script,
                           NpcAiSettings settings, AiTerritoryView) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  const float cruise = flying_height(enemy.vars(kFlyingCruiseHeight));
  const float base = flying_height(enemy.vars(kFlyingBaseLevel));
  // +0x14 is the vertical speed's change per frame, added here.
  npc.vertical_speed() = npc.jump_scale() + npc.vertical_speed();
  call::npc_move_along_heading(rdram, npc, npc.move_speed(), npc.yaw());
  // Starting at -6 with an acceleration of 0.5, the twelfth frame gives exactly 0 and already
  // counts as climbing.
  const float v = npc.vertical_speed();
  if (v >= 0.0f)
    climb(rdram, script, enemy, npc, cruise, v);
  else
    dive(rdram, npc, settings, base, v);
}

GUEST_COPY_COUNTS(kFlyingAiPursueStepCopies, kFlyingAiPursueStepCounts);
GUEST_COPY_FAMILY(kFlyingAiPursueStepCopies, flying_ai_pursue_step, kFlyingAiPursueStepSize)

}  // namespace game
