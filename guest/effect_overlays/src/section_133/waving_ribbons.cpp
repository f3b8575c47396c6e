// Effect 0x71, the waving ribbons: the entry, update, render and draw of its overlay.

#include "effect_overlays/waving_ribbons.h"

#include "calls/effect_overlays.h"
#include "data/game_data.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "guest/frame.h"

namespace game {

namespace {

// Draws two copies of one waving, textured ribbon, turned apart and coloured from a table. The
// entry fills a single part and update only moves its life, age and alpha; the whole wave is
// worked out from age when appendGfx runs. That function writes the ribbon once as a sub-list
// inside the current display list, puts a jump over it, and then calls it for each copy under a
// different matrix and colour. The sub-list sets no colours, so those set before a call hold for
// it.
constexpr int32_t kRibbonsEndLife = 16, kRibbonsFadeFrames = 16, kRibbonsFadeStep = 16;
constexpr int32_t kRibbonsPhaseStep = 8;      // degrees of the wave a frame, and texels x 4 of the scroll
constexpr int32_t kRibbonsSegmentPhase = 48;  // degrees between neighbouring segments
constexpr float kRibbonsBaseTilt = 20.0f, kRibbonsBaseSwing = 30.0f, kRibbonsBaseOffset = 6.0f;
constexpr float kRibbonsSegmentSwing = 30.0f, kRibbonsSegmentRoll = 6.0f, kRibbonsSegmentLength = 8.0f;
constexpr int32_t kRibbonsFirstRoll = -282, kRibbonsRollStep = 36, kRibbonsCopyColourStep = 4;
// The texture window, 128 texels wide and 32 high, in quarter texels.
constexpr uint32_t kRibbonsWindowWidth = 0x1FC, kRibbonsWindowHeight = 0x7C;
constexpr uint32_t kRibbonsCopyEnv = 0xFFFFFF00;
constexpr uint32_t kRibbonsVertexStride = 32;

Effect71Part ribbons_of(guest::Rdram rdram, EffectObject effect) { return effect_part<Effect71Part>(rdram, effect, 0); }

uint32_t ribbons_low_bytes(int32_t r, int32_t g, int32_t b, int32_t a) {
  return (static_cast<uint32_t>(r) & 0xFF) << 24 | (static_cast<uint32_t>(g) & 0xFF) << 16 |
         (static_cast<uint32_t>(b) & 0xFF) << 8 | (static_cast<uint32_t>(a) & 0xFF);
}

// The strip's triangle pair X: the first pair is wound from vertex 0, the others from 2X + 1.
gbi::Command ribbons_strip_pair(uint32_t x) {
  if (x == 0)
    return gbi::two_triangles({0, 2, 1}, {1, 2, 3});
  return gbi::two_triangles({2 * x + 1, 2 * x, 2 * x + 2}, {2 * x + 3, 2 * x + 1, 2 * x + 2});
}

// The ribbon's sub-list at the head: the scrolled window, the base's matrix, the
// segments' accumulated matrices with their vertex pairs, the strip, the pop and the end.
void ribbons_sub_list(guest::Rdram rdram, int32_t a) {
  const auto scroll = static_cast<uint32_t>(a);
  // The value that drives the wave also scrolls the texture: 8 quarter texels a frame is 2 texels.
  // Both edges move together, so the window keeps its width.
  gfx_append(rdram, gbi::set_tile_size({0, tile_field(scroll), 0, tile_field(scroll + kRibbonsWindowWidth),
                                        static_cast<uint16_t>(kRibbonsWindowHeight)}));
  guest::Frame frame(rdram);
  const FloatMatrix m = frame.alloc<FloatMatrix>(), turn = frame.alloc<FloatMatrix>();
  fxlib::mtx_rotate(rdram, turn.address(), kRibbonsBaseTilt, 1.0f, 0.0f, 0.0f);
  const auto base_phase = static_cast<float>(static_cast<double>(a) + data::waving_ribbons_base_phase(rdram));
  fxlib::mtx_position(rdram, m.address(), 0.0f, -kRibbonsBaseSwing * fxlib::sin_deg(rdram, base_phase), 0.0f, 1.0f,
                      kRibbonsBaseOffset, 0.0f, 0.0f);
  // The swing and offset go in front of the tilt, so the tilt turns the ribbon's base as a whole.
  fxlib::mtx_multiply(rdram, m.address(), turn.address(), m.address());
  // The one push in the sub-list, undone by its pop before the end, so a call returns with the
  // stack as it found it.
  gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, m)));
  const double step = data::waving_ribbons_size_step(rdram);
  for (int32_t k = 0; k < kWavingRibbonsSegments; ++k) {
    // The wave repeats every 45 frames, as 45 times 8 is 360 degrees. Segment k runs 48k degrees
    // ahead of the first, which makes the bend travel along the ribbon.
    const float swing = kRibbonsSegmentSwing * fxlib::sin_deg(rdram, static_cast<float>(a + kRibbonsSegmentPhase * k));
    const auto size = static_cast<float>(1.0 + k * step);
    fxlib::mtx_position(rdram, m.address(), 0.0f, swing, kRibbonsSegmentRoll, size, kRibbonsSegmentLength, 0.0f, 0.0f);
    // Without a push each segment's matrix multiplies onto the one before, so turns, sizes and the
    // 8-unit steps add up along the ribbon. The order of the loop therefore matters.
    gfx_append(rdram, gbi::matrix(gbi::kMatrixNoPush, fix_into_next_slot(rdram, m)));
    const auto pair = static_cast<uint32_t>(k);
    // Vertices are transformed when loaded, so each pair keeps its own segment's matrix. Segment 3
    // loads from byte 96 into slots 6 and 7.
    gfx_append(rdram, gbi::vertex(kWavingRibbonsVertices + kRibbonsVertexStride * pair, 2, 2 * pair));
  }
  // The triangles come after the loads because they join neighbouring segments; n segments give n
  // - 1 pairs.
  for (uint32_t x = 0; x + 1 < static_cast<uint32_t>(kWavingRibbonsSegments); ++x)
    gfx_append(rdram, ribbons_strip_pair(x));
  gfx_append(rdram, gbi::pop_matrix(1));
  gfx_append(rdram, gbi::end_list());
}

}  // namespace

