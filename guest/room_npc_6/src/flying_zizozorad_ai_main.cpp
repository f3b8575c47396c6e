// The hovering spell caster's root, one body for the copies of every room that has such
// casters: the records, the territory view, the first call's set-up, the draw offset, the
// hold, and the handler of the state followed in the same frame by the successors of its
// chain that it has just set.

#include <array>

#include "calls/game_states.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "room_npc_6/flying_zizozorad.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

constexpr float kCasterHeightBand = 120.0f;
constexpr int8_t kCasterDrawOffset = -5;
constexpr uint32_t kCasterFlag = 0x200000;  // on the NPC and on the enemy
constexpr int32_t kCasterFirstState = 10;
constexpr int kCasterSavedWord = 2;  // +0x74

// A state's handler and the state whose handler may follow it in the same frame: always
// (`always`), or when the handler has just set that state; -1 for none.
struct CasterState {
  guest::addr_t FlyingZizozoradRootCopy::*handler;
  int32_t successor;
  bool always;
};

using F = FlyingZizozoradRootCopy;
constexpr CasterState kNoCasterState{nullptr, -1, false};
constexpr std::array<CasterState, 41> caster_states() {
  std::array<CasterState, 41> states{};
  states.fill(kNoCasterState);
  const auto at = [&](int32_t state) -> CasterState& { return states[static_cast<size_t>(state - kCasterFirstState)]; };
  at(10) = {&F::hover_begin, 11, true};
  at(11) = {&F::hover_step, -1, false};
  at(15) = {&F::relocate_plan, 16, false};
  at(16) = {&F::relocate_start, 17, false};
  at(17) = {&F::relocate_step, -1, false};
  at(20) = {&F::cast_begin, -1, false};
  at(21) = {&F::cast_watch, -1, false};
  at(22) = {&F::cast_countdown, -1, false};
  at(23) = {&F::cast_release, 24, false};
  at(24) = {&F::cast_recover, -1, false};
  at(50) = {&F::cooldown_step, -1, false};
  return states;
}
constexpr std::array<CasterState, 41> kCasterStates = caster_states();

}  // namespace

int32_t FlyingZizozoradAI_Main(guest::Rdram rdram, const FlyingZizozoradRootCopy& copy, ScriptInstance script,
                               bool isInitialCall) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  ScriptArgs args(script);
  const NpcAiSettings settings(rdram, args.next_address());
  guest::Frame frame(rdram);
  const AiTerritoryView view = frame.alloc<AiTerritoryView>();
  build_territory_view(view, EnemyTerritoryRecord(rdram, enemy.territory()), kCasterHeightBand);
  if (isInitialCall) {
    npc.flags() = (npc.flags() & ~kNpcGravity) | kNpcNoDropToFloor | kCasterFlag;
    enemy.flags() |= kCasterFlag;
    enemy.vars(kCasterHoverPhase) = 0;
    enemy.vars(kCasterSavedWord) = 0;
    enemy.vars(kCasterBaseHeight) = guest::trunc_w(static_cast<double>(npc.pos().y().get()) * 100.0);
    npc.state_timer() = 0;
    ai_state(script) = kCasterFirstState;
  }
  npc.draw_offset_y() = kCasterDrawOffset;

  // Other code holds the behaviour with the enemy's hold bit and its suspend byte.
  if ((enemy.ai_flags() & kEnemyAiRestartWaiting) != 0) {
    if (enemy.suspend_countdown() != 0)
      return kScriptBlocked;
    enemy.ai_flags() &= ~kEnemyAiRestartWaiting;
  }

  // Taken unsigned, a state below the first is past the table's end.
  uint32_t index = static_cast<uint32_t>(ai_state(script).get()) - static_cast<uint32_t>(kCasterFirstState);
  while (index < kCasterStates.size() && kCasterStates[index].handler != nullptr) {
    const CasterState& entry = kCasterStates[index];
    guest::call_pointer<void(ScriptInstance, NpcAiSettings, AiTerritoryView)>(rdram, copy.*entry.handler, script,
                                                                              settings, view);
    if (entry.successor < 0 || (!entry.always && ai_state(script) != entry.successor))
      break;
    index = static_cast<uint32_t>(entry.successor) - static_cast<uint32_t>(kCasterFirstState);
  }
  return kScriptBlocked;
}

GUEST_COPY_COUNTS(kFlyingZizozoradAIMainCopies, kFlyingZizozoradAIMainCounts);
GUEST_COPY_FAMILY(kFlyingZizozoradAIMainCopies, FlyingZizozoradAI_Main)

}  // namespace game
