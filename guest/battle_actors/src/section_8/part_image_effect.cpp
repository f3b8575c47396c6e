/*
 * Keeps a battle part's image effect in line with the mode in its render record: with no effect it
 * clears the sprite once, and with the colour cycle it recolours the bands at each call. The
 * restart flag asks for one-time work and is cleared when that work is done. Changes go through
 * apply_part_imgfx, which picks the NPC or the player sprite.
 */
#include "battle_actors/part_image_effect.h"

#include <algorithm>

#include "calls/battle_actors.h"
#include "calls/boot_core.h"
#include "calls/hud_sprites.h"
#include "guest/arith.h"

namespace game {

namespace {

constexpr int16_t kColourCycleStep = 7;
constexpr int32_t kBandSpacing = 25;

void apply_part_imgfx(guest::Rdram rdram, int32_t npc_sprite, ActorPartRecord part, int32_t type, int32_t p1,
                      int32_t p2, int32_t p3, int32_t p4, int32_t p5) {
  if (npc_sprite != 0)
    call::npc_sprite_apply_imgfx_simple(rdram, part.sprite_instance(), type, p1, p2, p3, p4, p5);
  else
    call::player_sprite_apply_imgfx_simple(rdram, 0, type, p1, p2, p3, p4, p5);
}

// (sin(a) + 1) x 112 in double precision, truncated to an unsigned byte.
uint32_t band_channel(guest::Rdram rdram, int32_t degrees) {
  // A sine of -1, 0 or 1 gives 0, 112 or 224, so the value fits a byte.
  const double s = call::sine_of_int_degrees(rdram, static_cast<int16_t>(degrees));
  return static_cast<uint32_t>(guest::trunc_w((s + 1.0) * 112.0)) & 0xFF;
}

}  // namespace

void step_part_image_effect(guest::Rdram rdram, int32_t npc_sprite, ActorPartRecord part, int32_t yaw,
                            int32_t no_advance) {
  if ((part.flags() & ActorPartRecord::kNoRender) != 0)
    return;
  switch (part.render().image_effect_mode()) {
    case kImageEffectNone:
      call::part_image_effect_clear(rdram, npc_sprite, part);
      break;
    case kImageEffectColourCycle:
      call::part_colour_cycle(rdram, npc_sprite, part, yaw, no_advance);
      break;
    default:
      break;
  }
}
GUEST_FUNCTION(kBattleSection, 0x8025C840, step_part_image_effect)

void part_image_effect_clear(guest::Rdram rdram, int32_t npc_sprite, ActorPartRecord part) {
  const PartRenderRecord rr = part.render();
  if (rr.image_effect_restart() == 0)
    return;
  rr.image_effect_restart() = 0;
  apply_part_imgfx(rdram, npc_sprite, part, kImgfxClear, 0, 0, 0, 0, 0);
}
GUEST_FUNCTION(kBattleSection, 0x8025C8A0, part_image_effect_clear)

void part_colour_cycle(guest::Rdram rdram, int32_t npc_sprite, ActorPartRecord part, int32_t, int32_t no_advance) {
  const PartRenderRecord rr = part.render();
  // The phase in colour_cycle(2) is not reset here, so the colours carry on from where they stood.
  if (rr.image_effect_restart() != 0) {
    rr.image_effect_step() = -2;
    rr.colour_cycle(1) = 0;
    rr.image_effect_restart() = 0;
    rr.colour_cycle(0) = 0;
    apply_part_imgfx(rdram, npc_sprite, part, kImgfxColourEntries, kColourCycleBands, 0, 0, 255, 0);
  }
  // A phase of 357 wraps to 4. It moves on even when no_advance is set.
  int32_t phase = rr.colour_cycle(2) + kColourCycleStep;
  if (phase >= 360)
    phase %= 360;
  rr.colour_cycle(2) = static_cast<int16_t>(phase);

  uint32_t colours[kColourCycleBands];
  for (int32_t i = 0; i < kColourCycleBands; ++i) {
    const int32_t a = static_cast<int16_t>(rr.colour_cycle(2) + kBandSpacing * i);
    // The three channels read the sine 45 degrees apart: at angle 0 they are about 112, 191 and
    // 224. The low byte stays free for alpha.
    colours[i] = band_channel(rdram, a) << 24 | band_channel(rdram, a + 45) << 16 | band_channel(rdram, a + 90) << 8;
  }
  // Capped because it is ORed into the low byte, where a larger value would spill into the next
  // channel. A translucent part at 255 gets 120.
  int32_t alpha = std::min<int32_t>(part.opacity(), 255);
  if ((part.flags() & ActorPartRecord::kTranslucent) != 0)
    alpha = alpha * 120 / 255;
  for (int32_t i = 0; i < kColourCycleBands; ++i)
    apply_part_imgfx(rdram, npc_sprite, part, kImgfxSetColour, i,
                     static_cast<int32_t>(colours[i] | static_cast<uint32_t>(alpha)), 0, 255, 0);
  // Only this counter is held by no_advance.
  if (no_advance == 0)
    rr.colour_cycle(1) -= 1;
}
GUEST_FUNCTION(kBattleSection, 0x8025C918, part_colour_cycle)

}  // namespace game