EffectObject effect_71_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float scale,
                            int32_t duration) {
  const EffectObject effect =
      spawn_effect(rdram, kWavingRibbonsEffectId,
                   {call::effect_71_init.address, call::effect_71_update.address, call::effect_71_render.address});
  const Effect71Part p = alloc_effect_parts<Effect71Part>(rdram, effect, 1, EffectBlock::kAsAllocated);
  p.kind() = kind;
  p.x() = x;
  p.y() = y;
  p.z() = z;
  // Zero or less asks for ribbons that stay until an end request, since update does not count down
  // the held life.
  p.life() = duration > 0 ? duration : kWavingRibbonsHeldLife;
  p.age() = 0;
  constexpr int32_t kPrim[3] = {70, 180, 120}, kEnv[4] = {20, 230, 50, 255};
  for (uint32_t c = 0; c < 3; ++c)
    p.prim(c) = kPrim[c];
  p.alpha() = 0;
  for (uint32_t c = 0; c < 4; ++c)
    p.env(c) = kEnv[c];
  p.scale() = scale;
  return effect;
}
GUEST_FUNCTION(kWavingRibbonsSection, 0xE00E2000, effect_71_main)

void effect_71_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kWavingRibbonsSection, 0xE00E2150, effect_71_init)

void effect_71_update(guest::Rdram rdram, EffectObject effect) {
  const Effect71Part p = ribbons_of(rdram, effect);
  // An end request leaves 15 frames of falling alpha, 240 down to 16, one at 0, and then the
  // instance is destroyed.
  if (take_end_request(effect))
    p.life() = kRibbonsEndLife;
  if (p.life() < kWavingRibbonsHeldLife)
    p.life() = p.life() - 1;
  p.age() = p.age() + 1;
  const int32_t life = p.life(), age = p.age();
  if (life < 0) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  if (life < kRibbonsFadeFrames)
    p.alpha() = life * kRibbonsFadeStep;
  // Age 1 gives 31 and age 15 gives 255. While it applies it replaces the fade-out value above.
  if (age < kRibbonsFadeFrames)
    p.alpha() = age * kRibbonsFadeStep + 15;
}
GUEST_FUNCTION(kWavingRibbonsSection, 0xE00E2158, effect_71_update)

