// Effect 0x66, the gathering hearts: the entry, update, render and draw of its overlay.

#include "effect_overlays/gathering_hearts.h"

#include <array>

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "effect_overlays/rising_pulse.h"
#include "game_data/effect_spawn.h"
#include "guest/arith.h"
#include "guest/frame.h"

namespace game {

namespace {

// Moves a set of pictures through a state machine and draws them facing the camera. The entry
// gives each a start place on a wide circle, a gather place on a small one and a staggered delay.
// Each update runs the step that a table holds for a picture's state; the step sets place or scale
// and, when its counter is out, the next state. Kind 0 gathers, waits for the last picture, swirls
// and bursts, while other kinds gather and burst at once. Each picture ends by spawning a rising
// pulse. Places are offsets from the effect's own place.
constexpr int32_t kHeartsHeldLife = 1000, kHeartsEndLife = 64;
constexpr uint8_t kHeartsColour[3] = {70, 180, 120};
constexpr float kHeartsRadius = 120.0f, kHeartsGatherRadius = 15.0f;
constexpr int32_t kHeartsTurns = 1080;  // three times round the circle
constexpr int32_t kHeartsGrowFrames = 8, kHeartsGatherFrames = 15, kHeartsGatherFastFrames = 20,
                  kHeartsSwirlFrames = 70, kHeartsBurstFrames = 17;
constexpr float kHeartsPulseUnit = 0.01f;
constexpr int32_t kHeartsPulseCycle = 7;
constexpr double kHeartsBurstShare = 0.5;
// The pulse each picture leaves: kind 0 at scale 1 for 16 frames, in dark red.
constexpr float kHeartsPulseScale = 1.0f;
constexpr int32_t kHeartsPulseLife = 16;
constexpr int32_t kHeartsPulseEnv[3] = {100, 0, 0};
constexpr uint32_t kHeartsSetupList = 0x09000400, kHeartsPictureList = 0x09000518;

BruteHeartAttackPart hearts_of(guest::Rdram rdram, EffectObject effect) {
  return effect_part<BruteHeartAttackPart>(rdram, effect, 0);
}

// Picture i's place round the circle, in whole degrees.
float heart_angle(int32_t i) {
  // Multiplied before the whole-number division, so little is lost: a picture a third of the way
  // through the set stands at 360 degrees, the same direction as picture 0.
  return static_cast<float>(guest::divide<int32_t>(kHeartsTurns * i, kGatheringHearts).quotient);
}

// The guest's tables hold bytes, and this unit turns an entry into a share or a scale.
float heart_table(guest::Rdram rdram, uint8_t entry) {
  return static_cast<float>(static_cast<double>(entry) * data::brute_heart_attack_unit(rdram));
}

// Towards the gather point by the share `t` of the way from the start point.
void heart_pull(const BruteHeartAttackPart& h, uint32_t i, float t) {
  // Worked out from the start place each time, so no rounding builds up: with start 120, gather 15
  // and t = 0.5, x is 67.5.
  h.pos_x(i) = h.start_x(i) + (h.gather_x(i) - h.start_x(i)) * t;
  h.pos_y(i) = h.start_y(i) + (h.gather_y(i) - h.start_y(i)) * t;
  h.pos_z(i) = h.start_z(i) + (h.gather_z(i) - h.start_z(i)) * t;
}

// The speed is half the gather place's offset from the effect's centre and so points away from it;
// an x offset of 15 gives 7.5 a frame.
void heart_start_burst(const BruteHeartAttackPart& h, uint32_t i) {
  h.burst_x(i) = static_cast<float>(kHeartsBurstShare * h.gather_x(i));
  h.burst_y(i) = static_cast<float>(kHeartsBurstShare * h.gather_y(i));
  h.burst_z(i) = static_cast<float>(kHeartsBurstShare * h.gather_z(i));
}

// The picture vanishes into a rising pulse at its place turned by its turn.
void heart_vanish(guest::Rdram rdram, const BruteHeartAttackPart& h, uint32_t i) {
  // The pulse belongs to another effect, which has to be loaded before its entry is called below.
  fxlib::load_effect(rdram, kRisingPulseEffectId);
  float dx, dy, dz;
  {
    guest::Frame frame(rdram);
    const FloatMatrix placed = frame.alloc<FloatMatrix>(), turned = frame.alloc<FloatMatrix>();
    // Translation comes first in the product, so the turn swings the offset round the effect's
    // vertical axis. The resulting place is read from row 3, where these matrices keep their
    // translation.
    fxlib::mtx_translate(rdram, placed.address(), h.pos_x(i), h.pos_y(i), h.pos_z(i));
    fxlib::mtx_rotate(rdram, turned.address(), h.turn(i), 0.0f, 1.0f, 0.0f);
    fxlib::mtx_multiply(rdram, placed.address(), turned.address(), placed.address());
    dx = placed.m(3, 0);
    dy = placed.m(3, 1);
    dz = placed.m(3, 2);
  }
  const EffectObject pulse(rdram, effects::spawn_effect_69(rdram, 0, h.x() + dx, h.y() + dy, h.z() + dz,
                                                           kHeartsPulseScale, kHeartsPulseLife));
  const Effect69Part p = effect_part<Effect69Part>(rdram, pulse, 0);
  // The spawn call takes no environment colour, so it is written into the new effect's record
  // afterwards.
  for (uint32_t k = 0; k < 3; ++k)
    p.env_rgb(k) = kHeartsPulseEnv[k];
}

}  // namespace

EffectObject brute_heart_attack_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float scale,
                                     int32_t duration) {
  const EffectObject effect =
      spawn_effect(rdram, kGatheringHeartsEffectId,
                   {call::brute_heart_attack_init.address, call::brute_heart_attack_update.address,
                    call::brute_heart_attack_render.address});
  const BruteHeartAttackPart h = alloc_effect_parts<BruteHeartAttackPart>(rdram, effect, 1, EffectBlock::kAsAllocated);
  h.kind() = kind;
  h.x() = x;
  h.y() = y;
  h.z() = z;
  // Without a positive duration the effect is held: the update counts down only below 1000, so it
  // stays, even with all its pictures gone, until an end request.
  h.time_left() = duration > 0 ? duration : kHeartsHeldLife;
  h.age() = 0;
  for (uint32_t k = 0; k < 3; ++k)
    h.prim_rgb(k) = kHeartsColour[k];
  h.alpha() = 255;
  h.scale() = scale;
  for (int32_t n = 0; n < kGatheringHearts; ++n) {
    const auto i = static_cast<uint32_t>(n);
    const float theta = heart_angle(n);
    const float sn = fxlib::sin_deg(rdram, theta), cs = fxlib::cos_deg(rdram, theta);
    h.tilt(i) = static_cast<float>(fxlib::game_rand_int(rdram, 359) - 180);
    // One table entry sets both heights, 8 x height + 40 at the start and height + 10 when
    // gathered: 5 gives 80 and 15. Gathering thus also shrinks the vertical spread to an eighth.
    const int32_t height = data::brute_heart_attack_heights(rdram, n).get();
    h.start_x(i) = kHeartsRadius * sn;
    h.start_y(i) = static_cast<float>(8 * height + 40);
    h.start_z(i) = kHeartsRadius * cs;
    h.gather_x(i) = kHeartsGatherRadius * sn;
    h.gather_y(i) = static_cast<float>(height + 10);
    h.gather_z(i) = kHeartsGatherRadius * cs;
    h.turn(i) = 0.0f;
    h.burst_y(i) = 0.0f;
    // Picture n waits 2n + 1 updates and begins to grow in the next, so pictures start two frames
    // apart and the last one arrives last, which heart_wait_for_all relies on.
    h.delay(i) = 2 * n + 1;
    h.state(i) = kHeartWaiting;
    h.counter(i) = 0;
  }
  return effect;
}
GUEST_FUNCTION(kGatheringHeartsSection, 0xE00CC000, brute_heart_attack_main)

