// Room x496's partner swap, screen flash and rumble.

#include <algorithm>

#include "calls/boot_core.h"
#include "calls/messages_items.h"
#include "game_data/game_status.h"
#include "game_data/player_stats.h"
#include "guest/arith.h"
#include "room_unique_2/x491_to_x496.h"
#include "script_interpreter/native.h"

namespace game {

namespace x496 {

// Swaps the current partner for number 11, flashes a grey screen overlay up and down, and starts a
// vibration and waits for its length. The swap finishes in one call. The flash and the vibration
// wait keep their progress in the script's scratch words, which they set on the initial call, and
// block until they are through.
constexpr int32_t kFull = 255, kStep = 64, kFlashGrey = 208, kFrontType = 1;
enum Phase : int32_t { kRising = 0, kFalling = 1 };

guest::Field<int32_t> word(ScriptInstance script, int i) {
  return guest::Field<int32_t>(script.rdram(), script.scratch(i).address());
}

void show(guest::Rdram rdram, int32_t level) {
  call::screen_overlay_set_rgb(rdram, 0, kFlashGrey, kFlashGrey, kFlashGrey);
  call::screen_overlay_set_front(rdram, kFrontType, static_cast<float>(level));
}

}  // namespace x496

int32_t x496_SwapPartnerTo11(guest::Rdram rdram, ScriptInstance script, bool) {
  constexpr int8_t kSwappedPartner = 11;
  game_status(rdram).character_flags() |= 1;
  // Saved before the overwrite, so the script can still tell which partner to put back.
  script.localWords(0) = player_stats(rdram).current_partner();
  player_stats(rdram).current_partner() = kSwappedPartner;
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kX496Section, 0x80240090, x496_SwapPartnerTo11)

int32_t x496_FlashScreen(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace x496;
  const guest::Field<int32_t> level = word(script, 1), phase = word(script, 2);
  if (isInitialCall) {
    level = 0;
    phase = kRising;
  }
  if (phase == kRising) {
    // The level is shown before it changes, so the rise shows 0, 64, 128, 192 and 255.
    show(rdram, level);
    // At full only the phase changes, so 255 is shown on two calls in a row.
    if (level == kFull)
      phase = kFalling;
    else
      level = std::min(level + kStep, kFull);
  } else if (phase == kFalling) {
    // The fall shows 255, 191, 127, 63 and 0, and finishes on the call that shows 0.
    show(rdram, level);
    if (level == 0)
      return kScriptDoneGoOn;
    level = std::max(level - kStep, 0);
  }
  return kScriptBlocked;
}
GUEST_FUNCTION(kX496Section, 0x802401A0, x496_FlashScreen)

int32_t x496_Rumble(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  constexpr float kStrongest = 10.0f;
  const guest::Field<int32_t> counter = x496::word(script, 0);
  if (isInitialCall) {
    ScriptArgs args(script);
    const int32_t frames = args.next_int();
    counter = frames;
    float s = 2.0f * args.next_float();
    if (s > kStrongest)
      s = kStrongest;
    const int32_t strength = guest::trunc_w(s / 10.0f * 256.0f) & 0xFF;
    call::request_vibration(rdram, strength, 2 * static_cast<int32_t>(static_cast<uint16_t>(frames)));
  }
  // The initial call counts too, so 30 frames end on the thirtieth call. The test is for exactly
  // 0, so the script must pass at least 1.
  counter -= 1;
  return counter == 0 ? kScriptDone : kScriptBlocked;
}
GUEST_FUNCTION(kX496Section, 0x80240290, x496_Rumble)

}  // namespace game
