// Effect 0x37, the travelling sprite: the entry, init, update, render and draw of its
// overlay.

#include "effect_overlays/travelling_sprite.h"

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "game_data/game_status.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "system_library/matrix.h"

namespace game {

namespace {

// Moves a camera-facing sprite from a start to a randomly shifted end point while playing a strip
// of blended texture frames. effect_37_main stores the path, colours and scales in one record; the
// update advances the record, and the render and draw read it. Copies form a chain: an instance
// starts at most one successor, some updates into its life, with one copy fewer and the same path.
// The kind selects how the scale and alpha change, whether the path curves upward, and which
// display lists are called.
constexpr float kTravellingNearScale = 0.05f, kTravellingFarScale = 0.04f;  // kind 0's, the others'
constexpr float kTravellingRate = 0.1f;
constexpr int32_t kTravellingOffsetRange = 10, kTravellingOffsetCentre = 5;
constexpr int32_t kTravellingFarDraws = 3;  // kinds 1 and 2 draw the table from interval + 3
constexpr float kTravellingStripStep = 4.0f, kTravellingStripDivisor = 10.0f;  // 0.4 frames an update
constexpr double kTravellingGrownScale = 2.5;
constexpr int32_t kTravellingGrowsWhile = 6;  // kind 0 grows while this many frames are left
constexpr int32_t kTravellingFadeBelow = 10, kTravellingFadeStep = 25;
constexpr int32_t kTravellingArcAlpha = 224;
constexpr float kTravellingBattleDepth = 1000.0f;
constexpr int32_t kTravellingPrim[3] = {255, 170, 42}, kTravellingEnv[3] = {243, 48, 0};
// 128 quarter texels make 32 texels, so the frames lie side by side in s, 32 texels apart.
constexpr uint32_t kTravellingCell = 128;  // quarter texels a side of a strip frame
constexpr uint32_t kTravellingStartImageSetup = 0x09000C20, kTravellingStartImage = 0x09000C00;
// The break of the alpha's division is reported at the update's address.
constexpr guest::addr_t kTravellingUpdateBreak = 0xE006E35C;

Effect37Data travelling_sprite_of(guest::Rdram rdram, EffectObject effect) {
  return effect_part<Effect37Data>(rdram, effect, 0);
}

// One axis of the record: where it is, its start, its target and its end point's offset.
struct TravellingAxis {
  // These are handles to the record's guest memory, not copies: assigning to one writes the
  // record, even through a const TravellingAxis.
  guest::Field<float> at, start, target, offset;
};
TravellingAxis travelling_axis(const Effect37Data& p, int32_t axis) {
  switch (axis) {
    case 0:
      return {p.x(), p.start_x(), p.target_x(), p.offset_x()};
    case 1:
      return {p.y(), p.start_y(), p.target_y(), p.offset_y()};
    default:
      return {p.z(), p.start_z(), p.target_z(), p.offset_z()};
  }
}

// Closes the share `rate` of the gap to the goal on each call, so the steps shrink as the goal
// nears. From 0.05 towards 2.5, a rate of 0.1 would give 0.295.
float travelling_eased(float v, double goal, double rate) {
  return static_cast<float>(static_cast<double>(v) + (goal - static_cast<double>(v)) * rate);
}

// Packs the low byte of each channel from the top down and leaves the last byte zero for the
// caller's alpha. The starting prim 255, 170, 42 becomes 0xFFAA2A00.
uint32_t travelling_rgb(const Effect37Data& p, bool environment) {
  uint32_t word = 0;
  for (int32_t k = 0; k < 3; ++k)
    word |= (static_cast<uint32_t>((environment ? p.env_rgb(k) : p.prim_rgb(k)).get()) & 0xFF) << (24 - 8 * k);
  return word;
}

// A matrix at `x, y, z` turned to face the current camera, into `m`.
void travelling_facing(guest::Rdram rdram, FloatMatrix m, FloatMatrix step, float x, float y, float z) {
  // The turn is multiplied in front of the translation, so the sprite spins about its own centre
  // and not about the world's origin. `step` is scratch and is overwritten.
  fxlib::mtx_translate(rdram, m.address(), x, y, z);
  fxlib::mtx_rotate(rdram, step.address(), -current_camera_yaw(rdram), 0.0f, 1.0f, 0.0f);
  fxlib::mtx_multiply(rdram, step.address(), m.address(), m.address());
}

}  // namespace

EffectObject effect_37_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float target_x, float target_y,
                            float target_z, int32_t copies, int32_t interval, int32_t duration) {
  const EffectObject effect =
      spawn_effect(rdram, kTravellingSpriteEffectId,
                   {call::effect_37_init.address, call::effect_37_update.address, call::effect_37_render.address});
  const Effect37Data p = alloc_effect_parts<Effect37Data>(rdram, effect, 1, EffectBlock::kAsAllocated);
  p.kind() = kind;
  p.copies() = copies;
  p.interval() = interval;
  const float start[3] = {x, y, z}, target[3] = {target_x, target_y, target_z};
  for (int32_t j = 0; j < 3; ++j) {
    const TravellingAxis a = travelling_axis(p, j);
    a.at = start[j];
    a.start = start[j];
    a.target = target[j];
  }
  // The three scales start equal. scale changes over the sprite's life, initial_scale keeps the
  // value that copies start from, and goal_scale is what kind 2 eases towards.
  const float scale = kind != 0 ? kTravellingFarScale : kTravellingNearScale;
  p.scale() = scale;
  p.initial_scale() = scale;
  p.goal_scale() = scale;
  p.rate() = kTravellingRate;
  p.alpha() = 255;
  p.duration() = duration;
  p.frames_left() = duration;
  p.elapsed() = 0;
  p.strip() = 0.0f;
  p.rise() = 0.0f;
  for (int32_t j = 0; j < 3; ++j) {
    const TravellingAxis a = travelling_axis(p, j);
    // The offset grows with the distance on its own axis, so an axis whose start equals its target
    // gets none and the sprite stays straight on it.
    const double d = static_cast<double>(a.target - a.start);
    // The draw index depends on interval, axis and kind only. Copies pass on the same interval and
    // kind, so they ask for the same draws as the first sprite.
    const int32_t draw = guest::add32(interval, kind != 0 ? kTravellingFarDraws + j : j);
    const auto r =
        static_cast<double>(call::fxlib_rand_from_table(rdram, kTravellingOffsetRange, draw) - kTravellingOffsetCentre);
    if (kind != 0) {
      a.offset = static_cast<float>(d * data::travelling_sprite_far_offset(rdram) * r);
    } else {
      const double k0 = data::travelling_sprite_near_offset(rdram);
      // The near factor is applied twice, once on each side of the draw, while the far factor
      // above is applied once.
      a.offset = static_cast<float>(d * k0 * r * k0);
    }
  }
  for (int32_t k = 0; k < 3; ++k) {
    p.prim_rgb(k) = kTravellingPrim[k];
    p.env_rgb(k) = kTravellingEnv[k];
  }
  return effect;
}
GUEST_FUNCTION(kTravellingSpriteSection, 0xE006E000, effect_37_main)

