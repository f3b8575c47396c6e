// The ring NPCs' set-ups and the clearing of their image effects.

#include "room_shared_9/ring_npcs.h"

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "game_states/npc_record.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

using NoCopy = guest::NoCopyValues;

constexpr int32_t kFirstRingNpc = 1, kLastRingNpc = 8, kRingCentreNpc = 0;
constexpr int16_t kRingStartTimer = 60;
constexpr float kRingRadius = 125.0f, kRingStartY = -875.0f;
constexpr int32_t kRingAngleStep = 45;
constexpr uint32_t kRingBlockSize = 4;
// The script's working words the room's ring update reads: its state and the NPC's angle.
constexpr int kRingState = 1, kRingAngle = 2;

}  // namespace

int32_t InitRingNpc(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  const NpcRecord npc = call::find_npc_by_id(rdram, script.ownerNpcId());
  const guest::addr_t block = call::game_alloc(rdram, kRingBlockSize);
  // The ring update's words of the NPC: its block at +0x20 and its radius at +0x10.
  npc.trail_buffer() = block;
  guest::store<uint32_t>(rdram, block, 0);
  npc.yaw() = 0.0f;
  npc.pos().x() = 0.0f;
  npc.pos().z() = 0.0f;
  npc.state_timer() = kRingStartTimer;
  npc.jump_distance() = kRingRadius;
  npc.pos().y() = kRingStartY;
  script.scratch(kRingState) = 0;
  return kScriptDoneGoOn;
}

int32_t LinkNpcToNpcZero(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  const int32_t id = script.ownerNpcId();
  const NpcRecord npc = call::find_npc_by_id(rdram, id);
  npc.trail_buffer() = call::find_npc_by_id(rdram, kRingCentreNpc).address();
  script.scratch(kRingAngle) = static_cast<uint32_t>(id * kRingAngleStep);
  npc.flags() |= kNpcKeepFacing;
  script.scratch(kRingState) = 0;
  return kScriptDoneGoOn;
}

void clear_ring_npcs_effect_param(guest::Rdram rdram, const NoCopy&) {
  for (int32_t id = kFirstRingNpc; id <= kLastRingNpc; ++id)
    call::find_npc_by_id(rdram, id).imgfx_flags() = 0;
}

}  // namespace game
