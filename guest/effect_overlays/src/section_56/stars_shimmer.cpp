// Effect 0x22, stars shimmer: the entry, update, render and draw of its overlay.

#include "effect_overlays/stars_shimmer.h"

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "system_library/matrix.h"

namespace game {

namespace {

// Runs a cloud of star sprites whose paths depend on a mode number. The entry fills one block of
// parts: part 0 is the header with place, age, life and mode, and the parts after it are the
// stars. The update steps the age, the life and the stars, and partway through may turn the
// header's mode from 0 or 1 to 10, or from 3 to 30. The draw reads what the update left, including
// the frame numbers, which the entry does not set.
constexpr int32_t kPulseSteps = 14;
// A star is shown while its lowered countdown lies in 30..0, which is 31 updates; larger values
// are still waiting and negative ones are over.
constexpr int32_t kShownCountdown = 30;
constexpr int32_t kBurstMode = 10, kSettleMode = 30, kFlaggedMode = 6;
constexpr uint32_t kShimmerSetupList = 0x09000F20;
constexpr uint32_t kFlaggedRenderMode = 0x00504B50;
constexpr uint32_t kColorTableBytes = 36;

bool ellipse_mode(int32_t m) { return m == 0 || m == 1; }
// The modes that end with their life; the others end when every star has run.
bool lived_mode(int32_t m) { return m == 0 || m == 1 || m == 3 || m >= kBurstMode; }

StarsShimmerData shimmer_part(guest::Rdram rdram, EffectObject effect, int32_t i) {
  return effect_part<StarsShimmerData>(rdram, effect, i);
}

float step_scale(guest::Rdram rdram, guest::GlobalArray<uint8_t, 14> table, int32_t k) {
  return static_cast<float>(static_cast<double>(table(rdram, k).get()) * data::stars_shimmer_step_unit(rdram));
}

// The loaded number serves both as the target and as the share of the gap closed per call: if it
// were 0.5, a scale of 1.0 would go to 0.75, then 0.625.
float eased_scale(guest::Rdram rdram, float scale) {
  const double c = data::stars_shimmer_final_scale(rdram);
  return static_cast<float>(static_cast<double>(scale) + (c - static_cast<double>(scale)) * c);
}

float damped(guest::Rdram rdram, float v) {
  return static_cast<float>(static_cast<double>(v) * data::stars_shimmer_damping(rdram));
}

struct Tint {
  float red, green, blue;
};
// Burst shares its colours with modes 0 and 1, and settle with mode 3, so the tint does not jump
// when the update switches the mode.
Tint tint_of(int32_t m) {
  switch (m) {
    case 0:
    case 1:
    case 2:
    case kBurstMode:
      return {1.0f, 0.5f, 0.1f};
    case 3:
    case kSettleMode:
      return {1.0f, 0.8f, 0.7f};
    case 5:
      return {1.4f, 1.4f, 0.7f};
    default:
      return {1.4f, 0.7f, 0.7f};
  }
}

// Capped so that a channel cannot spill into its neighbour in the colour word: 200 at 1.4 comes to
// about 280 and gives 255.
uint32_t tinted(uint8_t byte, float factor) {
  const int32_t v = guest::trunc_w(static_cast<float>(byte) * factor);
  return v >= 256 ? 255u : static_cast<uint32_t>(v);
}

}  // namespace

void stars_shimmer_main(guest::Rdram rdram, int32_t mode, float x, float y, float z, float width, float height,
                        int32_t stars, int32_t life) {
  if (stars < 0)  // no stars rather than a block of negative size
    stars = 0;
  const EffectObject effect = spawn_effect(
      rdram, kStarsShimmerEffectId,
      {call::stars_shimmer_init.address, call::stars_shimmer_update.address, call::stars_shimmer_render.address});
  alloc_effect_parts<StarsShimmerData>(rdram, effect, stars + 1, EffectBlock::kAsAllocated);

  const StarsShimmerData header = shimmer_part(rdram, effect, 0);
  const bool flagged = mode == kFlaggedMode;
  const int32_t m = flagged ? 3 : mode;
  header.flag() = flagged ? 1 : 0;
  header.x() = x;
  header.y() = y;
  header.z() = z;
  header.age() = 0;
  header.mode() = static_cast<int16_t>(m);
  header.life() = life;

  const auto um = static_cast<uint32_t>(m);
  const double k1 = data::stars_shimmer_k1(rdram);
  // With no stars this float division gives infinity, but the loop below then has no turns to use
  // it.
  const float step = 360.0f / static_cast<float>(stars);
  for (int32_t i = 1; i <= stars; ++i) {
    const StarsShimmerData p = shimmer_part(rdram, effect, i);
    const float a = step * static_cast<float>(i);
    const float b = um < 2 ? a : static_cast<float>(fxlib::game_rand_int(rdram, 359)) + a;
    // Runs ten times as fast as the ring angle, so the radii ripple along the ring. With 8 stars,
    // star 1 has a = 45 and d = 360, sine 0; star 2 has a = 90 and d = 810, sine 1.
    const float d = a * 10.0f - 90.0f;
    const float sb = fxlib::sin_deg(rdram, b), cb = fxlib::cos_deg(rdram, b), sd = fxlib::sin_deg(rdram, d);
    const auto rx = static_cast<float>(static_cast<double>(width) * data::stars_shimmer_k3(rdram) -
                                       static_cast<double>(sd) * (static_cast<double>(width) * k1));
    const auto ry = static_cast<float>(static_cast<double>(height) * data::stars_shimmer_k4(rdram) -
                                       static_cast<double>(sd) * (static_cast<double>(height) * k1));
    const float hs = height / static_cast<float>(stars) * static_cast<float>(i - 1);
    // Staggers the stars: star i is first shown on update i, as the update lowers the value before
    // comparing it with 30.
    p.countdown() = i + kShownCountdown;
    p.step_count() = 0;
    p.scale() = 1.0f;
    if (um < 2) {
      // Here a and b keep the star's full ring point, which the update scales into x and y by its
      // step table, while c gathers the drift in y.
      p.a() = sb * rx;
      p.b() = cb * ry;
      p.c() = 0.0f;
      p.z() = 0.0f;
    } else if (um == 3) {
      const auto r1 = static_cast<float>(fxlib::game_rand_int(rdram, 100));
      const auto r2 = static_cast<float>(fxlib::game_rand_int(rdram, 100));
      const double k2 = data::stars_shimmer_k2(rdram);
      p.x() = static_cast<float>(static_cast<double>(sb * width * r1) * k2);
      p.y() = static_cast<float>(static_cast<double>(cb * height * r2) * k2);
      p.z() = 0.0f;
      // Zero speeds keep the star in place once mode 30 runs the burst's motion code on it.
      p.a() = 0.0f;
      p.b() = 0.0f;
      p.c() = 0.0f;
      p.countdown() = 3 * i + kShownCountdown;
    } else {
      p.y() = hs;
      p.a() = rx * sb;
      p.z() = rx * cb;
      p.b() = -static_cast<float>(fxlib::game_rand_int(rdram, 10)) * 0.03f;
      const int32_t r2 = fxlib::game_rand_int(rdram, 10);
      p.c() = static_cast<float>(static_cast<double>(r2) * 0.04 + data::stars_shimmer_rise(rdram));
    }
  }
}
GUEST_FUNCTION(kStarsShimmerSection, 0xE0044000, stars_shimmer_main)

void stars_shimmer_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kStarsShimmerSection, 0xE004441C, stars_shimmer_init)

