// The tackling patroller's root, one body for the copies of its five rooms: the records,
// the patrol territory's view, the set-up with the NPC's own height kept and put back, and
// the handlers of the state, each the copy of the root's own room.

#include <array>

#include "calls/game_states.h"
#include "game_data/effect_spawn.h"
#include "guest/frame.h"
#include "room_npc_3/patrol_behaviour.h"
#include "room_npc_6/rarir_patrol.h"
#include "room_npc_6/room_ai_frame.h"
#include "room_shared_6/tackle.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

constexpr float kRarirHeightBand = 100.0f;
constexpr int32_t kSuspendEmoteKind = 2;
constexpr int32_t kSuspendEmoteFrames = 40;

// The handlers of a state: the second, where there is one, runs right after the first
// whatever state the first has set (in state 0 after the height is put back).
struct RarirState {
  guest::addr_t RarirPatrolRootCopy::*first;
  guest::addr_t RarirPatrolRootCopy::*second;
};

constexpr std::array<RarirState, 16> rarir_states() {
  using R = RarirPatrolRootCopy;
  std::array<RarirState, 16> states{};
  states[kAiRoamBegin] = {&R::walk_start, &R::walk_step};
  states[kAiRoam] = {&R::walk_step, nullptr};
  states[kAiPauseBegin] = {&R::pause_start, &R::pause_step};
  states[kAiPause] = {&R::pause_step, nullptr};
  states[kPatrolNextPoint] = {&R::next_point, nullptr};
  states[kTackleWindupBegin] = {&R::windup_start, &R::windup_step};
  states[kTackleWindup] = {&R::windup_step, nullptr};
  states[kTackleDash] = {&R::dash_step, nullptr};
  states[kTackleRecover] = {&R::recover_step, nullptr};
  return states;
}
constexpr std::array<RarirState, 16> kRarirStates = rarir_states();

// The NPC's own height, kept in the low half of the enemy's height word.
void restore_rarir_height(EnemyRecord enemy, NpcRecord npc) {
  npc.collision_height() = static_cast<int16_t>(static_cast<uint16_t>(enemy.vars(kTackleHeightWord).get()));
}

// The standard set-up, whose start-in-pursuit bit stays set when a suspend request chose
// the starting state; then the dash marker cleared, the height put back, the enemy's byte
// and word cleared, and on a suspend request the emote over the NPC.
void set_up_rarir(guest::Rdram rdram, ScriptInstance script, EnemyRecord enemy, NpcRecord npc,
                  PatrolTerritory territory) {
  const bool suspend = (enemy.ai_flags() & kEnemyAiRestartWaiting) != 0;
  room_ai_standard_setup(script, enemy, npc, territory.no_gravity(), RoomAiSetupClear::kActedOn);
  enemy.fixed_centre_on() = 0;
  restore_rarir_height(enemy, npc);
  enemy.battle_byte() = 0;
  enemy.vars(kRarirClearedWord) = 0;
  if (suspend) {
    guest::Frame frame(rdram);
    effects::spawn_effect_10(rdram, kSuspendEmoteKind, npc.address(), 0, npc.height(), 1.0f, 2.0f, -20.0f,
                             kSuspendEmoteFrames, frame.bytes(4));
  }
}

}  // namespace

int32_t RarirPatrolAI_Main(guest::Rdram rdram, const RarirPatrolRootCopy& copy, ScriptInstance script,
                           bool isInitialCall) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  ScriptArgs args(script);
  const NpcAiSettings settings(rdram, args.next_address());
  const PatrolTerritory territory(rdram, enemy.territory());
  guest::Frame frame(rdram);
  const AiTerritoryView view = frame.alloc<AiTerritoryView>();
  build_patrol_territory_view(view, territory, kRarirHeightBand);

  if (isInitialCall) {
    enemy.ai_flags() |= kEnemyAiNoResetEmote;
    enemy.vars(kTackleHeightWord) = npc.collision_height();
  }
  if (isInitialCall || (enemy.ai_flags() & kEnemyAiRestartWaiting) != 0)
    set_up_rarir(rdram, script, enemy, npc, territory);

  const uint32_t state = static_cast<uint32_t>(ai_state(script).get());
  if (state == static_cast<uint32_t>(kAiWaitResume)) {
    guest::call_pointer<void(ScriptInstance)>(rdram, call::enemy_ai_wait_resume.address, script);
  } else if (state < kRarirStates.size() && kRarirStates[state].first != nullptr) {
    using Handler = void(ScriptInstance, NpcAiSettings, AiTerritoryView);
    guest::call_pointer<Handler>(rdram, copy.*kRarirStates[state].first, script, settings, view);
    if (state == static_cast<uint32_t>(kAiRoamBegin))
      restore_rarir_height(enemy, npc);
    if (kRarirStates[state].second != nullptr)
      guest::call_pointer<Handler>(rdram, copy.*kRarirStates[state].second, script, settings, view);
  }
  return kScriptBlocked;
}

GUEST_COPY_COUNTS(kRarirPatrolAIMainCopies, kRarirPatrolAIMainCounts);
GUEST_COPY_FAMILY(kRarirPatrolAIMainCopies, RarirPatrolAI_Main)

}  // namespace game
