// Effect 0x60, the snowman doll: the entry, update, render and draw of its overlay.

#include "effect_overlays/snowman_doll.h"

#include <cmath>

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "game_data/effect_spawn.h"
#include "guest/frame.h"

namespace game {

namespace {

// Drops a doll from above its position, squashes it on landing, sends it through four hops and
// lets it rest. One part holds the fixed base position, an offset from it, the velocity, the
// stretch and a state with its counter. The update handles life, alpha and turning, then steps the
// state machine, where landing and take-off read their shape from tables and the flight picks the
// next state when the offset falls below the ground. Every eighth update also raises two other
// effects around the doll. The render queues the draw, which nests the offset and stretch inside
// the base placement.
constexpr int32_t kSnowmanEndLife = 16, kSnowmanFadeFrames = 16, kSnowmanFadeStep = 16;
constexpr int32_t kSnowmanColour[3] = {200, 220, 240};
constexpr float kSnowmanDropHeight = 200.0f, kSnowmanDropSpeed = -8.0f, kSnowmanGravity = -1.0f;
constexpr float kSnowmanMoveGravity = 1.0f;  // taken from vy in the moving take-off and spin
// The take-off holds still for its first seven updates and moves on the remaining eleven, so a hop
// is partly over when the flight takes it up.
constexpr int32_t kSnowmanLandingFrames = 27, kSnowmanTakeOffFrames = 18, kSnowmanTakeOffMoveFrom = 8;
constexpr int32_t kSnowmanSpinFrames = 74, kSnowmanSpinMoveFrom = 64;
constexpr int32_t kSnowmanRestingLandings = 5;
// The hops' velocities, by the landings before them (the first landing only squashes).
constexpr float kSnowmanHops[4][3] = {
    {2.0f, 10.0f, 2.0f}, {2.0f, 10.0f, -2.0f}, {-2.0f, 10.0f, -2.0f}, {10.0f, 14.0f, 0.0f}};
constexpr uint32_t kSnowmanBodyList = 0x090037A8, kSnowmanHeadList = 0x09003818;
// The puff and the band raised every eight frames.
constexpr int32_t kSnowmanSpawnMask = 7, kSnowmanSpawnPhase = 1;
constexpr int32_t kSnowmanPuffKind = 2, kSnowmanPuffLife = 40, kSnowmanPuffSpreadX = 60, kSnowmanPuffSpreadY = 100;
constexpr float kSnowmanPuffLeft = 30.0f, kSnowmanPuffRise = 50.0f, kSnowmanPuffScale = 4.0f;
constexpr int32_t kSnowmanBandKind = 1, kSnowmanBandSprites = 10, kSnowmanBandLife = 30;
constexpr float kSnowmanBandRise = 10.0f, kSnowmanBandAhead = 60.0f;
constexpr float kSnowmanBandWidth = 60.0f, kSnowmanBandHeight = 100.0f, kSnowmanBandScale = 2.0f;

SnowmanDollPart snowman_doll_of(guest::Rdram rdram, EffectObject effect) {
  return effect_part<SnowmanDollPart>(rdram, effect, 0);
}

// The stretch of y from a table byte and its factor; x and z take what y gives up.
template <class Byte>
void snowman_shape(const SnowmanDollPart& d, Byte byte, double factor) {
  const auto v = static_cast<float>(static_cast<double>(static_cast<float>(byte)) * factor);
  d.stretch() = v;
  // The two sum to 2, so a stretch of 1.25 narrows x and z to 0.75, and 1 leaves the doll
  // undeformed.
  d.squash() = 2.0f - v;
}

void snowman_move(const SnowmanDollPart& d) {
  d.offset_x() = d.offset_x() + d.vx();
  d.offset_y() = d.offset_y() + d.vy();
  d.offset_z() = d.offset_z() + d.vz();
}

// In the air: the fall, and on reaching the ground the next hop by the landings so far.
void snowman_fly(guest::Rdram rdram, const SnowmanDollPart& d) {
  snowman_shape(d, data::snowman_air_stretch(rdram).get(), data::snowman_air_factor(rdram));
  // Moves before gravity is added, so the first drop uses -8, then -9 and so on: after 13 moves
  // the doll is 18 above the ground, and the 14th takes it to -3 and lands it.
  snowman_move(d);
  d.vy() = d.vy() + d.gravity();
  // An offset of exactly 0 still counts as in the air.
  if (d.offset_y() >= 0.0f)
    return;
  const int32_t n = d.landings();
  // The first landing leaves the falling speed as it is. When the squash is over and the flight
  // resumes, the first move goes below the ground at once, which counts as the second landing and
  // starts the first hop.
  if (n == 0) {
    d.state() = kSnowmanLanding;
  } else if (n >= 1 && n < kSnowmanRestingLandings) {
    d.state() = kSnowmanTakeOff;
    // Landings 1 to 4 pick rows 0 to 3, so the bounds tested above also keep the index inside the
    // table.
    d.vx() = kSnowmanHops[n - 1][0];
    d.vy() = kSnowmanHops[n - 1][1];
    d.vz() = kSnowmanHops[n - 1][2];
    if (n == kSnowmanRestingLandings - 1)
      d.gravity() = kSnowmanGravity;
  } else {
    // From the fifth landing the doll rests though its state stays in the air. Gravity pulls it
    // below 0 on every second update, and the reset of the offset below puts it back in that same
    // update, so it is drawn standing still.
    d.vx() = 0.0f;
    d.vy() = 0.0f;
    d.vz() = 0.0f;
  }
  d.offset_y() = 0.0f;
  // The landing and take-off tables are read by this counter, so it has to start again from 0 with
  // each new state.
  d.counter() = 0;
  d.landings() = n + 1;
}

void snowman_step(guest::Rdram rdram, const SnowmanDollPart& d) {
  // The table is read at the count before the increment: the landing uses entries 0 to 26 and the
  // take-off 0 to 17.
  const int32_t c = d.counter();
  switch (d.state()) {
    case kSnowmanLanding:
      snowman_shape(d, data::snowman_landing_stretch(rdram, c).get(), data::snowman_landing_factor(rdram));
      d.counter() = c + 1;
      if (d.counter() >= kSnowmanLandingFrames)
        d.state() = kSnowmanInAir;
      break;
    case kSnowmanTakeOff:
      snowman_shape(d, data::snowman_take_off_stretch(rdram, c).get(), data::snowman_take_off_factor(rdram));
      d.counter() = c + 1;
      if (d.counter() >= kSnowmanTakeOffFrames)
        d.state() = kSnowmanInAir;
      // Tests the count after the increment, so moving starts on the eighth update. The update
      // that hands over to the flight still makes its own move here.
      if (d.counter() >= kSnowmanTakeOffMoveFrom) {
        snowman_move(d);
        d.vy() = d.vy() - kSnowmanMoveGravity;
      }
      break;
    case kSnowmanInAir:
      snowman_fly(rdram, d);
      break;
    case kSnowmanSpin:
      snowman_shape(d, data::snowman_spin_stretch(rdram, c).get(), data::snowman_spin_factor(rdram));
      d.angle() = static_cast<float>(data::snowman_spin_turn(rdram, c + 1).get());
      d.counter() = c + 2;
      if (d.counter() >= kSnowmanSpinFrames)
        d.state() = kSnowmanInAir;
      if (d.counter() >= kSnowmanSpinMoveFrom) {
        snowman_move(d);
        d.vy() = d.vy() - kSnowmanMoveGravity;
      }
      break;
    default:
      break;
  }
}

// The puff beside the doll and the band of sprites round it.
void snowman_raise(guest::Rdram rdram, const SnowmanDollPart& d) {
  const float x = d.x() + d.offset_x(), y = d.y() + d.offset_y(), z = d.z() + d.offset_z();
  // Each effect is loaded right before its entry is called, since the entry is part of the overlay
  // being loaded.
  fxlib::load_effect(rdram, kSnowmanPuffEffectId);
  const int32_t r1 = fxlib::game_rand_int(rdram, kSnowmanPuffSpreadX);
  const int32_t r2 = fxlib::game_rand_int(rdram, kSnowmanPuffSpreadY);
  // A draw of 45 puts the puff 15 to the right of the doll, and the height drawn is added to a
  // rise of 50.
  effects::spawn_effect_6f(rdram, kSnowmanPuffKind, (x + static_cast<float>(r1)) - kSnowmanPuffLeft,
                           (static_cast<float>(r2) + y) + kSnowmanPuffRise, z, kSnowmanPuffScale, kSnowmanPuffLife);
  fxlib::load_effect(rdram, kSnowmanBandEffectId);
  effects::spawn_effect_72(rdram, kSnowmanBandKind, x, y + kSnowmanBandRise, z + kSnowmanBandAhead, kSnowmanBandWidth,
                           kSnowmanBandHeight, kSnowmanBandScale, kSnowmanBandSprites, kSnowmanBandLife);
}

// A translation after a scale, in the frame's next slot.
guest::addr_t snowman_doll_placement(guest::Rdram rdram, float x, float y, float z, float sx, float sy, float sz,
                                     float angle, bool turned) {
  guest::Frame frame(rdram);
  const FloatMatrix a = frame.alloc<FloatMatrix>(), b = frame.alloc<FloatMatrix>();
  fxlib::mtx_translate(rdram, a.address(), x, y, z);
  fxlib::mtx_scale(rdram, b.address(), sx, sy, sz);
  fxlib::mtx_multiply(rdram, b.address(), a.address(), a.address());
  // The turn goes in ahead of the scale and the translation, so the doll spins about its own
  // upright axis and is not swung around the base position.
  if (turned) {
    fxlib::mtx_rotate(rdram, b.address(), angle, 0.0f, 1.0f, 0.0f);
    fxlib::mtx_multiply(rdram, b.address(), a.address(), a.address());
  }
  return fix_into_next_slot(rdram, a);
}

}  // namespace

EffectObject snowman_doll_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float scale,
                               int32_t duration) {
  const EffectObject effect = spawn_effect(
      rdram, kSnowmanDollEffectId,
      {call::snowman_doll_init.address, call::snowman_doll_update.address, call::snowman_doll_render.address});
  const SnowmanDollPart d = alloc_effect_parts<SnowmanDollPart>(rdram, effect, 1, EffectBlock::kAsAllocated);
  d.kind() = kind;
  d.x() = x;
  d.y() = y;
  d.z() = z;
  d.life() = duration > 0 ? duration : kSnowmanDollHeldLife;
  d.age() = 0;
  for (uint32_t k = 0; k < 3; ++k)
    d.rgb(k) = kSnowmanColour[k];
  d.alpha() = 0;
  d.scale() = scale;
  d.angle() = 0.0f;
  d.offset_x() = 0.0f;
  // The drop starts 200 above the base position, already falling, and with alpha 0 until the first
  // update.
  d.offset_y() = kSnowmanDropHeight;
  d.offset_z() = 0.0f;
  d.vx() = 0.0f;
  d.vy() = kSnowmanDropSpeed;
  d.vz() = 0.0f;
  d.gravity() = kSnowmanGravity;
  d.counter() = 0;
  d.state() = kSnowmanInAir;
  d.landings() = 0;
  return effect;
}
GUEST_FUNCTION(kSnowmanDollSection, 0xE00C0000, snowman_doll_main)

