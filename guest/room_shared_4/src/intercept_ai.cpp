// The intercept behaviour's root, one body for the copies of every room that has it: the
// records, the territory view, the start and the suspend request, and the handler of the
// state in its room's copy, chained from state 10 on while each moves to the next.

#include "calls/game_states.h"
#include "guest/frame.h"
#include "room_shared_4/intercept.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

constexpr float kInterceptHeightBand = 200.0f;

// The handlers of the chain, by state from 10 on.
constexpr guest::addr_t InterceptRootCopy::*kChain[] = {&InterceptRootCopy::reposition, &InterceptRootCopy::hold,
                                                        &InterceptRootCopy::act, &InterceptRootCopy::settle,
                                                        &InterceptRootCopy::recheck};

}  // namespace

int32_t InterceptAI_Main(guest::Rdram rdram, const InterceptRootCopy& copy, ScriptInstance script,
                         bool isInitialCall) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  ScriptArgs args(script);
  const NpcAiSettings settings(rdram, args.next_address());
  guest::Frame frame(rdram);
  const AiTerritoryView view = frame.alloc<AiTerritoryView>();
  build_territory_view(view, EnemyTerritoryRecord(rdram, enemy.territory()), kInterceptHeightBand);
  const auto handler = [&](guest::addr_t address) {
    guest::call_pointer<void(ScriptInstance, NpcAiSettings, AiTerritoryView)>(rdram, address, script, settings, view);
  };

  if (isInitialCall || (enemy.ai_flags() & kEnemyAiRestartWaiting) != 0) {
    ai_state(script) = kInterceptRest;
    npc.state_timer() = 0;
    npc.animation() = static_cast<uint32_t>(enemy.animation(0).get());
    enemy.vars(kInterceptPhaseWord) = 0;
    if ((enemy.ai_flags() & kEnemyAiRestartWaiting) != 0) {
      ai_state(script) = kAiWaitResume;
      ai_counter(script) = kInterceptRest;
      enemy.ai_flags() &= ~kEnemyAiRestartWaiting;
    }
  }

  const int32_t state = ai_state(script);
  if (state == kInterceptRest) {
    handler(copy.rest);
    handler(copy.watch);
  } else if (state == kInterceptWatch) {
    handler(copy.watch);
  } else if (state >= kInterceptReposition && state <= kInterceptRecheck) {
    for (int32_t step = state; step <= kInterceptRecheck; ++step) {
      handler(copy.*kChain[step - kInterceptReposition]);
      if (ai_state(script) != step + 1)
        break;
    }
  } else if (state == kAiWaitResume) {
    call::enemy_ai_wait_resume(rdram, script);
  }
  return kScriptBlocked;
}

}  // namespace game
