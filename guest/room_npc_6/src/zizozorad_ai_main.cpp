// The ground spell caster's root, one body for the copies of every room that has such
// casters: the records, the territory view, the set-up, and the handler of the state
// followed in the same frame by the successor the table pairs with it.

#include <array>

#include "calls/game_states.h"
#include "guest/frame.h"
#include "room_npc_4/spell_caster.h"
#include "room_npc_6/spell_caster_steps.h"
#include "room_npc_6/zizozorad_root.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

constexpr float kGroundCasterHeightBand = 100.0f;
constexpr uint32_t kGroundCasterFlag = 0x200000;  // on the NPC and on the enemy
constexpr uint8_t kGroundCasterOpaque = 255;
constexpr int16_t kGroundCasterRequestedWait = 20;  // the timer a set-up request leaves
constexpr int32_t kGroundCasterIdleAnimation = 0;

// The ground casters' rooms' cast begin (40 frames of watching, then state 21) and cast
// countdown (9 frames of the cast pose before the release).
constexpr SpellCasterWatchStartCopy kGroundCasterCastBegin{40, 21};
constexpr SpellCasterWindupWaitCopy kGroundCasterCountdown{9};

using Handler = void (*)(guest::Rdram, const ZizozoradRootCopy&, ScriptInstance, NpcAiSettings, AiTerritoryView);

template <guest::addr_t ZizozoradRootCopy::*kHandler>
void room_handler(guest::Rdram rdram, const ZizozoradRootCopy& copy, ScriptInstance script, NpcAiSettings settings,
                  AiTerritoryView view) {
  guest::call_pointer<void(ScriptInstance, NpcAiSettings, AiTerritoryView)>(rdram, copy.*kHandler, script, settings,
                                                                            view);
}
void cast_begin(guest::Rdram rdram, const ZizozoradRootCopy&, ScriptInstance script, NpcAiSettings settings,
                AiTerritoryView view) {
  spell_caster_watch_start(rdram, kGroundCasterCastBegin, script, settings, view);
}
void cast_countdown(guest::Rdram rdram, const ZizozoradRootCopy&, ScriptInstance script, NpcAiSettings settings,
                    AiTerritoryView view) {
  spell_caster_windup_wait(rdram, kGroundCasterCountdown, script, settings, view);
}

// A state's handler and the state whose handler follows it in the same frame: always
// (`always`), or when the handler has just set that state; -1 for none.
struct GroundCasterState {
  Handler handler;
  int32_t successor;
  bool always;
};

using R = ZizozoradRootCopy;
constexpr GroundCasterState kNoGroundCasterState{nullptr, -1, false};
constexpr std::array<GroundCasterState, 25> ground_caster_states() {
  std::array<GroundCasterState, 25> states{};
  states.fill(kNoGroundCasterState);
  states[0] = {&room_handler<&R::vanish_wait>, 1, false};
  states[1] = {&room_handler<&R::vanish_step>, -1, false};
  states[5] = {&room_handler<&R::relocate_start>, 6, true};
  states[6] = {&room_handler<&R::relocate_step>, -1, false};
  states[10] = {&room_handler<&R::appear_start>, 11, true};
  states[11] = {&room_handler<&R::appear_step>, -1, false};
  states[20] = {&cast_begin, -1, false};
  states[21] = {&room_handler<&R::cast_watch>, -1, false};
  states[22] = {&cast_countdown, -1, false};
  states[23] = {&room_handler<&R::cast_release>, -1, false};
  states[24] = {&room_handler<&R::cast_recover>, -1, false};
  return states;
}
constexpr std::array<GroundCasterState, 25> kGroundCasterStates = ground_caster_states();

}  // namespace

int32_t ZizozoradAI_Main(guest::Rdram rdram, const ZizozoradRootCopy& copy, ScriptInstance script, bool isInitialCall) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  ScriptArgs args(script);
  const NpcAiSettings settings(rdram, args.next_address());
  guest::Frame frame(rdram);
  const AiTerritoryView view = frame.alloc<AiTerritoryView>();
  build_territory_view(view, EnemyTerritoryRecord(rdram, enemy.territory()), kGroundCasterHeightBand);

  if (isInitialCall || (enemy.ai_flags() & kEnemyAiRestartWaiting) != 0) {
    npc.flags() = (npc.flags() & ~kNpcNoFloorHandling) | kGroundCasterFlag;
    set_caster_animation(enemy, npc, kGroundCasterIdleAnimation);
    enemy.flags() |= kGroundCasterFlag;
    npc.state_timer() = 0;
    if ((enemy.ai_flags() & kEnemyAiRestartWaiting) != 0) {
      enemy.ai_flags() &= ~kEnemyAiRestartWaiting;
      npc.base_alpha() = kGroundCasterOpaque;
      npc.state_timer() = kGroundCasterRequestedWait;
      npc.scale().set(1.0f, 1.0f, 1.0f);
    }
    ai_state(script) = 0;
  }

  // Taken unsigned, a negative state is past the table's end.
  uint32_t index = static_cast<uint32_t>(ai_state(script).get());
  while (index < kGroundCasterStates.size() && kGroundCasterStates[index].handler != nullptr) {
    const GroundCasterState& entry = kGroundCasterStates[index];
    entry.handler(rdram, copy, script, settings, view);
    if (entry.successor < 0 || (!entry.always && ai_state(script) != entry.successor))
      break;
    index = static_cast<uint32_t>(entry.successor);
  }
  return kScriptBlocked;
}

GUEST_COPY_COUNTS(kZizozoradAIMainCopies, kZizozoradAIMainCounts);
GUEST_COPY_FAMILY(kZizozoradAIMainCopies, ZizozoradAI_Main)

}  // namespace game
