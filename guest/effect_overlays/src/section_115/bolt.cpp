// Effect 0x5e, the bolt: the entry, the random spread, update, render and draw of its
// overlay.

#include "effect_overlays/bolt.h"

#include "calls/effect_overlays.h"
#include "data/game_data.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "game_data/game_status.h"
#include "game_data/list_vertex.h"
#include "guest/arith.h"
#include "guest/frame.h"

namespace game {

namespace {

// Draws a jagged ribbon between two points from a single data part per instance. The entry spawns
// the instance and fills the part; the update ages it, fades it and destroys it once its life runs
// out; the render queues the draw callback with a depth. The draw first works out samples along
// the segment and stores them in the part, then turns them into vertices and triangles. Age picks
// the shape frame, slides the wave along the bolt and starts the fade, so an update has to come
// before the first draw.
constexpr int32_t kBoltEndLife = 16, kBoltFullAlpha = 255;
// Kinds other than 2 start fading at age 11, the age at which their last frame comes up. Kind 2
// reaches its last frame at age 37 and holds it at full alpha through age 39.
constexpr int32_t kBoltFadeAge = 11, kBoltLongFadeAge = 40;  // kind 2 holds its alpha longer
constexpr int32_t kBoltLongKind = 2;
constexpr int32_t kBoltPhaseMax = 359;
constexpr int32_t kBoltPrim[3] = {255, 220, 20}, kBoltEnv[3] = {255, 255, 255};
constexpr uint32_t kBoltEnvAlpha = 0x80;
constexpr int32_t kBoltNearDepth = 10;
constexpr float kBoltBattleDepth = 1000.0f;
constexpr float kBoltScale = 0.1f, kBoltUnits = 10.0f;  // the vertices are in tenths
constexpr float kBoltStep = 1.0f / 11.0f;
constexpr float kBoltHalfWidth = 8.0f;
constexpr uint32_t kBoltSetupList = 0x09001000;
constexpr int32_t kBoltVertices = 2 * kBoltSamples;
constexpr uint32_t kBoltVertexBytes = kBoltVertices * ListVertex::kSize;

Effect5eData bolt_of(guest::Rdram rdram, EffectObject effect) { return effect_part<Effect5eData>(rdram, effect, 0); }

// The low byte stays zero so that the caller can OR its alpha in: 255, 220, 20 gives 0xFFDC1400.
// Components are masked, not clamped, so 256 would become 0.
uint32_t bolt_rgb(int32_t r, int32_t g, int32_t b) {
  return (static_cast<uint32_t>(r) & 0xFF) << 24 | (static_cast<uint32_t>(g) & 0xFF) << 16 |
         (static_cast<uint32_t>(b) & 0xFF) << 8;
}

// The frame the age shows: kind 2 runs 0 to 7, then cycles 2 to 7 until age 36; every
// kind ends on frame 10.
guest::addr_t bolt_frame(guest::Rdram rdram, const Effect5eData& p) {
  const int32_t f = p.age() - 1;
  int32_t index;
  guest::addr_t base;
  if (p.kind() == kBoltLongKind) {
    base = data::bolt_frames(rdram, 0);
    // The cycle does not go from 7 straight back to 2: f = 8 gives 8 % 6 + 2 = 4, then come 5, 6
    // and 7, and f = 12 gives 2.
    index = f < 8 ? f : f < 36 ? f % 6 + 2 : 10;
  } else {
    base = kind_row(rdram, data::bolt_frames, p.kind());
    index = f < 11 ? f : 10;
  }
  return base + static_cast<uint32_t>(kBoltFrameBytes * index);
}

// The ribbon's direction at (x1, y1) seen from (x0, y0), in the draw's turned frame.
float bolt_heading(guest::Rdram rdram, float x1, float y1, float x0, float y0) {
  return -fxlib::atan2(rdram, y1, -x1, y0, -x0);
}

}  // namespace

guest::addr_t effect_5e_main(guest::Rdram rdram, int32_t kind, float sx, float sy, float sz, float ex, float ey,
                             float ez, float width, int32_t duration) {
  const EffectObject effect =
      spawn_effect(rdram, kBoltEffectId,
                   {call::effect_5e_init.address, call::effect_5e_update.address, call::effect_5e_render.address});
  const Effect5eData p = alloc_effect_parts<Effect5eData>(rdram, effect, 1, EffectBlock::kAsAllocated);
  p.kind() = kind;
  p.age() = 0;
  // The held life is not counted down by the update, so such a bolt stays until an end request. A
  // duration of 5 is destroyed on the sixth update, since life 0 still lives.
  p.life() = duration > 0 ? duration : kBoltHeldLife;
  p.alpha() = kBoltFullAlpha;
  const float start[3] = {sx, sy, sz}, end[3] = {ex, ey, ez};
  for (uint32_t k = 0; k < 3; ++k) {
    p.start(k) = start[k];
    p.end(k) = end[k];
  }
  p.x() = sx;
  p.y() = sy;
  p.z() = sz;
  const float dx = sx - ex, dy = sy - ey, dz = sz - ez;
  // The squared length is needed just for the zero test below, so no root is taken.
  const float d = dx * dx + dy * dy + dz * dz;
  p.width() = width;
  // Two points that are one give the caller no instance; the instance itself still
  // lives, with its colours set and its phase 0, so that it draws as a bolt would.
  for (uint32_t k = 0; k < 3; ++k) {
    p.prim_rgb(k) = kBoltPrim[k];
    p.env_rgb(k) = kBoltEnv[k];
  }
  if (d == 0.0f) {
    p.phase() = 0;
    return 0;
  }
  p.phase() = fxlib::game_rand_int(rdram, kBoltPhaseMax);
  return effect.address();
}
GUEST_FUNCTION(kBoltSection, 0xE00BC000, effect_5e_main)

void effect_5e_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kBoltSection, 0xE00BC1D0, effect_5e_init)

