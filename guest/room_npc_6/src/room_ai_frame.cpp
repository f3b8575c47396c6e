// The set-up steps the room behaviours' roots share.

#include "room_npc_6/room_ai_frame.h"

#include "room_npc_1/flying_roam.h"

namespace game {

namespace {

// Writes a fresh behaviour state for an NPC and stands it on the floor. The set-up stores plain
// roaming defaults first, then lets a pending suspend or start-in-pursuit request replace the
// state. Roots that also want the snap call it after the set-up.
constexpr float kSnapProbeLength = 100.0f;

}  // namespace

void room_ai_standard_setup(ScriptInstance script, EnemyRecord enemy, NpcRecord npc, int32_t territory_flag_word,
                            RoomAiSetupClear clear) {
  ai_state(script) = kAiRoamBegin;
  npc.state_timer() = 0;
  npc.flags() &= ~kNpcNoFloorHandling;
  npc.animation() = static_cast<uint32_t>(enemy.animation(0).get());
  if (territory_flag_word != 0) {
    npc.flags() |= kNpcNoDropToFloor;
    npc.flags() &= ~kNpcGravity;
  } else {
    npc.flags() &= ~kNpcNoDropToFloor;
    npc.flags() |= kNpcGravity;
  }
  const bool suspend = (enemy.ai_flags() & kEnemyAiRestartWaiting) != 0;
  // Under kSuspendOnly the pursuit bit is neither acted on nor cleared.
  const bool pursue = clear != RoomAiSetupClear::kSuspendOnly && (enemy.flags() & kEnemyStartsPursuing) != 0;
  if (suspend) {
    ai_state(script) = kAiWaitResume;
    ai_counter(script) = 0;
  } else if (pursue) {
    ai_state(script) = kAiPursueBegin;
  }
  if (clear == RoomAiSetupClear::kBoth || suspend)
    enemy.ai_flags() &= ~kEnemyAiRestartWaiting;
  // Under kActedOn with both bits set, suspend wins and the pursuit bit survives for a later
  // set-up.
  if (clear == RoomAiSetupClear::kBoth || (pursue && !suspend))
    enemy.flags() &= ~kEnemyStartsPursuing;
}

void room_ai_snap_to_floor(guest::Rdram rdram, NpcRecord npc) {
  // With y 50 and collision height 30 the probe starts at 80; without a hit y stays 50.
  const FloorProbe floor =
      flying_probe_floor(rdram, npc, npc.pos().x(), npc.pos().y() + static_cast<float>(npc.collision_height().get()),
                         npc.pos().z(), kSnapProbeLength);
  if (floor.hit)
    npc.pos().y() = floor.height;
}

}  // namespace game
