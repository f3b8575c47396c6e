// Effect 0x4d, the gnasher drop: the entry, update, render and draw of its overlay.

#include "effect_overlays/gnasher_drop.h"

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "effect_overlays/stretching_sprites.h"
#include "game_data/effect_spawn.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "hud_sprites/sprites.h"

namespace game {

namespace {

// The lengths of the timed states, in updates. The easing and falling states have no timer and end
// on the amplitude and the height instead.
constexpr int32_t kGnasherFlashFrames = 10, kGnasherWaitFrames = 10, kGnasherSettleFrames = 20;
constexpr int32_t kGnasherFadeFrames = 10, kGnasherFadeStep = 25;
constexpr float kGnasherPull = 1.0f, kGnasherPuffSide = 5.0f;
constexpr int32_t kGnasherPuffKind = 2, kGnasherPuffLife = 30;
constexpr int32_t kGnasherRenderMode = 17, kGnasherDepth = -10;
// The draw: hundredths of a world unit, the shimmer of the strip's colour, its lists.
constexpr float kGnasherUnits = 100.0f, kGnasherUnit = 0.01f;
constexpr float kGnasherShimmerBase = 225.0f, kGnasherShimmer = 25.0f;
constexpr int32_t kGnasherShimmerSpeed = 30;
// The black pass's alpha: (30 - timer) thirtieths of 255.
constexpr int32_t kGnasherBlackSteps = 30;
constexpr uint32_t kGnasherStripSetup = 0x09001040, kGnasherLateSetup = 0x090010E8, kGnasherObject = 0x09001190;
// The strip: 16 rows of two vertices 6400 units apart and 400 apart in height, written into
// the list; each row's sway runs 60 (sideways) and 6 (upward) degrees behind the row below.
constexpr int32_t kGnasherRows = 16, kGnasherVertices = 2 * kGnasherRows;
constexpr int32_t kGnasherHalfWidth = 3200, kGnasherRowHeight = 400, kGnasherRowTexels = 128, kGnasherStripS = 2048;
constexpr int32_t kGnasherSwaySpeed = 10, kGnasherSideLag = 60, kGnasherRiseLag = 6;
constexpr float kGnasherSideSway = 500.0f, kGnasherRiseSway = 200.0f;

Effect4DData gnasher_of(guest::Rdram rdram, EffectObject effect) { return effect_part<Effect4DData>(rdram, effect, 0); }

// n x age as the guest's 32-bit product, wrapping.
int32_t gnasher_times(int32_t n, int32_t age) {
  // The product is taken unsigned because signed overflow is undefined in C++.
  return static_cast<int32_t>(static_cast<uint32_t>(n) * static_cast<uint32_t>(age));
}

// One vertex of the strip; the flag and colour are zero.
void put_gnasher_vertex(guest::Rdram rdram, guest::addr_t at, int32_t x, int32_t y, int32_t s, int32_t t) {
  const SpriteVertex v(rdram, at);
  v.x() = static_cast<int16_t>(x);
  v.y() = static_cast<int16_t>(y);
  v.z() = 0;
  v.flag() = 0;
  v.s() = static_cast<int16_t>(s);
  v.t() = static_cast<int16_t>(t);
  for (int32_t k = 0; k < 4; ++k)
    v.color(k) = 0;
}

// The strip's 32 vertices written into the list behind a branch over them, then loaded.
void append_gnasher_strip(guest::Rdram rdram, const Effect4DData& s) {
  const guest::addr_t branch = data::display_list_head(rdram);
  // One display-list command takes 8 bytes, so the data starts right behind the branch.
  const guest::addr_t vertices = branch + 8;
  const guest::addr_t load = vertices + SpriteVertex::kSize * kGnasherVertices;
  // Sends the graphics processor past the vertices, which it would otherwise read as commands. It
  // is stored at a fixed address and does not move the list head.
  gfx_store(rdram, branch, gbi::branch_list(load));
  // The wave moves 10 degrees per update from the random phase, so drops spawned together do not
  // sway in step.
  const int32_t start = guest::add32(s.phase(), gnasher_times(kGnasherSwaySpeed, s.age()));
  const float amplitude = s.amplitude();
  for (int32_t i = 0; i < kGnasherRows; ++i) {
    // Row 3, for example, takes the sideways sine at start + 180 and the upward one at start + 18,
    // so the strip bends sharply sideways while neighbouring rows rise almost together.
    const auto a = static_cast<float>(guest::add32(start, kGnasherSideLag * i));
    const auto b = static_cast<float>(guest::add32(start, kGnasherRiseLag * i));
    // An amplitude of 1 gives a sway of up to 500 sideways and 200 in height; 0 gives a straight
    // strip. The sines are truncated to whole vertex units.
    const int32_t sway_x = guest::trunc_w(fxlib::sin_deg(rdram, a) * kGnasherSideSway * amplitude);
    const int32_t sway_y = guest::trunc_w(fxlib::sin_deg(rdram, b) * kGnasherRiseSway * amplitude);
    const int32_t y = sway_y + kGnasherRowHeight * i, t = kGnasherRowTexels * i;
    const guest::addr_t row = vertices + SpriteVertex::kSize * static_cast<uint32_t>(2 * i);
    // Both vertices of a row take the same sway, so its width stays 6400. The left one has the
    // even index 2i and the right one 2i + 1, which the triangles below count on.
    put_gnasher_vertex(rdram, row, sway_x - kGnasherHalfWidth, y, 0, t);
    put_gnasher_vertex(rdram, row + SpriteVertex::kSize, sway_x + kGnasherHalfWidth, y, kGnasherStripS, t);
  }
  // The head has to move past the data before the next append, which would otherwise write over
  // the branch.
  data::display_list_head(rdram) = load;
  gfx_append(rdram, gbi::vertex(vertices, kGnasherVertices, 0));
  // Rows i and i + 1 as two triangles; past the first row each triangle's corners turn by one.
  gfx_append(rdram, gbi::two_triangles({0, 2, 1}, {1, 2, 3}));
  // For i = 1 the triangles are 3, 2, 4 and 5, 3, 4; the last pass, i = 14, ends at vertex 31.
  // With the pair above that makes 15 bands between 16 rows.
  for (uint32_t i = 1; i + 1 < kGnasherRows; ++i)
    gfx_append(rdram, gbi::two_triangles({2 * i + 1, 2 * i, 2 * i + 2}, {2 * i + 3, 2 * i + 1, 2 * i + 2}));
}

}  // namespace

// Starts the drop in its easing state at full amplitude. The rate is the fraction of the remaining
// distance that scale and alpha cover in an update. The timer is not set here: easing sets it
// before the flash state, the first to read it.
EffectObject gnasher_drop_main(guest::Rdram rdram, int32_t first, float x, float y, float z, float initial_scale,
                               int32_t initial_alpha, float target_scale, int32_t target_alpha, float rate,
                               int32_t life) {
  const EffectObject effect = spawn_effect(
      rdram, kGnasherDropEffectId,
      {call::gnasher_drop_init.address, call::gnasher_drop_update.address, call::gnasher_drop_render.address});
  const Effect4DData s = alloc_effect_parts<Effect4DData>(rdram, effect, 1, EffectBlock::kAsAllocated);
  s.first_argument() = first;
  s.x() = x;
  s.y() = y;
  s.z() = z;
  s.fall_speed() = 0.0f;
  s.initial_scale() = initial_scale;
  s.scale() = initial_scale;
  s.target_scale() = target_scale;
  s.initial_alpha() = initial_alpha;
  s.alpha() = initial_alpha;
  s.target_alpha() = target_alpha;
  s.rate() = rate;
  s.state() = kGnasherEasing;
  s.amplitude() = 1.0f;
  s.phase() = fxlib::game_rand_int(rdram, 360);
  s.frames_left() = life;
  s.age() = 0;
  return effect;
}
GUEST_FUNCTION(kGnasherDropSection, 0xE009A000, gnasher_drop_main)

void gnasher_drop_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kGnasherDropSection, 0xE009A138, gnasher_drop_init)

