// Room pra_x647's wait for the player to pass a row of NPCs, and its NPC mover along x.

#include <algorithm>

#include "calls/game_states.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "room_unique_2/pra_room_functions.h"
#include "script_interpreter/native.h"

namespace game {

namespace pra_x647_room {
constexpr int32_t kRowNpcs = 5;
constexpr int32_t kTargetLocal = 10, kSpeedLocal = 11, kModeLocal = 12, kDirectionLocal = 13;
constexpr int32_t kSlowest = 8, kFastest = 14, kSpeedStep = 2;
}  // namespace pra_x647_room

// The player has passed the row once past the largest x of its NPCs: a player at that x,
// or short of it, still waits.
int32_t pra_x647_WaitPlayerPastNpcs(guest::Rdram rdram, ScriptInstance, bool) {
  using namespace pra_x647_room;
  const float x = player_record(rdram).pos_x();
  bool waits = false;
  for (int32_t id = 0; id < kRowNpcs; ++id)
    waits = x <= call::find_npc_by_id(rdram, id).pos().x() || waits;
  return waits ? kScriptBlocked : kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kPraX647Section, 0x8024175C, pra_x647_WaitPlayerPastNpcs)

int32_t pra_x647_MoveNpcToX(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace pra_x647_room;
  ScriptArgs args(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, args.next_int());
  if (isInitialCall) {
    const int32_t target = args.next_int();
    script.localWords(kTargetLocal) = target;
    script.localWords(kSpeedLocal) = kSlowest;
    script.localWords(kModeLocal) = args.next_int();
    script.localWords(kDirectionLocal) = static_cast<float>(target) > npc.pos().x() ? 0 : 1;
  }
  const float target = static_cast<float>(script.localWords(kTargetLocal).get());
  const float speed = static_cast<float>(script.localWords(kSpeedLocal).get());
  if (script.localWords(kDirectionLocal) == 0) {
    if (target <= npc.pos().x()) {
      npc.pos().x() = target;
      return kScriptDoneGoOn;
    }
    npc.pos().x() = npc.pos().x() + speed;
  } else {
    if (npc.pos().x() <= target) {
      npc.pos().x() = target;
      return kScriptDoneGoOn;
    }
    npc.pos().x() = npc.pos().x() - speed;
  }
  const int32_t s = script.localWords(kSpeedLocal);
  script.localWords(kSpeedLocal) = script.localWords(kModeLocal) == 0
                                       ? std::min(s + kSpeedStep, kFastest)
                                       : (s - kSpeedStep < 9 ? kSlowest : s - kSpeedStep);
  return kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kPraX647Section, 0x80241838, pra_x647_MoveNpcToX)

}  // namespace game
