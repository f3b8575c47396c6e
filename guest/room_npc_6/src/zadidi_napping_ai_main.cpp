// The napping melee guard's root, one body for every room's copy: its own set-up, the
// melee trigger of the pursuit states, and the dispatch to its room's handler copies, the
// base pursuit states and the swing.

#include <array>

#include "calls/game_states.h"
#include "guest/frame.h"
#include "room_npc_6/zadidi_melee.h"
#include "room_npc_6/zadidi_napping.h"
#include "script_interpreter/native.h"

namespace game {

namespace zadidi_napping_root {

constexpr float kHeightBand = 40.0f;
constexpr int16_t kSettleFrames = 30;
constexpr int32_t kSleepAnimation = 10;
constexpr int32_t kIdleAnimation = 0;
constexpr int32_t kLookAround = 3;
constexpr int32_t kWalkHomeStart = 40;
constexpr int32_t kWalkHome = 41;
constexpr int16_t kLookAfterLostFrames = 15;
// The pursuit states, where the melee trigger is asked.
constexpr int32_t kTriggerFirst = 10;
constexpr int32_t kTriggerLast = 29;

// A handler of the dispatch: a base state at its address, the room's own copy, or the
// swing's state beside the root (which takes the script alone).
using Copy = ZadidiNappingRootCopy;
struct Handler {
  guest::addr_t base;
  guest::addr_t Copy::*own;
  void (*melee)(guest::Rdram, ScriptInstance);
};
constexpr Handler kNapStart{0, &Copy::nap_start, nullptr};
constexpr Handler kNapStep{0, &Copy::nap_step, nullptr};
constexpr Handler kWakeStep{0, &Copy::wake_step, nullptr};
constexpr Handler kLookAroundStart{0, &Copy::look_around_start, nullptr};
constexpr Handler kLookAroundStep{0, &Copy::look_around_step, nullptr};
constexpr Handler kPursueBegin{call::enemy_ai_pursue_begin.address, nullptr, nullptr};
constexpr Handler kPursue{call::enemy_ai_pursue.address, nullptr, nullptr};
constexpr Handler kLoseTrack{call::enemy_ai_lose_track.address, nullptr, nullptr};
constexpr Handler kWindupStart{0, nullptr, &melee_ai_attack_start};
constexpr Handler kWindup{0, nullptr, &melee_ai_windup_step};
constexpr Handler kStrike{0, nullptr, &melee_ai_strike_step};
constexpr Handler kRecover{0, nullptr, &melee_ai_recover_step};
constexpr Handler kWalkHomeBegin{0, &Copy::walk_home_start, nullptr};
constexpr Handler kWalkHomeStep{0, &Copy::walk_home_step, nullptr};
constexpr Handler kLieDown{0, &Copy::lie_down_step, nullptr};

// One step of a state's dispatch: the handler runs when `after` is kAlways or the state
// the step before it has just set; the first step that does not run ends the chain.
constexpr int32_t kAlways = -1;
struct Step {
  const Handler* handler;
  int32_t after;
};
using Steps = std::array<Step, 3>;

constexpr std::array<Steps, 51> napping_states() {
  std::array<Steps, 51> states{};
  states[0] = {{{&kNapStart, kAlways}}};
  states[1] = {{{&kNapStep, kAlways}}};
  states[2] = {{{&kWakeStep, kAlways}}};
  states[kLookAround] = {{{&kLookAroundStart, kAlways}}};
  states[4] = {{{&kLookAroundStep, kAlways}}};
  states[kAiPursueBegin] = {{{&kPursueBegin, kAlways}, {&kPursue, kAiPursue}}};
  states[kAiPursue] = {{{&kPursue, kAlways}}};
  states[kAiLoseTrack] = {{{&kLoseTrack, kAlways}}};
  states[kMeleeAttackStart] = {{{&kWindupStart, kAlways}, {&kWindup, kMeleeWindup}, {&kStrike, kMeleeStrike}}};
  states[kMeleeWindup] = {{{&kWindup, kAlways}, {&kStrike, kMeleeStrike}}};
  states[kMeleeStrike] = {{{&kStrike, kAlways}}};
  states[kMeleeRecover] = {{{&kRecover, kAlways}}};
  states[kWalkHomeStart] = {{{&kWalkHomeBegin, kAlways}, {&kWalkHomeStep, kWalkHome}}};
  states[kWalkHome] = {{{&kWalkHomeStep, kAlways}}};
  states[50] = {{{&kLieDown, kAlways}}};
  return states;
}
constexpr std::array<Steps, 51> kNappingStates = napping_states();

// The set-up of the first call and of a suspend request: the settle into sleep, or the
// idle wait whose resume walks home.
void set_up(ScriptInstance script, EnemyRecord enemy, NpcRecord npc, int32_t territory_flag_word) {
  ai_state(script) = 0;
  npc.state_timer() = kSettleFrames;
  npc.flags() &= ~kNpcNoFloorHandling;
  npc.animation() = static_cast<uint32_t>(enemy.animation(kSleepAnimation).get());
  enemy.vars(kMeleePhaseWord) = 0;
  if (territory_flag_word != 0) {
    npc.flags() &= ~kNpcGravity;
    npc.flags() |= kNpcNoDropToFloor;
  } else {
    npc.flags() &= ~kNpcNoDropToFloor;
    npc.flags() |= kNpcGravity;
  }
  if ((enemy.ai_flags() & kEnemyAiRestartWaiting) != 0) {
    ai_state(script) = kAiWaitResume;
    ai_counter(script) = kWalkHomeStart;
    npc.animation() = static_cast<uint32_t>(enemy.animation(kIdleAnimation).get());
  }
  enemy.ai_flags() &= ~kEnemyAiRestartWaiting;
}

}  // namespace zadidi_napping_root

int32_t ZadidiNappingAI_Main(guest::Rdram rdram, const ZadidiNappingRootCopy& copy, ScriptInstance script,
                             bool isInitialCall) {
  using namespace zadidi_napping_root;
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  ScriptArgs args(script);
  const NpcAiSettings settings(rdram, args.next_address());
  const EnemyTerritoryRecord territory(rdram, enemy.territory());
  guest::Frame frame(rdram);
  const AiTerritoryView view = frame.alloc<AiTerritoryView>();
  build_territory_view(view, territory, kHeightBand);

  if (isInitialCall || (enemy.ai_flags() & kEnemyAiRestartWaiting) != 0)
    set_up(script, enemy, npc, territory.airborne());

  if (ai_state(script) >= kTriggerFirst && ai_state(script) <= kTriggerLast && enemy.vars(kMeleePhaseWord) == 0 &&
      melee_ai_player_in_reach(rdram, MeleeReachCopy{copy.strike_side}, script) != 0)
    ai_state(script) = kMeleeAttackStart;

  const uint32_t state = static_cast<uint32_t>(ai_state(script).get());
  if (state == static_cast<uint32_t>(kAiWaitResume)) {
    guest::call_pointer<void(ScriptInstance)>(rdram, call::enemy_ai_wait_resume.address, script);
  } else if (state < kNappingStates.size()) {
    for (const Step& step : kNappingStates[state]) {
      if (step.handler == nullptr || (step.after != kAlways && ai_state(script) != step.after))
        break;
      if (step.handler->melee != nullptr) {
        step.handler->melee(rdram, script);
        continue;
      }
      const guest::addr_t address = step.handler->own != nullptr ? copy.*(step.handler->own) : step.handler->base;
      guest::call_pointer<void(ScriptInstance, NpcAiSettings, AiTerritoryView)>(rdram, address, script, settings, view);
    }
    // A lost player: whatever the handler chose, the look-around, then the walk home.
    if (state == static_cast<uint32_t>(kAiLoseTrack)) {
      npc.state_timer() = kLookAfterLostFrames;
      enemy.vars(kZadidiStateAfterLook) = kWalkHomeStart;
      ai_state(script) = kLookAround;
    }
  }
  return kScriptBlocked;
}

}  // namespace game
