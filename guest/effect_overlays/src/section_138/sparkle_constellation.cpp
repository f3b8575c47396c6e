// Effect 0x77, the sparkle constellation: the entry, update, render and draw of its overlay.

#include "effect_overlays/sparkle_constellation.h"

#include <algorithm>

#include "calls/effect_overlays.h"
#include "data/game_data.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "game_data/game_status.h"
#include "guest/arith.h"

namespace game {

namespace {

// Runs a burst of sparkles in two phases kept in one part record. The entry fills the record; over
// the first 32 updates a scattered trail climbs along the velocity towards the start point, then
// the phase switches and a shape made of points opens there, drifts, slows and falls. One life
// counter spans both phases and drives the fade. The draw projects each point to the screen itself
// and appends a small texture rectangle for it. Instances share a brightest alpha in guest data,
// which is reported once per step.
constexpr int32_t kConstellationApproachFrames = 32, kConstellationFadeFrames = 32, kConstellationFadeStep = 8;
// A life of 1000 or more is not counted down and lasts until an end request. The entry adds the 32
// approach frames first, so a duration of 967 becomes 999 and runs out, while 968 becomes 1000 and
// does not.
constexpr int32_t kConstellationUnlimited = 1000, kConstellationEndFrames = 16;
constexpr int32_t kConstellationRenderMode = 1, kConstellationDepth = 700;
constexpr float kConstellationHidden = -1000.0f;
constexpr float kConstellationDrag = 0.95f;  // 0x3F733333
constexpr float kConstellationArc = 80.0f, kConstellationScatter = 0.1f;
constexpr int32_t kConstellationScatterRange = 10, kConstellationScatterShift = 5;
constexpr int32_t kConstellationTrailHiddenFrom = 27;
constexpr int32_t kConstellationTwinkleRange = 16, kConstellationTwinkleAbove = 5;
// The rectangle the level is reported for.
constexpr int32_t kConstellationRectLeft = 10, kConstellationRectTop = 10, kConstellationRectRight = 310,
                  kConstellationRectBottom = 230;
// Two pixels square in quarter pixels; the texture start moves by 128 per quarter pixel cut off.
constexpr float kConstellationQuarters = 4.0f, kConstellationSide = 8.0f;
constexpr int32_t kConstellationTexStart = 0x80, kConstellationTexCut = 128;
constexpr int16_t kConstellationTexStep = 0x4000;  // sixteen texels a pixel

Effect77Part constellation_of(guest::Rdram rdram, EffectObject effect) {
  return effect_part<Effect77Part>(rdram, effect, 0);
}

// Leaves the low byte 0, so the draw can OR the alpha in for the primitive colour and use the word
// as it is for the environment colour. The masks keep a component outside 0 to 255 from spilling
// into its neighbours.
uint32_t constellation_rgb(const Effect77Part& p) {
  return (static_cast<uint32_t>(p.rgb(0)) & 0xFF) << 24 | (static_cast<uint32_t>(p.rgb(1)) & 0xFF) << 16 |
         (static_cast<uint32_t>(p.rgb(2)) & 0xFF) << 8;
}

// A corner coordinate, 0 where it lies at or before the screen's edge.
uint16_t constellation_corner(int16_t v) { return v > 0 ? static_cast<uint16_t>(v) : uint16_t{0}; }

// One sparkle at world point (px, py, pz) through the current camera's matrix, when its
// point lies in front of the camera and inside the view.
void append_constellation_sparkle(guest::Rdram rdram, float px, float py, float pz) {
  const CameraRecord camera = cameras(rdram, data::current_camera_id(rdram));
  const FloatMatrix m = camera.projection();
  // The point is a row vector with an implied fourth component of 1, so row 3 of the matrix adds
  // the translation. Column 3 gives the w that the other three are divided by.
  const auto column = [&](int c) { return px * m.m(0, c) + py * m.m(1, c) + pz * m.m(2, c) + m.m(3, c); };
  const float cx = column(0), cy = column(1), cz = column(2), w = column(3);
  // A point with w 0 has no projection; the divisions below would give infinities or NaN.
  if (w == 0.0f)
    return;
  // Projected y grows upwards and screen y downwards, hence the sign change.
  const float xn = cx / w, yn = -cy / w, zn = cz / w;
  // Written as a negated conjunction so that a NaN coordinate, which fails these comparisons, is
  // dropped too. zn has no upper bound, so a great distance alone does not remove a sparkle.
  if (!(zn > -1.0f && xn > -1.0f && xn < 1.0f && yn > -1.0f && yn < 1.0f))
    return;
  // Maps -1 to 1 onto 0 to the extent: with a width of 320, t 0 gives 160 and t 0.5 gives 240.
  const auto half = [](float t, int16_t extent) {
    return static_cast<float>(static_cast<double>((1.0f + t) * static_cast<float>(extent)) * 0.5);
  };
  const float sx4 =
      (half(xn, camera.screen_width()) + static_cast<float>(camera.screen_x().get())) * kConstellationQuarters;
  const float sy4 =
      (half(yn, camera.screen_height()) + static_cast<float>(camera.screen_y().get())) * kConstellationQuarters;
  const auto ulx = static_cast<int16_t>(guest::trunc_w(sx4)), uly = static_cast<int16_t>(guest::trunc_w(sy4));
  const auto lrx = static_cast<int16_t>(guest::trunc_w(sx4 + kConstellationSide));
  const auto lry = static_cast<int16_t>(guest::trunc_w(sy4 + kConstellationSide));
  // A corner beyond the left or top edge is drawn from 0, so the texture must start further in by
  // the part cut off. A corner at -4, one pixel out, gives 128 + 128 * 4 = 640, which is sixteen
  // texels further at 32 units a texel.
  const auto start = [](int16_t corner) {
    return static_cast<int16_t>(kConstellationTexStart - kConstellationTexCut * std::min<int32_t>(corner, 0));
  };
  gfx_append(rdram, gbi::texture_rectangle({0, constellation_corner(ulx), constellation_corner(uly),
                                            constellation_corner(lrx), constellation_corner(lry)},
                                           {start(ulx), start(uly), kConstellationTexStep, kConstellationTexStep}));
}

}  // namespace

EffectObject effect_77_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float velocity_x,
                            float velocity_y, float velocity_z, float target_size, int32_t duration) {
  const EffectObject effect =
      spawn_effect(rdram, kSparkleConstellationEffectId,
                   {call::effect_77_init.address, call::effect_77_update.address, call::effect_77_render.address});
  const Effect77Part p = alloc_effect_parts<Effect77Part>(rdram, effect, 1, EffectBlock::kAsAllocated);
  p.kind() = kind;
  p.x() = x;
  p.y() = y;
  p.z() = z;
  p.velocity_x() = velocity_x;
  p.velocity_y() = velocity_y;
  p.velocity_z() = velocity_z;
  // The approach comes on top of the duration: 60 becomes 92, which leaves 60 once the 32 approach
  // updates are done.
  p.life() = duration <= 0 ? kConstellationUnlimited : guest::add32(duration, kConstellationApproachFrames);
  p.age() = 0;
  p.rgb(0) = 255;
  p.rgb(1) = 255;
  p.rgb(2) = 100;
  p.alpha() = 255;
  p.second_rgba(0) = 255;
  p.second_rgba(1) = 100;
  p.second_rgba(2) = 150;
  p.second_rgba(3) = 255;
  p.size() = 0.0f;
  p.target_size() = target_size;
  p.phase() = kSparkleApproach;
  for (uint32_t j = 0; j < kSparkleTrailSlots; ++j) {
    p.trail_x(j) = x;
    // A slot waits 1000 below the start point until the update first places it. Ages 1 to 4 place
    // slots 1, 2, 3 and 0.
    p.trail_y(j) = y + kConstellationHidden;
    p.trail_z(j) = z;
    p.trail_velocity_x(j) = 0.0f;
    p.trail_velocity_y(j) = 0.0f;
    p.trail_velocity_z(j) = 0.0f;
  }
  return effect;
}
GUEST_FUNCTION(kSparkleConstellationSection, 0xE010A000, effect_77_main)