void gnasher_drop_update(guest::Rdram rdram, EffectObject effect) {
  const Effect4DData s = gnasher_of(rdram, effect);
  s.frames_left() = guest::sub32(s.frames_left(), 1);
  s.age() = guest::add32(s.age(), 1);
  if (s.frames_left() < 0) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  switch (s.state()) {
    case kGnasherEasing: {
      const auto toward = static_cast<float>(guest::sub32(s.target_alpha(), s.alpha()));
      // Alpha is truncated to a whole number at each step. From 0 towards 255 at a rate of 0.25 it
      // goes 63, 111 and so on, and stays at 252, where a quarter of the distance is less than 1.
      s.alpha() = guest::trunc_w(static_cast<float>(s.alpha()) + toward * s.rate());
      s.scale() = s.scale() + (s.target_scale() - s.scale()) * s.rate();
      // The amplitude doubles as the clock of this state, falling from 1 by a step from the
      // overlay's data. The subtraction is done in double and then rounded to float; doing it in
      // float could change the update in which it passes zero.
      s.amplitude() = static_cast<float>(static_cast<double>(s.amplitude()) - data::gnasher_drop_easing_step(rdram));
      // Exactly zero does not end the state yet; it takes one more step. The amplitude is then set
      // to zero, so the strip hangs straight until the fade.
      if (s.amplitude() < 0.0f) {
        s.timer() = kGnasherFlashFrames;
        s.amplitude() = 0.0f;
        s.fall_speed() = 0.0f;
        s.state() = kGnasherFlashIn;
      }
      break;
    }
    case kGnasherFlashIn:
      s.timer() = guest::sub32(s.timer(), 1);
      // The timer reaches 0 on the tenth update of the state, so a draw in this state sees values
      // from 10 down to 1.
      if (s.timer() < 1) {
        s.state() = kGnasherWaiting;
        s.timer() = kGnasherWaitFrames;
      }
      break;
    case kGnasherWaiting:
      s.timer() = guest::sub32(s.timer(), 1);
      if (s.timer() < 1)
        s.state() = kGnasherFalling;
      break;
    case kGnasherFalling:
      // Speed grows before it is applied: from a height of 5 the drop goes to 4, 2 and then -1,
      // which lands it.
      s.fall_speed() = s.fall_speed() - kGnasherPull;
      s.y() = s.y() + s.fall_speed();
      // The ground is at height 0 whatever the spawn point was. A height of exactly 0 counts as
      // still falling for one more update.
      if (s.y() < 0.0f) {
        s.y() = 0.0f;
        fxlib::load_effect(rdram, kStretchingSpritesEffectId);
        // The two puffs appear on the ground 5 units to either side of the drop. Leaving the
        // falling state in the same update keeps them from being spawned again.
        effects::spawn_effect_15(rdram, kGnasherPuffKind, s.x() + kGnasherPuffSide, 0.0f, s.z(), kGnasherPuffLife);
        effects::spawn_effect_15(rdram, kGnasherPuffKind, s.x() - kGnasherPuffSide, 0.0f, s.z(), kGnasherPuffLife);
        s.state() = kGnasherSettling;
        s.timer() = kGnasherSettleFrames;
      }
      break;
    case kGnasherSettling:
      s.timer() = guest::sub32(s.timer(), 1);
      if (s.timer() < 1)
        s.state() = kGnasherFading;
      break;
    case kGnasherFading:
      // Alpha is set straight from the countdown: 9 left gives 225, 4 left gives 100 and 0 left
      // gives 0. Before that it keeps the value that easing left.
      if (s.frames_left() < kGnasherFadeFrames)
        s.alpha() = kGnasherFadeStep * s.frames_left();
      // Unlike in easing, nothing stops the amplitude at zero here.
      s.amplitude() = static_cast<float>(static_cast<double>(s.amplitude()) - data::gnasher_drop_fading_step(rdram));
      break;
    default:
      break;  // no such state: nothing changes
  }
}
GUEST_FUNCTION(kGnasherDropSection, 0xE009A140, gnasher_drop_update)

