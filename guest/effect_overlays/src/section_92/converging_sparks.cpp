// Effect 0x47, the converging sparks: the entry, update, render and draw of its overlay.

#include "effect_overlays/converging_sparks.h"

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "system_library/matrix.h"

namespace game {

namespace {

// Draws sparks in towards one point, brightening them on the way. Part 0 of the effect's block
// holds what the sparks share: the centre, the colours, the life and the frame counter. The parts
// from 1 up are the sparks, each kept as two angles and a distance. The entry sets these, the
// update turns them into an offset, an alpha and a size, and the queued draw reads those results,
// so an update has to come before the first draw. A spark that has arrived stays in the block with
// size 0 and is passed over.
constexpr int32_t kConvergingSparksRenderMode = 34, kConvergingSparksDistance = 10;
constexpr int32_t kConvergingSparksDefaultLife = 100;
constexpr int32_t kConvergingSparksSteps = 30;  // the sparks' start angles and distances are in 30ths
constexpr int32_t kConvergingSparksAngleSpan = 3240, kConvergingSparksDistanceSpan = 100;
constexpr float kConvergingSparksFastTurn = 5.0f, kConvergingSparksSlowTurn = 2.0f;
constexpr uint32_t kConvergingSparksSetupList = 0x09000080;

struct ConvergingSparksColours {
  int32_t prim[3], env[3];
};
constexpr ConvergingSparksColours kConvergingSparksMagenta = {{255, 0, 255}, {255, 255, 255}};
constexpr ConvergingSparksColours kConvergingSparksRed = {{255, 20, 33}, {50, 20, 10}};

Effect47Data converging_sparks_record(guest::Rdram rdram, EffectObject effect, int32_t i) {
  return effect_part<Effect47Data>(rdram, effect, i);
}

// Packs the low byte of each component into the top three bytes and leaves the lowest one 0, so
// 255, 20, 33 becomes 0xFF142100. The draw ORs a spark's alpha into that free byte.
uint32_t converging_sparks_rgb(int32_t red, int32_t green, int32_t blue) {
  return (static_cast<uint32_t>(red) & 0xFF) << 24 | (static_cast<uint32_t>(green) & 0xFF) << 16 |
         (static_cast<uint32_t>(blue) & 0xFF) << 8;
}

}  // namespace

EffectObject effect_47_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float, int32_t life) {
  const EffectObject effect =
      spawn_effect(rdram, kConvergingSparksEffectId,
                   {call::effect_47_init.address, call::effect_47_update.address, call::effect_47_render.address});
  const Effect47Data point =
      alloc_effect_parts<Effect47Data>(rdram, effect, kConvergingSparksParts, EffectBlock::kAsAllocated);
  point.kind() = kind;
  // The update counts down before it tests for a negative life, so while the countdown runs a life
  // of 3 gives three animated updates and the fourth destroys the effect.
  point.life() = life > 0 ? life : kConvergingSparksDefaultLife;
  point.frame_counter() = 0;
  point.x() = x;
  point.y() = y;
  point.z() = z;
  const ConvergingSparksColours& c = kind == 0 ? kConvergingSparksMagenta : kConvergingSparksRed;
  point.prim_red() = c.prim[0];
  point.prim_green() = c.prim[1];
  point.prim_blue() = c.prim[2];
  point.env_red() = c.env[0];
  point.env_green() = c.env[1];
  point.env_blue() = c.env[2];
  for (int32_t i = 1; i < kConvergingSparksParts; ++i) {
    const Effect47Data spark = converging_sparks_record(rdram, effect, i);
    spark.second_angle() = 0.0f;
    // Integer arithmetic that multiplies before it divides, so small indices don't collapse to 0.
    // Angles go up by 108 degrees a spark and distances run 0, 3, 6, 10, so spark 4 starts at 324
    // degrees and distance 10.
    spark.first_angle() = static_cast<float>(kConvergingSparksAngleSpan * (i - 1) / kConvergingSparksSteps);
    spark.distance() = static_cast<float>(kConvergingSparksDistanceSpan * (i - 1) / kConvergingSparksSteps);
    spark.unused() = 0;
  }
  return effect;
}
GUEST_FUNCTION(kConvergingSparksSection, 0xE008E000, effect_47_main)

void effect_47_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kConvergingSparksSection, 0xE008E1FC, effect_47_init)

