// The back screen overlay that follows the player.

#include "room_shared_8/back_overlay.h"

#include "calls/audio_engine.h"
#include "calls/messages_items.h"
#include "game_data/partner_action.h"
#include "game_data/player_record.h"
#include "game_data/player_stats.h"
#include "guest/arith.h"
#include "script_interpreter/native.h"

namespace game {

namespace back_overlay {

// Keeps one screen overlay centred on the player and drives its opacity, blocking the script on
// every call so the update runs again. While the partner ability is active with the fading
// partner, opacity steps down to 90; once the ability ends it climbs back to 255. Opacity and a
// sound flag live in the script's scratch words, so both carry over from call to call.
constexpr int32_t kBackOverlay = 1, kFollowPoint = 1, kKind = 11;
constexpr float kAmount = 255.0f, kLift = 8.0f;
constexpr int32_t kFull = 255, kDim = 90, kFadeStep = 8;
constexpr int32_t kLevelWord = 0, kSoundWord = 1;

}  // namespace back_overlay

int32_t UpdateBackOverlayAtPlayer(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script,
                                  bool isInitialCall) {
  using namespace back_overlay;
  auto level = [&] { return script.scratch(kLevelWord); };
  auto sounded = [&] { return script.scratch(kSoundWord); };
  if (isInitialCall) {
    level() = kFull;
    sounded() = 0;
  }
  const PlayerRecord player = player_record(rdram);
  call::screen_overlay_set_point_from_world(rdram, kBackOverlay, kFollowPoint, guest::trunc_w(player.pos_x().get()),
                                            guest::trunc_w(player.pos_y() + kLift),
                                            guest::trunc_w(player.pos_z().get()));
  const bool partner_fades = player_stats(rdram).current_partner() == kBackOverlayFadePartner;
  auto current = [&] { return static_cast<int32_t>(level().get()); };
  if (partner_action(rdram).partner_ability_active() == 0) {
    if (partner_fades) {
      // The flag is set when a fade down starts and cleared here, so the fade-up sound starts at
      // most once per fade, and not at all if the level is already full.
      if (sounded() != 0) {
        sounded() = 0;
        if (current() < kFull)
          call::sound_start(rdram, kBackOverlayFadeUpSound);
      }
      const int32_t up = guest::add32(current(), kFadeStep);
      // From 90 the level climbs 98, 106 and so on to 250, then 258 is held to 255.
      level() = static_cast<uint32_t>(up >= kFull ? kFull : up);
    } else {
      // Without the fading partner the level jumps to full with no steps and no sound.
      level() = kFull;
    }
  } else if (partner_fades) {
    if (sounded() == 0) {
      sounded() = 1;
      call::sound_start(rdram, kBackOverlayFadeDownSound);
    }
    const int32_t down = guest::sub32(current(), kFadeStep);
    // From 255 the level falls by 8 to 95, then 87 is held to 90.
    level() = static_cast<uint32_t>(down < kDim ? kDim : down);
  }
  call::screen_overlay_set_opacity(rdram, kBackOverlay, static_cast<float>(current()));
  call::screen_overlay_set_back(rdram, kKind, kAmount);
  return kScriptBlocked;
}

}  // namespace game
