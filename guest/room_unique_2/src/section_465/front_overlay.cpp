// Room kpa_x465's front overlay amount.

#include "calls/messages_items.h"
#include "room_unique_2/kpa_rooms.h"
#include "script_interpreter/native.h"

namespace game {

// Sets the screen overlay amount for front type 0 from the script's one integer argument and lets
// the script go on at once.
int32_t kpa_x465_SetFrontOverlayAmount(guest::Rdram rdram, ScriptInstance script, bool) {
  call::screen_overlay_set_front(rdram, 0, static_cast<float>(ScriptArgs(script).next_int()));
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kKpaX465Section, 0x80240310, kpa_x465_SetFrontOverlayAmount)

}  // namespace game
