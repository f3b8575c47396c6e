// Effect 0x61, the fright jar: the entry, update, render and draw of its overlay.

#include "effect_overlays/fright_jar.h"

#include <array>

#include "calls/effect_overlays.h"
#include "data/game_data.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "guest/arith.h"
#include "guest/frame.h"

namespace game {

namespace {

// Spawns, ages and draws a camera-facing sheet of ten textured rows that plays a vertex animation
// while it fades in and out. The entry fills one part, the only state the other functions share:
// update counts its age and life and derives the opacity from them, render queues the draw, and
// appendGfx turns the part into display-list commands. Age picks the vertex frame, while life
// decides the end. A part whose life is not below the held life stays until an end request comes.
constexpr int32_t kFrightJarEndLife = 16, kFrightJarFadeFrames = 16, kFrightJarFadeStep = 16;
constexpr int32_t kFrightJarColour[3] = {70, 180, 120};
constexpr uint32_t kFrightJarSetupList = 0x09008BE0;
// The vertex animation: 22 vertices a frame, frames 54 down to 0 as it ages.
constexpr uint32_t kFrightJarVertexFrames = 0x09004040, kFrightJarFrameBytes = 352;
constexpr int32_t kFrightJarVertices = 22, kFrightJarLastFrame = 54;
constexpr int32_t kFrightJarRows = 10;
constexpr uint8_t kFrightJarClamp = 2;  // a tile's clamp bit in s and t
// The two images a row's bands come from, and their texture memory.
constexpr uint32_t kFrightJarImages[2] = {0x09002020, 0x09000000};
// Counted in 8-byte words. A band is 16 rows of 8 words, 128 or 0x80 in all, so the second image
// starts right where the first ends, and together they fill the half of texture memory that
// colour-indexed texels can use beside their palettes.
constexpr uint16_t kFrightJarTmem[2] = {0x00, 0x80};
// In quarter texels with inclusive corners: 508 / 4 + 1 = 128 texels across and 60 / 4 + 1 = 16
// rows. The load width is half the tile's because the same bytes are loaded as 8-bit texels and
// drawn as 4-bit ones.
constexpr uint16_t kFrightJarLoadWidth = 254, kFrightJarTileWidth = 508, kFrightJarBandRows = 60;
constexpr uint16_t kFrightJarScrollSize = 2000;  // 500 texels, in quarters
// The two triangles of each row, as vertex slots.
constexpr std::array<std::array<std::array<uint32_t, 3>, 2>, kFrightJarRows> kFrightJarTriangles = {{
    {{{0, 1, 2}, {0, 2, 3}}},
    {{{1, 4, 5}, {1, 5, 2}}},
    {{{4, 6, 7}, {4, 7, 5}}},
    {{{6, 8, 9}, {6, 9, 7}}},
    {{{8, 10, 11}, {8, 11, 9}}},
    {{{10, 12, 13}, {10, 13, 11}}},
    {{{12, 14, 15}, {12, 15, 13}}},
    {{{14, 16, 17}, {14, 17, 15}}},
    {{{16, 18, 19}, {16, 19, 17}}},
    {{{18, 20, 21}, {18, 21, 19}}},
}};

FrightJarPart fright_jar_of(guest::Rdram rdram, EffectObject effect) {
  return effect_part<FrightJarPart>(rdram, effect, 0);
}

gbi::SetTileFields fright_jar_tile(gbi::TexelSize size, uint8_t tile, uint16_t tmem, uint8_t palette) {
  gbi::SetTileFields f;
  f.format = gbi::TexelFormat::Ci;
  f.size = size;
  // 8 words are 64 bytes a row, which is 64 texels of 8 bits or 128 of 4 bits, so the load tile
  // and the drawn tile can share the value.
  f.line = 8;
  f.tmem = tmem;
  f.tile = tile;
  f.palette = palette;
  f.cmt = kFrightJarClamp;
  f.maskt = 7;
  f.shiftt = 14;
  f.cms = kFrightJarClamp;
  f.masks = 7;
  f.shifts = 14;
  return f;
}

// One band of a row: image `band` loaded from row t and tiled, its t origin scrolled to s.
void fright_jar_band(guest::Rdram rdram, uint8_t band, uint16_t t, uint16_t s) {
  constexpr uint8_t kLoadTile = 7;
  gfx_append(rdram, gbi::set_texture_image(gbi::TexelFormat::Ci, gbi::TexelSize::Bits8, 64, kFrightJarImages[band]));
  gfx_append(rdram, gbi::set_tile(fright_jar_tile(gbi::TexelSize::Bits8, kLoadTile, kFrightJarTmem[band], 0)));
  gfx_append(rdram, gbi::load_sync());
  gfx_append(rdram,
             gbi::load_tile({kLoadTile, 0, t, kFrightJarLoadWidth, static_cast<uint16_t>(t + kFrightJarBandRows)}));
  gfx_append(rdram, gbi::pipe_sync());
  gfx_append(rdram, gbi::set_tile(fright_jar_tile(gbi::TexelSize::Bits4, band, kFrightJarTmem[band], band)));
  gfx_append(rdram,
             gbi::set_tile_size({band, 0, t, kFrightJarTileWidth, static_cast<uint16_t>(t + kFrightJarBandRows)}));
  // The triangles are sampled through this window, which replaces the one just set; its origin s
  // decides where along t the row starts.
  gfx_append(rdram, gbi::set_tile_size({band, 0, s, kFrightJarScrollSize, kFrightJarScrollSize}));
}

}  // namespace

EffectObject fright_jar_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float scale,
                             int32_t duration) {
  const EffectObject effect =
      spawn_effect(rdram, kFrightJarEffectId,
                   {call::fright_jar_init.address, call::fright_jar_update.address, call::fright_jar_render.address});
  const FrightJarPart p = alloc_effect_parts<FrightJarPart>(rdram, effect, 1, EffectBlock::kAsAllocated);
  p.kind() = kind;
  p.age() = 0;
  // A duration of 0 or less means held. One at or above the held life is not counted down either,
  // since update counts only lives below it.
  p.life() = duration > 0 ? duration : kFrightJarHeldLife;
  p.alpha() = 0;
  p.x() = x;
  p.y() = y;
  p.z() = z;
  for (uint32_t k = 0; k < 3; ++k)
    p.rgb(k) = kFrightJarColour[k];
  p.size() = static_cast<float>(static_cast<double>(scale) * data::fright_jar_size_factor(rdram));
  return effect;
}
GUEST_FUNCTION(kFrightJarSection, 0xE00C2000, fright_jar_main)

