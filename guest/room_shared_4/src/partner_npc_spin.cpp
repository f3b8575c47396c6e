// The partner-NPC spin and timed move, one shared source of the town rooms that carry
// them.

#include "room_shared_4/partner_npc_spin.h"

#include "calls/game_states.h"
#include "calls/script_interpreter.h"
#include "script_interpreter/arguments.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {

namespace partner_npc_spin {

constexpr int32_t kPartnerNpcId = -4;  // the NPC the partner code makes for the follower
constexpr int32_t kSteps = 60;
constexpr float kSpinStep = 30.0f, kFullTurn = 360.0f, kStepDivisor = 60.0f;
constexpr int kCounter = 0;  // the scratch word that counts the calls down
// The scratch words of the move's steps along x, y and z.
constexpr int kStepX = 1, kStepY = 2, kStepZ = 3;
// The locals that hold the whole offset along x, y and z.
constexpr int32_t kOffsetX = 0, kOffsetY = 5, kOffsetZ = 1;

int32_t local_word(int32_t k) { return ScriptArgWord::variable(VarSpace::LocalWords, k).word; }

int32_t count_down(ScriptInstance script) {
  const int32_t left = static_cast<int32_t>(script.scratch(kCounter).get()) - 1;
  script.scratch(kCounter) = static_cast<uint32_t>(left);
  return left;
}

}  // namespace partner_npc_spin

int32_t SpinPartnerNpc(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool isInitialCall) {
  using namespace partner_npc_spin;
  const NpcRecord npc = call::find_npc_by_id(rdram, kPartnerNpcId);
  if (isInitialCall)
    script.scratch(kCounter) = static_cast<uint32_t>(kSteps);
  float angle = npc.yaw() + kSpinStep;
  if (angle >= kFullTurn)
    angle -= kFullTurn;
  npc.yaw() = angle;
  // 61 turns: the counter runs from 60 down to -1.
  return count_down(script) < 0 ? kScriptDoneGoOn : kScriptBlocked;
}

int32_t MovePartnerNpcBy(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool isInitialCall) {
  using namespace partner_npc_spin;
  const NpcRecord npc = call::find_npc_by_id(rdram, kPartnerNpcId);
  if (isInitialCall) {
    script.scratchFloats(kStepX) = call::evt_resolve_float(rdram, script, local_word(kOffsetX)) / kStepDivisor;
    script.scratchFloats(kStepY) = call::evt_resolve_float(rdram, script, local_word(kOffsetY)) / kStepDivisor;
    script.scratchFloats(kStepZ) = call::evt_resolve_float(rdram, script, local_word(kOffsetZ)) / kStepDivisor;
    script.scratch(kCounter) = static_cast<uint32_t>(kSteps);
  }
  npc.pos().x() = npc.pos().x() + script.scratchFloats(kStepX);
  npc.pos().y() = npc.pos().y() + script.scratchFloats(kStepY);
  npc.pos().z() = npc.pos().z() + script.scratchFloats(kStepZ);
  // 60 moves: the counter runs from 60 down to 0.
  return count_down(script) == 0 ? kScriptDoneGoOn : kScriptBlocked;
}

}  // namespace game
