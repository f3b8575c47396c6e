// Section 272's move: the back screen overlay over the whole screen for 31 frames.

#include "battle_unique/move_effects.h"
#include "calls/messages_items.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

// Holds the script on a two-state machine kept in its scratch words while the back overlay is set
// again on each call. The first call sets up the countdown and draws at once; the last one puts
// the amount back to 0 and lets the script go on.
constexpr uint32_t kFlashStart = 0, kFlashShowing = 1;
constexpr uint32_t kFlashFramesAfterFirst = 30;
constexpr int32_t kFlashBackOverlay = 1;
constexpr int32_t kFlashType = 12;
constexpr float kFlashAmount = 160.0f;
constexpr int32_t kFlashRight = 320, kFlashBottom = 240;

void flash_cover_screen(guest::Rdram rdram) {
  call::screen_overlay_set_point(rdram, kFlashBackOverlay, 0, 0, 0);
  call::screen_overlay_set_point(rdram, kFlashBackOverlay, 1, kFlashRight, kFlashBottom);
}

}  // namespace

// Script words: 0 the state, 1 the frames left.
int32_t battle_move_s272_FlashBackOverlay(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  if (isInitialCall)
    script.scratch(0) = kFlashStart;
  switch (script.scratch(0)) {
    case kFlashStart:
      script.scratch(1) = kFlashFramesAfterFirst;
      script.scratch(0) = kFlashShowing;
      [[fallthrough]];
    case kFlashShowing:
      flash_cover_screen(rdram);
      call::screen_overlay_set_back(rdram, kFlashType, kFlashAmount);
      // Tested before it is decremented: from 30, thirty calls block and the thirty-first finds 0
      // and ends the effect.
      if (script.scratch(1) != 0) {
        script.scratch(1) -= 1;
        return kScriptBlocked;
      }
      flash_cover_screen(rdram);
      call::screen_overlay_set_back(rdram, kFlashType, 0.0f);
      return kScriptDoneGoOn;
    default:
      // An unknown state blocks without drawing, until an initial call resets it.
      return kScriptBlocked;
  }
}
GUEST_FUNCTION(kMoveOverlay272, 0x802A10A4, battle_move_s272_FlashBackOverlay)

}  // namespace game