void fright_jar_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kFrightJarSection, 0xE00C2124, fright_jar_init)

void fright_jar_update(guest::Rdram rdram, EffectObject effect) {
  const FrightJarPart p = fright_jar_of(rdram, effect);
  // The request is taken before the count, so with a held life above 16 the same update already
  // brings life to 15 and starts the fade at 15 * 16 = 240.
  if (take_end_request(effect))
    p.life() = kFrightJarEndLife;
  if (p.life() < kFrightJarHeldLife)
    p.life() = p.life() - 1;
  p.age() = p.age() + 1;
  const int32_t life = p.life(), age = p.age();
  // Life 0 still gets its update, at alpha 0; the instance goes at -1. The return keeps the code
  // below from writing to the part of a destroyed instance.
  if (life < 0) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  // Age 1 gives 31 and age 15 gives 255, which meets the steady value without a jump.
  p.alpha() = age < kFrightJarFadeFrames ? age * kFrightJarFadeStep + 15 : 255;
  // Written last so that the fade-out wins where both apply: a duration of 10 leaves life 9 after
  // the first update, hence alpha 144 and not 31.
  if (life < kFrightJarFadeFrames)
    p.alpha() = life * kFrightJarFadeStep;
}
GUEST_FUNCTION(kFrightJarSection, 0xE00C212C, fright_jar_update)

DrawQueueEntry fright_jar_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect, {kFacingEffectRenderMode, 10, call::fright_jar_appendGfx.address});
}
GUEST_FUNCTION(kFrightJarSection, 0xE00C21CC, fright_jar_render)

