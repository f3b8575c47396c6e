// The effect library's random functions and its forty forwarding stubs.

#include "effect_overlays/effect_library.h"

#include "game_data/display_list.h"
#include "guest/arith.h"
#include "guest/entry.h"
#include "system_library/frame_buffers.h"

namespace game {

namespace {

// The guest addresses of the divide guards' breaks.
constexpr guest::addr_t kLocalRandZeroBreak = 0xE0200034;
constexpr guest::addr_t kTableRandZeroBreak = 0xE0200084, kTableRandOverflowBreak = 0xE020009C;

// The stub at `Address`: the forwarding word goes to the assembler temporary and the call
// continues there as a jump; every other register, the return address among them,
// reaches the target as the effect left it, and the target's results come back as
// they are.
template <guest::addr_t Address>
void fxlib_forward(uint8_t* rdram, recomp_context* ctx) {
  constexpr int32_t Slot = static_cast<int32_t>((Address - fxlib_stub_address(1)) / 0x10) + 1;
  static_assert(Slot <= kFxlibStubs && fxlib_stub_address(Slot) == Address, "a stub lies at its slot's address");
  const uint32_t target = data::fxlib_forward_table(rdram, Slot - 1);
  ctx->r1 = recomp::sign_extend32(target);
  get_function(static_cast<int32_t>(target))(rdram, ctx);
}

// The stubs in slot order, stub N at fxlib_stub_address(N); the slots no effect calls keep a
// name of their number.
GUEST_ENTRY(kEffectLibrarySection, 0xE0200410, "fxlib_mtx_rotate", &fxlib_forward<0xE0200410>, 0x10)
GUEST_ENTRY(kEffectLibrarySection, 0xE0200420, "fxlib_mtx_translate", &fxlib_forward<0xE0200420>, 0x10)
GUEST_ENTRY(kEffectLibrarySection, 0xE0200430, "fxlib_mtx_translate_fixed", &fxlib_forward<0xE0200430>, 0x10)
GUEST_ENTRY(kEffectLibrarySection, 0xE0200440, "fxlib_mtx_scale", &fxlib_forward<0xE0200440>, 0x10)
GUEST_ENTRY(kEffectLibrarySection, 0xE0200450, "fxlib_mtx_multiply", &fxlib_forward<0xE0200450>, 0x10)
GUEST_ENTRY(kEffectLibrarySection, 0xE0200460, "fxlib_mtx_to_fixed", &fxlib_forward<0xE0200460>, 0x10)
GUEST_ENTRY(kEffectLibrarySection, 0xE0200470, "fxlib_stub_07", &fxlib_forward<0xE0200470>, 0x10)
GUEST_ENTRY(kEffectLibrarySection, 0xE0200480, "fxlib_enqueue_draw", &fxlib_forward<0xE0200480>, 0x10)
GUEST_ENTRY(kEffectLibrarySection, 0xE0200490, "fxlib_spawn_instance", &fxlib_forward<0xE0200490>, 0x10)
GUEST_ENTRY(kEffectLibrarySection, 0xE02004A0, "fxlib_destroy_instance", &fxlib_forward<0xE02004A0>, 0x10)
GUEST_ENTRY(kEffectLibrarySection, 0xE02004B0, "fxlib_heap_alloc", &fxlib_forward<0xE02004B0>, 0x10)
GUEST_ENTRY(kEffectLibrarySection, 0xE02004C0, "fxlib_mem_clear", &fxlib_forward<0xE02004C0>, 0x10)
GUEST_ENTRY(kEffectLibrarySection, 0xE02004D0, "fxlib_stub_13", &fxlib_forward<0xE02004D0>, 0x10)
GUEST_ENTRY(kEffectLibrarySection, 0xE02004E0, "fxlib_game_rand_int", &fxlib_forward<0xE02004E0>, 0x10)
GUEST_ENTRY(kEffectLibrarySection, 0xE02004F0, "fxlib_wrap_angle", &fxlib_forward<0xE02004F0>, 0x10)
GUEST_ENTRY(kEffectLibrarySection, 0xE0200500, "fxlib_sin_deg", &fxlib_forward<0xE0200500>, 0x10)
GUEST_ENTRY(kEffectLibrarySection, 0xE0200510, "fxlib_cos_deg", &fxlib_forward<0xE0200510>, 0x10)
GUEST_ENTRY(kEffectLibrarySection, 0xE0200520, "fxlib_atan2", &fxlib_forward<0xE0200520>, 0x10)
GUEST_ENTRY(kEffectLibrarySection, 0xE0200530, "fxlib_raycast_down", &fxlib_forward<0xE0200530>, 0x10)
GUEST_ENTRY(kEffectLibrarySection, 0xE0200540, "fxlib_load_effect", &fxlib_forward<0xE0200540>, 0x10)
GUEST_ENTRY(kEffectLibrarySection, 0xE0200550, "fxlib_sqrtf", &fxlib_forward<0xE0200550>, 0x10)
GUEST_ENTRY(kEffectLibrarySection, 0xE0200560, "fxlib_append_model_gfx", &fxlib_forward<0xE0200560>, 0x10)
GUEST_ENTRY(kEffectLibrarySection, 0xE0200570, "fxlib_probe_collision", &fxlib_forward<0xE0200570>, 0x10)
GUEST_ENTRY(kEffectLibrarySection, 0xE0200580, "fxlib_mtx_perspective", &fxlib_forward<0xE0200580>, 0x10)
GUEST_ENTRY(kEffectLibrarySection, 0xE0200590, "fxlib_stub_25", &fxlib_forward<0xE0200590>, 0x10)
GUEST_ENTRY(kEffectLibrarySection, 0xE02005A0, "fxlib_camera_transform_point", &fxlib_forward<0xE02005A0>, 0x10)
GUEST_ENTRY(kEffectLibrarySection, 0xE02005B0, "fxlib_stub_27", &fxlib_forward<0xE02005B0>, 0x10)
GUEST_ENTRY(kEffectLibrarySection, 0xE02005C0, "fxlib_stub_28", &fxlib_forward<0xE02005C0>, 0x10)
GUEST_ENTRY(kEffectLibrarySection, 0xE02005D0, "fxlib_stub_29", &fxlib_forward<0xE02005D0>, 0x10)
GUEST_ENTRY(kEffectLibrarySection, 0xE02005E0, "fxlib_stub_30", &fxlib_forward<0xE02005E0>, 0x10)
GUEST_ENTRY(kEffectLibrarySection, 0xE02005F0, "fxlib_stub_31", &fxlib_forward<0xE02005F0>, 0x10)
GUEST_ENTRY(kEffectLibrarySection, 0xE0200600, "fxlib_mtx_position", &fxlib_forward<0xE0200600>, 0x10)
GUEST_ENTRY(kEffectLibrarySection, 0xE0200610, "fxlib_mtx_ortho", &fxlib_forward<0xE0200610>, 0x10)
GUEST_ENTRY(kEffectLibrarySection, 0xE0200620, "fxlib_mtx_frustum", &fxlib_forward<0xE0200620>, 0x10)
GUEST_ENTRY(kEffectLibrarySection, 0xE0200630, "fxlib_screen_rect_op", &fxlib_forward<0xE0200630>, 0x10)
GUEST_ENTRY(kEffectLibrarySection, 0xE0200640, "fxlib_draw_image", &fxlib_forward<0xE0200640>, 0x10)
GUEST_ENTRY(kEffectLibrarySection, 0xE0200650, "fxlib_draw_item", &fxlib_forward<0xE0200650>, 0x10)
GUEST_ENTRY(kEffectLibrarySection, 0xE0200660, "fxlib_item_metric", &fxlib_forward<0xE0200660>, 0x10)
GUEST_ENTRY(kEffectLibrarySection, 0xE0200670, "fxlib_get_blend_color", &fxlib_forward<0xE0200670>, 0x10)
GUEST_ENTRY(kEffectLibrarySection, 0xE0200680, "fxlib_sound_play_positional", &fxlib_forward<0xE0200680>, 0x10)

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
