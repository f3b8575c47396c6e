// The Devod Ezavo's root, one body for the copies of its three rooms: the records, the
// territory view, the first call's set-up and the handlers of the state, each its room's
// copy at the address the row names. The root holds nothing while the enemy is suspended.

#include <array>

#include "calls/game_states.h"
#include "guest/frame.h"
#include "room_npc_6/devod_ezavo_hopping.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

constexpr float kDevodEzavoHeightBand = 100.0f;

// The handlers of a state: the second, where there is one, runs right after the first
// whatever state the first has left.
struct DevodEzavoState {
  guest::addr_t DevodEzavoRootCopy::*first;
  guest::addr_t DevodEzavoRootCopy::*second;
};

using DevodCopy = DevodEzavoRootCopy;
constexpr std::array<DevodEzavoState, 15> devod_ezavo_states() {
  std::array<DevodEzavoState, 15> states{};
  states[kAiRoamBegin] = {&DevodCopy::roam_start, &DevodCopy::roam_step};
  states[kAiRoam] = {&DevodCopy::roam_step, nullptr};
  states[kAiPauseBegin] = {&DevodCopy::pause_start, &DevodCopy::pause_step};
  states[kAiPause] = {&DevodCopy::pause_step, nullptr};
  states[kAiPursueBegin] = {&DevodCopy::pursue_start, &DevodCopy::pursue_step};
  states[kAiPursue] = {&DevodCopy::pursue_step, nullptr};
  states[kAiLoseTrack] = {&DevodCopy::countdown, nullptr};
  return states;
}
constexpr std::array<DevodEzavoState, 15> kDevodEzavoStates = devod_ezavo_states();

}  // namespace

int32_t DevodEzavoAI_Main(guest::Rdram rdram, const DevodEzavoRootCopy& copy, ScriptInstance script,
                          bool isInitialCall) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  ScriptArgs args(script);
  const NpcAiSettings settings(rdram, args.next_address());
  guest::Frame frame(rdram);
  const AiTerritoryView view = frame.alloc<AiTerritoryView>();
  build_territory_view(view, EnemyTerritoryRecord(rdram, enemy.territory()), kDevodEzavoHeightBand);

  // The set-up leaves the animation and the territory's floor word alone.
  if (isInitialCall) {
    npc.state_timer() = 0;
    npc.flags() = (npc.flags() & ~(kNpcNoFloorHandling | kNpcGravity)) | kNpcNoDropToFloor;
    ai_counter(script) = 0;
    ai_state(script) = kAiRoamBegin;
    if ((enemy.flags() & kEnemyStartsPursuing) != 0) {
      ai_state(script) = kAiPursueBegin;
      enemy.flags() &= ~kEnemyStartsPursuing;
    }
  }

  const uint32_t state = static_cast<uint32_t>(ai_state(script).get());
  if (state < kDevodEzavoStates.size() && kDevodEzavoStates[state].first != nullptr) {
    using Handler = void(ScriptInstance, NpcAiSettings, AiTerritoryView);
    const DevodEzavoState& entry = kDevodEzavoStates[state];
    guest::call_pointer<Handler>(rdram, copy.*entry.first, script, settings, view);
    if (entry.second != nullptr)
      guest::call_pointer<Handler>(rdram, copy.*entry.second, script, settings, view);
  }
  return kScriptBlocked;
}

GUEST_COPY_COUNTS(kDevodEzavoAIMainCopies, kDevodEzavoAIMainCounts);
GUEST_COPY_FAMILY(kDevodEzavoAIMainCopies, DevodEzavoAI_Main)

}  // namespace game