namespace {

// A star of the ellipse modes: it drifts round the ring by its steps, and after them
// the effect bursts, each star thrown out at its angle.
void ellipse_star(guest::Rdram rdram, StarsShimmerData header, StarsShimmerData p, int32_t j, int32_t stars, int32_t t,
                  int32_t g) {
  p.frame() = (t + j) & 7;
  p.c() = static_cast<float>(static_cast<double>(p.c()) + data::stars_shimmer_drift(rdram));
  // Steps 0 to 13 follow the tables; from step 14 the star trades its ring point for a velocity.
  // The update read the mode before its loop, so the remaining stars still come through here on
  // this update and get theirs too.
  if (g >= kPulseSteps) {
    // Even stars leave 60 degrees ahead of their slot, odd ones 60 behind: with 6 stars, j = 0
    // goes to 60, j = 1 to 0, j = 2 to 180 and j = 3 to 120.
    float theta = 360.0f / static_cast<float>(stars) * static_cast<float>(j) + 60.0f;
    if ((j & 1) != 0)
      theta -= 120.0f;
    header.mode() = kBurstMode;
    p.a() = fxlib::sin_deg(rdram, theta);
    p.b() = fxlib::cos_deg(rdram, theta);
    p.c() = -0.05f;
  } else {
    const float k = step_scale(rdram, data::stars_shimmer_ring_steps, g);
    p.x() = k * p.a();
    p.y() = k * p.b() + p.c();
    p.scale() = step_scale(rdram, data::stars_shimmer_scale_steps, g);
  }
}

}  // namespace

