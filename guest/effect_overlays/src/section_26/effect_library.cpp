// The effect library's random functions and its forty forwarding stubs.

#include "effect_overlays/effect_library.h"

#include <array>
#include <utility>

#include "game_data/display_list.h"
#include "guest/arith.h"
#include "system_library/frame_buffers.h"

namespace game {

namespace {

// The guest addresses of the divide guards' breaks.
constexpr guest::addr_t kLocalRandZeroBreak = 0xE0200034;
constexpr guest::addr_t kTableRandZeroBreak = 0xE0200084, kTableRandOverflowBreak = 0xE020009C;

// The stubs in slot order; the slots no effect calls keep a name of their number.
constexpr const char* kStubNames[kFxlibStubs] = {
    "fxlib_mtx_rotate",
    "fxlib_mtx_translate",
    "fxlib_mtx_translate_fixed",
    "fxlib_mtx_scale",
    "fxlib_mtx_multiply",
    "fxlib_mtx_to_fixed",
    "fxlib_stub_07",
    "fxlib_enqueue_draw",
    "fxlib_spawn_instance",
    "fxlib_destroy_instance",
    "fxlib_heap_alloc",
    "fxlib_mem_clear",
    "fxlib_stub_13",
    "fxlib_game_rand_int",
    "fxlib_wrap_angle",
    "fxlib_sin_deg",
    "fxlib_cos_deg",
    "fxlib_atan2",
    "fxlib_raycast_down",
    "fxlib_load_effect",
    "fxlib_sqrtf",
    "fxlib_append_model_gfx",
    "fxlib_probe_collision",
    "fxlib_mtx_perspective",
    "fxlib_stub_25",
    "fxlib_camera_transform_point",
    "fxlib_stub_27",
    "fxlib_stub_28",
    "fxlib_stub_29",
    "fxlib_stub_30",
    "fxlib_stub_31",
    "fxlib_mtx_position",
    "fxlib_mtx_ortho",
    "fxlib_mtx_frustum",
    "fxlib_screen_rect_op",
    "fxlib_draw_image",
    "fxlib_draw_item",
    "fxlib_item_metric",
    "fxlib_get_blend_color",
    "fxlib_sound_play_positional",
};

// Stub `Slot`: the forwarding word goes to the assembler temporary and the call
// continues there as a jump; every other register, the return address among them,
// reaches the target as the effect left it, and the target's results come back as
// they are.
template <int32_t Slot>
void fxlib_forward(uint8_t* rdram, recomp_context* ctx) {
  const uint32_t target = data::fxlib_forward_table(rdram, Slot - 1);
  ctx->r1 = recomp::sign_extend32(target);
  get_function(static_cast<int32_t>(target))(rdram, ctx);
}

template <size_t... I>
std::array<guest::FunctionDeclaration, sizeof...(I)> declare_stubs(std::index_sequence<I...>) {
  return {guest::FunctionDeclaration{kEffectLibrarySection, fxlib_stub_address(static_cast<int32_t>(I) + 1),
                                     kStubNames[I], &fxlib_forward<static_cast<int32_t>(I) + 1>, 0x10}...};
}

const auto stub_declarations = declare_stubs(std::make_index_sequence<kFxlibStubs>{});

}  // namespace

uint32_t fxlib_local_rand_int(guest::Rdram rdram, uint32_t max) {
  const uint32_t a = 4u * data::fxlib_rand_state(rdram);
  const uint32_t state = ((a + 2u) * (a + 3u)) >> 2;
  data::fxlib_rand_state(rdram) = state;
  return guest::divide_or_break<uint32_t>(state, max + 1u, kLocalRandZeroBreak).remainder;
}
GUEST_FUNCTION(kEffectLibrarySection, 0xE0200000, fxlib_local_rand_int)

// A negative index reads below the table (the library's own words there), as the
// guest's truncating remainder leads it to.
int32_t fxlib_rand_from_table(guest::Rdram rdram, int32_t max, int32_t index) {
  const int32_t r = guest::divide<int32_t>(index, kFxlibRandTableWords).remainder;
  int32_t v = data::fxlib_rand_table(rdram, r);
  if (v < 0)
    v = guest::sub32(0, v);
  return guest::divide_or_break<int32_t>(v, guest::add32(max, 1), kTableRandZeroBreak, kTableRandOverflowBreak)
      .remainder;
}
GUEST_FUNCTION(kEffectLibrarySection, 0xE0200044, fxlib_rand_from_table)

// Copies the 80 x 60 screen region at (x, y) of the frame being drawn in ten strips of
// six rows: each strip loads the region's rows of an 80-wide image at the frame buffer
// into one texture area and the same rows of the 320-wide screen into a second one, and
// draws a textured rectangle over it. It sets no combine or render mode: the caller's
// decide how the two tiles combine.
void fxlib_draw_screen_strips(guest::Rdram rdram, int32_t x, int32_t y) {
  constexpr int32_t kStrips = 10, kRows = 6, kWidth = 80;
  constexpr uint16_t kLine = 20, kSecondArea = 0x100;
  constexpr uint8_t kLoadTile = 7, kScreenTile = 0, kBlendTile = 1;
  const auto fixed = [](int32_t v) { return static_cast<uint16_t>(4 * v); };  // 10.2, as the fields keep it
  const auto tile = [&](uint8_t index, uint16_t tmem) {
    return gbi::set_tile({gbi::TexelFormat::Rgba, gbi::TexelSize::Bits16, kLine, tmem, index, 0, 0, 6, 0, 0, 7, 0});
  };
  const uint32_t frame = data::drawn_frame_buffer(rdram);
  gfx_append(rdram, gbi::set_prim_color(0x808080FF));
  for (int32_t k = 0; k < kStrips; ++k) {
    const int32_t top = y + kRows * k;
    const gbi::TileFields region{kScreenTile, fixed(x), fixed(top), fixed(x + kWidth - 1), fixed(top + kRows - 1)};
    gbi::TileFields blend = region;
    blend.tile = kBlendTile;
    gbi::TileFields screen_rows = region;
    screen_rows.tile = kLoadTile;
    const auto row = static_cast<uint16_t>(4 * kRows * k);
    const gbi::Command strip[] = {
        gbi::set_texture_image(gbi::TexelFormat::Rgba, gbi::TexelSize::Bits16, kWidth, frame),
        tile(kLoadTile, 0),
        gbi::load_sync(),
        gbi::load_tile({kLoadTile, 0, row, fixed(kWidth - 1), static_cast<uint16_t>(row + 4 * (kRows - 1))}),
        gbi::pipe_sync(),
        tile(kScreenTile, 0),
        gbi::set_tile_size(region),
        gbi::set_tile_size(blend),
        gbi::set_texture_image(gbi::TexelFormat::Rgba, gbi::TexelSize::Bits16, 320, frame),
        tile(kLoadTile, kSecondArea),
        gbi::load_sync(),
        gbi::load_tile(screen_rows),
        gbi::pipe_sync(),
        tile(kBlendTile, kSecondArea),
    };
    gfx_append(rdram, strip);
    const auto rectangle =
        gbi::texture_rectangle({kScreenTile, fixed(x), fixed(top), fixed(x + kWidth), fixed(top + kRows)},
                               {static_cast<int16_t>(static_cast<uint32_t>(x) << 5),
                                static_cast<int16_t>(static_cast<uint32_t>(top) << 5), 0x400, 0x400});
    gfx_append(rdram, rectangle);
    gfx_append(rdram, gbi::pipe_sync());
  }
}
GUEST_FUNCTION(kEffectLibrarySection, 0xE02000AC, fxlib_draw_screen_strips)

}  // namespace game
