// The patrolling Riz Ere's root, one body for the copies of both rooms that have
// patrolling Riz Eres: its room's patrol handlers, and after a lost chase its room's own
// give-up states.

#include <array>

#include "calls/game_states.h"
#include "guest/frame.h"
#include "room_npc_3/patrol_behaviour.h"
#include "room_npc_6/rizere_behaviour.h"
#include "room_npc_6/room_ai_frame.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

constexpr float kRizErePatrolHeightBand = 65.0f;

// One step of a state's dispatch: the handler runs when `after` is kRunAlways or the state
// the step before it has just set; the first step that does not run ends the frame's chain.
constexpr int32_t kRunAlways = -1;
struct RizErePatrolStep {
  guest::addr_t RizErePatrolRootCopy::*handler;
  int32_t after;
};
using RizErePatrolSteps = std::array<RizErePatrolStep, 4>;

using RP = RizErePatrolRootCopy;
constexpr RizErePatrolStep kPatrolChain15{&RP::give_up_first_run, kRizEreGiveUpFirstRun};
constexpr RizErePatrolStep kPatrolChain16{&RP::give_up_second_run, kRizEreGiveUpSecondRun};
constexpr RizErePatrolStep kPatrolChain17{&RP::give_up_rest, kRizEreGiveUpRest};

// The pairs run their second handler whatever the first has set; the pursuit hands over
// to the give-up states only on the next frame. States without a row run nothing.
constexpr std::array<RizErePatrolSteps, 18> rizere_patrol_states() {
  std::array<RizErePatrolSteps, 18> states{};
  states[kAiRoamBegin] = {{{&RP::walk_start, kRunAlways}, {&RP::walk_step, kRunAlways}}};
  states[kAiRoam] = {{{&RP::walk_step, kRunAlways}}};
  states[kAiPauseBegin] = {{{&RP::pause_start, kRunAlways}, {&RP::pause_step, kRunAlways}}};
  states[kAiPause] = {{{&RP::pause_step, kRunAlways}}};
  states[kPatrolNextPoint] = {{{&RP::next_point, kRunAlways}}};
  states[kAiNoticeBegin] = {{{&RP::alert_hop_start, kRunAlways}, {&RP::alert_hop_step, kRunAlways}}};
  states[kAiNotice] = {{{&RP::alert_hop_step, kRunAlways}}};
  states[kAiPursueBegin] = {{{&RP::pursue_start, kRunAlways}, {&RP::pursue_step, kRunAlways}}};
  states[kAiPursue] = {{{&RP::pursue_step, kRunAlways}}};
  states[kRizEreGiveUpStart] = {{{&RP::give_up_start, kRunAlways}, kPatrolChain15, kPatrolChain16, kPatrolChain17}};
  states[kRizEreGiveUpFirstRun] = {{{&RP::give_up_first_run, kRunAlways}, kPatrolChain16, kPatrolChain17}};
  states[kRizEreGiveUpSecondRun] = {{{&RP::give_up_second_run, kRunAlways}, kPatrolChain17}};
  states[kRizEreGiveUpRest] = {{{&RP::give_up_rest, kRunAlways}}};
  return states;
}
constexpr std::array<RizErePatrolSteps, 18> kRizErePatrolStates = rizere_patrol_states();

}  // namespace

int32_t RizErePatrolAI_Main(guest::Rdram rdram, const RizErePatrolRootCopy& copy, ScriptInstance script,
                            bool isInitialCall) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  ScriptArgs args(script);
  const NpcAiSettings settings(rdram, args.next_address());
  const PatrolTerritory territory(rdram, enemy.territory());
  guest::Frame frame(rdram);
  const AiTerritoryView view = frame.alloc<AiTerritoryView>();
  build_patrol_territory_view(view, territory, kRizErePatrolHeightBand);

  // Unlike the wandering root's, this set-up leaves the start-in-pursuit bit set when a
  // suspend request chose the starting state.
  if (isInitialCall || (enemy.ai_flags() & kEnemyAiRestartWaiting) != 0) {
    room_ai_standard_setup(script, enemy, npc, territory.no_gravity(), RoomAiSetupClear::kActedOn);
    room_ai_snap_to_floor(rdram, npc);
  }

  const uint32_t state = static_cast<uint32_t>(ai_state(script).get());
  if (state == static_cast<uint32_t>(kAiWaitResume)) {
    guest::call_pointer<void(ScriptInstance)>(rdram, call::enemy_ai_wait_resume.address, script);
  } else if (state < kRizErePatrolStates.size()) {
    for (const RizErePatrolStep& step : kRizErePatrolStates[state]) {
      if (step.handler == nullptr || (step.after != kRunAlways && ai_state(script) != step.after))
        break;
      guest::call_pointer<void(ScriptInstance, NpcAiSettings, AiTerritoryView)>(rdram, copy.*(step.handler), script,
                                                                                settings, view);
    }
  }
  return kScriptBlocked;
}

}  // namespace game
