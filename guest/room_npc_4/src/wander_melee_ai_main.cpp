// The wandering melee root, one body for both variants: the reset, the melee trigger and
// the dispatch, the chains of handlers one table.

#include <array>

#include "calls/game_states.h"
#include "game_data/npc_record.h"
#include "guest/frame.h"
#include "room_npc_4/melee_attack.h"
#include "room_npc_4/wander_melee.h"
#include "script_interpreter/native.h"

namespace game {

namespace wander_melee_root {

// Passed to build_territory_view for the view that the handlers receive.
constexpr float kHeightBand = 65.0f;

// What differs between the variants: the facing split and the handlers of states 2 and 3.
struct Variant {
  // Guest addresses, not native functions: the two handlers are called through
  // guest::call_pointer, so a variant can name a room's own copies.
  guest::addr_t facing_split;
  guest::addr_t pause_begin;
  guest::addr_t pause;
};

using Handler = void (*)(guest::Rdram, const Variant&, ScriptInstance, NpcAiSettings, AiTerritoryView);
// The three adapters below give handlers of different shapes the one Handler signature, so a
// single table can hold them. This one drops the variant.
template <const auto& Base>
void base(guest::Rdram rdram, const Variant&, ScriptInstance script, NpcAiSettings settings, AiTerritoryView view) {
  Base(rdram, script, settings, view);
}
template <void (*Melee)(guest::Rdram, ScriptInstance)>
void melee(guest::Rdram rdram, const Variant&, ScriptInstance script, NpcAiSettings, AiTerritoryView) {
  Melee(rdram, script);
}
// The member is fixed at compile time, but the address in it is read from the variant at run time;
// that is how one constant table serves both variants.
template <guest::addr_t Variant::*Own>
void own(guest::Rdram rdram, const Variant& variant, ScriptInstance script, NpcAiSettings settings,
         AiTerritoryView view) {
  guest::call_pointer<void(ScriptInstance, NpcAiSettings, AiTerritoryView)>(rdram, variant.*Own, script, settings,
                                                                            view);
}

// One handler of a state's chain: it runs always (kAlways) or when the state word holds
// `when`; the first that does not run ends the chain.
constexpr int32_t kAlways = -1;
// The condition is compared with the state word as the previous handler left it, not as it was at
// the start of the call.
struct Step {
  Handler handler;
  int32_t when;
};
using Chain = std::array<Step, 4>;

// The wind-up step carries no condition, so it follows the attack start whatever state that left.
// The strike and the recovery run only when the step before them has moved the state on.
constexpr Step kWindup{&melee<&melee_ai_windup_step>, kAlways};
constexpr Step kThenStrike{&melee<&melee_ai_strike_step>, kMeleeStrike};
constexpr Step kThenRecover{&melee<&melee_ai_recover_step>, kMeleeRecover};

// Builds the table indexed by state. Places not filled in keep a null handler, which ends a chain,
// and a state with no entry at all therefore does nothing.
constexpr std::array<Chain, kMeleeRecover + 1> chains() {
  std::array<Chain, kMeleeRecover + 1> states{};
  // A begin state runs its set-up and the first step of the lasting state in the same frame, with
  // no condition between them.
  states[kAiRoamBegin] = {{{&base<call::enemy_ai_roam_begin>, kAlways}, {&base<call::enemy_ai_roam>, kAlways}}};
  states[kAiRoam] = {{{&base<call::enemy_ai_roam>, kAlways}}};
  states[kAiPauseBegin] = {{{&own<&Variant::pause_begin>, kAlways}, {&own<&Variant::pause>, kAlways}}};
  states[kAiPause] = {{{&own<&Variant::pause>, kAlways}}};
  states[kAiNoticeBegin] = {{{&base<call::enemy_ai_notice_begin>, kAlways}, {&base<call::enemy_ai_notice>, kAlways}}};
  states[kAiNotice] = {{{&base<call::enemy_ai_notice>, kAlways}}};
  states[kAiPursueBegin] = {{{&base<call::enemy_ai_pursue_begin>, kAlways}, {&base<call::enemy_ai_pursue>, kAlways}}};
  states[kAiPursue] = {{{&base<call::enemy_ai_pursue>, kAlways}}};
  states[kAiLoseTrack] = {{{&base<call::enemy_ai_lose_track>, kAlways}}};
  // The only chain that fills all four places. With wind-up, strike and recovery words of 1 and no
  // turn left, one call passes through all of them and ends at the pursuit.
  states[kMeleeAttackStart] = {{{&melee<&melee_ai_attack_start>, kAlways}, kWindup, kThenStrike, kThenRecover}};
  states[kMeleeWindup] = {{kWindup, kThenStrike, kThenRecover}};
  states[kMeleeStrike] = {{{&melee<&melee_ai_strike_step>, kAlways}, kThenRecover}};
  states[kMeleeRecover] = {{{&melee<&melee_ai_recover_step>, kAlways}}};
  return states;
}
constexpr std::array<Chain, kMeleeRecover + 1> kChains = chains();

// The reset of the first call and of a suspend request.
void reset(ScriptInstance script, EnemyRecord enemy, NpcRecord npc, EnemyTerritoryRecord territory) {
  ai_state(script) = kAiRoamBegin;
  npc.state_timer() = 0;
  npc.flags() &= ~kNpcNoFloorHandling;
  npc.animation() = static_cast<uint32_t>(enemy.animation(0).get());
  // Each branch sets one flag and clears the other, so an NPC leaves the reset either held in the
  // air without gravity or dropped to the floor with it.
  if (territory.airborne() != 0)
    npc.flags() = (npc.flags() | kNpcNoDropToFloor) & ~kNpcGravity;
  else
    npc.flags() = (npc.flags() & ~kNpcNoDropToFloor) | kNpcGravity;
  // Has to follow the roam state set above, which it replaces. The request is cleared here so that
  // the next call does not reset again.
  if ((enemy.ai_flags() & kEnemyAiRestartWaiting) != 0) {
    ai_state(script) = kAiWaitResume;
    ai_counter(script) = 0;
    enemy.ai_flags() &= ~kEnemyAiRestartWaiting;
  }
  // A swing cut off by the reset would otherwise leave its phase behind, and the trigger fires
  // only from idle.
  enemy.vars(kMeleePhaseWord) = kMeleeIdle;
}

// One frame of the NPC: reset if asked, then the melee trigger, then the state's chain. The
// trigger comes before the dispatch, so a swing begins in the same frame the player comes into
// reach.
int32_t run(guest::Rdram rdram, const Variant& variant, ScriptInstance script, bool isInitialCall) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  const NpcAiSettings settings(rdram, ScriptArgs(script).next_address());
  const EnemyTerritoryRecord territory(rdram, enemy.territory());
  guest::Frame frame(rdram);
  // The view lives in the guest frame, so the frame must stay open until the last handler has run.
  const AiTerritoryView view = frame.alloc<AiTerritoryView>();
  build_territory_view(view, territory, kHeightBand);
  if (isInitialCall || (enemy.ai_flags() & kEnemyAiRestartWaiting) != 0)
    reset(script, enemy, npc, territory);
  // The reach test stands last, so its lookups and angles are worked out only for an NPC that is
  // free to start a swing.
  if (ai_state(script) < kMeleeAttackStart && enemy.vars(kMeleePhaseWord) == kMeleeIdle &&
      melee_ai_player_in_reach(rdram, MeleeReachCopy{variant.facing_split}, script) != 0)
    ai_state(script) = kMeleeAttackStart;

