// The sentinel letting go: 16, the capture undone, 17, the climb to its hover height, 18,
// the wait before the flight home.

#include "behaviour_steps.h"
#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/hud_sprites.h"
#include "room_npc_1/flying_roam.h"
#include "room_npc_5/sentinel_behaviour.h"

namespace game {

namespace {

// Brings the sentinel from a broken-off capture to the point where it can fly home. The release
// start removes the capture's effect and sound in one call, the rise then climbs a fixed step per
// call until the hover height above the floor is reached, and the delay counts down what the rise
// left in the NPC's state timer. Each step selects the next through the script's state.
constexpr int32_t kClimbAnimation = 9;
constexpr int16_t kReleaseTimer = 20;
constexpr double kClimbStep = 2.5;
constexpr float kRiseProbeLength = 1000.0f;
constexpr int32_t kHomeEmote = 2;
constexpr int32_t kHomeEmoteFrames = 10;
constexpr int16_t kReturnDelayFrames = 10;

}  // namespace

void sentinel_ai_release_start(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, NpcAiSettings,
                               AiTerritoryView) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  enemy.vars(kSentinelFlags) &= ~kSentinelHoldsPlayer;
  // The descent applies effect 6 to this sprite on each call; effect 0 with zeros takes its place.
  call::npc_sprite_apply_imgfx_simple(rdram, npc.sprite_instance(), 0, 0, 0, 0, 0, 0);
  // The flag records that the capture sound is on, so the halt is made once and only for a sound
  // that was started.
  if ((enemy.vars(kSentinelFlags) & kSentinelCaptureSoundOn) != 0) {
    call::sound_halt(rdram, static_cast<int32_t>(kSentinelCaptureSound));
    enemy.vars(kSentinelFlags) &= ~kSentinelCaptureSoundOn;
  }
  npc.state_timer() = kReleaseTimer;
  npc.animation() = static_cast<uint32_t>(enemy.animation(kClimbAnimation).get());
  ai_state(script) = kSentinelRise;
}

void sentinel_ai_rise_step(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, NpcAiSettings,
                           AiTerritoryView) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  // The climb comes before the probe, so the floor is searched from the raised position.
  npc.pos().y() = static_cast<float>(static_cast<double>(npc.pos().y()) + kClimbStep);
  const float hover = flying_height(enemy.vars(kFlyingCruiseHeight));
  const float floor =
      flying_probe_floor(rdram, npc, npc.pos().x(), npc.pos().y(), npc.pos().z(), kRiseProbeLength).height;
  if (hover + floor > npc.pos().y())
    return;
  const EnemyTerritoryRecord territory(rdram, enemy.territory());
  npc.yaw() = call::angle_to_point(rdram, npc.pos().x(), npc.pos().z(), static_cast<float>(territory.centre(0).get()),
                                   static_cast<float>(territory.centre(2).get()));
  // Removes the overshoot of the last climb step. With floor 0 and hover 30, a y of 28 climbs to
  // 30.5 and is set back to 30.
  npc.pos().y() = floor + hover;
  steps::show_emote(rdram, npc, kHomeEmote, kHomeEmoteFrames);
  npc.state_timer() = kReturnDelayFrames;
  ai_state(script) = kSentinelReturnDelay;
}

void sentinel_ai_return_delay_step(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, NpcAiSettings,
                                   AiTerritoryView) {
  const NpcRecord npc = call::find_npc_by_id(rdram, ai_enemy(script).npc_id());
  npc.state_timer() = static_cast<int16_t>(npc.state_timer() - 1);
  // The timer starts at 10, so the tenth call reaches 0 and moves on.
  if (npc.state_timer() <= 0)
    ai_state(script) = kSentinelReturnBegin;
}

}  // namespace game
