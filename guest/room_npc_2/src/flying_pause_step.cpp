// The flying behaviour's state 3, one body for every flying room's copy: the hover with
// its altitude bob, the look for the player, and the look-arounds of the pause.

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "game_data/effect_spawn.h"
#include "game_data/player_record.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "room_npc_1/flying_roam.h"
#include "room_npc_2/flying_behaviour.h"

namespace game {

namespace {

// Each call of the pause counts its timer down, sets the bobbing height and then looks for the
// player, whose discovery ends the pause at once. Otherwise, when the NPC has stopped turning and
// the timer is spent, one look-around is taken off the script's counter. At 0 the behaviour goes
// back to roaming; before that the NPC may turn half round and draws a new wait. The heights come
// from the enemy's variables, where the set-up has stored them as whole numbers.
constexpr float kPauseProbeLength = 1000.0f;
constexpr int32_t kPauseBobStep = 10;
constexpr int32_t kPauseNoticedSound = 0x2F4;
constexpr uint32_t kPauseNoticedSoundFlags = 0x200000;
constexpr int32_t kPauseNoticedEmoteFrames = 12;
constexpr uint16_t kPauseFacePlayerFirst = 0x1;  // of the enemy's behaviour flags
constexpr uint16_t kPauseNoHalfTurn = 0x10;
constexpr float kPauseHalfTurn = 180.0f;
constexpr int32_t kLookAroundShortest = 5;  // frames, plus a draw's remainder by 11
constexpr int32_t kLookAroundSpread = 11;

// The altitude bob about the floor below (or the base level), with the phase advanced.
void pause_bob(guest::Rdram rdram, EnemyRecord enemy, NpcRecord npc, float hover, float base) {
  const float amplitude = flying_height(enemy.vars(kFlyingBobAmplitude));
  const int32_t phase = enemy.vars(kFlyingBobPhase);
  const float s = call::sine_degrees(rdram, static_cast<float>(phase));
  // At a fixed level the probe is skipped and reported as a miss, which selects the base level
  // below.
  const FloorProbe floor =
      (npc.flags() & kNpcFlyingFixedLevel) != 0
          ? FloorProbe{false, 0.0f, 0.0f}
          : flying_probe_floor(rdram, npc, npc.pos().x(), npc.pos().y(), npc.pos().z(), kPauseProbeLength);
  // The height is set afresh from the sine, not added to, so the bob cannot drift. With a hover of
  // 50, a floor at 10, an amplitude of 4 and a sine of 1 it is 64.
  npc.pos().y() = floor.hit ? (hover + floor.height) + amplitude * s : amplitude * s + base;
  // At 10 degrees a call the bob takes 36 calls to come round.
  enemy.vars(kFlyingBobPhase) =
      guest::trunc_w(call::wrap_angle_360(rdram, static_cast<float>(guest::add32(phase, kPauseBobStep))));
}

bool pause_notices_player(guest::Rdram rdram, EnemyRecord enemy, NpcRecord npc, NpcAiSettings settings,
                          AiTerritoryView view) {
  // A hold-off of 3 skips the look in three calls, and the fourth looks again.
  if (enemy.vars(kFlyingDetectHoldOff) > 0) {
    enemy.vars(kFlyingDetectHoldOff) -= 1;
    return false;
  }
  const float top = npc.pos().y() + static_cast<float>(npc.collision_height());
  // A player 10 or more above the NPC's top is ruled out here, before the sight test is called.
  return static_cast<double>(top) + 10.0 > static_cast<double>(player_record_ptr(rdram).pos_y()) &&
         call::enemy_ai_sees_player(rdram, view, enemy, settings.chase_radius(), settings.chase_look_ahead(), 1) != 0;
}

}  // namespace

void flying_ai_pause_step(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, NpcAiSettings settings,
                          AiTerritoryView view) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  const float hover = flying_height(enemy.vars(kFlyingCruiseHeight));
  // The hover is already included, so pause_bob adds just the sine term to this level.
  const float base = flying_height(enemy.vars(kFlyingBaseLevel)) + hover;
  if (npc.state_timer() > 0)
    npc.state_timer() = static_cast<int16_t>(npc.state_timer() - 1);
  if (enemy.vars(kFlyingBobAmplitude) > 0)
    pause_bob(rdram, enemy, npc, hover, base);

  const uint16_t behaviour = EnemySettingsRecord(rdram, enemy.settings()).ai_flags();
  // This comes before the timer and turn tests, so a noticed player cuts short a wait or a turn.
  if (pause_notices_player(rdram, enemy, npc, settings, view)) {
    guest::Frame frame(rdram);
    const guest::addr_t emote = frame.bytes(4);
    effects::spawn_effect_10(rdram, 0, npc.address(), 0, static_cast<float>(npc.collision_height()), 1.0f, 2.0f, -20.0f,
                             kPauseNoticedEmoteFrames, emote);
    npc.target().y() = npc.pos().y();
    call::enemy_ai_play_sound(rdram, npc, kPauseNoticedSound, kPauseNoticedSoundFlags);
    ai_state(script) = (behaviour & kPauseFacePlayerFirst) != 0 ? kAiNoticeBegin : kAiPursueBegin;
    return;
  }
  if (npc.turn_angle() != 0 || npc.state_timer() > 0)
    return;
  ai_counter(script) -= 1;
  // A counter of 1 drops to 0 and ends the pause without another turn.
  if (ai_counter(script) <= 0) {
    ai_state(script) = kAiRoamBegin;
    return;
  }
  if ((behaviour & kPauseNoHalfTurn) == 0)
    npc.yaw() = call::wrap_angle_360(rdram, npc.yaw() + kPauseHalfTurn);
  // The remainder is 0 to 10, so the wait is 5 to 15; a draw of 25 leaves 3 and gives 8.
  npc.state_timer() = static_cast<int16_t>(kLookAroundShortest + call::random_number(rdram, 1000) % kLookAroundSpread);
}

}  // namespace game
