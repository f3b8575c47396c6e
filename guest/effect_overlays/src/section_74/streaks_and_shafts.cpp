// Effect 0x35, the streaks and shafts: the restarts, entry, texture scroll, update,
// render, tile sizes and draw of its overlay.

#include "effect_overlays/streaks_and_shafts.h"

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "system_library/matrix.h"

namespace game {

namespace {

constexpr int32_t kStreaksHeldLife = 100, kStreaksEndLife = 10, kStreaksDepth = 10;
// Both counts include the header, part 0: eight streaks, or sixteen shafts.
constexpr int32_t kStreaksRingParts = 9, kStreaksTableParts = 17;
constexpr int32_t kStreaksAngleRange = 180;
// A streak's start distance and life at a restart: spread over the eight streaks.
constexpr int32_t kStreaksDistanceSpread = 30, kStreaksNearest = 10, kStreaksLongestLife = 50, kStreaksLifeSpread = 20;
constexpr float kStreaksGrowthSpan = 25.0f;
constexpr double kStreaksGrowthBase = 2.5;
// The fade-in is 12 x age up to age 9, so a streak holds an alpha of 108 until its life falls
// below 5. The fade-out then gives 100, 75, 50 and 25.
constexpr int32_t kStreaksRingFadeIn = 10, kStreaksRingFadeInStep = 12, kStreaksRingFadeOutStep = 25;
// A shaft's alpha rises by 50 a step to 200 at age 4 and holds there. Its fade-out starts from the
// same 200 at life 4, so there is no jump.
constexpr int32_t kStreaksTableFadeIn = 5, kStreaksTableFadeStep = 50, kStreaksFadeOut = 5;
constexpr int32_t kStreaksSeedStep = 10;  // a ring restart's seed: 10 x the instance's age, plus 1
// A shaft's life at set-up, 2 i + 30, its tiles' start and speeds.
constexpr int32_t kShaftLifeStep = 2, kShaftBaseLife = 30;
constexpr float kShaftTile1StartS = 10.0f, kShaftScrollSpeed = 0.6f;
constexpr float kStreaksWrap = 256.0f;
constexpr uint32_t kShaftTileWidth = 0x200, kShaftTileHeight = 0x100;  // quarter texels
constexpr float kShaftKindThreeTurn = 45.0f;
constexpr int32_t kShaftTurnedKind = 3;
constexpr uint32_t kStreakColour = 0xFFFFB500, kShaftColour = 0xFFFFF000;

Effect35Data streaks_part(guest::Rdram rdram, EffectObject effect, int32_t i) {
  return effect_part<Effect35Data>(rdram, effect, i);
}

// The unsigned comparison accepts kinds 0 and 1 alone; a negative kind becomes a large number and
// fails.
bool streaks_ring_kind(int32_t kind) { return static_cast<uint32_t>(kind) < 2; }

// One offset moved by its speed and wrapped into 0..256 (256 itself stays).
void streaks_scroll(guest::Field<float> offset, float speed) {
  // The field is written through to the part. One wrap is enough while speeds stay within 256
  // either way: 0 moved by -0.6 becomes 255.4.
  offset = offset + speed;
  if (offset > kStreaksWrap)
    offset = offset - kStreaksWrap;
  if (offset < 0.0f)
    offset = offset + kStreaksWrap;
}

// The offsets are kept in texels and turned into quarter texels here: s = 10 gives a window from
// 40 to 552. Multiplying before truncating keeps steps as fine as a quarter texel.
gbi::Command shaft_tile_size(uint8_t tile, float s, float t) {
  const auto s4 = static_cast<uint32_t>(guest::trunc_w(s * 4.0f)), t4 = static_cast<uint32_t>(guest::trunc_w(t * 4.0f));
  return gbi::set_tile_size(
      {tile, tile_field(s4), tile_field(t4), tile_field(s4 + kShaftTileWidth), tile_field(t4 + kShaftTileHeight)});
}

}  // namespace

// n picks three neighbouring entries, 3n to 3n + 2, one for each angle, so different n never share
// an entry short of wrapping: 1 uses 3, 4 and 5, and 2 uses 6, 7 and 8. The sums wrap rather than
// overflow for a large n.
void effect_35_reset_ring_part(guest::Rdram rdram, Effect35Data part, int32_t n) {
  const auto first = static_cast<int32_t>(3u * static_cast<uint32_t>(n));
  part.base_angle_x() = static_cast<float>(call::fxlib_rand_from_table(rdram, kStreaksAngleRange, first));
  part.base_angle_y() =
      static_cast<float>(call::fxlib_rand_from_table(rdram, kStreaksAngleRange, guest::add32(first, 1)));
  part.base_angle_z() =
      static_cast<float>(call::fxlib_rand_from_table(rdram, kStreaksAngleRange, guest::add32(first, 2)));
  part.alpha() = 0;
  part.age() = 0;
  // These three come from the part's own restart fields, which the entry must have filled before
  // the first call; the streak thus repeats with the same start, life and growth but new angles.
  part.distance() = part.start_distance();
  part.life() = part.restart_life();
  part.growth() = part.restart_growth();
  part.angle_x() = part.base_angle_x();
  part.angle_y() = part.base_angle_y();
  part.angle_z() = part.base_angle_z();
}
GUEST_FUNCTION(kStreaksAndShaftsSection, 0xE006A000, effect_35_reset_ring_part)

void effect_35_reset_table_part(guest::Rdram rdram, Effect35Data part, int32_t i) {
  // Part 0 is the header, so shaft 1 takes row 0; i must be at least 1.
  const int32_t row = kStreaksAndShaftsRowWords * (i - 1);
  const auto word = [&](int32_t k) { return static_cast<float>(data::streaks_and_shafts_table(rdram, row + k).get()); };
  part.distance() = 0.0f;
  // Shaft 1 lives 32 updates and shaft 16 lives 62. The different lives keep the shafts from all
  // restarting together.
  part.life() = kShaftLifeStep * i + kShaftBaseLife;
  part.angle_x() = word(0);
  part.angle_y() = word(1);
  part.angle_z() = word(2);
  part.alpha() = 0;
  part.age() = 0;
  part.tile0_s() = 0.0f;
  part.tile0_t() = 0.0f;
  part.tile1_s() = kShaftTile1StartS;
  part.tile1_t() = 0.0f;
  part.tile0_s_speed() = 0.0f;
  // The two tiles scroll along t at the same speed in opposite directions, so their patterns slide
  // over each other.
  part.tile0_t_speed() = -kShaftScrollSpeed;
  part.tile1_s_speed() = 0.0f;
  part.tile1_t_speed() = kShaftScrollSpeed;
  part.angle_x_speed() = 0.0f;
  // The y speed's factor is a zero: a zero of the word's sign.
  part.angle_y_speed() = static_cast<float>(static_cast<double>(word(3)) * 0.0);
  // Words 0 to 2 of the row are the start angles and words 3 and 4 the speeds. In effect the shaft
  // turns about z alone, as the x and y speeds are zero.
  part.angle_z_speed() = static_cast<float>(static_cast<double>(word(4)) * data::streaks_and_shafts_spin(rdram));
  part.start_delay() = 0;
}
GUEST_FUNCTION(kStreaksAndShaftsSection, 0xE006A0BC, effect_35_reset_table_part)

void effect_35_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float size,
                    guest::addr_t instance_word) {
  const int32_t parts = kind < 2 ? kStreaksRingParts : kStreaksTableParts;
  const EffectObject effect =
      spawn_effect(rdram, kStreaksAndShaftsEffectId,
                   {call::effect_35_init.address, call::effect_35_update.address, call::effect_35_render.address});
  // The block is not asked for cleared, so the fields that later code reads are set here or by the
  // two resets.
  const Effect35Data h = alloc_effect_parts<Effect35Data>(rdram, effect, parts, EffectBlock::kAsAllocated);
  // The update counts the header's life down only below kStreaksAndShaftsHeld. A start value at or
  // above that keeps the instance until an end request.
  h.life() = kStreaksHeldLife;
  h.kind() = kind;
  h.age() = 0;
  h.x() = x;
  h.y() = y;
  h.z() = z;
  h.size_copy() = size;
  h.size() = size;
  for (int32_t k = 1; k < parts; ++k) {
    const Effect35Data p = streaks_part(rdram, effect, k);
    if (streaks_ring_kind(kind)) {
      // Integer division spreads the eight streaks: the start distances run -10, -7, -3, 1, 5, 8,
      // 12, 16.
      const int32_t near = kStreaksDistanceSpread * (k - 1) / (parts - 1);
      // The same spread for the lives: 50, 48, 45, 43, 40, 38, 35, 33. The streaks that start
      // farther out live shorter.
      const int32_t shorter = kStreaksLifeSpread * (k - 1) / (parts - 1);
      p.start_distance() = static_cast<float>(near - kStreaksNearest);
      p.restart_life() = kStreaksLongestLife - shorter;
      // Over its life a streak travels 25 plus 2.5 for each update, so short-lived ones move a
      // little faster: life 50 gives 3.0 per update and life 40 gives 3.125.
      p.restart_growth() = static_cast<float>(
          static_cast<double>(kStreaksGrowthSpan / static_cast<float>(kStreaksLongestLife - shorter)) +
          kStreaksGrowthBase);
      // Must come after the restart fields above, because the reset copies them into the live
      // ones.
      call::effect_35_reset_ring_part(rdram, p, k);
    } else {
      call::effect_35_reset_table_part(rdram, p, k);
    }
  }
  // Hands the instance to the caller, as the function itself returns nothing.
  guest::store<uint32_t>(rdram, instance_word, effect.address());
}
GUEST_FUNCTION(kStreaksAndShaftsSection, 0xE006A1E8, effect_35_main)

