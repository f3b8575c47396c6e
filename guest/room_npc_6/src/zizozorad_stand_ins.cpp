// Stand-ins at the spell casters' placements whose room code or data is not known, and
// their registration in the rooms.

#include "room_npc_6/zizozorad_stand_ins.h"

#include "calls/game_states.h"
#include "game_data/npc_record.h"

namespace game {

namespace zizozorad_stand_ins {

constexpr uint32_t kCasterFlag = 0x200000;  // on the NPC and on the enemy
constexpr uint8_t kOpaque = 255;
constexpr int16_t kRequestedWait = 20;  // the timer a set-up request leaves
constexpr int16_t kGivenUpWait = 15;
constexpr int32_t kStandInCasterWaits = 0;
constexpr int32_t kCannotCast = -1;

constexpr char kCastCode[] = "the room's copies of the cast begin and the cast countdown";
constexpr char kCastTest[] = "the room's copy of the cast test";
constexpr char kCastLimits[] = "the room's angle and elevation limits";

// The cast given up without a test: the idle animation, the wait, the caster's wait state.
void give_up_cast(guest::Rdram rdram, ScriptInstance script) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  npc.animation() = static_cast<uint32_t>(enemy.animation(0).get());
  npc.state_timer() = kGivenUpWait;
  ai_state(script) = kStandInCasterWaits;
}

}  // namespace zizozorad_stand_ins

int32_t ZizozoradAI_Main_stand_in(guest::Rdram rdram, const guest::StandInCopy& copy, ScriptInstance script,
                                  bool isInitialCall) {
  using namespace zizozorad_stand_ins;
  guest::warn_stand_in("ZizozoradAI_Main", copy.section, kCastCode, "keeps its caster idle where it stands");
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  const bool requested = (enemy.ai_flags() & kEnemyAiRestartWaiting) != 0;
  if (!isInitialCall && !requested)
    return kScriptBlocked;
  npc.flags() = (npc.flags() & ~kNpcNoFloorHandling) | kCasterFlag;
  npc.animation() = static_cast<uint32_t>(enemy.animation(0).get());
  enemy.flags() |= kCasterFlag;
  npc.state_timer() = 0;
  if (requested) {
    enemy.ai_flags() &= ~kEnemyAiRestartWaiting;
    npc.base_alpha() = kOpaque;
    npc.state_timer() = kRequestedWait;
    npc.scale().set(1.0f, 1.0f, 1.0f);
  }
  ai_state(script) = kStandInCasterWaits;
  return kScriptBlocked;
}

void zizozorad_ai_cast_watch_stand_in(guest::Rdram rdram, const guest::StandInCopy& copy, ScriptInstance script,
                                      NpcAiSettings, AiTerritoryView) {
  using namespace zizozorad_stand_ins;
  guest::warn_stand_in("zizozorad_ai_cast_watch", copy.section, kCastTest, "gives the cast up");
  give_up_cast(rdram, script);
}

void zizozorad_ai_cast_release_stand_in(guest::Rdram rdram, const guest::StandInCopy& copy, ScriptInstance script,
                                        NpcAiSettings, AiTerritoryView) {
  using namespace zizozorad_stand_ins;
  guest::warn_stand_in("zizozorad_ai_cast_release", copy.section, kCastTest, "gives the cast up");
  give_up_cast(rdram, script);
}

int32_t zizozorad_ai_can_cast_stand_in(guest::Rdram, const guest::StandInCopy& copy, ScriptInstance, float, float,
                                       AiTerritoryView) {
  using namespace zizozorad_stand_ins;
  guest::warn_stand_in("zizozorad_ai_can_cast", copy.section, kCastLimits, "answers that the caster cannot cast");
  return kCannotCast;
}

GUEST_COPY_COUNTS(kZizozoradAIMainStandIns, kZizozoradAIMainStandInCounts);
GUEST_COPY_FAMILY(kZizozoradAIMainStandIns, ZizozoradAI_Main_stand_in)
GUEST_COPY_COUNTS(kZizozoradAiCastWatchStandIns, kZizozoradAiCastWatchStandInCounts);
GUEST_COPY_FAMILY(kZizozoradAiCastWatchStandIns, zizozorad_ai_cast_watch_stand_in)
GUEST_COPY_COUNTS(kZizozoradAiCastReleaseStandIns, kZizozoradAiCastReleaseStandInCounts);
GUEST_COPY_FAMILY(kZizozoradAiCastReleaseStandIns, zizozorad_ai_cast_release_stand_in)
GUEST_COPY_FAMILY(kZizozoradAiCanCastStandIns, zizozorad_ai_can_cast_stand_in)

}  // namespace game
