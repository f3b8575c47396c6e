// The patrolling melee guard's root, one body for both rooms' copies: the standard set-up
// and the melee phase, the melee trigger of every patrol state, and the dispatch to its
// room's patrol handler copies and the swing.

#include <array>

#include "calls/game_states.h"
#include "guest/frame.h"
#include "room_npc_3/patrol_behaviour.h"
#include "room_npc_6/room_ai_frame.h"
#include "room_npc_6/zadidi_melee.h"
#include "script_interpreter/native.h"

namespace game {

namespace zadidi_patrol_root {

constexpr float kHeightBand = 65.0f;

// A handler of the dispatch: the room's own copy, or the swing's state beside the root
// (which takes the script alone).
using Copy = ZadidiPatrolRootCopy;
struct Handler {
  guest::addr_t Copy::*own;
  void (*melee)(guest::Rdram, ScriptInstance);
};
constexpr Handler kWalkStart{&Copy::walk_start, nullptr};
constexpr Handler kWalkStep{&Copy::walk_step, nullptr};
constexpr Handler kPauseStart{&Copy::pause_start, nullptr};
constexpr Handler kPauseStep{&Copy::pause_step, nullptr};
constexpr Handler kNextPoint{&Copy::next_point, nullptr};
constexpr Handler kAlertHopStart{&Copy::alert_hop_start, nullptr};
constexpr Handler kAlertHopStep{&Copy::alert_hop_step, nullptr};
constexpr Handler kPursueStart{&Copy::pursue_start, nullptr};
constexpr Handler kPursueStep{&Copy::pursue_step, nullptr};
constexpr Handler kGiveUpWait{&Copy::give_up_wait, nullptr};
constexpr Handler kWindupStart{nullptr, &melee_ai_attack_start};
constexpr Handler kWindup{nullptr, &melee_ai_windup_step};
constexpr Handler kStrike{nullptr, &melee_ai_strike_step};
constexpr Handler kRecover{nullptr, &melee_ai_recover_step};

// One step of a state's dispatch: the handler runs when `after` is kAlways or the state
// the step before it has just set; the first step that does not run ends the chain.
constexpr int32_t kAlways = -1;
struct Step {
  const Handler* handler;
  int32_t after;
};
using Steps = std::array<Step, 4>;

constexpr Step kThenStrike{&kStrike, kMeleeStrike};
constexpr Step kThenRecover{&kRecover, kMeleeRecover};

// The pairs run their second handler whatever the first has set; the swing runs on only
// while each of its states has just set the next.
constexpr std::array<Steps, 34> patrol_states() {
  std::array<Steps, 34> states{};
  states[kAiRoamBegin] = {{{&kWalkStart, kAlways}, {&kWalkStep, kAlways}}};
  states[kAiRoam] = {{{&kWalkStep, kAlways}}};
  states[kAiPauseBegin] = {{{&kPauseStart, kAlways}, {&kPauseStep, kAlways}}};
  states[kAiPause] = {{{&kPauseStep, kAlways}}};
  states[kPatrolNextPoint] = {{{&kNextPoint, kAlways}}};
  states[kAiNoticeBegin] = {{{&kAlertHopStart, kAlways}, {&kAlertHopStep, kAlways}}};
  states[kAiNotice] = {{{&kAlertHopStep, kAlways}}};
  states[kAiPursueBegin] = {{{&kPursueStart, kAlways}, {&kPursueStep, kAlways}}};
  states[kAiPursue] = {{{&kPursueStep, kAlways}}};
  states[kAiLoseTrack] = {{{&kGiveUpWait, kAlways}}};
  states[kMeleeAttackStart] = {{{&kWindupStart, kAlways}, {&kWindup, kMeleeWindup}, kThenStrike, kThenRecover}};
  states[kMeleeWindup] = {{{&kWindup, kAlways}, kThenStrike, kThenRecover}};
  states[kMeleeStrike] = {{{&kStrike, kAlways}, kThenRecover}};
  states[kMeleeRecover] = {{{&kRecover, kAlways}}};
  return states;
}
constexpr std::array<Steps, 34> kPatrolStates = patrol_states();

}  // namespace zadidi_patrol_root

int32_t ZadidiPatrolAI_Main(guest::Rdram rdram, const ZadidiPatrolRootCopy& copy, ScriptInstance script,
                            bool isInitialCall) {
  using namespace zadidi_patrol_root;
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  ScriptArgs args(script);
  const NpcAiSettings settings(rdram, args.next_address());
  const PatrolTerritory territory(rdram, enemy.territory());
  guest::Frame frame(rdram);
  const AiTerritoryView view = frame.alloc<AiTerritoryView>();
  build_patrol_territory_view(view, territory, kHeightBand);

  if (isInitialCall || (enemy.ai_flags() & kEnemyAiRestartWaiting) != 0) {
    room_ai_standard_setup(script, enemy, npc, territory.no_gravity(), RoomAiSetupClear::kSuspendOnly);
    enemy.vars(kMeleePhaseWord) = 0;
  }

  if (ai_state(script) < kMeleeAttackStart && enemy.vars(kMeleePhaseWord) == 0 &&
      melee_ai_player_in_reach(rdram, MeleeReachCopy{copy.strike_side}, script) != 0)
    ai_state(script) = kMeleeAttackStart;

  const uint32_t state = static_cast<uint32_t>(ai_state(script).get());
  if (state == static_cast<uint32_t>(kAiWaitResume)) {
    guest::call_pointer<void(ScriptInstance)>(rdram, call::enemy_ai_wait_resume.address, script);
  } else if (state < kPatrolStates.size()) {
    for (const Step& step : kPatrolStates[state]) {
      if (step.handler == nullptr || (step.after != kAlways && ai_state(script) != step.after))
        break;
      if (step.handler->melee != nullptr)
        step.handler->melee(rdram, script);
      else
        guest::call_pointer<void(ScriptInstance, NpcAiSettings, AiTerritoryView)>(rdram, copy.*(step.handler->own),
                                                                                  script, settings, view);
    }
  }
  return kScriptBlocked;
}

}  // namespace game
