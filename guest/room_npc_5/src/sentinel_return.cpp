// The sentinel's flight home: 30, its set-up, and 31, the bobbing flight to the territory's
// centre with a look for the player, ending in a pause.

#include "behaviour_steps.h"
#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "guest/arith.h"
#include "room_npc_1/flying_roam.h"
#include "room_npc_5/sentinel_behaviour.h"

namespace game {

namespace {

// Flies the sentinel back to its territory's centre. The start step sets the speed, the bob phase
// and a grace count, which the flight step then uses on each call: it sets the height, looks for
// the player when the count has run out, and moves towards the centre. Seeing the player leads to
// the aiming state; coming close to the centre leads to a pause.
constexpr double kReturnSpeedFactor = 2.0;
constexpr int32_t kReturnGrace = 30;  // frames before the first look for the player
constexpr float kReturnProbeLength = 1000.0f;
constexpr int32_t kReturnBobStep = 12;  // degrees a frame
constexpr double kReturnLookScale = 0.5;
constexpr int32_t kReturnEmoteFrames = 12;
constexpr int32_t kNoticedSound = 0x2F4;
constexpr uint32_t kNoticedSoundFlags = 0x200000;
constexpr int32_t kPauseCountDraw = 1000;  // the pause's periods: a draw by 3, plus 2

}  // namespace

void sentinel_ai_return_start(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script,
                              NpcAiSettings settings, AiTerritoryView) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  enemy.vars(kSentinelFlags) &= ~kSentinelHoldsPlayer;
  npc.flags() &= ~kNpcTurnWithoutFlip;
  npc.move_speed() = static_cast<float>(static_cast<double>(settings.roam_speed()) * kReturnSpeedFactor);
  // Phase 0 has sine 0, so the first flight call adds no bob to the hover height.
  enemy.vars(kFlyingBobPhase) = 0;
  enemy.vars(kFlyingStoredHeight) = flying_height_word(npc.pos().y());
  ai_counter(script) = kReturnGrace;
  ai_state(script) = kSentinelReturn;
}

void sentinel_ai_return_step(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script,
                             NpcAiSettings settings, AiTerritoryView view) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  const float amplitude = flying_height(enemy.vars(kFlyingBobAmplitude));
  const float hover = flying_height(enemy.vars(kFlyingCruiseHeight));
  const float fallback = flying_height(enemy.vars(kFlyingBaseLevel)) + hover;
  const float s = call::sine_degrees(rdram, static_cast<float>(enemy.vars(kFlyingBobPhase).get()));
  const FloorProbe floor =
      flying_probe_floor(rdram, npc, npc.pos().x(), npc.pos().y(), npc.pos().z(), kReturnProbeLength);
  // Without a floor in reach, the stored base level replaces the probed floor height, so the bob
  // goes on over a gap.
  npc.pos().y() = floor.hit ? (hover + floor.height) + amplitude * s : amplitude * s + fallback;
  // The phase moves on after its use. At 12 degrees a call, one bob takes 30 calls.
  enemy.vars(kFlyingBobPhase) = guest::trunc_w(
      call::wrap_angle_360(rdram, static_cast<float>(guest::add32(enemy.vars(kFlyingBobPhase), kReturnBobStep))));

  // The start step's 30 gives 30 calls without a look, and the first look comes on the next.
  const int32_t countdown = ai_counter(script);
  if (countdown > 0) {
    ai_counter(script) = countdown - 1;
  } else {
    ai_counter(script) = settings.detect_interval();
    const float radius = static_cast<float>(static_cast<double>(settings.roam_radius()) * kReturnLookScale);
    const float ahead = static_cast<float>(static_cast<double>(settings.roam_look_ahead()) * kReturnLookScale);
    if (call::enemy_ai_sees_player(rdram, view, enemy, radius, ahead, 0) != 0) {
      steps::show_emote(rdram, npc, 0, kReturnEmoteFrames);
      call::enemy_ai_play_sound(rdram, npc, kNoticedSound, kNoticedSoundFlags);
      // Keeps the height at which the player was noticed as the target height for the aiming
      // state.
      npc.target().y() = npc.pos().y();
      ai_state(script) = kSentinelAim;
      return;
    }
    // The looking call counts as part of the interval. With an interval of 10 the counter drops to
    // 9, nine calls bring it to 0, and the next look comes ten calls after this one.
    ai_counter(script) -= 1;
  }
  // While a turn is under way the sentinel bobs and looks but does not move forward.
  if (npc.turn_angle() != 0)
    return;
  const EnemyTerritoryRecord territory(rdram, enemy.territory());
  const float cx = static_cast<float>(territory.centre(0).get());
  const float cz = static_cast<float>(territory.centre(2).get());
  const float heading = call::angle_to_point(rdram, npc.pos().x(), npc.pos().z(), cx, cz);
  npc.yaw() = heading;
  call::npc_move_along_heading(rdram, npc, npc.move_speed(), heading);
  const float distance = call::planar_distance(rdram, npc.pos().x(), npc.pos().z(), cx, cz);
  // Arrival is within two steps of the centre, measured after the move, so the flight need not hit
  // the point exactly. At speed 4, a distance of 8 ends it.
  if (npc.move_speed() + npc.move_speed() >= distance) {
    const int32_t periods = call::random_number(rdram, kPauseCountDraw);
    ai_state(script) = kAiPauseBegin;
    // Gives 2, 3 or 4 periods; a draw of 7 leaves remainder 1 and gives 3.
    ai_counter(script) = periods % 3 + 2;
  }
}

}  // namespace game
