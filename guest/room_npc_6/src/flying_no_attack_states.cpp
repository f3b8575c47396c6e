// The flying no-attack behaviour's own states: the follow above the player and the wait
// after losing the player, one body each for the copies of every room that has them.

#include "calls/game_states.h"
#include "game_data/effect_spawn.h"
#include "game_data/player_record.h"
#include "guest/frame.h"
#include "room_npc_1/flying_roam.h"
#include "room_npc_6/flying_no_attack.h"

namespace game {

namespace {

// Keeps a flying NPC hovering a little above the player while it follows, and makes it wait once
// the player is lost. Each follow step checks sight, moves along the current yaw, corrects the
// height against floor and player, and counts down to a new pursuit start. Losing the player sets
// up the timer and animation for the wait, which returns to roaming.
constexpr uint8_t kFollowSeesAlongYaw = 1;
constexpr double kFloorProbeMargin = 3.0;
constexpr double kAboveFloor = 1.0;
constexpr double kLowestAbovePlayer = 6.0;
constexpr float kHeightBandWidth = 4.0f;  // 6 to 10 above the player: the height is left alone
constexpr int32_t kLostEmoteKind = 2;
constexpr int32_t kLostEmoteFrames = 15;
constexpr int16_t kNoAttackGiveUpFrames = 30;
constexpr int32_t kDetectHoldOffFrames = 30;
constexpr int32_t kNoAttackIdleAnimation = 0;

}  // namespace

void flying_no_attack_ai_pursue_step(guest::Rdram rdram, const FlyingNoAttackPursueCopy& copy, ScriptInstance script,
                                     NpcAiSettings settings, AiTerritoryView view) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  if (call::enemy_ai_sees_player(rdram, view, enemy, settings.chase_radius(), settings.chase_look_ahead(),
                                 kFollowSeesAlongYaw) == 0) {
    guest::Frame frame(rdram);
    const guest::addr_t emote = frame.bytes(4);
    effects::spawn_effect_10(rdram, kLostEmoteKind, npc.address(), 0, static_cast<float>(npc.collision_height()), 1.0f,
                             2.0f, -20.0f, kLostEmoteFrames, emote);
    npc.state_timer() = kNoAttackGiveUpFrames;
    npc.animation() = static_cast<uint32_t>(enemy.animation(kNoAttackIdleAnimation).get());
    ai_state(script) = kFlyingNoAttackGiveUpWait;
    // The hold-off is only set here; neither this step nor the wait counts it down.
    enemy.vars(kFlyingDetectHoldOff) = kDetectHoldOffFrames;
    return;
  }

  call::npc_move_along_heading(rdram, npc, npc.move_speed(), npc.yaw());
  bool above_floor = false;
  float floor_height = 0.0f;
  // With the no-drop flag set the floor is ignored and the player's height alone decides.
  if ((npc.flags() & kNpcNoDropToFloor) == 0) {
    const float height = static_cast<float>(npc.collision_height().get());
    // The probe starts one body height up, so a hit shorter than that height means the floor is
    // above the NPC's own position. With height 20 and y 100 it starts at 120; a length of 15
    // finds the floor at 105 and lifts the NPC to 106.
    const FloorProbe floor = flying_probe_floor(rdram, npc, npc.pos().x(), npc.pos().y() + height, npc.pos().z(),
                                                static_cast<float>(static_cast<double>(height) + kFloorProbeMargin));
    above_floor = floor.hit && floor.length < height;
    floor_height = floor.height;
  }
  if (above_floor) {
    npc.pos().y() = static_cast<float>(static_cast<double>(floor_height) + kAboveFloor);
  } else {
    const float player_y = player_record_ptr(rdram).pos_y();
    // The error is measured from the band's lower edge. With the player at 50, an NPC at 70 has an
    // error of 14 and sinks by 14 times the room copy's factor; at 58 it stays.
    const float error = static_cast<float>(static_cast<double>(npc.pos().y().get()) -
                                           (static_cast<double>(player_y) + kLowestAbovePlayer));
    if (error < 0.0f || error > kHeightBandWidth)
      npc.pos().y() =
          static_cast<float>(static_cast<double>(npc.pos().y().get()) +
                             static_cast<double>(-error) * guest::load<double>(rdram, copy.height_follow_factor));
  }
  // The step that finds zero changes the state, one call after the countdown's last decrement.
  if (npc.state_timer() > 0)
    npc.state_timer() = static_cast<int16_t>(npc.state_timer() - 1);
  else
    ai_state(script) = kAiPursueBegin;
}

void flying_no_attack_ai_give_up_wait(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script,
                                      NpcAiSettings, AiTerritoryView) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  // A wait of 30 ends on the 30th call. A timer that arrives at zero goes to -1, ends the wait at
  // once and is put back to 0.
  npc.state_timer() = static_cast<int16_t>(npc.state_timer() - 1);
  if (npc.state_timer() <= 0) {
    // Cleared so that the roaming that follows begins with the bob phase at 0.
    enemy.vars(kFlyingBobPhase) = 0;
    npc.state_timer() = 0;
    ai_state(script) = kAiRoamBegin;
  }
}

}  // namespace game