void brute_heart_attack_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kGatheringHeartsSection, 0xE00CC2A0, brute_heart_attack_init)

namespace {

// One picture's frame: the effect's record, the picture's number and its state's counter.
struct HeartFrame {
  guest::Rdram rdram;
  BruteHeartAttackPart h;
  // The same number in two types: signed for arithmetic and the guest's tables, unsigned for the
  // record's fields.
  int32_t n;
  uint32_t i;
  // The value from before the step ran. Steps index their tables with it, and count_to stores its
  // successor.
  int32_t counter;
  bool gathers_slowly;

  void both_scales(float v) const {
    h.scale_x(i) = v;
    h.scale_y(i) = v;
  }
  // Counts the state's frames; true (and the counter back at 0) on its last.
  bool count_to(int32_t frames) const {
    // With frames = 8, counters 0 to 6 store the next value and return false, and 7 stores 0 and
    // returns true. Tables are therefore read at entries 0 to 7, and the next state starts from 0.
    h.counter(i) = counter + 1;
    if (counter + 1 != frames)
      return false;
    h.counter(i) = 0;
    return true;
  }
  void turn_on() const { h.turn(i) = h.turn(i) + 0.0f; }
};

// At its start point until its delay is out, then it starts to grow.
void heart_wait(const HeartFrame& f) {
  const BruteHeartAttackPart h = f.h;
  h.pos_x(f.i) = h.start_x(f.i);
  h.pos_y(f.i) = h.start_y(f.i);
  h.pos_z(f.i) = h.start_z(f.i);
  if (h.delay(f.i) != 0) {
    h.delay(f.i) = h.delay(f.i) - 1;
  } else {
    // Growth begins in this same update with entry 0, and the counter is left at 1, so heart_grow
    // has entries 1 to 7 to run. The scale is needed now because the picture is drawn as soon as
    // it leaves the waiting state.
    h.state(f.i) = kHeartGrowing;
    f.both_scales(heart_table(f.rdram, data::brute_heart_attack_grow(f.rdram, f.counter).get()));
    h.counter(f.i) = f.counter + 1;
  }
  f.turn_on();
}

void heart_grow(const HeartFrame& f) {
  f.both_scales(heart_table(f.rdram, data::brute_heart_attack_grow(f.rdram, f.counter).get()));
  // The two routes part here: kind 0 gathers slowly and will swirl, the others gather fast and
  // skip the swirl.
  if (f.count_to(kHeartsGrowFrames))
    f.h.state(f.i) = f.gathers_slowly ? kHeartGathering : kHeartGatheringFast;
  f.turn_on();
}

void heart_gather(const HeartFrame& f) {
  heart_pull(f.h, f.i, heart_table(f.rdram, data::brute_heart_attack_gather(f.rdram, f.counter).get()));
  // Replaces the pulsing scale that the update wrote just before this step.
  f.both_scales(1.0f);
  if (f.count_to(kHeartsGatherFrames))
    f.h.state(f.i) = kHeartWaitingForAll;
  f.turn_on();
}

// The last picture, once gathered, sets them all swirling.
void heart_wait_for_all(const HeartFrame& f) {
  // The earlier pictures are already waiting by the time the last one gets here. The update visits
  // the last one after the rest, so all of them take their first swirl step together in the next
  // update, each with its counter at 0.
  if (f.n == kGatheringHearts - 1) {
    for (uint32_t k = 0; k < kGatheringHearts; ++k)
      f.h.state(k) = kHeartSwirling;
  }
}

// Round the gather point, closing in by the swirl table, then the burst.
void heart_swirl(const HeartFrame& f) {
  const BruteHeartAttackPart h = f.h;
  // At s = 1 the formulas below give the gather place exactly: radius 15 and the picture's own
  // angle. At s = 0.5 the radius is 15 / 0.25 = 60 and the angle is off by 270 x c degrees. The
  // entry must not be 0, since r divides by it twice.
  const float s = heart_table(f.rdram, data::brute_heart_attack_swirl(f.rdram, f.counter).get());
  // Runs from 1 for picture 0 through 0 at the middle of the set to negative values, so the two
  // halves swirl in opposite senses and by different amounts.
  const float c =
      fxlib::cos_deg(f.rdram, static_cast<float>(guest::divide<int32_t>(180 * f.n, kGatheringHearts).quotient));
  const float phi = static_cast<float>(static_cast<double>(heart_angle(f.n)) +
                                       (1.0 - static_cast<double>(s)) * kHeartsTurns * 0.5 * c);
  const float r = (kHeartsGatherRadius / s) / s;
  h.pos_x(f.i) = r * fxlib::sin_deg(f.rdram, phi);
  h.pos_z(f.i) = fxlib::cos_deg(f.rdram, phi) * r;
  h.pos_y(f.i) = static_cast<float>(data::brute_heart_attack_heights(f.rdram, f.n).get() + 10);
  // The burst speed is set along with the state, because heart_burst moves the picture by it in
  // the next update.
  if (f.count_to(kHeartsSwirlFrames)) {
    h.state(f.i) = kHeartBursting;
    heart_start_burst(h, f.i);
  }
}

// Out along its burst, damped and pulled, its tilt dying away.
void heart_burst(const HeartFrame& f) {
  const BruteHeartAttackPart h = f.h;
  const uint32_t i = f.i;
  // The place moves before the speed is damped, so the first frame gets the full burst. The pull
  // is added after damping and first counts at full strength in the next frame.
  h.pos_x(i) = h.pos_x(i) + h.burst_x(i);
  h.pos_y(i) = h.pos_y(i) + h.burst_y(i);
  h.pos_z(i) = h.pos_z(i) + h.burst_z(i);
  const double damping = data::brute_heart_attack_damping(f.rdram);
  h.burst_x(i) = static_cast<float>(h.burst_x(i) * damping);
  h.burst_y(i) = static_cast<float>(h.burst_y(i) * damping);
  h.burst_z(i) = static_cast<float>(h.burst_z(i) * damping);
  h.burst_y(i) = static_cast<float>(h.burst_y(i) + data::brute_heart_attack_pull(f.rdram));
  h.tilt(i) = static_cast<float>(h.tilt(i) * data::brute_heart_attack_tilt_decay(f.rdram));
  if (f.count_to(kHeartsBurstFrames))
    h.state(i) = kHeartVanishing;
}

void heart_vanish_now(const HeartFrame& f) {
  // The state changes in the same step, so each picture spawns its pulse once.
  heart_vanish(f.rdram, f.h, f.i);
  f.h.state(f.i) = kHeartGone;
}

// The other kinds gather faster and burst at once.
void heart_gather_fast(const HeartFrame& f) {
  heart_pull(f.h, f.i, heart_table(f.rdram, data::brute_heart_attack_gather_fast(f.rdram, f.counter).get()));
  f.both_scales(1.0f);
  if (f.count_to(kHeartsGatherFastFrames)) {
    // Goes straight to the burst without waiting for the other pictures, so the stagger of the
    // delays carries through to the end.
    heart_start_burst(f.h, f.i);
    f.h.state(f.i) = kHeartBursting;
  }
  f.turn_on();
}

// The step of each picture state; a gone picture has none.
using HeartStep = void (*)(const HeartFrame&);
// Every entry starts as null, so a state that is given no step here is passed over by the update
// instead of being called.
constexpr auto kHeartSteps = [] {
  std::array<HeartStep, kHeartStates> t{};
  t[kHeartWaiting] = heart_wait, t[kHeartGrowing] = heart_grow, t[kHeartGathering] = heart_gather;
  t[kHeartWaitingForAll] = heart_wait_for_all, t[kHeartSwirling] = heart_swirl, t[kHeartBursting] = heart_burst;
  t[kHeartVanishing] = heart_vanish_now, t[kHeartGatheringFast] = heart_gather_fast;
  return t;
}();

}  // namespace