void stars_shimmer_update(guest::Rdram rdram, EffectObject effect) {
  const StarsShimmerData header = shimmer_part(rdram, effect, 0);
  // Read once, so a mode change made by a star inside the loop takes effect on the next update.
  const int32_t m = header.mode();
  int32_t t = header.age() + 1;
  header.age() = t;
  header.life() = header.life() - 1;
  if (lived_mode(m) && header.life() < 0) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  const int32_t g = t - 1;
  const int32_t stars = effect.part_count() - 1;
  int32_t finished = 0;
  for (int32_t j = 0; j < stars; ++j) {
    const StarsShimmerData p = shimmer_part(rdram, effect, j + 1);
    if (ellipse_mode(m)) {
      ellipse_star(rdram, header, p, j, stars, t, g);
    } else if (m == 3) {
      p.frame() = (t + 2 * j) & 7;
      if (g >= kPulseSteps)
        header.mode() = kSettleMode;
      else
        p.scale() = step_scale(rdram, data::stars_shimmer_scale_steps, g);
    } else if (m == kBurstMode || m == kSettleMode) {
      p.a() = damped(rdram, p.a());
      p.b() = damped(rdram, p.b()) + p.c();
      p.x() = p.x() + p.a();
      p.y() = p.y() + p.b();
      p.scale() = eased_scale(rdram, p.scale());
      p.frame() = (t + j) & 7;
    } else {
      p.frame() = (t + 2 * j) & 7;
      const int32_t c = p.countdown();
      // Counted afresh on each update. Star i is first counted on update i + 32: star 5 starts at
      // 35, stands at -1 after 36 updates and is seen negative on the 37th.
      if (c < 0)
        ++finished;
      p.countdown() = c - 1;
      if (c - 1 < 0 || c - 1 > kShownCountdown) {
        p.frame() = -1;
        continue;
      }
      const int32_t k = p.step_count();
      p.step_count() = k + 1;
      // From here t is this star's step count, from which mode 4 takes its angle of 12 degrees per
      // step; the age and g were settled before the loop. The value also carries into the next
      // star's frame number.
      t = k + 1;
      if (k < kPulseSteps) {
        p.scale() = step_scale(rdram, data::stars_shimmer_scale_steps, k);
        if (m == 5) {
          p.b() = p.b() + p.c();
          p.y() = p.y() + p.b();
        }
      } else {
        p.b() = p.b() + p.c();
        p.y() = p.y() + p.b();
        p.scale() = eased_scale(rdram, p.scale());
      }
      if (m == 4) {
        const auto angle = static_cast<float>(12 * t);
        p.x() = fxlib::sin_deg(rdram, angle) * p.a();
        p.z() = fxlib::cos_deg(rdram, angle) * p.a();
      } else {
        p.x() = p.a();
      }
      p.b() = damped(rdram, p.b());
    }
  }
  // An effect with no stars meets this on its first update, as 0 >= 0.
  if ((m == 2 || (m >= 4 && m <= 9)) && finished >= stars)
    fxlib::destroy_instance(rdram, effect);
}
GUEST_FUNCTION(kStarsShimmerSection, 0xE0044424, stars_shimmer_update)