void effect_77_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kSparkleConstellationSection, 0xE010A1B8, effect_77_init)

void effect_77_update(guest::Rdram rdram, EffectObject effect) {
  const Effect77Part p = constellation_of(rdram, effect);
  // Taken before the count below, so the 16 set here becomes 15 in this same update. The alpha
  // then goes straight to 15 * 8 = 120 and reaches 0 fifteen updates later.
  if (take_end_request(effect))
    p.life() = kConstellationEndFrames;
  if (p.life() < kConstellationUnlimited)
    p.life() = p.life() - 1;
  p.age() = guest::add32(p.age(), 1);
  // Life 0 is still a live frame, with alpha 0, and the effect ends on the update after it. The
  // return keeps the code below from writing to the part of a destroyed effect.
  if (p.life() < 0) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  if (p.life() < kConstellationFadeFrames)
    p.alpha() = p.life() * kConstellationFadeStep;

  if (p.phase() == kSparkleConstellation) {
    // Adds a share of the gap that remains, so the steps change with the distance to the target.
    // The size is still 0 when this phase begins, which makes the shape open from a single point.
    const float size = p.size();
    p.size() = static_cast<float>(static_cast<double>(size) + static_cast<double>(p.target_size() - size) *
                                                                  data::sparkle_constellation_size_ease(rdram));
    // Read before they are changed, because the position moves by the old velocity and drag and
    // gravity count from the next update. A velocity_x of 2 adds 2, then 1.9, then 1.805, for a
    // total drift close to 40.
    const float vx = p.velocity_x(), vy = p.velocity_y(), vz = p.velocity_z();
    p.x() = p.x() + vx;
    p.y() = p.y() + vy;
    p.z() = p.z() + vz;
    p.velocity_x() = kConstellationDrag * vx;
    p.velocity_z() = kConstellationDrag * vz;
    p.velocity_y() =
        static_cast<float>(static_cast<double>(kConstellationDrag * vy) - data::sparkle_constellation_gravity(rdram));
  } else if (p.phase() == kSparkleApproach) {
    const int32_t age = p.age();
    // The number of frames left in the approach. Stepping that many velocities back from the start
    // point makes the path arrive there at age 32: at age 8, with x 100 and velocity_x 2, k is 24
    // and the trail point is placed at 52.
    const auto k = static_cast<float>(kConstellationApproachFrames - age);
    const auto j = static_cast<uint32_t>(age & 3);
    // Whole degrees, from 2 at age 1 to 90 at age 32. At age 8 this is 720 >> 5 = 22, whose sine
    // of about 0.375 puts the point about 50 below the straight path; at 90 degrees the offset is
    // gone.
    const auto arc = static_cast<float>(static_cast<int32_t>(90u * static_cast<uint32_t>(age)) >> 5);
    p.trail_x(j) = p.x() - k * p.velocity_x();
    p.trail_y(j) = (p.y() - k * p.velocity_y()) - (kConstellationArc - kConstellationArc * fxlib::sin_deg(rdram, arc));
    p.trail_z(j) = p.z() - k * p.velocity_z();
    // A draw of 0 gives -0.5, 5 gives 0 and 10 gives 0.5.
    const auto scatter = [&] {
      return static_cast<float>(fxlib::game_rand_int(rdram, kConstellationScatterRange) - kConstellationScatterShift) *
             kConstellationScatter;
    };
    p.trail_velocity_x(j) = scatter();
    p.trail_velocity_y(j) = scatter();
    p.trail_velocity_z(j) = scatter();
    const double fall = data::sparkle_constellation_trail_fall(rdram);
    // Moves the slot just placed along with the older ones, so a point drifts and falls from its
    // place until its slot comes round again four updates later.
    for (uint32_t i = 0; i < kSparkleTrailSlots; ++i) {
      p.trail_x(i) = p.trail_x(i) + p.trail_velocity_x(i);
      p.trail_z(i) = p.trail_z(i) + p.trail_velocity_z(i);
      p.trail_y(i) = p.trail_y(i) + p.trail_velocity_y(i);
      p.trail_velocity_y(i) = static_cast<float>(static_cast<double>(p.trail_velocity_y(i)) - fall);
      // Has to follow the move so that it overrides it. From age 27 the whole trail is put at
      // -1000, including points placed in the last frames of the approach.
      if (age >= kConstellationTrailHiddenFrom)
        p.trail_y(i) = kConstellationHidden;
    }
    // Reached at age 32, after the trail work. The shape first moves and grows in the next update,
    // while a draw before that already takes the constellation branch with size 0.
    if (age > kConstellationApproachFrames - 1) {
      p.phase() = kSparkleConstellation;
      p.age() = 1;
    }
  }
}
GUEST_FUNCTION(kSparkleConstellationSection, 0xE010A1C0, effect_77_update)

