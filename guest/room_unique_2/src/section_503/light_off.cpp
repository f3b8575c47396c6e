// Room kkj_x503's sprite light switch.

#include "hud_sprites/sprite_shading.h"
#include "room_unique_2/kkj_rooms.h"
#include "script_interpreter/native.h"

namespace game {

// Clears all the flags of light 1 in the current shading profile and leaves the light's other
// fields alone.
int32_t kkj_x503_DisableLight1(guest::Rdram rdram, ScriptInstance, bool) {
  shading_profile_current(rdram).light(1).flags() = 0;
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kKkjX503Section, 0x8024089C, kkj_x503_DisableLight1)

}  // namespace game