void effect_37_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kTravellingSpriteSection, 0xE006E354, effect_37_init)

void effect_37_update(guest::Rdram rdram, EffectObject effect) {
  const Effect37Data p = travelling_sprite_of(rdram, effect);
  // Uses elapsed before it is raised, so the first update shows strip position 0 and the second
  // 0.4.
  const float strip = static_cast<float>(p.elapsed().get()) * kTravellingStripStep / kTravellingStripDivisor;
  const int32_t left = p.frames_left() - 1, n = guest::add32(p.elapsed(), 1);
  p.frames_left() = left;
  p.elapsed() = n;
  const int32_t duration = p.duration();
  p.strip() = strip;
  // Must stay ahead of the path and alpha divisions: a duration of 0 or less ends here on the
  // first update, so it never becomes a divisor.
  if (left < 0) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  const int32_t kind = p.kind();
  // Growth stops for the last updates, when 5 or fewer frames are left.
  if (kind == 0 && left >= kTravellingGrowsWhile)
    p.scale() = travelling_eased(p.scale(), kTravellingGrownScale, data::travelling_sprite_growth(rdram));

  float at[3];
  for (int32_t j = 0; j < 3; ++j) {
    const TravellingAxis a = travelling_axis(p, j);
    const float start = a.start;
    // Computed from the start each time, so no error builds up. With start 0, target 100, offset
    // 10 and duration 20, update 5 gives 110 * 5 / 20 = 27.5, and update 20 lands on 110, the
    // shifted end point.
    at[j] = start + ((a.offset + (a.target - start)) * static_cast<float>(n)) / static_cast<float>(duration);
  }
  p.x() = at[0];
  p.y() = at[1];
  p.z() = at[2];
  if (kind == 1) {
    // The amount added grows with n, so the climb speeds up: after four updates rise holds 1 + 2 +
    // 3 + 4 = 10 times the factor. It is kept apart from the path, which is recomputed without it.
    p.rise() = static_cast<float>(static_cast<double>(p.rise()) +
                                  static_cast<double>(static_cast<float>(n)) * data::travelling_sprite_rise(rdram));
    p.y() = at[1] + p.rise();
  }

  // n passes this value once, so an instance starts at most one copy. With interval 4 and copies 3
  // the successor comes on update 5 with copies 2, and the chain makes four sprites in all. An
  // interval as long as the duration starts none, since the sprite ends first.
  if (n == guest::add32(p.interval(), 1) && p.copies() >= 1) {
    fxlib::load_effect(rdram, kTravellingSpriteEffectId);
    const EffectObject next = call::effect_37_main(rdram, kind, p.start_x(), p.start_y(), p.start_z(), p.target_x(),
                                                   p.target_y(), p.target_z(), p.copies() - 1, p.interval(), duration);
    const Effect37Data q = travelling_sprite_of(rdram, next);
    for (int32_t k = 0; k < 3; ++k) {
      // The entry has just written its default colours and scales, so the current ones are carried
      // over here and reach the whole chain.
      q.prim_rgb(k) = p.prim_rgb(k).get();
      q.env_rgb(k) = p.env_rgb(k).get();
    }
    // Takes the initial scale, since p.scale may already have been eased away from it.
    q.scale() = p.initial_scale().get();
    q.initial_scale() = p.initial_scale().get();
    q.goal_scale() = p.goal_scale().get();
    q.rate() = p.rate().get();
  }

  // Gives 225 with 9 frames left and 0 with none left, replacing the steady 255.
  if (kind == 0 && left < kTravellingFadeBelow)
    p.alpha() = kTravellingFadeStep * left;
  if (kind == 1 || kind == 2) {
    // Multiplied before the integer division to keep the precision: with duration 20 and 19 frames
    // left, 4256 / 20 gives 212. The last update gives 0.
    p.alpha() = guest::divide_or_break<int32_t>(kTravellingArcAlpha * left, duration, kTravellingUpdateBreak,
                                                kTravellingUpdateBreak)
                    .quotient;
    if (kind == 1)
      p.scale() = travelling_eased(p.scale(), data::travelling_sprite_arc_scale(rdram),
                                   data::travelling_sprite_arc_easing(rdram));
    else
      p.scale() = p.scale() + p.rate() * (p.goal_scale() - p.scale());
  }
}
GUEST_FUNCTION(kTravellingSpriteSection, 0xE006E35C, effect_37_update)

