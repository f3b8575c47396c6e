// The avoid-player behaviour's root, one body for the copies of every room that has such
// NPCs: the base enemy states, and after noticing the player the room's own flight.

#include <array>

#include "calls/game_states.h"
#include "guest/frame.h"
#include "room_npc_6/avoid_player.h"
#include "room_npc_6/room_ai_frame.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

constexpr float kAvoidPlayerHeightBand = 100.0f;

// A handler of the dispatch: a base state's at its address, or the room's own copy.
struct AvoidHandler {
  guest::addr_t base;
  guest::addr_t AvoidPlayerRootCopy::*own;
};
// The handlers of a state; the second, where there is one, runs right after the first.
struct AvoidState {
  AvoidHandler first, second;
};

constexpr AvoidHandler kNone{0, nullptr};
constexpr std::array<AvoidState, 15> kAvoidStates = {{
    {{call::enemy_ai_roam_begin.address, nullptr}, {call::enemy_ai_roam.address, nullptr}},      // 0
    {{call::enemy_ai_roam.address, nullptr}, kNone},                                             // 1
    {{call::enemy_ai_pause_begin.address, nullptr}, {call::enemy_ai_pause.address, nullptr}},    // 2
    {{call::enemy_ai_pause.address, nullptr}, kNone},                                            // 3
    {kNone, kNone}, {kNone, kNone}, {kNone, kNone}, {kNone, kNone}, {kNone, kNone}, {kNone, kNone},  // 4-9
    {{call::enemy_ai_notice_begin.address, nullptr}, {call::enemy_ai_notice.address, nullptr}},  // 10
    {{call::enemy_ai_notice.address, nullptr}, kNone},                                           // 11
    {{0, &AvoidPlayerRootCopy::flee_start}, {0, &AvoidPlayerRootCopy::flee_step}},               // 12
    {{0, &AvoidPlayerRootCopy::flee_step}, kNone},                                               // 13
    {{0, &AvoidPlayerRootCopy::give_up_wait}, kNone},                                            // 14
}};

}  // namespace

int32_t AvoidPlayerAI_Main(guest::Rdram rdram, const AvoidPlayerRootCopy& copy, ScriptInstance script,
                           bool isInitialCall) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  ScriptArgs args(script);
  const NpcAiSettings settings(rdram, args.next_address());
  const EnemyTerritoryRecord territory(rdram, enemy.territory());
  guest::Frame frame(rdram);
  const AiTerritoryView view = frame.alloc<AiTerritoryView>();
  build_territory_view(view, territory, kAvoidPlayerHeightBand);

  if (isInitialCall || (enemy.ai_flags() & kEnemyAiRestartWaiting) != 0)
    room_ai_standard_setup(script, enemy, npc, territory.airborne(), RoomAiSetupClear::kSuspendOnly);

  const uint32_t state = static_cast<uint32_t>(ai_state(script).get());
  if (state == kAiWaitResume) {
    guest::call_pointer<void(ScriptInstance)>(rdram, call::enemy_ai_wait_resume.address, script);
  } else if (state < kAvoidStates.size()) {
    for (const AvoidHandler& handler : {kAvoidStates[state].first, kAvoidStates[state].second}) {
      const guest::addr_t address = handler.own != nullptr ? copy.*handler.own : handler.base;
      if (address != 0)
        guest::call_pointer<void(ScriptInstance, NpcAiSettings, AiTerritoryView)>(rdram, address, script, settings,
                                                                                  view);
    }
  }
  return kScriptBlocked;
}

}  // namespace game