float effect_5e_random_spread(guest::Rdram rdram, float range) {
  // The draw uses the range cut to a whole number, but the half taken off is that of the full
  // range: 7.5 draws with 7 and subtracts 3.75. For a range of 10, a draw of 3 gives -2.
  const auto drawn = static_cast<float>(fxlib::game_rand_int(rdram, guest::trunc_w(range)));
  return static_cast<float>(static_cast<double>(drawn) - static_cast<double>(range) * 0.5);
}
GUEST_FUNCTION(kBoltSection, 0xE00BC1D8, effect_5e_random_spread)

void effect_5e_update(guest::Rdram rdram, EffectObject effect) {
  const Effect5eData p = bolt_of(rdram, effect);
  // The request is taken before the countdown, so the new life already loses one in this update.
  // The end life has to stay below the held life, or the countdown would not start.
  if (take_end_request(effect))
    p.life() = kBoltEndLife;
  if (p.life() < kBoltHeldLife)
    p.life() = p.life() - 1;
  p.age() = p.age() + 1;
  if (p.life() < 0) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  const int32_t fade_age = p.kind() == kBoltLongKind ? kBoltLongFadeAge : kBoltFadeAge;
  // Truncation brings the alpha down to zero: 255, 127, 63, 31, 15, 7, 3, 1, 0. The eighth halving
  // makes the bolt invisible, but it is the life that destroys it.
  if (p.age() >= fade_age)
    p.alpha() = guest::trunc_w(static_cast<double>(p.alpha()) * 0.5);
}
GUEST_FUNCTION(kBoltSection, 0xE00BC238, effect_5e_update)

DrawQueueEntry effect_5e_render(guest::Rdram rdram, EffectObject effect) {
  const Effect5eData p = bolt_of(rdram, effect);
  // In battle the depth follows the start point's z, so 25.5 gives 1025; the end point has no say
  // in it.
  const int32_t depth = game_status(rdram).in_battle() == 1 ? guest::trunc_w(p.z() + kBoltBattleDepth) : kBoltNearDepth;
  return queue_effect_draw(rdram, effect, {kFacingEffectRenderMode, depth, call::effect_5e_appendGfx.address});
}
GUEST_FUNCTION(kBoltSection, 0xE00BC2E8, effect_5e_render)