void brute_heart_attack_update(guest::Rdram rdram, EffectObject effect) {
  const BruteHeartAttackPart h = hearts_of(rdram, effect);
  // An end request shortens the life but leaves the picture states alone: they run on for the
  // updates from 63 down to 0, and the effect is destroyed at -1.
  if (take_end_request(effect))
    h.time_left() = kHeartsEndLife;
  if (h.time_left() < kHeartsHeldLife)
    h.time_left() = h.time_left() - 1;
  const int32_t age = h.age() + 1;
  h.age() = age;
  if (h.time_left() < 0) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  // The width is 2 minus the height, so one grows as the other shrinks: a table value of 120 gives
  // height 1.2 and width 0.8.
  const float pulse =
      static_cast<float>(data::brute_heart_attack_pulse(rdram, age % kHeartsPulseCycle).get()) * kHeartsPulseUnit;
  const bool gathers_slowly = h.kind() == 0;
  for (int32_t n = 0; n < kGatheringHearts; ++n) {
    const auto i = static_cast<uint32_t>(n);
    // Written before the step as the default scale. Growing and gathering overwrite it; the later
    // states leave it, so those pictures pulse.
    h.scale_y(i) = pulse;
    h.scale_x(i) = 2.0f - pulse;
    const int32_t state = h.state(i);
    // The state is read back from guest memory, so its range is tested before it indexes the
    // table.
    if (state < 0 || state >= kHeartStates || kHeartSteps[static_cast<size_t>(state)] == nullptr)
      continue;
    kHeartSteps[static_cast<size_t>(state)]({rdram, h, n, i, h.counter(i), gathers_slowly});
  }
}
GUEST_FUNCTION(kGatheringHeartsSection, 0xE00CC2A8, brute_heart_attack_update)