// In a battle the sprite sorts by its depth: its z + 1000.
DrawQueueEntry effect_37_render(guest::Rdram rdram, EffectObject effect) {
  const Effect37Data p = travelling_sprite_of(rdram, effect);
  // Outside battle the depth is 0 for each sprite; in battle a z of -200 gives 800.
  const int32_t depth =
      game_status(rdram).in_battle() == kContextBattle ? guest::trunc_w(p.z() + kTravellingBattleDepth) : 0;
  return queue_effect_draw(rdram, effect, {kFacingEffectRenderMode, depth, call::effect_37_appendGfx.address});
}
GUEST_FUNCTION(kTravellingSpriteSection, 0xE006E6E4, effect_37_render)

void effect_37_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect37Data p = travelling_sprite_of(rdram, effect);
  const int32_t kind = p.kind();
  const float strip = p.strip();
  const int32_t frame_index = guest::trunc_w(strip);
  // The fraction of the strip position as 0 to 255. A strip of 2.8 means frame 2 and a blend of
  // 204.
  const auto blend = static_cast<uint32_t>(guest::trunc_w((strip - static_cast<float>(frame_index)) * 256.0f)) & 0xFF;
  open_effect_gfx(rdram, effect);

  guest::Frame frame(rdram);
  const FloatMatrix m = frame.alloc<FloatMatrix>(), step = frame.alloc<FloatMatrix>();
  // Kind 1 also draws a second image that stays at the start point, unscaled. Its matrix is popped
  // before the moving sprite sets up its own.
  if (kind == 1) {
    travelling_facing(rdram, m, step, p.start_x(), p.start_y(), p.start_z());
    gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad, fix_into_next_slot(rdram, m)));
    gfx_append(rdram, gbi::call_list(kTravellingStartImageSetup));
    gfx_append(rdram, gbi::call_list(kTravellingStartImage));
    gfx_append(rdram, gbi::pop_matrix(1));
  }
  gfx_append(rdram, gbi::call_list(kind_row(rdram, data::travelling_sprite_setup_lists, kind)));
  gfx_append(rdram, gbi::set_prim_color(travelling_rgb(p, false) | (static_cast<uint32_t>(p.alpha()) & 0xFF)));
  // The environment alpha carries the blend between the two tiles, not an opacity; the sprite's
  // alpha travels in the prim colour.
  gfx_append(rdram, gbi::set_env_color(travelling_rgb(p, true) | blend));
  // Tile 0 on the strip's frame, tile 1 on the next.
  const uint32_t s0 = kTravellingCell * static_cast<uint32_t>(frame_index);
  // Frame 2 starts at 256, so tile 0 covers 256 to 384 and tile 1 covers 384 to 512.
  gfx_append(rdram, gbi::set_tile_size({0, tile_field(s0), 0, tile_field(s0 + kTravellingCell), kTravellingCell}));
  gfx_append(rdram, gbi::set_tile_size({1, tile_field(s0 + kTravellingCell), 0, tile_field(s0 + 2 * kTravellingCell),
                                        kTravellingCell}));
  travelling_facing(rdram, m, step, p.x(), p.y(), p.z());
  // Scaling goes in front of the facing matrix, so it acts on the sprite's own axes; the zero
  // flattens its depth.
  fxlib::mtx_scale(rdram, step.address(), p.scale(), p.scale(), 0.0f);
  fxlib::mtx_multiply(rdram, step.address(), m.address(), m.address());
  gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, m)));
  gfx_append(rdram, gbi::call_list(kind_row(rdram, data::travelling_sprite_lists, kind)));
  gfx_append(rdram, gbi::pop_matrix(1));
}
GUEST_FUNCTION(kTravellingSpriteSection, 0xE006E764, effect_37_appendGfx)

}  // namespace game
