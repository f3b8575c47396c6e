// The padlock: the slide off its top while locked, the opening sequence and the top
// part's drawing.

#include "entity_kinds/padlock.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "boot_core/trigonometry.h"
#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/entity_kinds.h"
#include "calls/player_movement.h"
#include "calls/system_library.h"
#include "entities_models/entity_commands.h"
#include "entities_models/entity_update.h"
#include "entity_kinds/kind_data.h"
#include "entity_kinds/kind_drawing.h"
#include "game_data/effect_spawn.h"
#include "game_data/player_record.h"
#include "guest/frame.h"

namespace game {

namespace {

// A state number from 0 to 9 drives the padlock: the idle function calls the step for the current
// state, and each step sets up the speeds or timer that the next one starts from. While locked it
// pushes a player standing on it off the top; the unlock flag then starts the lift, fall, bounce,
// topples and removal. The init functions choose the matrix and display list of the top part, and
// the render function places that part from the same lift, rotation and position that the steps
// change.
constexpr float kLiftStep = 5.0f, kLiftTop = 20.0f, kSlideStep = 0.5f, kSlideTop = 2.5f;
constexpr uint32_t kSlideAnim = 0x10005;
constexpr int32_t kUnlockSound = 0x269, kThudSound = 0x26A;

PadlockData padlock_data(Entity padlock) { return kinds::data_of<PadlockData>(padlock); }

// The matrix is an offset from the kind's data, while the list is stored exactly as passed. The
// four init functions differ only in these two values, and the last two use the same pair.
void install(guest::Rdram, Entity padlock, uint32_t matrix, uint32_t list) {
  const PadlockData data = padlock_data(padlock);
  padlock.render_setup() = call::entity_Padlock_setup_render.address;
  data.top_matrix() = padlock.kind_data() + matrix;
  data.top_list() = list;
}

// x rotation += the tip speed; both widened to double when the speed is a double's sum.
void tip(Entity padlock, float speed) { padlock.rotation().x() = padlock.rotation().x() + speed; }

// The sum is made in double and rounded to float once; adding in float could round differently.
float plus(float value, double step) { return static_cast<float>(static_cast<double>(value) + step); }

// The body's fall: true once it reached the ground.
bool fall(Entity padlock, PadlockData data, double drop) {
  // The speed changes before the move and negative means down. Entering the bounce at 5 with a
  // drop of 2, the moves are 3, 1, -1 and -3, which returns the body to its starting height on the
  // fourth call.
  data.fall_speed() = plus(data.fall_speed(), -drop);
  padlock.pos().y() = padlock.pos().y() + data.fall_speed();
  if (padlock.pos().y() > padlock.ground_height())
    return false;
  // Landing snaps to the ground height, so no overshoot carries into the next state.
  padlock.pos().y() = padlock.ground_height().get();
  return true;
}

}  // namespace

void entity_Padlock_init_1(guest::Rdram rdram, Entity padlock) { install(rdram, padlock, 0x1EF8, 0x0A001FA0); }
GUEST_FUNCTION(kEntityKindOverlay709, 0x802BB62C, entity_Padlock_init_1)
void entity_Padlock_init_2(guest::Rdram rdram, Entity padlock) { install(rdram, padlock, 0x1690, 0x0A001840); }
GUEST_FUNCTION(kEntityKindOverlay709, 0x802BB664, entity_Padlock_init_2)
void entity_Padlock_init_3(guest::Rdram rdram, Entity padlock) { install(rdram, padlock, 0x1AC8, 0x0A001B70); }
GUEST_FUNCTION(kEntityKindOverlay709, 0x802BB69C, entity_Padlock_init_3)
void entity_Padlock_init_4(guest::Rdram rdram, Entity padlock) { install(rdram, padlock, 0x1AC8, 0x0A001B70); }
GUEST_FUNCTION(kEntityKindOverlay709, 0x802BB6D4, entity_Padlock_init_4)

void entity_Padlock_slide_player(guest::Rdram rdram, Entity padlock) {
  const PadlockData data = padlock_data(padlock);
  const PlayerRecord player = player_record(rdram);
  // Bounds are switched off while the player is further away vertically than their collision
  // height. This is decided again on every call, so the flag set here is also cleared here.
  if (static_cast<double>(player.collision_height()) < std::fabs(player.pos_y() - padlock.pos().y()))
    padlock.flags() = padlock.flags() | kEntityNoBounds;
  else
    padlock.flags() = padlock.flags() & ~kEntityNoBounds;
  if (!kinds::player_stands_on(padlock)) {
    // Stepping off resets the speed, which also lets the animation start again on the next slide.
    data.slide_speed() = 0.0f;
    return;
  }
  // A zero speed marks the first call of a slide, so the animation is set once and not on every
  // call.
  if (data.slide_speed() == 0.0f)
    call::player_set_anim(rdram, kSlideAnim);
  // Grows by 0.5 a call and reaches the 2.5 limit on the fifth.
  data.slide_speed() = std::min(plus(data.slide_speed(), kSlideStep), kSlideTop);
  // The push follows the padlock's facing: at y rotation 0 the angle is 180, sine 0 and cosine -1,
  // so the player moves toward +z; at 90 the move is toward +x.
  const float a = degrees_to_radians(180.0f - padlock.rotation().y());
  player.pos_x() = player.pos_x() + data.slide_speed() * call::sine_radians(rdram, a);
  player.pos_z() = player.pos_z() - data.slide_speed() * call::cosine_radians(rdram, a);
}
GUEST_FUNCTION(kEntityKindOverlay709, 0x802BB044, entity_Padlock_slide_player)

namespace {

// The padlock's states after its unlock: it lifts, tips over and falls, bounces, topples
// twice and goes.
using PadlockStep = void (*)(guest::Rdram, Entity, PadlockData);

void padlock_locked(guest::Rdram rdram, Entity padlock, PadlockData data) {
  call::entity_Padlock_slide_player(rdram, padlock);
  // Tested after the slide, so the player is still pushed on the call that sees the unlock.
  if ((padlock.flags() & kPadlockUnlock) != 0) {
    data.state() = 1;
    call::sound_start(rdram, kUnlockSound);
  }
}

void padlock_lift(guest::Rdram, Entity padlock, PadlockData data) {
  data.lift() = data.lift() + kLiftStep;
  // From zero, the fourth call reaches 20. The sideways lean and the starting speeds for the fall
  // are set once, on that call.
  if (data.lift() >= kLiftTop) {
    data.lift() = kLiftTop;
    data.state() = 2;
    padlock.rotation().z() = plus(padlock.rotation().z(), 12.0);
    data.fall_speed() = -2.0f;
    data.tip_speed() = 0.2f;
  }
}

void padlock_fall(guest::Rdram rdram, Entity padlock, PadlockData data) {
  data.tip_speed() = plus(data.tip_speed(), data::padlock_fall_tip(rdram));
  tip(padlock, data.tip_speed());
  if (fall(padlock, data, 1.0)) {
    // A positive speed sends the body up again, and the faster tip applies from the first bounce
    // call.
    data.fall_speed() = 5.0f;
    data.tip_speed() = 3.0f;
    data.state() = 3;
    effects::spawn_sparkles(rdram, 0, padlock.pos().x(), padlock.pos().y() + 25.0f, padlock.pos().z(), 10.0f);
    padlock.flags() = padlock.flags() | kEntityNoBounds;
  }
}

void padlock_bounce(guest::Rdram rdram, Entity padlock, PadlockData data) {
  data.tip_speed() = plus(data.tip_speed(), data::padlock_bounce_tip(rdram));
  tip(padlock, data.tip_speed());
  if (fall(padlock, data, 2.0)) {
    // padlock_rest counts this down before testing, so it lasts two calls.
    data.timer() = 2;
    data.fall_speed() = 10.0f;
    data.tip_speed() = 0.2f;
    data.state() = 4;
    call::sound_start(rdram, kThudSound);
  }
}

void padlock_rest(guest::Rdram, Entity, PadlockData data) {
  data.timer() = static_cast<int8_t>(data.timer() - 1);
  if (data.timer() <= 0)
    data.state() = 5;
}

void padlock_first_topple(guest::Rdram rdram, Entity padlock, PadlockData data) {
  // Doubles from the 0.2 left by the bounce: 0.4, 0.8, 1.6 and so on to 25.6, then held at 30.
  data.tip_speed() = std::min(2.0f * data.tip_speed(), 30.0f);
  tip(padlock, data.tip_speed());
  if (static_cast<double>(padlock.rotation().x()) >= data::padlock_first_tip_limit(rdram)) {
    padlock.rotation().x() = 90.0f;
    data.state() = 6;
    // The negative speed tips the padlock back before it falls again. Adding 10 a call gives -10,
    // 0, 10, so x rotation goes from 90 to 80, 80, 90 for as long as the second limit is not met.
    data.tip_speed() = -20.0f;
    call::sound_start(rdram, kThudSound);
  }
}

void padlock_second_topple(guest::Rdram rdram, Entity padlock, PadlockData data) {
  data.tip_speed() = std::min(data.tip_speed() + 10.0f, 30.0f);
  tip(padlock, data.tip_speed());
  if (static_cast<double>(padlock.rotation().x()) >= data::padlock_second_tip_limit(rdram)) {
    padlock.rotation().x() = 90.0f;
    data.timer() = 5;
    data.state() = 7;
    call::sound_start(rdram, kThudSound);
  }
}

void padlock_mark(guest::Rdram rdram, Entity padlock, PadlockData data) {
  data.timer() = static_cast<int8_t>(data.timer() - 1);
  if (data.timer() <= 0) {
    data.state() = 8;
    // The mark comes five calls after the second topple, and the fresh timer delays the removal by
    // five more.
    call::entity_mark_if_bound(rdram, padlock);
    data.timer() = 5;
  }
}

void padlock_go(guest::Rdram rdram, Entity padlock, PadlockData data) {
  data.timer() = static_cast<int8_t>(data.timer() - 1);
  if (data.timer() <= 0) {
    data.state() = 9;
    // Hidden before the command list runs, and state 9 has no step, so the idle function does
    // nothing further with it.
    padlock.flags() = padlock.flags() | kEntityHidden | kEntityNoBounds;
    call::run_entity_commandlist(rdram, padlock);
  }
}

// Indexed by the state number. The steps write those numbers as literals, so reordering or
// inserting an entry means changing them too.
constexpr PadlockStep kPadlockSteps[] = {padlock_locked,        padlock_lift, padlock_fall,
                                         padlock_bounce,        padlock_rest, padlock_first_topple,
                                         padlock_second_topple, padlock_mark, padlock_go};

}  // namespace

void entity_Padlock_idle(guest::Rdram rdram, Entity padlock) {
  const PadlockData data = padlock_data(padlock);
  // The unsigned cast turns a negative state into a large number, so one comparison rejects both
  // ends.
  const auto state = static_cast<uint32_t>(data.state().get());
  if (state < std::size(kPadlockSteps))
    kPadlockSteps[state](rdram, padlock, data);
  // The padlock blinks from the fall until it is gone.
  if (static_cast<uint32_t>(data.state() - 2) < 7) {
    // The state is read again after the step has run. States 2 to 8 give 0 to 6 and blink, 0 and 1
    // wrap to large values, and 9 gives 7, which leaves the hidden flag from padlock_go in place.
    // Odd counts hide the padlock, even ones show it.
    data.blink() = static_cast<uint8_t>(data.blink() + 1);
    padlock.flags() = (data.blink() & 1) != 0 ? padlock.flags() | kEntityHidden : padlock.flags() & ~kEntityHidden;
  }
}
GUEST_FUNCTION(kEntityKindOverlay709, 0x802BB1E8, entity_Padlock_idle)

void entity_Padlock_setup_render(guest::Rdram rdram, int32_t slot) {
  const Entity padlock = call::entity_lookup(rdram, slot);
  const PadlockData data = padlock_data(padlock);
  guest::Frame frame(rdram);
  const FloatMatrix b = frame.alloc<FloatMatrix>(), r = frame.alloc<FloatMatrix>(), t = frame.alloc<FloatMatrix>();
  call::mtx_fixed_to_f(rdram, b, FixedMatrix(rdram, data.top_matrix()));
  // Row 3 holds the translation. The lift goes in before any rotation, so the top rises along the
  // body's own axis and tilts with it.
  b.m(3, 1) = b.m(3, 1) + data.lift();
  call::mtx_f_rotate_axis(rdram, r, padlock.rotation().x(), -1.0f, 0.0f, 0.0f);
  // The rotation is the left operand here, so it turns the top about its own origin before the
  // stored matrix places it. Its axis is the reverse of the body's x rotation below and counters
  // that tilt.
  call::mtx_f_multiply(rdram, r, b, b);
  // R = Rz Rx Ry.
  call::mtx_f_rotate_axis(rdram, r, padlock.rotation().z(), 0.0f, 0.0f, 1.0f);
  call::mtx_f_rotate_axis(rdram, t, padlock.rotation().x(), 1.0f, 0.0f, 0.0f);
  call::mtx_f_multiply(rdram, r, t, r);
  call::mtx_f_rotate_axis(rdram, t, padlock.rotation().y(), 0.0f, 1.0f, 0.0f);
  call::mtx_f_multiply(rdram, r, t, r);
  // From here each matrix is the right operand: body rotation, then scale, then position. Moving
  // the translation earlier would rotate and scale the position too.
  call::mtx_f_multiply(rdram, b, r, b);
  call::mtx_f_scale(rdram, t, padlock.scale().x(), padlock.scale().y(), padlock.scale().z());
  call::mtx_f_multiply(rdram, b, t, b);
  call::mtx_f_translate(rdram, t, padlock.pos().x(), padlock.pos().y(), padlock.pos().z());
  call::mtx_f_multiply(rdram, b, t, b);
  // The matrix already includes the world position, so it is loaded and not multiplied.
  kinds::draw_part(rdram, b, kKindMatrixLoad, data.top_list());
}
GUEST_FUNCTION(kEntityKindOverlay709, 0x802BAE00, entity_Padlock_setup_render)

}  // namespace game
