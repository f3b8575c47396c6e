// Effect 0x64, the bouncing throw: the entry, update, render and draw of its overlay.

#include "effect_overlays/bouncing_throw.h"

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "guest/frame.h"

namespace game {

namespace {

// Throws a camera-facing picture from a start point toward an end point, squashes it on landing,
// then lets it bounce, fall and roll along at a fixed height. The entry works out the speeds from
// the flight time, update moves the one part through these phases, and render queues the draw that
// places, squashes and turns the picture. The squash step and the age together tell the phases
// apart. Alpha stays at 255 throughout, so the picture disappears at once when its time runs out.
constexpr int32_t kThrowAfterLife = 60, kThrowHeldLife = 1000, kThrowEndLife = 16;
constexpr uint8_t kThrowColour[3] = {70, 180, 120};
constexpr float kThrowSquashUnit = 0.01f, kThrowSquashTurn = 40.0f, kThrowPull = 0.2f;
constexpr float kThrowBounceSpin = -4.0f, kThrowRestSpin = -20.0f;
constexpr float kThrowRestY = 100.0f / 7.0f;  // 0x41649249
constexpr uint32_t kThrowFinishList = 0x090009F0;

Effect64Part throw_of(guest::Rdram rdram, EffectObject effect) { return effect_part<Effect64Part>(rdram, effect, 0); }

}  // namespace

EffectObject effect_64_main(guest::Rdram rdram, int32_t kind, float start_x, float start_y, float start_z, float end_x,
                            float end_y, float end_z, float scale, int32_t flight_time) {
  const EffectObject effect =
      spawn_effect(rdram, kBouncingThrowEffectId,
                   {call::effect_64_init.address, call::effect_64_update.address, call::effect_64_render.address});
  const Effect64Part p = alloc_effect_parts<Effect64Part>(rdram, effect, 1, EffectBlock::kAsAllocated);
  p.kind() = kind;
  p.start(0) = start_x;
  p.start(1) = start_y;
  p.start(2) = start_z;
  p.end(0) = end_x;
  p.end(1) = end_y;
  p.end(2) = end_z;
  p.x() = start_x;
  p.y() = start_y;
  p.z() = start_z;
  p.age() = 0;
  // A flight of 30 starts with 90 left, 60 of them for what follows the landing. Without a
  // positive flight time the value is the held one, which update does not count down.
  p.time_left() = flight_time > 0 ? flight_time + kThrowAfterLife : kThrowHeldLife;
  p.flight_time() = flight_time;
  p.alpha() = 255;
  for (uint32_t k = 0; k < 3; ++k)
    p.prim_rgb(k) = kThrowColour[k];
  p.scale() = scale;
  const float t = static_cast<float>(flight_time);
  p.speed_x() = (end_x - start_x) / t;
  p.speed_z() = (end_z - start_z) / t;
  // The straight-line speed plus a term that grows with the flight time. Update's pull of 0.2 a
  // step takes 0.1 * t * (t + 1) off the height over t steps, 93 for a flight of 30, so a longer
  // flight needs a different start.
  p.speed_y() = static_cast<float>(static_cast<double>((end_y - start_y) / t) -
                                   static_cast<double>(t) * data::effect_64_gravity(rdram));
  p.falls() = end_y - start_y < 0.0f ? 1 : 0;
  p.angle() = static_cast<float>(fxlib::game_rand_int(rdram, 360));
  p.spin() = static_cast<float>(fxlib::game_rand_int(rdram, 10) + 5);
  p.squash_x() = 1.0f;
  p.squash_y() = 1.0f;
  // -1 stands for not squashed yet; update's unsigned comparison turns it into a huge number.
  p.squash_step() = -1;
  return effect;
}
GUEST_FUNCTION(kBouncingThrowSection, 0xE00C8000, effect_64_main)

void effect_64_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kBouncingThrowSection, 0xE00C8250, effect_64_init)

