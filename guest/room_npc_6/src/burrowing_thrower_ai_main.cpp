// The burrowing thrower's root: the records, the territory view, the first call's set-up,
// the hold, and the handler of the state followed in the same frame by the one its table
// names when the first has just set that state (or whatever it set, for the pairs).

#include <array>

#include "calls/game_states.h"
#include "guest/frame.h"
#include "room_npc_6/burrowing_thrower.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

constexpr float kBurrowerHeightBand = 65.0f;
constexpr uint32_t kBurrowerAiFlags = 0x18;

// A state's handler and the one that may follow it: always (`always`), or when the first
// has just set `then`; -1 for none.
struct BurrowerState {
  guest::addr_t BurrowingThrowerRootCopy::*first;
  guest::addr_t BurrowingThrowerRootCopy::*second;
  int32_t then;
  bool always;
};

using B = BurrowingThrowerRootCopy;
constexpr BurrowerState kNoBurrowerState{nullptr, nullptr, -1, false};
constexpr std::array<BurrowerState, 22> burrower_states() {
  std::array<BurrowerState, 22> states{};
  states.fill(kNoBurrowerState);
  states[0] = {&B::roam_start, &B::roam_step, -1, true};
  states[1] = {&B::roam_step, nullptr, -1, false};
  states[12] = {&B::surface_start, &B::surface_step, -1, true};
  states[13] = {&B::surface_step, &B::check_player, 14, false};
  states[14] = {&B::check_player, &B::launch, 15, false};
  states[15] = {&B::launch, nullptr, -1, false};
  states[20] = {&B::burrow_start, nullptr, -1, false};
  states[21] = {&B::burrow_step, nullptr, -1, false};
  return states;
}
constexpr std::array<BurrowerState, 22> kBurrowerStates = burrower_states();

}  // namespace

int32_t RevudOduzAI_Main(guest::Rdram rdram, const BurrowingThrowerRootCopy& copy, ScriptInstance script,
                         bool isInitialCall) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  ScriptArgs args(script);
  const NpcAiSettings settings(rdram, args.next_address());
  guest::Frame frame(rdram);
  const AiTerritoryView view = frame.alloc<AiTerritoryView>();
  build_territory_view(view, EnemyTerritoryRecord(rdram, enemy.territory()), kBurrowerHeightBand);
  if (isInitialCall) {
    ai_state(script) = kAiRoamBegin;
    npc.state_timer() = 0;
    npc.flags() &= ~kNpcNoFloorHandling;
    enemy.ai_flags() |= kBurrowerAiFlags;
  }

  // Other code holds the behaviour with the enemy's hold bit and its suspend byte.
  if ((enemy.ai_flags() & kEnemyAiRestartWaiting) != 0) {
    if (enemy.suspend_countdown() != 0)
      return kScriptBlocked;
    enemy.ai_flags() &= ~kEnemyAiRestartWaiting;
  }

  const uint32_t state = static_cast<uint32_t>(ai_state(script).get());
  if (state < kBurrowerStates.size() && kBurrowerStates[state].first != nullptr) {
    const BurrowerState& entry = kBurrowerStates[state];
    using Handler = void(ScriptInstance, NpcAiSettings, AiTerritoryView);
    guest::call_pointer<Handler>(rdram, copy.*entry.first, script, settings, view);
    if (entry.second != nullptr && (entry.always || ai_state(script) == entry.then))
      guest::call_pointer<Handler>(rdram, copy.*entry.second, script, settings, view);
  }
  return kScriptBlocked;
}

GUEST_COPY_COUNTS(kRevudOduzAIMainCopies, kRevudOduzAIMainCounts);
GUEST_COPY_FAMILY(kRevudOduzAIMainCopies, RevudOduzAI_Main)

}  // namespace game
