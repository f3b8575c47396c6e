// The kmr room of section 354: random colours for an effect.

#include "calls/boot_core.h"
#include "game_data/effects.h"
#include "room_unique_1/kmr_scene_rooms.h"
#include "script_interpreter/native.h"

namespace game {

namespace kmr_s354_colors {
// The effect's data: its first colour at +0x24 and its second at +0x34 (red, green, blue
// words).
constexpr uint32_t kFirstColor = 0x24, kSecondColor = 0x34;
}  // namespace kmr_s354_colors

int32_t kmr_s354_RandomEffectColors(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace kmr_s354_colors;
  ScriptArgs args(script);
  const EffectObject effect(rdram, static_cast<guest::addr_t>(args.next_int()));
  // A base colour whose channels add up to at most 255, then two boosted copies.
  const int32_t r = call::random_number(rdram, 255);
  const int32_t g = call::random_number(rdram, 255 - r);
  const int32_t b = call::random_number(rdram, 255 - r - g);
  const int32_t base[] = {r, g, b};
  for (const uint32_t at : {kFirstColor, kSecondColor}) {
    for (uint32_t k = 0; k < 3; ++k) {
      const int32_t v = base[k] + call::random_number(rdram, 128);
      guest::store<int32_t>(rdram, effect.data() + at + 4 * k, v > 255 ? 255 : v);
    }
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kKmrS354Section, 0x80240310, kmr_s354_RandomEffectColors)

}  // namespace game