void snowman_doll_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kSnowmanDollSection, 0xE00C0158, snowman_doll_init)

void snowman_doll_update(guest::Rdram rdram, EffectObject effect) {
  const SnowmanDollPart d = snowman_doll_of(rdram, effect);
  // Taken before the countdown, so the end life loses one at once and the fade-out starts in this
  // same update at 15 * 16 = 240.
  if (take_end_request(effect))
    d.life() = kSnowmanEndLife;
  if (d.life() < kSnowmanDollHeldLife)
    d.life() = d.life() - 1;
  d.age() = d.age() + 1;
  const int32_t life = d.life(), age = d.age();
  // Ends here because the part goes with the instance and must not be stepped after the destroy.
  if (life < 0) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  if (life < kSnowmanFadeFrames)
    d.alpha() = life * kSnowmanFadeStep;
  // Runs from 31 at age 1 to 255 at age 15, and the alpha then stays until the fade-out. Coming
  // second, it wins over the fade-out when a short life makes both apply.
  if (age < kSnowmanFadeFrames)
    d.alpha() = age * kSnowmanFadeStep + 15;
  // It turns while it moves sideways, by its vertical speed.
  if (d.vx() != 0.0f) {
    const float turn = std::fabs(d.vy());
    d.angle() = d.vx() < 0.0f ? d.angle() - turn : d.angle() + turn;
  }
  snowman_step(rdram, d);
  // True at ages 1, 9, 17 and so on, so the first update already raises the effects. It follows
  // the step, so they appear at the doll's new place.
  if ((age & kSnowmanSpawnMask) == kSnowmanSpawnPhase)
    snowman_raise(rdram, d);
}
GUEST_FUNCTION(kSnowmanDollSection, 0xE00C0160, snowman_doll_update)

