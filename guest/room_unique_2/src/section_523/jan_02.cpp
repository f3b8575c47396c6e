// Room jan_02's model group that the floor under the player hides and shows.

#include "calls/entities_models.h"
#include "game_data/player_record.h"
#include "room_unique_2/jan_02_x540.h"
#include "script_interpreter/native.h"

namespace game {

namespace jan_02_room {

// Hides and shows model group 9 as the player steps onto certain floor colliders. The state kept
// in the room's data means the group's flag is touched on a change alone. Floors other than the
// four tested leave the group as it was, so crossing them causes no switch.
constexpr int32_t kGroup = 9, kFlag = 2;
constexpr int32_t kSet = 0, kClear = 1;
constexpr int32_t kShown = 0, kHidden = 1;

}  // namespace jan_02_room

int32_t jan_02_ToggleModelGroupByFloor(guest::Rdram rdram, ScriptInstance, bool) {
  using namespace jan_02_room;
  const int16_t floor = player_contact(rdram).floor_collider();
  auto state = data::jan_02_floor_state(rdram);
  if (state == kShown) {
    // Hiding clears the flag and showing sets it, each from its own pair of floors.
    if (floor == 0x2E || floor == 0x2B) {
      call::model_group_set_flags(rdram, kGroup, kFlag, kClear);
      state = kHidden;
    }
  } else if (state == kHidden) {
    if (floor == 10 || floor == 13) {
      call::model_group_set_flags(rdram, kGroup, kFlag, kSet);
      state = kShown;
    }
  }
  return kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kJan02Section, 0x80240360, jan_02_ToggleModelGroupByFloor)

}  // namespace game