void effect_5e_nop(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kBoltSection, 0xE00BC36C, effect_5e_nop)

namespace {

// The samples along the segment, each pushed sideways by the frame's amplitude.
void bolt_samples(guest::Rdram rdram, const Effect5eData& p) {
  const guest::addr_t frame_bytes = bolt_frame(rdram, p);
  const float sx = p.start(0), sy = p.start(1), sz = p.start(2);
  const float ex = p.end(0), ey = p.end(1), ez = p.end(2);
  const float dx = (ex - sx) * kBoltStep, dy = (ey - sy) * kBoltStep;
  for (int32_t i = 0; i < kBoltSamples; ++i) {
    // Sample i + 1 at the next age gets the same g as sample i now, so the wave travels one sample
    // towards the end with each update.
    const int32_t g = p.phase() + 10 * (i - p.age());
    // The remainder keeps the sign of g. From 0 up, w lies between -60 and 59 (g = 349 gives 49);
    // below 0 it goes further down, as g = -10 gives -70.
    const auto w = static_cast<float>(g % 120 - 60);
    const auto a = static_cast<float>(guest::load<uint8_t>(rdram, frame_bytes + static_cast<uint32_t>(i)));
    const auto s = static_cast<float>(static_cast<double>(fxlib::sin_deg(rdram, w) * a) * data::bolt_sine_scale(rdram));
    const auto c =
        static_cast<float>(static_cast<double>(fxlib::cos_deg(rdram, w) * a) * data::bolt_cosine_scale(rdram));
    const auto fi = static_cast<float>(i);
    // The push is the x, y step between samples, turned by w and scaled by the amplitude, so a
    // longer segment gets a wider zigzag. An amplitude of 0 leaves the sample on the straight
    // line, and z is not pushed.
    p.sample_x(static_cast<uint32_t>(i)) = ((ex - sx) * fi * kBoltStep + sx) + (c * dx - dy * s);
    p.sample_y(static_cast<uint32_t>(i)) = ((ey - sy) * fi * kBoltStep + sy) + (dx * s + c * dy);
    p.sample_z(static_cast<uint32_t>(i)) = (ez - sz) * fi * kBoltStep + sz + 0.0f;
    // A frame holds the amplitudes of all samples first and their widths after them.
    const auto width =
        static_cast<float>(guest::load<uint8_t>(rdram, frame_bytes + static_cast<uint32_t>(kBoltSamples + i)));
    p.sample_width(static_cast<uint32_t>(i)) =
        static_cast<float>(static_cast<double>(width) * data::bolt_width_scale(rdram));
  }
}

// Two vertices a sample, across the bolt by its width at the heading between the
// samples before and after it.
void bolt_vertices(guest::Rdram rdram, const Effect5eData& p, guest::addr_t vertices) {
  const auto x = [&](int32_t i) { return p.sample_x(static_cast<uint32_t>(i)); };
  const auto y = [&](int32_t i) { return p.sample_y(static_cast<uint32_t>(i)); };
  for (int32_t i = 0; i < kBoltSamples; ++i) {
    float theta;
    if (i == 0) {
      theta = bolt_heading(rdram, x(1), y(1), x(0), y(0));
    } else if (i == kBoltSamples - 1) {
      // The last sample has no next one to aim at. At -90 the sine is -1 and the cosine 0, so the
      // ribbon ends in a horizontal edge.
      theta = -90.0f;
    } else {
      float ahead = bolt_heading(rdram, x(i + 1), y(i + 1), x(i), y(i));
      float behind = bolt_heading(rdram, x(i), y(i), x(i - 1), y(i - 1));
      // Brings both headings within half a turn before averaging. With ahead -350 and behind -10,
      // ahead becomes 10 and the mean 0; the plain mean of -180 would swap the ribbon's two edges.
      if (behind - ahead > 180.0f)
        ahead += 360.0f;
      else if (behind - ahead < -180.0f)
        behind += 360.0f;
      theta = static_cast<float>(static_cast<double>(ahead + behind) * 0.5);
    }
    const float h = kBoltHalfWidth * (p.sample_width(static_cast<uint32_t>(i)) * p.width());
    const float ps = h * fxlib::sin_deg(rdram, theta), qs = h * fxlib::cos_deg(rdram, theta);
    // Tenths in 16 bits hold coordinates up to about 3276 units either way.
    const auto z = static_cast<int16_t>(guest::trunc_w((p.sample_z(static_cast<uint32_t>(i)) + 0.0f) * kBoltUnits));
    // Texture coordinates count 32 to the texel, so s falls by 12 texels a sample, from 4096 at
    // sample 0, and t spans 32 texels across the ribbon.
    const auto tex_s = static_cast<int16_t>((128 - 12 * i) * 32);
    for (int32_t side = 0; side < 2; ++side) {
      const ListVertex v(rdram, vertices + static_cast<uint32_t>(2 * i + side) * ListVertex::kSize);
      const float vx = side == 0 ? x(i) + ps : x(i) - ps;
      const float vy = side == 0 ? qs + y(i) : y(i) - qs;
      v.x() = static_cast<int16_t>(guest::trunc_w(vx * kBoltUnits));
      v.y() = static_cast<int16_t>(guest::trunc_w(vy * kBoltUnits));
      v.z() = z;
      v.flag() = 0;
      v.s() = tex_s;
      v.t() = static_cast<int16_t>(side == 0 ? 0 : 1024);
      // The products wrap at 256 instead of rising steadily: the second colour is 240 at sample 2
      // and 104 at sample 3.
      v.colour(0) = static_cast<uint8_t>(50 * i);
      v.colour(1) = static_cast<uint8_t>(120 * i);
      v.colour(2) = static_cast<uint8_t>(30 * i);
      v.colour(3) = 0xFF;
    }
  }
}

}  // namespace

