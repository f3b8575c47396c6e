// Effect 0x11, sparkles: the entry, update, render and draw of its overlay.

#include "effect_overlays/sparkles.h"

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "system_library/matrix.h"

namespace game {

namespace {

// Set-up list of the sparkles' graphics, called once before the sparkles.
constexpr uint32_t kSparklesSetupList = 0x09000F20;
// Counted in the header. It ends the star and burst modes; in the other modes the effect lasts
// until every sparkle has run out.
constexpr int32_t kHeaderLife = 30;
constexpr float kFixedVerticalSpread = 8.0f;
constexpr int32_t kShownFrames = 20;  // a sparkle shows while its frames left lie in 0..20
// The header age at which the star flies apart, and also the number of steps for which a scale is
// read from the growth table.
constexpr int32_t kBurstFrame = 7;

// The part count includes the header in part 0, so 37 parts make 36 sparkles.
struct ModeShape {
  int32_t parts;
  bool own_vertical_spread;  // the size is also the vertical spread
};
ModeShape shape_of(int32_t mode) {
  switch (mode) {
    case 0:
      return {37, true};
    case 1:
      return {5, true};
    case 2:
      return {9, true};
    case 3:
      return {5, false};
    default:
      return {9, false};
  }
}

// Part 0 is the header, with the centre, mode and age; sparkles start at index 1 and hold offsets
// from that centre.
SparklesData part(guest::Rdram rdram, EffectObject effect, int32_t i) {
  return effect_part<SparklesData>(rdram, effect, i);
}

// A random number from 0 up to the range in steps of a thousandth: a range of 2.5 draws an integer
// up to 2500 and divides it by 1000.
float draw_fraction(guest::Rdram rdram, float range) {
  return static_cast<float>(fxlib::game_rand_int(rdram, guest::trunc_w(1000.0f * range))) / 1000.0f;
}

// The fall of a sparkle of modes 1 and up: -(base + g / 1000) with g in 0..50, so the
// integer quotient is 0 for every draw.
float fall_acceleration(guest::Rdram rdram, double base) {
  // The draw takes its place in the game's random sequence; without it later draws would come out
  // differently.
  const int32_t g = fxlib::game_rand_int(rdram, 50);
  return static_cast<float>(-(base + static_cast<double>(g / 1000)));
}

// The approach of a scale to the final one: scale + (S - scale) x S.
float settle_scale(guest::Rdram rdram, float scale) {
  const double s = data::sparkles_final_scale(rdram);
  return static_cast<float>(static_cast<double>(scale) + (s - static_cast<double>(scale)) * s);
}

// The table is read without a check, so callers keep the frame below kBurstFrame and use
// settle_scale from there on.
float grow_scale(guest::Rdram rdram, int32_t frame) {
  return static_cast<float>(static_cast<double>(data::sparkles_grow_scale(rdram, frame).get()) *
                            data::sparkles_table_unit(rdram));
}

}  // namespace

// Fills the header and then lays out the sparkles round it. Star mode stores a fixed outline for
// the update to open up; every other mode scatters the sparkles at random and gives them staggered
// lives.
void sparkles_main(guest::Rdram rdram, int32_t mode, float x, float y, float z, float size) {
  const ModeShape shape = shape_of(mode);
  const float vertical_spread = shape.own_vertical_spread ? size : kFixedVerticalSpread;
  const EffectObject effect =
      spawn_effect(rdram, kSparklesEffectId,
                   {call::sparkles_init.address, call::sparkles_update.address, call::sparkles_render.address});
  alloc_effect_parts<SparklesData>(rdram, effect, shape.parts, EffectBlock::kAsAllocated);

  const SparklesData header = part(rdram, effect, 0);
  header.mode() = mode;
  header.x() = x;
  header.y() = y;
  header.z() = z;
  header.age() = 0;
  header.frames_left() = kHeaderLife;

  const int32_t sparkles = shape.parts - 1;
  const auto count = static_cast<float>(sparkles);
  for (int32_t i = 1; i <= sparkles; ++i) {
    const SparklesData p = part(rdram, effect, i);
    // Both numbers are drawn before the mode is looked at, so star mode uses up two draws for each
    // sparkle as well.
    const float r1 = draw_fraction(rdram, size);
    const float r2 = draw_fraction(rdram, vertical_spread);
    const auto fi = static_cast<float>(i);
    if (mode == kSparklesStarMode) {
      // With 36 sparkles they stand 10 degrees apart, while `b` moves 50 degrees a step and so
      // makes five waves round the circle: the five points. At i = 36, b is 1710, the same as -90,
      // and the reach is 100 - 0 percent of the size; at i = 18, b is 810, the same as 90, and the
      // reach is 70.
      const float a = 360.0f / count * fi;
      const float b = 1800.0f / count * fi - 90.0f;
      // Odd sparkles are pulled in by 5 percent of the size, which roughens the outline.
      const auto notch = static_cast<float>(5 * (i & 1));
      const float rho_x = 85.0f - 15.0f * fxlib::sin_deg(rdram, b) - notch;
      // In star mode the velocity fields hold the sparkle's place on the full-sized outline, not a
      // speed. The update multiplies them by a spread and replaces them with real speeds at the
      // burst.
      p.velocity_x() = rho_x * fxlib::sin_deg(rdram, a) / 100.0f * size;
      const float rho_y = 85.0f - 15.0f * fxlib::sin_deg(rdram, b) - notch;
      p.velocity_y() = rho_y * fxlib::cos_deg(rdram, a) / 100.0f * size;
      p.z() = 0.0f;
      p.acceleration() = 0.0f;
      p.phase() = 0;
      continue;
    }
    const float theta = 360.0f / count * fi + static_cast<float>(fxlib::game_rand_int(rdram, 359));
    int32_t life_base = 18;
    if (mode == 1 || mode == 2) {
      // In modes 1 and 2 only odd sparkles fall; even ones have neither speed nor acceleration and
      // stay where they were scattered.
      p.acceleration() = (i & 1) != 0 ? fall_acceleration(rdram, data::sparkles_fall_near(rdram)) : 0.0f;
      life_base = 30;
    } else {
      p.acceleration() = fall_acceleration(rdram, data::sparkles_fall_far(rdram));
    }
    p.velocity_x() = 0.0f;
    p.velocity_y() = 0.0f;
    p.x() = r1 * fxlib::sin_deg(rdram, theta);
    p.y() = r2 * fxlib::cos_deg(rdram, theta);
    p.z() = 0.0f;
    p.scale() = 1.0f;
    p.age() = 0;
    // The added 2 * i makes sparkles appear one after another, since the update shows one only
    // once its frames left are down to 20. From base 30, sparkle 1 starts at 32 and shows on the
    // 12th update, sparkle 2 on the 14th. From base 18, sparkle 1 starts at 20 and shows on the
    // first.
    p.frames_left() = life_base + 2 * i;
    p.phase() = i % 3;
  }
}
GUEST_FUNCTION(kSparklesSection, 0xE0022000, sparkles_main)

void sparkles_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kSparklesSection, 0xE0022544, sparkles_init)

