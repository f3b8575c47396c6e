// Effect 0x2c, the tumbling sprites: the entry, update, render and draw of its overlay.

#include "effect_overlays/tumbling_sprites.h"
#include "../overlay_forms.h"

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "game_data/player_record.h"
#include "guest/frame.h"

namespace game {

namespace {

// A life of 100 gives 100 updates that move the sprites; the one after takes frames_left to -1 and
// destroys the effect. Updates that kind 0 spends waiting are not counted.
constexpr int32_t kTumbleLife = 100, kTumbleFadeIn = 10, kTumbleFadeOut = 10;
constexpr int32_t kTumbleCounterRestart = 256;
// Kind 0 waits in these frames while the player's action state is 0.
constexpr int32_t kFirstWaitFrame = 5, kLastWaitFrame = 14;
constexpr float kTumbleFall = -0.05f;
constexpr uint32_t kTumbleColour = 0x14641400;  // red 20, green 100, blue 20
constexpr uint32_t kTumbleSetupList = 0x09001100, kTumbleSpriteList = 0x090011B0;

// Part 0 is the shared header and parts 1 upward are the sprites. Both use the same record type,
// so loops over sprites must start at 1.
Effect2CData tumble_part(guest::Rdram rdram, EffectObject effect, int32_t i) {
  return effect_part<Effect2CData>(rdram, effect, i);
}

}  // namespace

void effect_2c_main(guest::Rdram rdram, int32_t kind, float x, float y, float z) {
  const EffectObject effect =
      spawn_effect(rdram, kTumblingSpritesEffectId,
                   {call::effect_2c_init.address, call::effect_2c_update.address, call::effect_2c_render.address});
  // The block is taken as allocated, not cleared, so the fields that update reads before writing
  // them must be given values here. A new field needs its own starting value.
  const Effect2CData header =
      alloc_effect_parts<Effect2CData>(rdram, effect, kTumblingSpriteCount + 1, EffectBlock::kAsAllocated);
  header.kind() = kind;
  header.x() = x;
  header.y() = y;
  header.z() = z;
  header.frames_left() = kTumbleLife;
  header.counter() = 0;
  header.alpha() = 0;
  for (int32_t i = 1; i <= kTumblingSpriteCount; ++i) {
    const Effect2CData p = tumble_part(rdram, effect, i);
    p.x() = static_cast<float>(fxlib::game_rand_int(rdram, 30) - 15);
    p.y() = 0.0f;
    p.z() = static_cast<float>(fxlib::game_rand_int(rdram, 30) - 15);
    p.roll() = static_cast<float>(fxlib::game_rand_int(rdram, 360));
    p.turn() = static_cast<float>(fxlib::game_rand_int(rdram, 360));
    // The division is done on integers before the cast, so a draw of 57 gives a phase of 5.0.
    p.phase() = static_cast<float>(fxlib::game_rand_int(rdram, 100) / 10);
    p.velocity_x() = 0.0f;
    p.velocity_y() = 0.0f;
  }
}
GUEST_FUNCTION(kTumblingSpritesSection, 0xE0058000, effect_2c_main)

void effect_2c_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kTumblingSpritesSection, 0xE00581AC, effect_2c_init)

void effect_2c_update(guest::Rdram rdram, EffectObject effect) {
  const Effect2CData header = tumble_part(rdram, effect, 0);
  const int32_t kind = header.kind(), counter = header.counter();
  // Returning before either counter moves freezes the whole effect, so the same test is met again
  // next update. The hold lasts until the action state leaves 0, however long that takes.
  if (kind == 0 && counter >= kFirstWaitFrame && counter <= kLastWaitFrame && player_record(rdram).action_state() == 0)
    return;
  header.frames_left() = header.frames_left() - 1;
  header.counter() = next_frame_count(counter, kTumbleCounterRestart);
  if (header.frames_left() < 0) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  // Both fades test the values just stored above. Fade-out covers frames_left 9 down to 0, which
  // is ten updates.
  if (header.counter() < kTumbleFadeIn)
    header.alpha() = faded_in(header.alpha(), data::effect_2c_fade_in_rate(rdram));
  if (header.frames_left() < kTumbleFadeOut)
    header.alpha() = faded_out(header.alpha(), data::effect_2c_fade_out_factor(rdram));

  for (int32_t i = 1; i < effect.part_count(); ++i) {
    const Effect2CData p = tumble_part(rdram, effect, i);
    // Doubling the roll makes the push change sign each quarter turn: strongest one way at 45
    // degrees, nothing at 90, strongest the other way at 135.
    const double sway =
        static_cast<double>(fxlib::sin_deg(rdram, p.roll() + p.roll())) * data::effect_2c_sway_gain(rdram);
    p.velocity_x() = static_cast<float>(sway) + p.velocity_x();
    p.velocity_y() = p.velocity_y() + kTumbleFall;
    // Other kinds take the fall step a second time with no vertical damping, so from rest they
    // reach about -0.1, then -0.2. Kind 0 takes it once and then scales the speed by a factor that
    // varies with the roll.
    if (kind != 0) {
      p.velocity_x() = scaled(p.velocity_x(), data::effect_2c_sway_damping(rdram));
      p.velocity_y() = p.velocity_y() + kTumbleFall;
    } else {
      p.velocity_x() = scaled(p.velocity_x(), data::effect_2c_kind_0_sway_damping(rdram));
      const double fall = data::effect_2c_fall_damping(rdram) +
                          static_cast<double>(fxlib::sin_deg(rdram, p.roll())) * data::effect_2c_fall_tumble(rdram);
      p.velocity_y() = scaled(p.velocity_y(), fall);
    }
    // The phase takes a random step, then steers roll and turn by up to 10 degrees an update. Roll
    // feeds the sway of the next update, which closes the loop.
    p.phase() = p.phase() + (static_cast<float>(fxlib::game_rand_int(rdram, 50)) - 25.0f);
    p.roll() = p.roll() + 10.0f * fxlib::sin_deg(rdram, p.phase());
    p.turn() = p.turn() + 10.0f * fxlib::cos_deg(rdram, p.phase() * 0.5f);
    // Position moves by the speed just worked out. Depth is left alone, so a sprite keeps the z it
    // drew at the start.
    p.x() = p.x() + p.velocity_x();
    p.y() = p.y() + p.velocity_y();
  }
}
GUEST_FUNCTION(kTumblingSpritesSection, 0xE00581B4, effect_2c_update)

DrawQueueEntry effect_2c_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect, {kFacingEffectRenderMode, 0, call::effect_2c_appendGfx.address});
}
GUEST_FUNCTION(kTumblingSpritesSection, 0xE0058490, effect_2c_render)

void effect_2c_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect2CData header = tumble_part(rdram, effect, 0);
  // No pipe sync before the segment.
  const EffectCodeSlot slot(rdram, effect.code_slot());
  // The list addresses carry segment 9 in their top byte, so the segment base has to be in place
  // before the first list is called.
  gfx_append(rdram, gbi::segment(kEffectGraphicsSegment, gfx_physical(slot.graphics())));
  gfx_append(rdram, gbi::call_list(kTumbleSetupList));
  // The colour constant leaves its low byte zero for alpha: 128 gives 0x14641480. The mask keeps a
  // larger value from spilling into blue.
  gfx_append(rdram, gbi::set_prim_color(kTumbleColour | (static_cast<uint32_t>(header.alpha()) & 0xFF)));

  draw_tumbling_group<Effect2CData>(rdram, effect, kTumbleSpriteList);
}
GUEST_FUNCTION(kTumblingSpritesSection, 0xE00584D4, effect_2c_appendGfx)

}  // namespace game