DrawQueueEntry stars_shimmer_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect, {kFacingEffectRenderMode, 0, call::stars_shimmer_appendGfx.address, false});
}
GUEST_FUNCTION(kStarsShimmerSection, 0xE00448E4, stars_shimmer_render)

void stars_shimmer_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const StarsShimmerData header = shimmer_part(rdram, effect, 0);
  const int32_t m = header.mode();
  open_effect_gfx(rdram, effect);
  gfx_append(rdram, gbi::call_list(kShimmerSetupList));

  guest::Frame frame(rdram);
  const FloatMatrix placed = frame.alloc<FloatMatrix>(), turn = frame.alloc<FloatMatrix>();
  const FloatMatrix base = frame.alloc<FloatMatrix>(), offset = frame.alloc<FloatMatrix>();
  const FloatMatrix star = frame.alloc<FloatMatrix>();
  fxlib::mtx_translate(rdram, placed.address(), header.x(), header.y(), header.z());
  face_current_camera(rdram, turn);
  fxlib::mtx_multiply(rdram, turn.address(), placed.address(), base.address());

  const Tint tint = tint_of(m);
  if ((m == 3 || m == kSettleMode) && header.flag() != 0)
    gfx_append(rdram, gbi::set_render_mode(kFlaggedRenderMode));

  // The colour rows advance with the age; past the table's end they start again.
  auto cursor = static_cast<uint32_t>(3 * (header.age() - 1));
  // A cursor past the end goes to row 0 rather than wrapping by remainder: age 12 starts at byte
  // 33, the last row, and ages from 13 on start at 0. Age 0 gives -3, a huge unsigned number, and
  // starts at 0 too. Hidden stars use up no row.
  for (int32_t j = 0; j < effect.part_count() - 1; ++j) {
    const StarsShimmerData p = shimmer_part(rdram, effect, j + 1);
    if (p.frame() < 0)
      continue;
    fxlib::mtx_translate(rdram, offset.address(), p.x(), p.y(), p.z());
    // Writing the diagonal of the fresh translation scales the star about its own centre without a
    // second matrix product.
    offset.m(0, 0) = p.scale();
    offset.m(1, 1) = p.scale();
    offset.m(2, 2) = p.scale();
    fxlib::mtx_multiply(rdram, offset.address(), base.address(), star.address());
    const guest::addr_t matrix = fix_into_next_slot(rdram, star);
    if (cursor >= kColorTableBytes)
      cursor = 0;
    const auto byte = [&](uint32_t k) {
      return data::stars_shimmer_colors(rdram, static_cast<int32_t>(cursor + k)).get();
    };
    const uint32_t rgb =
        tinted(byte(0), tint.red) << 24 | tinted(byte(1), tint.green) << 16 | tinted(byte(2), tint.blue) << 8;
    cursor += 3;
    gfx_append(rdram, gbi::set_prim_color(rgb | 0xFF));
    gfx_append(rdram, gbi::matrix(0, matrix));
    gfx_append(rdram, gbi::call_list(data::stars_shimmer_frame_lists(rdram, p.frame() & 7)));
    gfx_append(rdram, gbi::pop_matrix(1));
  }
  gfx_append(rdram, gbi::pipe_sync());
}
GUEST_FUNCTION(kStarsShimmerSection, 0xE004491C, stars_shimmer_appendGfx)

}  // namespace game
