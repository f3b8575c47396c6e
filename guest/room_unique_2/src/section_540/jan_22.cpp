// Room jan_22's A button, read only while the player is outside two windows of x.

#include "game_data/game_status.h"
#include "game_data/player_record.h"
#include "room_unique_2/jan_02_x540.h"
#include "script_interpreter/native.h"

namespace game {

namespace jan_22_room {

// Gives the script the A button's state while the player is clear of two windows of x, whose
// centres come as arguments. Local 8 tells three cases apart: -1 inside a window, 0 outside
// without a press, and the button's own bit with one.
constexpr int32_t kResultLocal = 8;
constexpr float kHalfWidth = 17.0f;

// Both edges count as inside: a centre of 100 covers 83 to 117.
bool inside(float x, int32_t centre) {
  return x >= static_cast<float>(centre) - kHalfWidth && x <= static_cast<float>(centre) + kHalfWidth;
}

}  // namespace jan_22_room

int32_t jan_22_ReadAOutsideWindows(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace jan_22_room;
  ScriptArgs args(script);
  const int32_t a = args.next_int(), b = args.next_int();
  // Written first, so being inside either window needs no further step.
  script.localWords(kResultLocal) = -1;
  const float x = player_record(rdram).pos_x();
  if (!inside(x, a) && !inside(x, b))
    script.localWords(kResultLocal) = static_cast<int32_t>(game_status(rdram).buttons_pressed(0) & kButtonA);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kJan22Section, 0x802412E0, jan_22_ReadAOutsideWindows)

}  // namespace game