void fright_jar_empty(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kFrightJarSection, 0xE00C2214, fright_jar_empty)

void fright_jar_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const FrightJarPart p = fright_jar_of(rdram, effect);
  const int32_t age = p.age();
  open_effect_gfx(rdram, effect);
  {
    guest::Frame frame(rdram);
    const FloatMatrix a = frame.alloc<FloatMatrix>(), b = frame.alloc<FloatMatrix>();
    const float s = p.size();
    fxlib::mtx_translate(rdram, a.address(), p.x(), p.y(), p.z());
    fxlib::mtx_scale(rdram, b.address(), -s, s, s);
    fxlib::mtx_multiply(rdram, b.address(), a.address(), a.address());
    // The list gets the address of the fixed-point copy, not of a. This load pushes and the
    // billboard below multiplies in place, so the single pop at the end undoes both.
    gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad, fix_into_next_slot(rdram, a)));
  }
  gfx_append(rdram, gbi::matrix(gbi::kMatrixNoPush, cameras(rdram, data::current_camera_id(rdram)).billboard_matrix()));
  gfx_append(rdram, gbi::call_list(kFrightJarSetupList));
  // The animation runs backwards through the table: age 1 reads frame 53 and age 54 reads frame 0.
  // Later ages stay on frame 0, as the subtraction would go negative.
  const int32_t frame_index = age > kFrightJarLastFrame ? 0 : kFrightJarLastFrame - age;
  gfx_append(rdram, gbi::vertex(kFrightJarVertexFrames + kFrightJarFrameBytes * static_cast<uint32_t>(frame_index),
                                kFrightJarVertices, 0));
  gfx_append(rdram, gbi::set_env_color(data::fright_jar_env_alpha(rdram, age % 16).get()));

  const auto byte = [](int32_t v) { return static_cast<uint32_t>(v) & 0xFF; };
  const uint32_t rgb = byte(p.rgb(0)) << 24 | byte(p.rgb(1)) << 16 | byte(p.rgb(2)) << 8;
  for (int32_t i = 0; i < kFrightJarRows; ++i) {
    const float fi = static_cast<float>(i);
    // Doubled, then capped, so the high rows go out first: at alpha 255 rows 0 to 5 stay at 255
    // and row 9 is down to about 51, while at alpha 64 row 0 has 128 and row 5 has 64.
    const float row_alpha = static_cast<float>(2 * p.alpha()) * (1.0f - 0.1f * fi);
    const float a = row_alpha > 255.0f ? 255.0f : row_alpha;
    gfx_append(rdram, gbi::set_prim_color(rgb | (static_cast<uint32_t>(guest::trunc_w(a)) & 0xFF)));
    // Rows start 12 texels apart but a band holds 16, so neighbours overlap by 4. The extra 4 from
    // row 5 on ends that overlap once, in the middle: row 4 covers texels 48 to 63, row 5 starts
    // at 64 and row 9 ends at 127.
    const auto t = static_cast<uint16_t>(4 * (12 * i + (i < 5 ? 0 : 4)));
    // A tenth of 128 texels for each row, in quarters and truncated: row 1 gets 51, row 5 gets
    // 256. It depends on the row alone, not on age.
    const auto s = tile_field(static_cast<uint32_t>(guest::trunc_w(4.0f * (128.0f * (0.1f * fi)))));
    // Each row loads its bands over the same texture memory as the row before, so its triangles
    // have to be appended before the next row's loads.
    fright_jar_band(rdram, 0, t, s);
    fright_jar_band(rdram, 1, t, s);
    const auto& row = kFrightJarTriangles[static_cast<size_t>(i)];
    gfx_append(rdram, gbi::two_triangles(row[0], row[1]));
    gfx_append(rdram, gbi::pipe_sync());
  }
  gfx_append(rdram, gbi::pop_matrix(1));
}
GUEST_FUNCTION(kFrightJarSection, 0xE00C221C, fright_jar_appendGfx)

}  // namespace game
