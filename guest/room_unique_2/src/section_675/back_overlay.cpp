// Room omo_x675's back overlay at a world point.

#include "calls/messages_items.h"
#include "room_unique_2/omo_small_functions.h"
#include "script_interpreter/native.h"

namespace game {

namespace omo_x675_overlay {

// Puts up an overlay anchored to a world point and takes it down again. The first command sets the
// anchor, the overlay's opacity and the back's value; the second sets the last two to zero and
// leaves the anchor as it was.
constexpr int32_t kBackOverlay = 1, kPoint = 1, kBackType = 11;

}  // namespace omo_x675_overlay

int32_t omo_x675_SetBackOverlayAtPoint(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace omo_x675_overlay;
  ScriptArgs args(script);
  // Separate declarators are evaluated left to right, which keeps the script's argument order.
  // Inside a call's argument list that order wouldn't be guaranteed.
  const int32_t x = args.next_int(), y = args.next_int(), z = args.next_int(), opacity = args.next_int();
  call::screen_overlay_set_point_from_world(rdram, kBackOverlay, kPoint, x, y, z);
  call::screen_overlay_set_opacity(rdram, kBackOverlay, static_cast<float>(opacity));
  call::screen_overlay_set_back(rdram, kBackType, 255.0f);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kOmoX675Section, 0x80240314, omo_x675_SetBackOverlayAtPoint)

int32_t omo_x675_ClearBackOverlay(guest::Rdram rdram, ScriptInstance, bool) {
  using namespace omo_x675_overlay;
  call::screen_overlay_set_opacity(rdram, kBackOverlay, 0.0f);
  call::screen_overlay_set_back(rdram, kBackType, 0.0f);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kOmoX675Section, 0x802403D8, omo_x675_ClearBackOverlay)

}  // namespace game