DrawQueueEntry brute_heart_attack_render(guest::Rdram rdram, EffectObject effect) {
  // Only queues the guest address of the draw function, which builds the display list when the
  // queue calls it.
  return queue_effect_draw(rdram, effect, {kFacingEffectRenderMode, 10, call::brute_heart_attack_appendGfx.address});
}
GUEST_FUNCTION(kGatheringHeartsSection, 0xE00CC9C0, brute_heart_attack_render)

void brute_heart_attack_nop(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kGatheringHeartsSection, 0xE00CCA04, brute_heart_attack_nop)

void brute_heart_attack_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const BruteHeartAttackPart h = hearts_of(rdram, effect);
  open_effect_gfx(rdram, effect);
  guest::Frame frame(rdram);
  const FloatMatrix a = frame.alloc<FloatMatrix>(), b = frame.alloc<FloatMatrix>();
  // Puts b in front of a. With translation in row 3, b then acts on the vertices before what a
  // already holds, so the transforms below are listed in the reverse of the order they take
  // effect.
  const auto then = [&] { fxlib::mtx_multiply(rdram, b.address(), a.address(), a.address()); };
  fxlib::mtx_translate(rdram, a.address(), h.x(), h.y(), h.z());
  fxlib::mtx_scale(rdram, b.address(), h.scale(), h.scale(), h.scale());
  then();
  // Scaling acts before the translation, so the effect's scale spreads the pictures about its
  // centre without shifting the centre.
  gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad, fix_into_next_slot(rdram, a)));
  const auto low = [](int32_t v) { return static_cast<uint32_t>(v) & 0xFF; };
  gfx_append(rdram, gbi::set_prim_color(low(h.prim_rgb(0)) << 24 | low(h.prim_rgb(1)) << 16 | low(h.prim_rgb(2)) << 8 |
                                        low(h.alpha())));
  gfx_append(rdram, gbi::set_env_color(0));
  gfx_append(rdram, gbi::call_list(kHeartsSetupList));
  const guest::addr_t facing = cameras(rdram, data::current_camera_id(rdram)).billboard_matrix();
  for (uint32_t i = 0; i < kGatheringHearts; ++i) {
    const int32_t state = h.state(i);
    // A waiting picture has not appeared yet, and a gone one has been replaced by its pulse.
    if (state == kHeartWaiting || state == kHeartGone)
      continue;
    const float turn = h.turn(i);
    // The turn swings the picture's place round the effect's axis, and the opposite turn two steps
    // on cancels it for the picture itself, which so keeps its orientation.
    fxlib::mtx_rotate(rdram, a.address(), turn, 0.0f, 1.0f, 0.0f);
    fxlib::mtx_translate(rdram, b.address(), h.pos_x(i), h.pos_y(i), h.pos_z(i));
    then();
    fxlib::mtx_rotate(rdram, b.address(), -turn, 0.0f, 1.0f, 0.0f);
    then();
    fxlib::mtx_rotate(rdram, b.address(), h.tilt(i), 0.0f, 0.0f, 1.0f);
    then();
    fxlib::mtx_scale(rdram, b.address(), h.scale_x(i), h.scale_y(i), 1.0f);
    then();
    // This matrix is pushed and the facing one is multiplied in without a push, so the single pop
    // below removes both. The facing matrix comes last and so acts first, before scale and tilt.
    gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, a)));
    gfx_append(rdram, gbi::matrix(gbi::kMatrixNoPush, facing));
    gfx_append(rdram, gbi::call_list(kHeartsPictureList));
    gfx_append(rdram, gbi::pop_matrix(1));
  }
  // Pairs with the effect's own matrix, loaded before the loop.
  gfx_append(rdram, gbi::pop_matrix(1));
}
GUEST_FUNCTION(kGatheringHeartsSection, 0xE00CCA0C, brute_heart_attack_appendGfx)

}  // namespace game
