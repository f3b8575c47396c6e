// The ranged attacker's root, one body for the copies of its ten rooms: the records, the
// territory view, the standard set-up on the first call and on a suspend request, the base
// enemy's states, the throw decision of state 12 and its room's attack states.

#include <array>

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "game_data/player_record.h"
#include "guest/frame.h"
#include "room_npc_6/ranged_attacker.h"
#include "room_npc_6/room_ai_frame.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

constexpr float kRangedHeightBand = 40.0f;
constexpr int kCloseRangeWord = 0;  // the enemy's +0x6C: 0 for none

// A state's handlers: the base enemy's pair, of which the second runs whatever the first
// has set, or one of the room's attack handlers, called with the script alone.
struct RangedState {
  guest::addr_t first;
  guest::addr_t second;
  guest::addr_t RangedAttackRootCopy::*own;
};

constexpr std::array<RangedState, 100> ranged_states() {
  using C = RangedAttackRootCopy;
  std::array<RangedState, 100> states{};
  states[kAiRoamBegin] = {call::enemy_ai_roam_begin.address, call::enemy_ai_roam.address, nullptr};
  states[kAiRoam] = {call::enemy_ai_roam.address, 0, nullptr};
  states[kAiPauseBegin] = {call::enemy_ai_pause_begin.address, call::enemy_ai_pause.address, nullptr};
  states[kAiPause] = {call::enemy_ai_pause.address, 0, nullptr};
  states[kAiNoticeBegin] = {call::enemy_ai_notice_begin.address, call::enemy_ai_notice.address, nullptr};
  states[kAiNotice] = {call::enemy_ai_notice.address, 0, nullptr};
  states[kAiPursue] = {call::enemy_ai_pursue.address, 0, nullptr};
  states[kAiLoseTrack] = {call::enemy_ai_lose_track.address, 0, nullptr};
  states[30] = {0, 0, &C::windup_step};
  states[31] = {0, 0, &C::recover_start};
  states[32] = {0, 0, &C::watch_projectile};
  states[33] = {0, 0, &C::countdown};
  states[kAiWaitResume] = {call::enemy_ai_wait_resume.address, 0, nullptr};
  return states;
}
constexpr std::array<RangedState, 100> kRangedStates = ranged_states();

using RangedHandler = void(ScriptInstance, NpcAiSettings, AiTerritoryView);

// State 12: with the player beyond the close range (or none set) the room's throw decision
// first; the chase unless that has moved the state on.
void decide_attack(guest::Rdram rdram, const RangedAttackRootCopy& copy, ScriptInstance script, EnemyRecord enemy,
                   NpcRecord npc, NpcAiSettings settings, AiTerritoryView view) {
  const PlayerRecord player = player_record_ptr(rdram);
  const float distance = call::planar_distance(rdram, npc.pos().x(), npc.pos().z(), player.pos_x(), player.pos_z());
  const int32_t close_range = enemy.vars(kCloseRangeWord);
  if (close_range == 0 || distance > static_cast<float>(close_range)) {
    guest::call_pointer<void(ScriptInstance, float, float, AiTerritoryView)>(
        rdram, copy.windup_start, script, settings.chase_radius(), settings.chase_look_ahead(), view);
    if (ai_state(script) != kAiPursueBegin)
      return;
  }
  guest::call_pointer<RangedHandler>(rdram, call::enemy_ai_pursue_begin.address, script, settings, view);
  guest::call_pointer<RangedHandler>(rdram, call::enemy_ai_pursue.address, script, settings, view);
}

}  // namespace

int32_t RangedAttackAI_Main(guest::Rdram rdram, const RangedAttackRootCopy& copy, ScriptInstance script,
                            bool isInitialCall) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  ScriptArgs args(script);
  const NpcAiSettings settings(rdram, args.next_address());
  const EnemyTerritoryRecord territory(rdram, enemy.territory());
  guest::Frame frame(rdram);
  const AiTerritoryView view = frame.alloc<AiTerritoryView>();
  build_territory_view(view, territory, kRangedHeightBand);

  if (isInitialCall || (enemy.ai_flags() & kEnemyAiRestartWaiting) != 0)
    room_ai_standard_setup(script, enemy, npc, territory.airborne(), RoomAiSetupClear::kBoth);

  const uint32_t state = static_cast<uint32_t>(ai_state(script).get());
  if (state == static_cast<uint32_t>(kAiPursueBegin)) {
    decide_attack(rdram, copy, script, enemy, npc, settings, view);
  } else if (state < kRangedStates.size()) {
    const RangedState& entry = kRangedStates[state];
    if (entry.own != nullptr) {
      guest::call_pointer<void(ScriptInstance)>(rdram, copy.*entry.own, script);
    } else if (state == static_cast<uint32_t>(kAiWaitResume)) {
      guest::call_pointer<void(ScriptInstance)>(rdram, entry.first, script);
    } else if (entry.first != 0) {
      guest::call_pointer<RangedHandler>(rdram, entry.first, script, settings, view);
      if (entry.second != 0)
        guest::call_pointer<RangedHandler>(rdram, entry.second, script, settings, view);
    }
  }
  return kScriptBlocked;
}

GUEST_COPY_COUNTS(kRangedAttackAIMainCopies, kRangedAttackAIMainCounts);
GUEST_COPY_FAMILY(kRangedAttackAIMainCopies, RangedAttackAI_Main)

}  // namespace game
