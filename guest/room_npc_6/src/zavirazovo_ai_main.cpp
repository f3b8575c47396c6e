// The Zavirazovo's root, one body for the copies of every room that has Zavirazovos: the
// records, the territory view, the first call's set-up, the draw offset, the hold, and
// the handler of the state followed in the same frame by each successor it has just set.

#include <array>

#include "calls/game_states.h"
#include "guest/frame.h"
#include "room_npc_6/zavirazovo.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

constexpr float kZavirazovoHeightBand = 120.0f;
constexpr int8_t kZavirazovoDrawOffset = -3;

// A state's handler and the state whose handler may follow it in the same frame: always
// (`always`), or when the handler has just set that state; -1 for none.
struct ZavirazovoState {
  guest::addr_t ZavirazovoRootCopy::*handler;
  int32_t successor;
  bool always;
};

using Z = ZavirazovoRootCopy;
constexpr std::array<ZavirazovoState, 16> kZavirazovoStates = {{
    {&Z::roam_start, 1, true},                     // 0
    {&Z::roam_step, 2, false},                     // 1
    {&Z::pause_start, 3, true},                    // 2
    {&Z::pause_step, 10, false},                   // 3
    {nullptr, -1, false}, {nullptr, -1, false},    // 4, 5
    {nullptr, -1, false}, {nullptr, -1, false},    // 6, 7
    {nullptr, -1, false}, {nullptr, -1, false},    // 8, 9
    {&Z::face_player, 11, false},                  // 10
    {&Z::alert_bob_step, kZavirazovoDiveStart, false},  // 11
    {&Z::dive_start, kZavirazovoDive, false},      // 12
    {&Z::dive_step, kZavirazovoClimb, false},      // 13
    {&Z::climb_step, kZavirazovoHover, false},     // 14
    {&Z::countdown_to_roam, -1, false},            // 15
}};

}  // namespace

int32_t ZavirazovoAI_Main(guest::Rdram rdram, const ZavirazovoRootCopy& copy, ScriptInstance script,
                          bool isInitialCall) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  ScriptArgs args(script);
  const NpcAiSettings settings(rdram, args.next_address());
  guest::Frame frame(rdram);
  const AiTerritoryView view = frame.alloc<AiTerritoryView>();
  build_territory_view(view, EnemyTerritoryRecord(rdram, enemy.territory()), kZavirazovoHeightBand);
  if (isInitialCall) {
    guest::call_pointer<void(NpcRecord, EnemyRecord, ScriptInstance, NpcAiSettings)>(rdram, copy.init, npc, enemy,
                                                                                     script, settings);
    enemy.vars(kZavirazovoSavedHeight) = npc.collision_height().get();
    ai_state(script) = kAiRoamBegin;
  }
  npc.draw_offset_y() = kZavirazovoDrawOffset;

  // Other code holds the behaviour with the enemy's hold bit and its suspend byte.
  if ((enemy.ai_flags() & kEnemyAiRestartWaiting) != 0) {
    if (enemy.suspend_countdown() != 0)
      return kScriptBlocked;
    enemy.ai_flags() &= ~kEnemyAiRestartWaiting;
  }

  uint32_t state = static_cast<uint32_t>(ai_state(script).get());
  while (state < kZavirazovoStates.size() && kZavirazovoStates[state].handler != nullptr) {
    const ZavirazovoState& entry = kZavirazovoStates[state];
    guest::call_pointer<void(ScriptInstance, NpcAiSettings, AiTerritoryView)>(rdram, copy.*entry.handler, script,
                                                                              settings, view);
    if (entry.successor < 0 || (!entry.always && ai_state(script) != entry.successor))
      break;
    state = static_cast<uint32_t>(entry.successor);
  }
  return kScriptBlocked;
}

}  // namespace game
