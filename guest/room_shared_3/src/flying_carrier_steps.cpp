// The flying carrier's roam and pause steps, one body each for the copies of both rooms
// with riders: the bob at the hover height above the floor, the look for the player and
// the reaction to it, and the roam's moves or the pause's legs.

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "game_data/effect_spawn.h"
#include "game_data/encounter_records.h"
#include "game_data/npc_record.h"
#include "guest/frame.h"
#include "room_npc_1/flying_roam.h"
#include "room_shared_3/flying_carrier.h"

namespace game {

namespace {

constexpr float kProbeLength = 1000.0f;
constexpr float kBobStep = 12.0f;  // degrees of the bob's phase a frame
// Option bit 0: the base height follows the floor, at most this much a moving frame.
constexpr int32_t kCarrierBaseFollowsFloor = 0x1;
constexpr float kBaseStep = 2.0f;
constexpr int32_t kNoticeSound = 0x2F4;
constexpr uint32_t kNoticeSoundFlags = 0x200000;
constexpr int32_t kNoticeEmoteFrames = 15;
constexpr int32_t kDraw = 1000;
// The pause: 2 to 4 legs, each after the first a half turn and 5 to 15 frames.
constexpr int32_t kLegChoices = 3, kFewestLegs = 2;
constexpr int32_t kLegFrameChoices = 11, kShortestLeg = 5;
constexpr float kLegTurn = 180.0f;

// The bob: the hover height above the floor under the NPC (or above its own height with
// no floor within reach) plus the amplitude along the phase, which moves on.
void bob(guest::Rdram rdram, NpcRecord npc, EnemyRecord enemy) {
  const float hover = flying_height(enemy.vars(kFlyingCruiseHeight));
  const float amplitude = flying_height(enemy.vars(kFlyingBobAmplitude));
  const FloorProbe floor = flying_probe_floor(rdram, npc, npc.pos().x(), npc.pos().y(), npc.pos().z(), kProbeLength);
  const int32_t phase = enemy.vars(kFlyingBobPhase);
  npc.pos().y() = floor.height + hover + amplitude * call::sine_degrees(rdram, static_cast<float>(phase));
  enemy.vars(kFlyingBobPhase) = guest::trunc_w(call::wrap_angle_360(rdram, static_cast<float>(phase) + kBobStep));
}

// The notice: the emote over the NPC and its sound.
void notice(guest::Rdram rdram, NpcRecord npc) {
  guest::Frame frame(rdram);
  effects::spawn_effect_10(rdram, 0, npc.address(), 0, static_cast<float>(npc.collision_height()), 1.0f, 2.0f, -20.0f,
                           kNoticeEmoteFrames, frame.bytes(4));
  call::enemy_ai_play_sound(rdram, npc, kNoticeSound, kNoticeSoundFlags);
}

void count_timer(NpcRecord npc) {
  if (npc.state_timer() > 0)
    npc.state_timer() = static_cast<int16_t>(npc.state_timer() - 1);
}

}  // namespace

void flying_carrier_ai_roam_step(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script,
                                 NpcAiSettings settings, AiTerritoryView view) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  float base = flying_height(enemy.vars(kFlyingStoredHeight));
  const float hover = flying_height(enemy.vars(kFlyingCruiseHeight));
  count_timer(npc);
  bob(rdram, npc, enemy);

  if (settings.detect_interval() >= 0) {
    if (ai_counter(script) <= 0) {
      ai_counter(script) = settings.detect_interval();
      if (call::enemy_ai_sees_player(rdram, view, enemy, settings.roam_radius(), settings.roam_look_ahead(), 0) != 0) {
        notice(rdram, npc);
        const FloorProbe floor =
            flying_probe_floor(rdram, npc, npc.pos().x(), npc.pos().y(), npc.pos().z(), kProbeLength);
        npc.target().y() = floor.height + hover;
        ai_state(script) = kAiPursueBegin;
        return;
      }
    }
    ai_counter(script) = guest::sub32(ai_counter(script), 1);
  }

  const EnemyTerritoryRecord territory(rdram, enemy.territory());
  const float centre_x = static_cast<float>(territory.centre(0).get());
  const float centre_z = static_cast<float>(territory.centre(2).get());
  if (call::is_outside_territory(rdram, territory.shape(), centre_x, centre_z, npc.pos().x(), npc.pos().z(),
                                 static_cast<float>(territory.size_x().get()),
                                 static_cast<float>(territory.size_z().get())) != 0)
    npc.yaw() = call::angle_to_point(rdram, npc.pos().x(), npc.pos().z(), centre_x, centre_z);
  if (npc.turn_angle() != 0)
    return;

  if (npc.state_timer() > 0) {
    call::npc_move_along_heading(rdram, npc, npc.move_speed(), npc.yaw());
    if ((enemy.vars(kFlyingHeightFlags) & kCarrierBaseFollowsFloor) != 0) {
      const FloorProbe floor = flying_probe_floor(rdram, npc, npc.pos().x(), base, npc.pos().z(), kProbeLength);
      const float target = floor.height + hover;
      if (target - base > kBaseStep)
        base = base + kBaseStep;
      else if (target - base < -kBaseStep)
        base = base - kBaseStep;
      else
        base = target;
      enemy.vars(kFlyingStoredHeight) = flying_height_word(base);
    }
    if (npc.state_timer() > 0)
      return;
  }

  ai_state(script) = kAiPauseBegin;
  ai_counter(script) = call::random_number(rdram, kDraw) % kLegChoices + kFewestLegs;
  if (settings.pause_after_roam() <= 0 || settings.roam_frames() <= 0)
    ai_state(script) = kAiRoamBegin;
}

void flying_carrier_ai_pause_step(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script,
                                  NpcAiSettings settings, AiTerritoryView view) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  count_timer(npc);
  bob(rdram, npc, enemy);

  if (call::enemy_ai_sees_player(rdram, view, enemy, settings.chase_radius(), settings.chase_look_ahead(), 1) != 0) {
    notice(rdram, npc);
    ai_state(script) = kAiPursueBegin;
    return;
  }
  if (npc.turn_angle() != 0 || npc.state_timer() > 0)
    return;
  ai_counter(script) = guest::sub32(ai_counter(script), 1);
  if (ai_counter(script) <= 0) {
    ai_state(script) = kAiRoamBegin;
    return;
  }
  npc.yaw() = call::wrap_angle_360(rdram, npc.yaw() + kLegTurn);
  npc.state_timer() = static_cast<int16_t>(call::random_number(rdram, kDraw) % kLegFrameChoices + kShortestLeg);
}

}  // namespace game