void effect_35_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kStreaksAndShaftsSection, 0xE006A45C, effect_35_init)

void effect_35_scroll_textures(guest::Rdram, Effect35Data part) {
  // Meant for shafts: the table reset sets these offsets and speeds, while the ring reset leaves
  // them alone.
  streaks_scroll(part.tile0_s(), part.tile0_s_speed());
  streaks_scroll(part.tile1_s(), part.tile1_s_speed());
  streaks_scroll(part.tile0_t(), part.tile0_t_speed());
  streaks_scroll(part.tile1_t(), part.tile1_t_speed());
}
GUEST_FUNCTION(kStreaksAndShaftsSection, 0xE006A464, effect_35_scroll_textures)

void effect_35_update(guest::Rdram rdram, EffectObject effect) {
  const Effect35Data h = streaks_part(rdram, effect, 0);
  if (h.life() < kStreaksAndShaftsHeld)
    h.life() = h.life() - 1;
  h.age() = guest::add32(h.age(), 1);
  // Comes after the countdown, so the life is the full 10 for the rest of this update and the
  // ending fade starts later, once it is below 10.
  if (take_end_request(effect))
    h.life() = kStreaksEndLife;
  if (h.life() < 0) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  const int32_t parts = effect.part_count();
  if (streaks_ring_kind(h.kind())) {
    // The age is part of the seed, so restarts at different times get different angles: at age 50
    // the reset receives 501. Streaks that restart on the same update share them. The unsigned
    // product wraps if the age is large.
    const int32_t seed = static_cast<int32_t>(static_cast<uint32_t>(kStreaksSeedStep) * static_cast<uint32_t>(h.age()));
    for (int32_t k = 1; k < parts; ++k) {
      const Effect35Data p = streaks_part(rdram, effect, k);
      p.life() = p.life() - 1;
      p.age() = p.age() + 1;
      if (p.age() < kStreaksRingFadeIn)
        p.alpha() = kStreaksRingFadeInStep * p.age();
      // Follows the fade-in test so that it has the last word on the alpha.
      if (p.life() < kStreaksFadeOut)
        p.alpha() = kStreaksRingFadeOutStep * p.life();
      p.distance() = p.distance() + p.growth();
      // At life 0 the alpha has just become 0, so the jump back to the start distance isn't seen.
      if (p.life() <= 0)
        call::effect_35_reset_ring_part(rdram, p, guest::add32(seed, 1));
    }
    // Streaks end here: the scrolling, the turning and the fade by the header's life below are for
    // shafts only.
    return;
  }
  for (int32_t k = 1; k < parts; ++k) {
    const Effect35Data p = streaks_part(rdram, effect, k);
    call::effect_35_scroll_textures(rdram, p);
    p.life() = p.life() - 1;
    p.age() = p.age() + 1;
    if (p.age() < kStreaksTableFadeIn)
      p.alpha() = kStreaksTableFadeStep * p.age();
    if (p.life() < kStreaksFadeOut)
      p.alpha() = kStreaksTableFadeStep * p.life();
    // Scales the stored alpha. In mid-life nothing resets it, so the factors compound: 200 becomes
    // 180 at life 9, 144 at 8 and 100 at 7. A shaft in its own fade has a fresh alpha each update
    // and is scaled once.
    if (h.life() < kStreaksEndLife)
      p.alpha() = p.alpha() * h.life() / kStreaksEndLife;
    // A shaft restarts from its own row, so it returns to the same angles each time. The speeds
    // are added after this, so it has already turned one step when next drawn.
    if (p.life() <= 0)
      call::effect_35_reset_table_part(rdram, p, k);
    p.angle_x() = p.angle_x() + p.angle_x_speed();
    p.angle_y() = p.angle_y() + p.angle_y_speed();
    p.angle_z() = p.angle_z() + p.angle_z_speed();
  }
}
GUEST_FUNCTION(kStreaksAndShaftsSection, 0xE006A580, effect_35_update)