DrawQueueEntry effect_77_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect,
                           {kConstellationRenderMode, kConstellationDepth, call::effect_77_appendGfx.address});
}
GUEST_FUNCTION(kSparkleConstellationSection, 0xE010A5C0, effect_77_render)

void effect_77_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect77Part p = constellation_of(rdram, effect);
  const float yaw = current_camera_yaw(rdram);
  // The negative yaw turns the shape about the vertical axis with the camera. At yaw 0 an offset
  // pair (a, c) stays as it is; at 90 it becomes (-c, a).
  const float cs = fxlib::cos_deg(rdram, -yaw), sn = fxlib::sin_deg(rdram, -yaw);

  const auto step = static_cast<int32_t>(game_status(rdram).step_counter().get());
  // The first instance drawn in a new step reports the maximum gathered during the last step that
  // drew, then clears it. If two instances drew with alphas 120 and 248, the next step's report is
  // made once, from 248.
  if (data::sparkle_constellation_reported_step(rdram) != step) {
    const auto level = static_cast<float>(static_cast<double>(data::sparkle_constellation_brightest(rdram).get()) *
                                          data::sparkle_constellation_level_factor(rdram));
    fxlib::screen_rect_op(rdram, kConstellationRectLeft, kConstellationRectTop, kConstellationRectRight,
                          kConstellationRectBottom, level);
    data::sparkle_constellation_brightest(rdram) = 0;
    data::sparkle_constellation_reported_step(rdram) = step;
  }
  // Must come after the reset above, which would otherwise wipe this instance's alpha from the new
  // maximum.
  if (data::sparkle_constellation_brightest(rdram) < p.alpha())
    data::sparkle_constellation_brightest(rdram) = p.alpha().get();

  open_effect_gfx(rdram, effect);
  const int32_t kind = p.kind();
  gfx_append(rdram, gbi::call_list(kind_row(rdram, data::sparkle_constellation_lists, kind)));
  const uint32_t rgb = constellation_rgb(p);
  gfx_append(rdram, gbi::set_prim_color(rgb | (static_cast<uint32_t>(p.alpha()) & 0xFF)));
  gfx_append(rdram, gbi::set_env_color(rgb));

  if (p.phase() == kSparkleApproach) {
    // Trail points are stored in world space, so neither the yaw nor the size applies to them.
    for (uint32_t j = 0; j < kSparkleTrailSlots; ++j)
      append_constellation_sparkle(rdram, p.trail_x(j), p.trail_y(j), p.trail_z(j));
    return;
  }
  const SparkleConstellationShape shape = kind_row(rdram, sparkle_constellation_shapes, kind);
  const guest::addr_t entries = shape.entries();
  const int32_t count = shape.count();
  const float size = p.size();
  for (int32_t e = 0; e < count; ++e) {
    // A new draw for each point on each frame makes the shape twinkle: results 0 to 5 leave the
    // point out of this frame only.
    if (fxlib::game_rand_int(rdram, kConstellationTwinkleRange) <= kConstellationTwinkleAbove)
      continue;
    const guest::addr_t at = entries + kSparkleEntrySize * static_cast<uint32_t>(e);
    // The offsets are signed bytes, so a stored 0xFF is -1 and points can lie on either side of
    // the centre.
    const auto a = static_cast<float>(guest::load<int8_t>(rdram, at));
    const auto b = static_cast<float>(guest::load<int8_t>(rdram, at + 1));
    const auto c = static_cast<float>(guest::load<int8_t>(rdram, at + 2));
    append_constellation_sparkle(rdram, p.x() + size * (a * cs + c * sn), p.y() + size * b,
                                 p.z() + size * (c * cs - a * sn));
  }
}
GUEST_FUNCTION(kSparkleConstellationSection, 0xE010A604, effect_77_appendGfx)

}  // namespace game
