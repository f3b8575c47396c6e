// Room kzn_08's fog level and the player's screen overlay.

#include <algorithm>

#include "calls/audio_engine.h"
#include "calls/entities_models.h"
#include "calls/messages_items.h"
#include "game_data/partner_action.h"
#include "game_data/player_record.h"
#include "game_data/player_stats.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "room_unique_2/kzn_08_fog_and_overlay.h"
#include "script_interpreter/native.h"

namespace game {

namespace kzn_08_overlay {

// One native sets the fog from a script argument and is done. The other never finishes: on each
// call it keeps screen overlay 1 centred near the player, derives the back layer's strength from
// the models' tint level, and eases the overlay's opacity down or up with the partner's ability.
// Its opacity and its dipped mark live in the script's scratch words between calls.
constexpr int32_t kFogFar = 1000, kClearLevel = 995;
constexpr int32_t kPlayerOverlay = 1, kBackType = 11;
constexpr int32_t kFull = 255, kDipped = 90, kDipStep = 8;
constexpr int8_t kDippingPartner = 6;
constexpr int32_t kSoundDip = 0x2011, kSoundRise = 0x2012;
constexpr float kLevelFloor = 70.0f, kLevelSpan = 30.0f, kMaxAmount = 255.0f;

// The models' tint level: 995 less the first word of the third tint parameters.
int32_t tint_level(guest::Rdram rdram) {
  guest::Frame frame(rdram);
  // The call writes seven single bytes and two words, so each buffer of 8 holds its share. Only
  // the first word is used.
  const guest::addr_t bytes = frame.bytes(8), words = frame.bytes(8);
  call::get_model_tint_color_c(rdram, bytes, bytes + 1, bytes + 2, bytes + 3, bytes + 4, bytes + 5, bytes + 6, words,
                               words + 4);
  return kClearLevel - guest::load<int32_t>(rdram, words);
}

}  // namespace kzn_08_overlay

int32_t kzn_08_SetFogLevel(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace kzn_08_overlay;
  ScriptArgs args(script);
  const int32_t level = args.next_int();
  if (level != 0)
    call::fog_switch_on(rdram);
  else
    call::fog_switch_off(rdram);
  // A higher level brings the near distance closer: level 95 gives 900 to 1000, level 0 gives 995
  // to 1000. This is the sum tint_level undoes.
  call::fog_distances_set(rdram, kClearLevel - level, kFogFar);
  call::fog_color_set(rdram, 0, 0, 0, 0);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kKzn08Section, 0x80240718, kzn_08_SetFogLevel)

int32_t kzn_08_UpdatePlayerOverlay(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace kzn_08_overlay;
  const auto opacity = script.scratch(0), dipped = script.scratch(1);
  if (isInitialCall) {
    opacity = kFull;
    dipped = 0;
  }
  const PlayerRecord player = player_record(rdram);
  call::screen_overlay_set_point_from_world(rdram, kPlayerOverlay, 1, guest::trunc_w(player.pos_x().get()),
                                            guest::trunc_w(player.pos_y() + 8.0f),
                                            guest::trunc_w(player.pos_z().get()));
  // Levels 70 to 100 map onto 0 to 255: 85 gives 15 * 255 / 30 = 127.5. Anything above 100 is held
  // at 255.
  const float amount =
      std::min((static_cast<float>(tint_level(rdram)) - kLevelFloor) * kMaxAmount / kLevelSpan, kMaxAmount);
  // At level 70 or less both layers are cleared. Returning here leaves the scratch words alone, so
  // a dip under way resumes where it stopped.
  if (amount <= 0.0f) {
    call::screen_overlay_set_opacity(rdram, kPlayerOverlay, 0.0f);
    call::screen_overlay_set_back(rdram, kBackType, 0.0f);
    return kScriptBlocked;
  }
  const bool ability = partner_action(rdram).partner_ability_active() != 0;
  const bool partner = player_stats(rdram).current_partner() == kDippingPartner;
  int32_t o = static_cast<int32_t>(opacity.get());
  if (ability && partner) {
    // The mark makes the sound play once per dip, not on every call. From 255 in steps of 8, the
    // floor of 90 is reached on the 21st call.
    if (dipped == 0) {
      dipped = 1;
      call::sound_start(rdram, kSoundDip);
    }
    o = std::max(o - kDipStep, kDipped);
  } else if (!ability && partner) {
    if (dipped == 1) {
      dipped = 0;
      // The opacity may already be full, because the last branch resets it without clearing the
      // mark. No rising sound is due then.
      if (o < kFull)
        call::sound_start(rdram, kSoundRise);
    }
    // With the ability active under another partner, no branch runs and the opacity holds.
    o = std::min(o + kDipStep, kFull);
  } else if (!ability) {
    // Without that partner the opacity jumps to full instead of climbing.
    o = kFull;
  }
  opacity = static_cast<uint32_t>(o);
  call::screen_overlay_set_opacity(rdram, kPlayerOverlay, static_cast<float>(o));
  call::screen_overlay_set_back(rdram, kBackType, amount);
  return kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kKzn08Section, 0x80243EE0, kzn_08_UpdatePlayerOverlay)

}  // namespace game
