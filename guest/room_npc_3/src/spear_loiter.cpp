// The spear carrier's loiter, one body for every room's copy.

#include "room_npc_3/spear_loiter.h"
#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "game_data/effect_spawn.h"

namespace game {

namespace {

constexpr float kLoiterFacing = 270.0f;
constexpr float kTurnedFacing = 90.0f;
constexpr uint32_t kStandAnimation = 0x0042000F;
constexpr uint32_t kTurnAnimation = 0x00420010;
constexpr uint32_t kCloseAnimation = 0x00420003;
constexpr int32_t kStandFrames = 51;
constexpr int32_t kTurnAtFrame = 25;
constexpr int32_t kTurnFrames = 61;
constexpr int32_t kCloseFrames = 11;
constexpr int32_t kDraw = 100;            // random_number(100): 0 to 100
constexpr int32_t kStandBelow = 50;       // first choice: below, the standing routine
constexpr int32_t kFinishBelow = 90;      // closing choice: below, finished ...
constexpr int32_t kStandAgainBelow = 95;  // ... below, the standing routine again, else the turning one
constexpr int32_t kCloseEffectLife = 10;

}  // namespace

void RaderAzuAI_Loiter(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, NpcAiSettings,
                       AiTerritoryView) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = ai_npc(rdram, script);
  const guest::Field<int32_t> stage = enemy.vars(kLoiterStage);
  const guest::Field<int32_t> frames = enemy.vars(kLoiterFrames);
  if (stage == kLoiterChoose) {
    stage = call::random_number(rdram, kDraw) < kStandBelow ? kLoiterStandBegin : kLoiterTurnBegin;
    call::npc_set_angle_and_facing(rdram, npc, kLoiterFacing);
  }
  // A routine's or the pose's first call sets it up and runs on into its counting step.
  switch (stage.get()) {
    case kLoiterStandBegin:
      npc.animation() = kStandAnimation;
      stage = kLoiterStand;
      frames = 0;
      [[fallthrough]];
    case kLoiterStand:
      frames = frames + 1;
      if (frames >= kStandFrames)
        stage = kLoiterCloseBegin;
      break;
    case kLoiterTurnBegin:
      npc.animation() = kTurnAnimation;
      stage = kLoiterTurn;
      frames = 0;
      [[fallthrough]];
    case kLoiterTurn:
      frames = frames + 1;
      if (frames == kTurnAtFrame)
        npc.yaw() = kTurnedFacing;  // the sprite's facing stays as it was
      if (frames >= kTurnFrames)
        stage = kLoiterCloseBegin;
      break;
    case kLoiterCloseBegin:
      npc.animation() = kCloseAnimation;
      stage = kLoiterClose;
      frames = 0;
      effects::spawn_effect_28(rdram, 0, npc.pos().x(), npc.pos().y(), npc.pos().z(),
                               static_cast<float>(npc.collision_height()), 0.0f, kCloseEffectLife);
      [[fallthrough]];
    case kLoiterClose:
      frames = frames + 1;
      if (frames >= kCloseFrames) {
        const int32_t r = call::random_number(rdram, kDraw);
        stage = r < kFinishBelow ? kLoiterDone : r < kStandAgainBelow ? kLoiterStandBegin : kLoiterTurnBegin;
      }
      break;
    default:
      break;
  }
  if (stage == kLoiterDone)
    ai_state(script) = kAiRoamBegin;
}

}  // namespace game