void effect_64_update(guest::Rdram rdram, EffectObject effect) {
  const Effect64Part p = throw_of(rdram, effect);
  if (take_end_request(effect))
    p.time_left() = kThrowEndLife;
  if (p.time_left() < kThrowHeldLife)
    p.time_left() = p.time_left() - 1;
  // The old age is kept for the landing test below. It starts at 0, so a flight of 30 makes 31
  // moves before it lands.
  const int32_t age = p.age();
  p.age() = age + 1;
  if (p.time_left() < 0) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  const int32_t step = p.squash_step();
  // One comparison covers both ends: -1 before the landing and a step past the last frame both go
  // to the flying branch.
  if (static_cast<uint32_t>(step) < kBouncingThrowSquashFrames) {
    // The tables are in hundredths, so 100 is full size. While these frames run there is no pull
    // and no movement; only the angle changes, by a fixed 40 a step in place of the spin. The last
    // frame's squash stays on afterwards.
    p.squash_x() = static_cast<float>(data::effect_64_squash_x(rdram, step).get()) * kThrowSquashUnit;
    p.squash_y() = static_cast<float>(data::effect_64_squash_y(rdram, step).get()) * kThrowSquashUnit;
    p.angle() = p.angle() - kThrowSquashTurn;
    p.squash_step() = step + 1;
  } else {
    p.speed_y() = p.speed_y() - kThrowPull;
    p.x() = p.x() + p.speed_x();
    p.z() = p.z() + p.speed_z();
    p.angle() = p.angle() + p.spin();
    p.y() = p.y() + p.speed_y();
  }
  if (age == p.flight_time()) {
    p.squash_step() = 0;
    // A fall becomes a rise of the same speed, but it is used only once the squash frames are
    // over. The positive speed also keeps the rest test below from firing during the squash.
    p.speed_y() = -p.speed_y();
    p.spin() = kThrowBounceSpin;
  } else if (p.speed_y() < 0.0f && static_cast<double>(p.y()) < data::effect_64_rest_height(rdram)) {
    p.y() = kThrowRestY;
    p.speed_y() = 0.0f;
    p.spin() = kThrowRestSpin;
  }
}
GUEST_FUNCTION(kBouncingThrowSection, 0xE00C8258, effect_64_update)

DrawQueueEntry effect_64_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect, {kFacingEffectRenderMode, 10, call::effect_64_appendGfx.address});
}
GUEST_FUNCTION(kBouncingThrowSection, 0xE00C8470, effect_64_render)

void effect_64_nop(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kBouncingThrowSection, 0xE00C84B4, effect_64_nop)

void effect_64_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect64Part p = throw_of(rdram, effect);
  open_effect_gfx(rdram, effect);
  const float s = static_cast<float>(static_cast<double>(p.scale()) * data::effect_64_draw_scale(rdram));
  guest::Frame frame(rdram);
  const FloatMatrix placed = frame.alloc<FloatMatrix>(), step = frame.alloc<FloatMatrix>();
  fxlib::mtx_translate(rdram, placed.address(), p.x(), p.y(), p.z());
  // The squash changes width and height only. It and the turn below each go in as the first
  // operand, ahead of what placed already holds, so swapping the two multiplications would change
  // the shape.
  fxlib::mtx_scale(rdram, step.address(), p.squash_x() * s, p.squash_y() * s, s);
  fxlib::mtx_multiply(rdram, step.address(), placed.address(), placed.address());
  fxlib::mtx_rotate(rdram, step.address(), p.angle(), 0.0f, 0.0f, 1.0f);
  fxlib::mtx_multiply(rdram, step.address(), placed.address(), placed.address());
  gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad, fix_into_next_slot(rdram, placed)));
  gfx_append(rdram, gbi::matrix(gbi::kMatrixNoPush, cameras(rdram, data::current_camera_id(rdram)).billboard_matrix()));
  const auto low = [](int32_t v) { return static_cast<uint32_t>(v) & 0xFF; };
  gfx_append(rdram, gbi::set_prim_color(low(p.prim_rgb(0)) << 24 | low(p.prim_rgb(1)) << 16 | low(p.prim_rgb(2)) << 8 |
                                        low(p.alpha())));
  gfx_append(rdram, gbi::call_list(kind_row(rdram, data::effect_64_picture_lists, p.kind())));
  gfx_append(rdram, gbi::call_list(kThrowFinishList));
  // The load pushes and the billboard does not, so one pop balances the stack.
  gfx_append(rdram, gbi::pop_matrix(1));
}
GUEST_FUNCTION(kBouncingThrowSection, 0xE00C84BC, effect_64_appendGfx)

}  // namespace game