DrawQueueEntry gnasher_drop_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect, {kGnasherRenderMode, kGnasherDepth, call::gnasher_drop_appendGfx.address});
}
GUEST_FUNCTION(kGnasherDropSection, 0xE009A398, gnasher_drop_render)

void gnasher_drop_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect4DData s = gnasher_of(rdram, effect);
  open_effect_gfx(rdram, effect);
  guest::Frame frame(rdram);
  const FloatMatrix placed = frame.alloc<FloatMatrix>(), units = frame.alloc<FloatMatrix>();
  // Vertices are in hundredths of a world unit. The position is multiplied by 100 so that the
  // closing scale of 0.01 brings it back: 12.5 becomes 1250 and then 12.5 again, while a half
  // width of 3200 becomes 32 at a scale of 1.
  fxlib::mtx_scale(rdram, units.address(), kGnasherUnit, kGnasherUnit, kGnasherUnit);
  fxlib::mtx_position(rdram, placed.address(), 0.0f, 0.0f, 0.0f, s.scale(), kGnasherUnits * s.x(),
                      kGnasherUnits * s.y(), kGnasherUnits * s.z());
  fxlib::mtx_multiply(rdram, placed.address(), units.address(), placed.address());
  // The matrix replaces the current one instead of being multiplied on. It is still pushed, so the
  // pop at the end restores the former one.
  gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad, fix_into_next_slot(rdram, placed)));
  const auto angle = static_cast<float>(gnasher_times(kGnasherShimmerSpeed, s.age()));
  // Red and green swing together between 200 and 250 while blue stays at 255. At 30 degrees per
  // update a full swing takes 12: age 3 gives 250 and age 9 gives 200.
  const auto shimmer =
      static_cast<uint32_t>(guest::trunc_w(kGnasherShimmerBase + kGnasherShimmer * fxlib::sin_deg(rdram, angle)));
  const uint32_t alpha = static_cast<uint32_t>(s.alpha()) & 0xFF;
  gfx_append(rdram, gbi::set_prim_color((shimmer & 0xFF) << 24 | (shimmer & 0xFF) << 16 | 0xFF00 | alpha));
  const int32_t state = s.state();
  // In the flash state the object's list stands in for the strip and is drawn twice: in the
  // shimmer colour, then in black over it with a growing alpha.
  if (state == kGnasherFlashIn) {
    gfx_append(rdram, gbi::call_list(kGnasherStripSetup));
    gfx_append(rdram, gbi::call_list(kGnasherObject));
    const int32_t shown = guest::sub32(kGnasherBlackSteps, s.timer());
    // A timer of 10 gives 20 x 255 / 30 = 170 and a timer of 1 gives 246, so the black starts well
    // visible and does not reach full alpha within the state.
    const int32_t black = static_cast<int32_t>(static_cast<uint32_t>(shown) * 255u) / kGnasherBlackSteps;
    gfx_append(rdram, gbi::set_prim_color(static_cast<uint32_t>(black) & 0xFF));
    gfx_append(rdram, gbi::call_list(kGnasherLateSetup));
    gfx_append(rdram, gbi::call_list(kGnasherObject));
  } else {
    gfx_append(rdram, gbi::call_list(state <= 0 ? kGnasherStripSetup : kGnasherLateSetup));
    append_gnasher_strip(rdram, s);
  }
  gfx_append(rdram, gbi::pop_matrix(1));
  gfx_append(rdram, gbi::pipe_sync());
}
GUEST_FUNCTION(kGnasherDropSection, 0xE009A3E0, gnasher_drop_appendGfx)

}  // namespace game