void sparkles_update(guest::Rdram rdram, EffectObject effect) {
  const SparklesData header = part(rdram, effect, 0);
  const int32_t mode = header.mode();
  const int32_t t = header.age();
  const int32_t left = header.frames_left();
  header.frames_left() = left - 1;
  header.age() = t + 1;
  int32_t run = t + 1;
  int32_t ended = 0;
  const bool star = mode == kSparklesStarMode || mode == kSparklesBurstMode;
  if (star && left - 1 < 0) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  const int32_t parts = effect.part_count();
  const double unit = data::sparkles_table_unit(rdram);
  for (int32_t j = 0; j < parts - 1; ++j) {
    const SparklesData p = part(rdram, effect, j + 1);
    // Neighbouring sparkles are one picture apart in a cycle of eight, so they do not twinkle
    // together.
    p.frame() = (run + j) & 7;
    if (mode == kSparklesStarMode) {
      // In star mode the acceleration field serves as a running vertical offset, added to the
      // whole outline on each frame.
      const float drift = static_cast<float>(static_cast<double>(p.acceleration()) + data::sparkles_star_drift(rdram));
      p.acceleration() = drift;
      if (t < kBurstFrame) {
        const auto spread = static_cast<float>(data::sparkles_star_spread(rdram, t).get());
        // The place is worked out afresh from the outline instead of being added to, so the spread
        // table alone decides how far open the star is.
        p.x() = static_cast<float>(static_cast<double>(spread * p.velocity_x()) * unit);
        p.y() = static_cast<float>(static_cast<double>(drift) + static_cast<double>(spread * p.velocity_y()) * unit);
        p.scale() = grow_scale(rdram, t);
      } else {
        const auto psi = static_cast<float>(call::fxlib_rand_from_table(rdram, 360, j + 177));
        // Speeds run 1.0, 1.5, 2.0, 2.5 and repeat every four sparkles, which spreads the burst in
        // depth.
        const float speed = static_cast<float>(j & 3) * 0.5f + 1.0f;
        // The local `mode` still says star, so the remaining sparkles also get their burst speeds
        // in this pass. Burst motion starts with the next update, from the last star position.
        header.mode() = kSparklesBurstMode;
        p.velocity_x() = speed * fxlib::sin_deg(rdram, psi);
        p.acceleration() = -0.05f;
        p.velocity_y() = speed * fxlib::cos_deg(rdram, psi);
      }
    } else if (mode == kSparklesBurstMode) {
      const double drag = data::sparkles_burst_drag(rdram);
      p.velocity_x() = static_cast<float>(static_cast<double>(p.velocity_x()) * drag);
      p.velocity_y() = static_cast<float>(static_cast<double>(p.velocity_y()) * drag) + p.acceleration();
      p.x() = p.x() + p.velocity_x();
      p.y() = p.y() + p.velocity_y();
      p.scale() = settle_scale(rdram, p.scale());
    } else {
      p.velocity_x() = static_cast<float>(static_cast<double>(p.velocity_x()) * data::sparkles_drift_drag(rdram));
      p.velocity_y() = p.velocity_y() + p.acceleration();
      // Tested before the count goes down, so a sparkle is counted as ended only on the update
      // after it first fell below 0.
      if (p.frames_left() < 0)
        ++ended;
      p.x() = p.x() + p.velocity_x();
      p.frames_left() = p.frames_left() - 1;
      p.y() = p.y() + p.velocity_y();
      const int32_t now = p.frames_left();
      if (now >= 0 && now <= kShownFrames) {
        // A sparkle's age moves only while it is shown, so its growth starts when it appears and
        // not when the effect was spawned.
        const int32_t a = p.age();
        p.age() = a + 1;
        // The next sparkle's frame is worked out from this value in place of the header's age.
        run = a + 1;
        p.scale() = a < kBurstFrame ? grow_scale(rdram, a) : settle_scale(rdram, p.scale());
      } else {
        p.frame() = kSparkleHidden;
      }
    }
  }
  // Every sparkle must be over in the same pass, as `ended` starts from 0 on each update.
  if (!star && ended >= parts - 1)
    fxlib::destroy_instance(rdram, effect);
}
GUEST_FUNCTION(kSparklesSection, 0xE002254C, sparkles_update)

