// The pause start of the room NPC behaviours, one shared source of every room that
// carries a copy.

#include "room_shared_7/ai_pause_start.h"

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "game_data/encounter_records.h"
#include "game_data/npc_record.h"

namespace game {

namespace {

constexpr int32_t kTurnDraw = 180;    // a whole number from 0 to 180 ...
constexpr float kTurnOffset = 90.0f;  // ... less 90 degrees

}  // namespace

void ai_pause_start(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, NpcAiSettings settings,
                    AiTerritoryView) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  // From half the pause time to one frame more than all of it.
  const int32_t half = settings.pause_frames() / 2;
  npc.state_timer() = static_cast<int16_t>(half + call::random_number(rdram, half + 1));
  // The draw is added to the yaw before the offset is taken off, each step rounded.
  const float turned = npc.yaw() + static_cast<float>(call::random_number(rdram, kTurnDraw));
  npc.yaw() = call::wrap_angle_360(rdram, turned - kTurnOffset);
  npc.animation() = static_cast<uint32_t>(enemy.animation(0).get());
  ai_state(script) = kAiPause;
}

}  // namespace game