DrawQueueEntry effect_35_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect, {kFacingEffectRenderMode, kStreaksDepth, call::effect_35_appendGfx.address});
}
GUEST_FUNCTION(kStreaksAndShaftsSection, 0xE006A814, effect_35_render)

void effect_35_set_tile_sizes(guest::Rdram rdram, Effect35Data part) {
  // Tile sizes are display list state, so both must be appended before the list of the part they
  // belong to.
  gfx_append(rdram, shaft_tile_size(0, part.tile0_s(), part.tile0_t()));
  gfx_append(rdram, shaft_tile_size(1, part.tile1_s(), part.tile1_t()));
}
GUEST_FUNCTION(kStreaksAndShaftsSection, 0xE006A85C, effect_35_set_tile_sizes)

void effect_35_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect35Data h = streaks_part(rdram, effect, 0);
  const int32_t kind = h.kind();
  const bool shafts = kind >= 2;
  open_effect_gfx(rdram, effect);
  gfx_append(rdram, gbi::call_list(kind_row(rdram, data::streaks_and_shafts_setup_lists, kind)));

  guest::Frame frame(rdram);
  // base keeps the instance's position for all parts; m is built anew for each part, and step
  // holds one transform at a time.
  const FloatMatrix base = frame.alloc<FloatMatrix>(), m = frame.alloc<FloatMatrix>(),
                    step = frame.alloc<FloatMatrix>();
  fxlib::mtx_translate(rdram, base.address(), h.x(), h.y(), h.z());
  // Puts a step in front of m, so a vertex meets the step added last first. The calls below
  // therefore read backwards.
  const auto then = [&](const FloatMatrix& first) {
    fxlib::mtx_multiply(rdram, first.address(), m.address(), m.address());
  };
  for (int32_t k = 1; k < effect.part_count(); ++k) {
    const Effect35Data p = streaks_part(rdram, effect, k);
    // The alpha as a fraction; the shafts use it for their size as well, so they grow and shrink
    // as they fade.
    const float f = static_cast<float>(p.alpha().get()) / 255.0f;
    if (shafts)
      call::effect_35_set_tile_sizes(rdram, p);
    fxlib::mtx_rotate(rdram, step.address(), p.angle_x(), 1.0f, 0.0f, 0.0f);
    // Reads base and writes m, which starts each part afresh without disturbing the shared
    // position.
    fxlib::mtx_multiply(rdram, step.address(), base.address(), m.address());
    uint32_t colour = 0;
    if (!shafts) {
      fxlib::mtx_rotate(rdram, step.address(), p.angle_y(), 0.0f, 1.0f, 0.0f);
      then(step);
      fxlib::mtx_rotate(rdram, step.address(), p.angle_z(), 0.0f, 0.0f, 1.0f);
      then(step);
      // Added last, so it acts first: the streak is moved along its own x axis and then turned.
      // Its growing distance thus carries it along a line through the instance's position.
      fxlib::mtx_translate(rdram, step.address(), p.distance(), 0.0f, 0.0f);
      then(step);
      colour = kStreakColour;
    } else {
      const float turn = kind == kShaftTurnedKind ? kShaftKindThreeTurn : 0.0f;
      // The z turn is applied before the y turn here, the reverse of the streaks' order; the two
      // can't be merged without changing the directions.
      fxlib::mtx_rotate(rdram, step.address(), p.angle_z() + turn, 0.0f, 0.0f, 1.0f);
      then(step);
      fxlib::mtx_rotate(rdram, step.address(), p.angle_y(), 0.0f, 1.0f, 0.0f);
      then(step);
      // The shafts' distance is set to 0 by their reset and isn't changed by the update, so this
      // step leaves them in place.
      fxlib::mtx_translate(rdram, step.address(), p.distance(), 0.0f, 0.0f);
      then(step);
      // Sized by the alpha: x and z from 0.75 to 1, y by the shaft's place in fours.
      const auto width = static_cast<float>((static_cast<double>(f) + 3.0) * 0.25);
      float height = f;
      // The part number picks the height factor, so it stays the same through restarts. Shafts 3,
      // 7, 11 and 15 take the default and keep the plain fraction.
      switch (k % 4) {
        case 0:
          height = static_cast<float>(static_cast<double>(f) * data::streaks_and_shafts_height_a(rdram));
          break;
        case 1:
          height = static_cast<float>(static_cast<double>(f) * 0.5);
          break;
        case 2:
          height = static_cast<float>(static_cast<double>(f) * data::streaks_and_shafts_height_c(rdram));
          break;
        default:
          break;
      }
      fxlib::mtx_scale(rdram, step.address(), width, height, width);
      then(step);
      colour = kShaftColour;
    }
    // Both colours have a zero low byte, which takes the alpha.
    gfx_append(rdram, gbi::set_prim_color(colour | (static_cast<uint32_t>(p.alpha()) & 0xFF)));
    // Loaded rather than multiplied, since m already holds the position and all turns of this
    // part. The pop after the list is its pair.
    gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad, fix_into_next_slot(rdram, m)));
    gfx_append(rdram, gbi::call_list(kind_row(rdram, data::streaks_and_shafts_part_lists, kind)));
    gfx_append(rdram, gbi::pop_matrix(1));
  }
  gfx_append(rdram, gbi::pipe_sync());
}
GUEST_FUNCTION(kStreaksAndShaftsSection, 0xE006A94C, effect_35_appendGfx)

}  // namespace game
