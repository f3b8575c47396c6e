// The ground spell caster's recovery after a cast, one body for every room's copy, and its
// registration in the rooms.

#include "room_npc_6/zizozorad_casting.h"

#include "calls/game_states.h"

namespace game {

namespace {

constexpr int16_t kRecoveredWait = 3;  // frames before the next vanish begins
constexpr int32_t kCasterWaiting = 0;

}  // namespace

void zizozorad_ai_cast_recover(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, NpcAiSettings,
                               AiTerritoryView) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  npc.state_timer() = static_cast<int16_t>(npc.state_timer() - 1);
  if (npc.state_timer() > 0)
    return;
  npc.animation() = static_cast<uint32_t>(enemy.animation(0).get());
  npc.state_timer() = kRecoveredWait;
  ai_state(script) = kCasterWaiting;
}

GUEST_COPY_COUNTS(kZizozoradAiCastRecoverCopies, kZizozoradAiCastRecoverCounts);
GUEST_COPY_FAMILY(kZizozoradAiCastRecoverCopies, zizozorad_ai_cast_recover)

}  // namespace game