DrawQueueEntry snowman_doll_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect, {kEffectRenderMode, -10, call::snowman_doll_appendGfx.address});
}
GUEST_FUNCTION(kSnowmanDollSection, 0xE00C0710, snowman_doll_render)

void snowman_doll_empty(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kSnowmanDollSection, 0xE00C0758, snowman_doll_empty)

void snowman_doll_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const SnowmanDollPart d = snowman_doll_of(rdram, effect);
  open_effect_gfx(rdram, effect);
  const float s = d.scale();
  gfx_append(rdram,
             gbi::matrix(gbi::kMatrixLoad, snowman_doll_placement(rdram, d.x(), d.y(), d.z(), s, s, s, 0.0f, false)));
  // Multiplied onto the base matrix, so the doll's scale also applies to the offset and the
  // stretch. This matrix has its own push, hence the two pops at the end.
  gfx_append(rdram, gbi::matrix(0, snowman_doll_placement(rdram, d.offset_x(), d.offset_y(), d.offset_z(), d.squash(),
                                                          d.stretch(), d.squash(), d.angle(), true)));
  const auto byte = [](int32_t v) { return static_cast<uint32_t>(v) & 0xFF; };
  // The masks keep a component from spilling into its neighbour's byte. The colour is set once and
  // holds for both lists.
  gfx_append(rdram,
             gbi::set_prim_color(byte(d.rgb(0)) << 24 | byte(d.rgb(1)) << 16 | byte(d.rgb(2)) << 8 | byte(d.alpha())));
  gfx_append(rdram, gbi::call_list(kSnowmanBodyList));
  gfx_append(rdram, gbi::call_list(kSnowmanHeadList));
  gfx_append(rdram, gbi::pop_matrix(1));
  gfx_append(rdram, gbi::pop_matrix(1));
}
GUEST_FUNCTION(kSnowmanDollSection, 0xE00C0760, snowman_doll_appendGfx)

}  // namespace game
