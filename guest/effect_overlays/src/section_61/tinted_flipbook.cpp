// Effect 0x27, the tinted flipbook sprite: the entry, update, render and draw of its
// overlay.

#include "effect_overlays/tinted_flipbook.h"

#include <array>

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "guest/arith.h"
#include "guest/frame.h"

namespace game {

namespace {

// The primitive colour (red, green, blue, alpha) of kinds 0 and 1, and of the others.
constexpr std::array<uint8_t, 4> kTintedKindColours[2] = {{0, 0, 0, 130}, {255, 0, 0, 130}};
constexpr std::array<uint8_t, 4> kTintedOtherColour = {225, 215, 255, 180};

constexpr float kTintedFlipbookFrames = 8.0f, kTintedTilt = 20.0f;
constexpr uint32_t kTintedCell = 32;          // texels a side of a flipbook frame
constexpr int32_t kTintedLastFrameOfRow = 7;  // its successor lies one row down
constexpr uint32_t kTintedAlphaDither = 3;    // the alpha compare while the sprite draws

Effect27Data tinted_sprite_of(guest::Rdram rdram, EffectObject effect) {
  return effect_part<Effect27Data>(rdram, effect, 0);
}

}  // namespace

// Sets up a sprite whose tint is fixed by its kind and whose flipbook is stretched over the given
// duration. The update turns elapsed frames into a fractional flipbook position, and the draw
// splits that into a frame and a blend amount.
void effect_27_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float scale, int32_t duration) {
  const EffectObject effect =
      spawn_effect(rdram, kTintedFlipbookEffectId,
                   {call::effect_27_init.address, call::effect_27_update.address, call::effect_27_render.address});
  const Effect27Data s = alloc_effect_parts<Effect27Data>(rdram, effect, 1, EffectBlock::kCleared);
  s.frames_left() = duration;
  s.elapsed() = 0;
  s.duration() = duration;
  s.flipbook() = 0.0f;
  s.kind() = static_cast<int16_t>(kind);
  s.x() = x;
  s.y() = y;
  s.z() = z;
  s.scale() = scale;
  // The test keeps the index within the two-row table; negative kinds and those above 1 take the
  // other colour. It uses the full 32-bit argument, not the narrowed copy stored in the part.
  const std::array<uint8_t, 4>& c = kind == 0 || kind == 1 ? kTintedKindColours[kind] : kTintedOtherColour;
  s.red() = c[0];
  s.green() = c[1];
  s.blue() = c[2];
  s.alpha() = c[3];
}
GUEST_FUNCTION(kTintedFlipbookSection, 0xE004E000, effect_27_main)

void effect_27_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kTintedFlipbookSection, 0xE004E15C, effect_27_init)

void effect_27_update(guest::Rdram rdram, EffectObject effect) {
  const Effect27Data s = tinted_sprite_of(rdram, effect);
  const int32_t old = s.elapsed();
  s.elapsed() = guest::add32(old, 1);
  s.frames_left() = guest::sub32(s.frames_left(), 1);
  // The position comes from the count before this update, so it starts at 0 and stays below 8
  // while the sprite lives. With a duration of 16 the last live update has old = 15 and gives 7.5.
  // A duration of 0 divides 0 by 0, but the same update takes frames_left to -1 and destroys the
  // instance.
  s.flipbook() = static_cast<float>(old) * kTintedFlipbookFrames / static_cast<float>(s.duration().get());
  // The test comes last, so nothing is written to the part after the instance is destroyed.
  if (s.frames_left() < 0)
    fxlib::destroy_instance(rdram, effect);
}
GUEST_FUNCTION(kTintedFlipbookSection, 0xE004E164, effect_27_update)

DrawQueueEntry effect_27_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect, {kEffectRenderMode, 0, call::effect_27_appendGfx.address});
}
GUEST_FUNCTION(kTintedFlipbookSection, 0xE004E1D0, effect_27_render)

void effect_27_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect27Data s = tinted_sprite_of(rdram, effect);
  const float position = s.flipbook();
  const int32_t frame_index = guest::trunc_w(position);
  // The fraction becomes 0 to 255: position 7.5 gives frame 7 and 0.5 * 256 = 128. The mask keeps
  // the value within the alpha byte of the environment colour set below.
  const auto blend =
      static_cast<uint32_t>(guest::trunc_w(256.0f * (position - static_cast<float>(frame_index)))) & 0xFF;
  open_effect_gfx(rdram, effect);
  gfx_append(rdram, gbi::call_list(data::effect_27_setup_list(rdram)));

  guest::Frame frame(rdram);
  const FloatMatrix placed = frame.alloc<FloatMatrix>(), tilt = frame.alloc<FloatMatrix>();
  // The negated yaw turns the sprite about the vertical axis to follow the camera; the camera's
  // pitch is not used.
  fxlib::mtx_position(rdram, placed.address(), 0.0f, -current_camera_yaw(rdram), 0.0f, s.scale(), s.x(), s.y(), s.z());
  fxlib::mtx_rotate(rdram, tilt.address(), kTintedTilt, 0.0f, 0.0f, 1.0f);
  // The tilt goes in front of the placement, so the sprite leans within its own plane before it is
  // turned, scaled and moved.
  fxlib::mtx_multiply(rdram, tilt.address(), placed.address(), placed.address());
  gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, placed)));

  gfx_append(rdram, gbi::set_prim_color(uint32_t{s.red()} << 24 | uint32_t{s.green()} << 16 | uint32_t{s.blue()} << 8 |
                                        s.alpha()));
  gfx_append(rdram, gbi::set_env_color(blend));
  gfx_append(rdram, gbi::set_other_mode_l(gbi::kAlphaCompare, kTintedAlphaDither));
  // Tile 0 on the frame's cell, tile 1 on the next frame's, side by side in a row; the
  // last frame's successor starts the row below. A cell spans 31 texels past its corner.
  const uint32_t s0 = static_cast<uint32_t>(frame_index) * kTintedCell, last = kTintedCell - 1;
  const uint32_t t1 = frame_index == kTintedLastFrameOfRow ? kTintedCell : 0;
  // Tile bounds are in quarter texels, hence the factor 4. Frame 3 puts tile 0 on texels 96 to 127
  // across and tile 1 on 128 to 159. For frame 7, tile 1 covers 256 to 287 across and 32 to 63
  // down: s carries on past the row and does not return to 0.
  gfx_append(rdram, gbi::set_tile_size({0, tile_field(4 * s0), 0, tile_field(4 * (s0 + last)), tile_field(4 * last)}));
  gfx_append(rdram, gbi::set_tile_size({1, tile_field(4 * (s0 + kTintedCell)), tile_field(4 * t1),
                                        tile_field(4 * (s0 + kTintedCell + last)), tile_field(4 * (t1 + last))}));
  gfx_append(rdram, gbi::call_list(kind_row(rdram, data::effect_27_sprite_lists, s.kind())));
  // The alpha compare set above is put back to 0 so that it does not carry over into whatever is
  // drawn next.
  gfx_append(rdram, gbi::set_other_mode_l(gbi::kAlphaCompare, 0));
  gfx_append(rdram, gbi::pop_matrix(1));
}
GUEST_FUNCTION(kTintedFlipbookSection, 0xE004E214, effect_27_appendGfx)

}  // namespace game
