// Effect 0x50, the screen square: the entry, the overlay's one function.

#include "effect_overlays/screen_square.h"

#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"

namespace game {

namespace {

// Kind 0's list and colour, then every other kind's.
constexpr uint32_t kSquareLists[2] = {0x09000400, 0x090004A8};
constexpr uint32_t kSquareColours[2] = {0xFF4040E6, 0x5050FFE6};
// The square from (128, 76) to (192, 140), its texture from (0, 32) a texel a pixel, in
// the rectangle's fixed-point forms.
constexpr gbi::RectangleFields kSquare{0, 128 * 4, 76 * 4, 192 * 4, 140 * 4};
constexpr gbi::TextureRectangleSteps kSquareTexture{0, 32 << 5, 1 << 10, 1 << 10};

}  // namespace

int32_t effect_50_main(guest::Rdram rdram, int32_t kind) {
  const EffectObject effect = spawn_effect(rdram, kScreenSquareEffectId, {});
  effect.data() = 0;
  const size_t look = kind == 0 ? 0 : 1;
  open_effect_gfx(rdram, effect);
  gfx_append(rdram, gbi::call_list(kSquareLists[look]));
  gfx_append(rdram, gbi::set_prim_color(kSquareColours[look]));
  gfx_append(rdram, kFullScreenScissor);
  gfx_append(rdram, gbi::texture_rectangle(kSquare, kSquareTexture));
  gfx_append(rdram, gbi::pipe_sync());
  gfx_append(rdram, gbi::segment(0, 0));
  fxlib::destroy_instance(rdram, effect);
  return 0;
}
GUEST_FUNCTION(kScreenSquareSection, 0xE00A0000, effect_50_main)

}  // namespace game