void effect_47_update(guest::Rdram rdram, EffectObject effect) {
  const Effect47Data point = converging_sparks_record(rdram, effect, 0);
  // A life at or above this limit is not counted down, so such an effect is not ended from here.
  if (point.life() < kConvergingSparksUnlimited)
    point.life() = point.life() - 1;
  if (point.life() < 0) {
    point.frame_counter() = point.frame_counter() + 1;
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  const int32_t counter = point.frame_counter() + 1;
  point.frame_counter() = counter;
  // The two angles swap speeds on alternate updates: 5 and 2 degrees on odd counts, 2 and 5 on
  // even ones. Each angle gains 7 degrees every two updates.
  const bool odd = (counter & 1) != 0;
  for (int32_t i = 1; i < kConvergingSparksParts; ++i) {
    const Effect47Data spark = converging_sparks_record(rdram, effect, i);
    const float p = fxlib::sin_deg(rdram, spark.first_angle());
    const float q = fxlib::cos_deg(rdram, spark.first_angle());
    const float u = fxlib::sin_deg(rdram, spark.second_angle());
    const float v = fxlib::cos_deg(rdram, spark.second_angle());
    const float d = spark.distance();
    // A point on a sphere of radius d, with second_angle as the elevation towards z. It uses the
    // distance from before this update's step.
    spark.x() = (d * p) * v;
    spark.y() = (d * q) * v;
    spark.z() = d * u;
    // Alpha is 0 at distance 100, 127 at 75 and 255 at 50. Nearer in the formula passes 255, so
    // the next line caps it.
    const int32_t alpha = guest::trunc_w((((100.0f - d) * 255.0f) * 2.0f) / 100.0f);
    spark.alpha() = alpha >= 256 ? 255 : alpha;
    // The low two bits of the index set the pace: sparks 1, 2, 3 and 4 move in by 4, 6, 8 and 2 a
    // frame.
    const auto step = static_cast<float>(2 * (i & 3) + 2);
    spark.size() = static_cast<float>(static_cast<double>(d / 80.0f) + data::converging_sparks_base_size(rdram));
    // A step that would pass the centre ends the spark: from distance 0 each later update comes
    // here again and zeroes the size just computed. Landing exactly on 0 keeps the size for one
    // more frame.
    if (d - step < 0.0f) {
      spark.distance() = 0.0f;
      spark.size() = 0.0f;
    } else {
      spark.distance() = d - step;
    }
    spark.first_angle() = spark.first_angle() + (odd ? kConvergingSparksFastTurn : kConvergingSparksSlowTurn);
    spark.second_angle() = spark.second_angle() + (odd ? kConvergingSparksSlowTurn : kConvergingSparksFastTurn);
  }
}
GUEST_FUNCTION(kConvergingSparksSection, 0xE008E204, effect_47_update)

DrawQueueEntry effect_47_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect,
                           {kConvergingSparksRenderMode, kConvergingSparksDistance, call::effect_47_appendGfx.address});
}
GUEST_FUNCTION(kConvergingSparksSection, 0xE008E498, effect_47_render)

void effect_47_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect47Data point = converging_sparks_record(rdram, effect, 0);
  open_effect_gfx(rdram, effect);

  guest::Frame frame(rdram);
  const FloatMatrix placed = frame.alloc<FloatMatrix>(), turn = frame.alloc<FloatMatrix>();
  fxlib::mtx_translate(rdram, placed.address(), point.x(), point.y(), point.z());
  face_current_camera(rdram, turn);
  // The product replaces placed. Since the spark matrices are multiplied onto this one, their
  // offsets turn with the camera too.
  fxlib::mtx_multiply(rdram, turn.address(), placed.address(), placed.address());
  gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad, fix_into_next_slot(rdram, placed)));
  gfx_append(rdram, gbi::call_list(kConvergingSparksSetupList));
  gfx_append(rdram, gbi::set_env_color(converging_sparks_rgb(point.env_red(), point.env_green(), point.env_blue())));

  const uint32_t prim = converging_sparks_rgb(point.prim_red(), point.prim_green(), point.prim_blue());
  const FloatMatrix sized = frame.alloc<FloatMatrix>();
  for (int32_t i = 1; i < kConvergingSparksParts; ++i) {
    const Effect47Data spark = converging_sparks_record(rdram, effect, i);
    // Skipping before the matrix command keeps the push and pop below paired.
    if (spark.size() == 0.0f)
      continue;
    gfx_append(rdram, gbi::set_prim_color(prim | (static_cast<uint32_t>(spark.alpha()) & 0xFF)));
    fxlib::mtx_translate(rdram, placed.address(), spark.x(), spark.y(), spark.z());
    fxlib::mtx_scale(rdram, sized.address(), spark.size(), spark.size(), spark.size());
    fxlib::mtx_multiply(rdram, sized.address(), placed.address(), placed.address());
    // Without the load flag this multiplies onto a pushed copy of the centre matrix, which the pop
    // below brings back for the next spark. The command refers to the slot, so placed is free to
    // be rebuilt.
    gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, placed)));
    gfx_append(rdram, gbi::call_list(data::converging_sparks_lists(rdram, i & 1)));
    gfx_append(rdram, gbi::pop_matrix(1));
  }
  // Undoes the push made when the centre matrix was loaded.
  gfx_append(rdram, gbi::pop_matrix(1));
}
GUEST_FUNCTION(kConvergingSparksSection, 0xE008E4E0, effect_47_appendGfx)

}  // namespace game