DrawQueueEntry sparkles_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect, {kFacingEffectRenderMode, 0, call::sparkles_appendGfx.address, false});
}
GUEST_FUNCTION(kSparklesSection, 0xE0022960, sparkles_render)

void sparkles_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const SparklesData header = part(rdram, effect, 0);
  open_effect_gfx(rdram, effect);
  gfx_append(rdram, gbi::call_list(kSparklesSetupList));

  guest::Frame frame(rdram);
  const FloatMatrix placed = frame.alloc<FloatMatrix>(), facing = frame.alloc<FloatMatrix>();
  const FloatMatrix base = frame.alloc<FloatMatrix>(), offset = frame.alloc<FloatMatrix>();
  const FloatMatrix sparkle = frame.alloc<FloatMatrix>();
  fxlib::mtx_translate(rdram, placed.address(), header.x(), header.y(), header.z());
  face_current_camera(rdram, facing);
  fxlib::mtx_multiply(rdram, facing.address(), placed.address(), base.address());

  // Steps by 3 round 36, giving twelve indices. At age 5 it starts from 12, so the first sparkle
  // drawn takes 15 and the next 18. Starting from the age makes the colours travel along the
  // sparkles. At age 0 the start is -3 and the first index is 0.
  int32_t color = 3 * (header.age() - 1);
  for (int32_t i = 1; i < effect.part_count(); ++i) {
    const SparklesData p = part(rdram, effect, i);
    // A hidden sparkle has a negative frame. It is passed over before the colour step, so the
    // shown ones still take consecutive colours.
    if (p.frame() < 0)
      continue;
    fxlib::mtx_translate(rdram, offset.address(), p.x(), p.y(), p.z());
    // Writing the scale over the diagonal of a plain translation resizes the sparkle about its own
    // centre and leaves its offset as it was.
    offset.m(0, 0) = p.scale();
    offset.m(1, 1) = p.scale();
    offset.m(2, 2) = p.scale();
    fxlib::mtx_multiply(rdram, offset.address(), base.address(), sparkle.address());
    const guest::addr_t matrix = fix_into_next_slot(rdram, sparkle);
    color = guest::divide<int32_t>(color + 3, 36).remainder;
    gfx_append(rdram, gbi::set_prim_color(colour_row(rdram, data::sparkles_colors, color) | 0xFF));
    gfx_append(rdram, gbi::matrix(0, matrix));
    gfx_append(rdram, gbi::call_list(data::sparkles_frame_lists(rdram, p.frame() & 7)));
    gfx_append(rdram, gbi::pop_matrix(1));
  }
  gfx_append(rdram, gbi::pipe_sync());
}
GUEST_FUNCTION(kSparklesSection, 0xE0022998, sparkles_appendGfx)

}  // namespace game
