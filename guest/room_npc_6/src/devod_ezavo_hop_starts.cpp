// The Devod Ezavo's two hop starts: the base roam or pursue start, then the hop's gravity
// and its take-off speed, a whole number of units above the start's own base.

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "room_npc_6/devod_ezavo_hopping.h"

namespace game {

namespace {

constexpr float kHopGravity = 1.5f;
constexpr int32_t kTakeOffDraw = 5;  // 0 to 5 units above the base
constexpr double kRoamTakeOffBase = 8.0;
constexpr double kPursueTakeOffBase = 5.0;

void launch_hop(guest::Rdram rdram, NpcRecord npc, double base) {
  npc.jump_scale() = kHopGravity;
  const int32_t draw = call::random_number(rdram, kTakeOffDraw);
  npc.vertical_speed() = static_cast<float>(static_cast<double>(draw) + base);
}

}  // namespace

void stone_gnasher_ai_roam_start(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script,
                                 NpcAiSettings settings, AiTerritoryView view) {
  const NpcRecord npc = call::find_npc_by_id(rdram, ai_enemy(script).npc_id());
  call::enemy_ai_roam_begin(rdram, script, settings, view);
  launch_hop(rdram, npc, kRoamTakeOffBase);
}

void stone_gnasher_ai_pursue_start(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script,
                                   NpcAiSettings settings, AiTerritoryView view) {
  const NpcRecord npc = call::find_npc_by_id(rdram, ai_enemy(script).npc_id());
  call::enemy_ai_pursue_begin(rdram, script, settings, view);
  launch_hop(rdram, npc, kPursueTakeOffBase);
}

GUEST_COPY_COUNTS(kStoneGnasherAiRoamStartCopies, kStoneGnasherAiRoamStartCounts);
GUEST_COPY_FAMILY(kStoneGnasherAiRoamStartCopies, stone_gnasher_ai_roam_start)
GUEST_COPY_COUNTS(kStoneGnasherAiPursueStartCopies, kStoneGnasherAiPursueStartCounts);
GUEST_COPY_FAMILY(kStoneGnasherAiPursueStartCopies, stone_gnasher_ai_pursue_start)

}  // namespace game