void effect_5e_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect5eData p = bolt_of(rdram, effect);
  open_effect_gfx(rdram, effect);
  {
    guest::Frame frame(rdram);
    const FloatMatrix m = frame.alloc<FloatMatrix>();
    fxlib::mtx_scale(rdram, m.address(), kBoltScale, kBoltScale, kBoltScale);
    gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad, fix_into_next_slot(rdram, m)));
  }
  gfx_append(rdram, gbi::set_prim_color(bolt_rgb(p.prim_rgb(0), p.prim_rgb(1), p.prim_rgb(2)) |
                                        (static_cast<uint32_t>(p.alpha()) & 0xFF)));
  gfx_append(rdram, gbi::set_env_color(bolt_rgb(p.env_rgb(0), p.env_rgb(1), p.env_rgb(2)) | kBoltEnvAlpha));
  gfx_append(rdram, gbi::call_list(kBoltSetupList));

  bolt_samples(rdram, p);

  // The vertices go inside the list, branched over.
  const guest::addr_t branch = data::display_list_head(rdram);
  // The branch command fills the eight bytes at the head and the vertices follow it.
  const guest::addr_t vertices = branch + 8;
  gfx_store(rdram, branch, gbi::branch_list(vertices + kBoltVertexBytes));
  // The head has to pass the vertices before the next append, which would otherwise write over
  // them.
  data::display_list_head(rdram) = vertices + kBoltVertexBytes;
  bolt_vertices(rdram, p, vertices);
  gfx_append(rdram, gbi::vertex(vertices, kBoltVertices, 0));
  gfx_append(rdram, gbi::clear_geometry_mode(gbi::kGeometryShadingSmooth));
  // Each pass joins samples k and k + 1 with two triangles: k = 0 uses vertices 1, 0, 2 and 1, 2,
  // 3. Stopping one sample short keeps 2 * k + 3 on the last vertex loaded.
  for (uint32_t k = 0; k < kBoltSamples - 1; ++k)
    gfx_append(rdram, gbi::two_triangles({2 * k + 1, 2 * k, 2 * k + 2}, {2 * k + 1, 2 * k + 2, 2 * k + 3}));
  gfx_append(rdram, gbi::pop_matrix(1));
}
GUEST_FUNCTION(kBoltSection, 0xE00BC374, effect_5e_appendGfx)

}  // namespace game
