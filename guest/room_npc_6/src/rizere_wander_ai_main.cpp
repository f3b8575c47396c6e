// The wandering Riz Ere's root, one body for the copies of every room that has wandering
// Riz Eres: the base enemy states, and after a lost chase the room's own give-up states.

#include <array>

#include "calls/game_states.h"
#include "guest/frame.h"
#include "room_npc_6/rizere_behaviour.h"
#include "room_npc_6/room_ai_frame.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

constexpr float kRizEreHeightBand = 65.0f;

// A handler of the dispatch: a base state's at its address, or the room's own copy.
struct RizEreHandler {
  guest::addr_t base;
  guest::addr_t RizEreWanderRootCopy::*own;
};
constexpr RizEreHandler kRoamBegin{call::enemy_ai_roam_begin.address, nullptr};
constexpr RizEreHandler kRoam{call::enemy_ai_roam.address, nullptr};
constexpr RizEreHandler kPauseBegin{call::enemy_ai_pause_begin.address, nullptr};
constexpr RizEreHandler kPause{call::enemy_ai_pause.address, nullptr};
constexpr RizEreHandler kNoticeBegin{call::enemy_ai_notice_begin.address, nullptr};
constexpr RizEreHandler kNotice{call::enemy_ai_notice.address, nullptr};
constexpr RizEreHandler kPursueBegin{call::enemy_ai_pursue_begin.address, nullptr};
constexpr RizEreHandler kPursue{call::enemy_ai_pursue.address, nullptr};
constexpr RizEreHandler kGiveUpStart{0, &RizEreWanderRootCopy::give_up_start};
constexpr RizEreHandler kGiveUpFirstRun{0, &RizEreWanderRootCopy::give_up_first_run};
constexpr RizEreHandler kGiveUpSecondRun{0, &RizEreWanderRootCopy::give_up_second_run};
constexpr RizEreHandler kGiveUpRest{0, &RizEreWanderRootCopy::give_up_rest};

// One step of a state's dispatch: the handler runs when `after` is kAlways or the state
// the step before it has just set; the first step that does not run ends the frame's chain.
constexpr int32_t kAlways = -1;
struct RizEreStep {
  const RizEreHandler* handler;
  int32_t after;
};
using RizEreSteps = std::array<RizEreStep, 6>;

// The steps after a lost chase: each give-up handler once the one before has set its state.
constexpr RizEreStep kChain14{&kGiveUpStart, kRizEreGiveUpStart};
constexpr RizEreStep kChain15{&kGiveUpFirstRun, kRizEreGiveUpFirstRun};
constexpr RizEreStep kChain16{&kGiveUpSecondRun, kRizEreGiveUpSecondRun};
constexpr RizEreStep kChain17{&kGiveUpRest, kRizEreGiveUpRest};

constexpr std::array<RizEreSteps, 18> kRizEreStates = {{
    {{{&kRoamBegin, kAlways}, {&kRoam, kAlways}}},                                       // 0
    {{{&kRoam, kAlways}}},                                                               // 1
    {{{&kPauseBegin, kAlways}, {&kPause, kAlways}}},                                     // 2
    {{{&kPause, kAlways}}},                                                              // 3
    {}, {}, {}, {}, {}, {},                                                              // 4-9
    {{{&kNoticeBegin, kAlways}, {&kNotice, kAlways}}},                                   // 10
    {{{&kNotice, kAlways}}},                                                             // 11
    {{{&kPursueBegin, kAlways}, {&kPursue, kAlways}, kChain14, kChain15, kChain16, kChain17}},  // 12
    {{{&kPursue, kAlways}, kChain14, kChain15, kChain16, kChain17}},                     // 13
    {{{&kGiveUpStart, kAlways}, kChain15, kChain16, kChain17}},                          // 14
    {{{&kGiveUpFirstRun, kAlways}, kChain16, kChain17}},                                 // 15
    {{{&kGiveUpSecondRun, kAlways}, kChain17}},                                          // 16
    {{{&kGiveUpRest, kAlways}}},                                                         // 17
}};

}  // namespace

int32_t RizEreWanderAI_Main(guest::Rdram rdram, const RizEreWanderRootCopy& copy, ScriptInstance script,
                            bool isInitialCall) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  ScriptArgs args(script);
  const NpcAiSettings settings(rdram, args.next_address());
  const EnemyTerritoryRecord territory(rdram, enemy.territory());
  guest::Frame frame(rdram);
  const AiTerritoryView view = frame.alloc<AiTerritoryView>();
  build_territory_view(view, territory, kRizEreHeightBand);

  if (isInitialCall || (enemy.ai_flags() & kEnemyAiRestartWaiting) != 0) {
    room_ai_standard_setup(script, enemy, npc, territory.airborne(), RoomAiSetupClear::kBoth);
    room_ai_snap_to_floor(rdram, npc);
  }

  const uint32_t state = static_cast<uint32_t>(ai_state(script).get());
  if (state == kAiWaitResume) {
    guest::call_pointer<void(ScriptInstance)>(rdram, call::enemy_ai_wait_resume.address, script);
  } else if (state < kRizEreStates.size()) {
    for (const RizEreStep& step : kRizEreStates[state]) {
      if (step.handler == nullptr || (step.after != kAlways && ai_state(script) != step.after))
        break;
      const guest::addr_t address = step.handler->own != nullptr ? copy.*(step.handler->own) : step.handler->base;
      guest::call_pointer<void(ScriptInstance, NpcAiSettings, AiTerritoryView)>(rdram, address, script, settings,
                                                                                view);
    }
  }
  return kScriptBlocked;
}

}  // namespace game