  // As an unsigned number a negative state becomes huge, -1 being 4294967295, so the single size
  // test below rejects it as well.
  const auto state = static_cast<uint32_t>(ai_state(script).get());
  if (state == static_cast<uint32_t>(kAiWaitResume)) {
    call::enemy_ai_wait_resume(rdram, script);
    return kScriptBlocked;
  }
  if (state >= kChains.size())
    return kScriptBlocked;
  // The first step that may not run ends the chain. In the wind-up state with 5 frames left, the
  // wind-up step counts to 4, the strike step finds the state unchanged, and the recovery step is
  // not even considered.
  for (const Step& step : kChains[state]) {
    if (step.handler == nullptr || (step.when != kAlways && ai_state(script) != step.when))
      break;
    step.handler(rdram, variant, script, settings, view);
  }
  return kScriptBlocked;
}

}  // namespace wander_melee_root

// Fills states 2 and 3 with the addresses of the shared pause handlers; only the facing split
// comes from the copy.
int32_t WanderMeleeAI_Main(guest::Rdram rdram, const WanderMeleeRootCopy& copy, ScriptInstance script,
                           bool isInitialCall) {
  return wander_melee_root::run(rdram,
                                {copy.facing_split, call::enemy_ai_pause_begin.address, call::enemy_ai_pause.address},
                                script, isInitialCall);
}

// Puts the room's own loiter handlers where the other variant pauses; the rest of the table is the
// same.
int32_t RaderAzuAI_Main(guest::Rdram rdram, const RaderAzuRootCopy& copy, ScriptInstance script, bool isInitialCall) {
  return wander_melee_root::run(rdram, {copy.facing_split, copy.loiter_start, copy.loiter}, script, isInitialCall);
}

}  // namespace game