DrawQueueEntry effect_71_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect, {kFacingEffectRenderMode, 10, call::effect_71_appendGfx.address});
}
GUEST_FUNCTION(kWavingRibbonsSection, 0xE00E2248, effect_71_render)

void effect_71_nop(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kWavingRibbonsSection, 0xE00E228C, effect_71_nop)

void effect_71_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect71Part p = ribbons_of(rdram, effect);
  const int32_t age = p.age(), alpha = p.alpha();
  // Age times 8 is the phase for the whole ribbon, so the two copies bend alike in a frame.
  const int32_t a = age * kRibbonsPhaseStep;
  open_effect_gfx(rdram, effect);
  {
    guest::Frame frame(rdram);
    const FloatMatrix m = frame.alloc<FloatMatrix>(), scale = frame.alloc<FloatMatrix>();
    const float s = p.scale();
    fxlib::mtx_scale(rdram, scale.address(), s, s, s);
    fxlib::mtx_translate(rdram, m.address(), p.x(), p.y(), p.z());
    fxlib::mtx_multiply(rdram, scale.address(), m.address(), m.address());
    gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad, fix_into_next_slot(rdram, m)));
  }
  gfx_append(rdram, gbi::matrix(gbi::kMatrixNoPush, cameras(rdram, data::current_camera_id(rdram)).billboard_matrix()));
  gfx_append(rdram, gbi::set_prim_color(ribbons_low_bytes(p.prim(0), p.prim(1), p.prim(2), alpha)));
  gfx_append(rdram, gbi::set_env_color(ribbons_low_bytes(p.env(0), p.env(1), p.env(2), p.env(3))));
  gfx_append(rdram, gbi::call_list(data::waving_ribbons_setup_list(rdram)));

  // The jump over the sub-list, filled once the sub-list is written.
  const guest::addr_t jump = data::display_list_head(rdram);
  // Holds the place of the jump, whose target is known only once the sub-list has been written.
  // The ribbon's address must be read after this command, or a call would begin with the jump and
  // skip the ribbon.
  gfx_append(rdram, gbi::no_op());
  const guest::addr_t ribbon = data::display_list_head(rdram);
  ribbons_sub_list(rdram, a);
  // The head now lies just past the sub-list's end command, so the first run through the list goes
  // straight on to the copies.
  gfx_store(rdram, jump, gbi::branch_list(data::display_list_head(rdram)));

  for (int32_t j = 0; j < 2; ++j) {
    {
      guest::Frame frame(rdram);
      const FloatMatrix q = frame.alloc<FloatMatrix>();
      // The copies are rolled by -282 and -246 degrees, 36 apart.
      fxlib::mtx_position(rdram, q.address(), 0.0f, 0.0f, static_cast<float>(kRibbonsFirstRoll + kRibbonsRollStep * j),
                          1.0f, 0.0f, 0.0f, 0.0f);
      gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, q)));
    }
    // The second copy is 4 colours ahead of the first, and both move on one colour a frame,
    // wrapping at the end of the table.
    const int32_t c = (age + kRibbonsCopyColourStep * j) % kWavingRibbonsColours;
    gfx_append(rdram, gbi::set_prim_color(ribbons_low_bytes(data::waving_ribbons_red(rdram, c),
                                                            data::waving_ribbons_green(rdram, c),
                                                            data::waving_ribbons_blue(rdram, c), alpha)));
    gfx_append(rdram, gbi::set_env_color(kRibbonsCopyEnv));
    gfx_append(rdram, gbi::call_list(ribbon));
    // Takes off this copy's roll so that the next one starts again from the placed, camera-facing
    // matrix, which the last pop removes.
    gfx_append(rdram, gbi::pop_matrix(1));
  }
  gfx_append(rdram, gbi::pop_matrix(1));
}
GUEST_FUNCTION(kWavingRibbonsSection, 0xE00E2294, effect_71_appendGfx)

}  // namespace game
