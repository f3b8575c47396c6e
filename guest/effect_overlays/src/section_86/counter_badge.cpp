// Effect 0x41, the counter badge: the entry, update, interface render, matrices and the
// badge and number passes of its overlay.

#include "effect_overlays/counter_badge.h"

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "game_data/effect_spawn.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "system_library/matrix.h"

namespace game {

namespace {

// Draws a badge with a count on it, held until it is asked to end, when it is kicked aside, rolls,
// falls and fades. Record 0 keeps the shared state and record 1 the moving part. The update runs
// life and age, steps the shown count towards the target for the counting kind, then animates the
// part; a step down spawns a separate thrown badge, which plays that same ending. The interface
// render makes two passes, badge and number, which build the same matrices from these records, so
// the number moves with the badge.
constexpr int32_t kCounterBadgeParts = 2;
// The held life must stay above this value, since only lives below the held one count down. The
// update subtracts first, so 21 becomes 20, the kick's life, within the same update.
constexpr int32_t kCounterBadgeThrownLife = 21;  // a thrown badge's, and the life the end request leaves
// A step sets the wait to 8 and eight updates use it up, so steps come nine updates apart: from 0
// to 3 they fall on updates 1, 10 and 19.
constexpr int32_t kCounterBadgeStepWait = 8;
// With 12 degrees per update the largest angle is 3,888,000, small enough for a float to hold
// exactly.
constexpr int32_t kCounterBadgeAgeWrapAbove = 324000, kCounterBadgeAgeWrapTo = 256;
constexpr int32_t kCounterBadgeStepSound = 0x2107;
constexpr float kCounterBadgeSilentBelow = -500.0f;  // no sound at or below this height
constexpr float kCounterBadgeBob = 4.0f;
constexpr int32_t kCounterBadgeBobDegreesPerUpdate = 12;
constexpr int32_t kCounterBadgeKickLife = 20, kCounterBadgeFadeBelow = 10;
constexpr float kCounterBadgeKickX = -2.0f, kCounterBadgeKickY = 4.0f, kCounterBadgeRollStep = 10.0f;
constexpr double kCounterBadgeFall = 0.5;
// The digit table has ten lists for one place: a larger count shows as 99.
constexpr int32_t kCounterBadgeLargestShown = 99;

// The graphics' lists.
constexpr uint32_t kCounterBadgeList = 0x09002100, kCounterBadgePlainList = 0x09002198, kCounterBadgeShape = 0x09002230;
constexpr uint32_t kCounterBadgeDigitsOpen = 0x090022B0, kCounterBadgeOneDigit = 0x09002250,
                   kCounterBadgeTensPlace = 0x09002290, kCounterBadgeTwoDigits = 0x09002270;
// An opaque badge and a fading one: render mode and combiner.
constexpr uint32_t kCounterBadgeOpaqueMode = 0x00551208, kCounterBadgeFadingMode = 0x00504340;
constexpr uint64_t kCounterBadgeOpaqueCombine = 0x00127E24FFFFF3F9, kCounterBadgeFadingCombine = 0x00123224FF67FFFF;

Effect41Data counter_badge_record(guest::Rdram rdram, EffectObject effect, int32_t i) {
  return effect_part<Effect41Data>(rdram, effect, i);
}

void counter_badge_list(guest::Rdram rdram, uint32_t list) { gfx_append(rdram, gbi::call_list(list)); }

// Kind 0's step of the shown count towards the target.
void counter_badge_count(guest::Rdram rdram, Effect41Data badge, Effect41Data part) {
  if (badge.step_delay() >= 1) {
    badge.step_delay() = badge.step_delay() - 1;
    return;
  }
  // Equal counts leave the wait at zero, so a new target is acted on at the next update.
  if (badge.shown_count() == badge.target_count())
    return;
  // A negative target counts as 0: a shown count of 2 with a target of -1 goes down to 0 and stays
  // there.
  const int32_t target = badge.target_count() < 0 ? 0 : badge.target_count();
  if (badge.shown_count() < target) {
    // A step up holds the badge again, even if its life was running down, and restarts the bob and
    // the pop-in. The update has already read life and age, so those two count from the next
    // update, while the pop-in restarts in this one.
    badge.life() = kCounterBadgeHeldLife;
    badge.age() = 1;
    part.step_counter() = 0;
    badge.shown_count() = badge.shown_count() + 1;
    if (badge.y() > kCounterBadgeSilentBelow)
      fxlib::sound_play_positional(rdram, kCounterBadgeStepSound, 0, badge.x(), badge.y(), badge.z());
  } else if (badge.shown_count() > target) {
    fxlib::load_effect(rdram, kCounterBadgeEffectId);
    // The thrown badge starts at the height the bob last gave this one. Its count stays 0, so it
    // draws without a number.
    effects::spawn_effect_41(rdram, kCounterBadgeThrownKind, badge.x(), badge.y() + part.lift(), badge.z(), 0);
    badge.shown_count() = badge.shown_count() - 1;
  }
  badge.step_delay() = kCounterBadgeStepWait;
}

}  // namespace

// The block is used as allocated, so the starting state is written here. The plain kind gets a
// count of 1 that the update does not step, which is enough for the badge pass to draw it; the
// other kinds start at 0.
EffectObject effect_41_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, int32_t target) {
  const EffectObject effect = spawn_effect(rdram, kCounterBadgeEffectId,
                                           {call::effect_41_init.address, call::effect_41_update.address,
                                            call::effect_41_render.address, call::effect_41_render_ui.address});
  alloc_effect_parts<Effect41Data>(rdram, effect, kCounterBadgeParts, EffectBlock::kAsAllocated);

  const Effect41Data badge = counter_badge_record(rdram, effect, 0);
  badge.kind() = kind;
  badge.overall_scale() = 1.0f;
  const bool plain = kind == kCounterBadgePlainKind;
  badge.shown_count() = plain ? 1 : 0;
  badge.target_count() = plain ? 0 : target;
  badge.x() = x;
  badge.y() = y;
  badge.z() = z;
  // The badge kinds are held; a thrown one lives its short life. Other kinds are held too,
  // rather than starting from whatever the block held.
  badge.life() = kind == kCounterBadgeThrownKind ? kCounterBadgeThrownLife : kCounterBadgeHeldLife;
  badge.age() = 0;
  badge.step_delay() = 0;
  badge.visible() = 1;

  const Effect41Data part = counter_badge_record(rdram, effect, 1);
  part.x() = 0.0f;
  part.y() = 0.0f;
  part.z() = 0.0f;
  part.velocity_x() = 0.0f;
  part.velocity_y() = 0.0f;
  part.velocity_z() = 0.0f;
  part.lift() = 0.0f;
  part.roll() = 0.0f;
  part.alpha() = 255;
  part.step_counter() = 0;
  return effect;
}
GUEST_FUNCTION(kCounterBadgeSection, 0xE0082000, effect_41_main)

void effect_41_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kCounterBadgeSection, 0xE00821B0, effect_41_init)

void effect_41_update(guest::Rdram rdram, EffectObject effect) {
  const Effect41Data badge = counter_badge_record(rdram, effect, 0);
  if (take_end_request(effect))
    badge.life() = kCounterBadgeThrownLife;
  if (badge.life() < kCounterBadgeHeldLife)
    badge.life() = badge.life() - 1;
  if (badge.life() < 0) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  badge.age() = guest::add32(badge.age(), 1);
  if (badge.age() > kCounterBadgeAgeWrapAbove)
    badge.age() = kCounterBadgeAgeWrapTo;
  const int32_t life = badge.life(), age = badge.age();
  if (badge.kind() == kCounterBadgeCountingKind)
    counter_badge_count(rdram, badge, counter_badge_record(rdram, effect, 1));

  const int32_t kind = badge.kind();
  for (int32_t i = 1; i < effect.part_count(); ++i) {
    const Effect41Data part = counter_badge_record(rdram, effect, i);
    const int32_t step = part.step_counter();
    // A thrown badge skips the pop-in and has its full size at once; the others take the table's
    // scale for the first steps, then 1.
    const float pop_in = step < kCounterBadgePopInSteps && kind != kCounterBadgeThrownKind
                             ? data::counter_badge_pop_in(rdram, step).get()
                             : 1.0f;
    part.scale() = pop_in * badge.overall_scale();
    // The bob repeats every 30 updates and swings 4 units either way. It is worked out from the
    // age each time, so the damping below does not build up.
    part.lift() =
        kind == kCounterBadgeCountingKind || kind == kCounterBadgePlainKind
            ? kCounterBadgeBob * fxlib::cos_deg(rdram, static_cast<float>(kCounterBadgeBobDegreesPerUpdate * age))
            : 0.0f;
    part.x() = part.x() + part.velocity_x();
    part.y() = part.y() + part.velocity_y();
    part.z() = part.z() + part.velocity_z();
    // The part has already moved in this update, so the kick shows from life 19 on. From rest,
    // speeds of 4, 3.5, 3 and so on raise it 18 units at most and leave it 15 below its start at
    // life 0, with x at -40.
    if (life == kCounterBadgeKickLife) {
      part.velocity_x() = kCounterBadgeKickX;
      part.velocity_y() = kCounterBadgeKickY;
    }
    if (life < kCounterBadgeKickLife) {
      const double f = static_cast<double>(static_cast<float>(life)) * data::counter_badge_bob_damping(rdram);
      part.lift() = static_cast<float>(static_cast<double>(part.lift()) * f);
      part.velocity_y() = static_cast<float>(static_cast<double>(part.velocity_y()) - kCounterBadgeFall);
      part.roll() = part.roll() + kCounterBadgeRollStep;
    }
    // Alpha is 225 at life 9 and 0 at life 0.
    if (life < kCounterBadgeFadeBelow)
      part.alpha() = 25 * life;
    part.step_counter() = step + 1;
  }
}
GUEST_FUNCTION(kCounterBadgeSection, 0xE00821B8, effect_41_update)

// Queues nothing: the badge draws in the interface pass.
void effect_41_render(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kCounterBadgeSection, 0xE0082520, effect_41_render)

void effect_41_render_ui(guest::Rdram rdram, EffectObject effect) {
  const Effect41Data badge = counter_badge_record(rdram, effect, 0);
  if (badge.visible() == 0)
    return;
  call::effect_41_draw_badge(rdram, effect);
  if (badge.kind() != kCounterBadgePlainKind)
    call::effect_41_draw_number(rdram, effect);
}
GUEST_FUNCTION(kCounterBadgeSection, 0xE0082528, effect_41_render_ui)

void effect_41_push_facing_matrix(guest::Rdram rdram, Effect41Data badge) {
  // Pushes one matrix and leaves it on the stack for the caller to pop. The turn is the left
  // factor, so the badge faces the camera about its own position.
  guest::Frame frame(rdram);
  const FloatMatrix placed = frame.alloc<FloatMatrix>(), turn = frame.alloc<FloatMatrix>();
  fxlib::mtx_translate(rdram, placed.address(), badge.x(), badge.y(), badge.z());
  face_current_camera(rdram, turn);
  fxlib::mtx_multiply(rdram, turn.address(), placed.address(), placed.address());
  gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, placed)));
}
GUEST_FUNCTION(kCounterBadgeSection, 0xE0082580, effect_41_push_facing_matrix)

void effect_41_part_matrix(guest::Rdram rdram, Effect41Data part) {
  // Pushes one matrix that the caller pops. Each new matrix is the left factor, so a vertex is
  // lifted, rolled, scaled and then moved: the bob turns with the roll, but the part's path does
  // not.
  guest::Frame frame(rdram);
  const FloatMatrix m = frame.alloc<FloatMatrix>(), n = frame.alloc<FloatMatrix>();
  fxlib::mtx_translate(rdram, m.address(), part.x(), part.y(), part.z());
  fxlib::mtx_scale(rdram, n.address(), part.scale(), part.scale(), 1.0f);
  fxlib::mtx_multiply(rdram, n.address(), m.address(), m.address());
  fxlib::mtx_rotate(rdram, n.address(), part.roll(), 0.0f, 0.0f, 1.0f);
  fxlib::mtx_multiply(rdram, n.address(), m.address(), m.address());
  fxlib::mtx_translate(rdram, n.address(), 0.0f, part.lift(), 0.0f);
  fxlib::mtx_multiply(rdram, n.address(), m.address(), m.address());
  gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, m)));
  gfx_append(rdram, gbi::set_prim_color(static_cast<uint32_t>(part.alpha()) & 0xFF));
  const bool opaque = part.alpha() == 255;
  gfx_append(rdram, gbi::set_render_mode(opaque ? kCounterBadgeOpaqueMode : kCounterBadgeFadingMode));
  gfx_append(rdram, gbi::set_combine(opaque ? kCounterBadgeOpaqueCombine : kCounterBadgeFadingCombine));
}
GUEST_FUNCTION(kCounterBadgeSection, 0xE00826C4, effect_41_part_matrix)

void effect_41_draw_badge(guest::Rdram rdram, EffectObject effect) {
  const Effect41Data badge = counter_badge_record(rdram, effect, 0);
  open_effect_gfx(rdram, effect);
  call::effect_41_push_facing_matrix(rdram, badge);
  for (int32_t i = 1; i < effect.part_count(); ++i) {
    // Skips before the part's matrix is pushed, so no pop is owed. A thrown badge has a count of 0
    // and still has to draw.
    if (badge.shown_count() <= 0 && badge.kind() != kCounterBadgeThrownKind)
      continue;
    counter_badge_list(rdram, badge.kind() == kCounterBadgePlainKind ? kCounterBadgePlainList : kCounterBadgeList);
    call::effect_41_part_matrix(rdram, counter_badge_record(rdram, effect, i));
    counter_badge_list(rdram, kCounterBadgeShape);
    gfx_append(rdram, gbi::pop_matrix(1));
  }
  gfx_append(rdram, gbi::pop_matrix(1));
  gfx_append(rdram, gbi::pipe_sync());
}
GUEST_FUNCTION(kCounterBadgeSection, 0xE00828B4, effect_41_draw_badge)

void effect_41_draw_number(guest::Rdram rdram, EffectObject effect) {
  const Effect41Data badge = counter_badge_record(rdram, effect, 0);
  open_effect_gfx(rdram, effect);
  call::effect_41_push_facing_matrix(rdram, badge);
  for (int32_t i = 1; i < effect.part_count(); ++i) {
    call::effect_41_part_matrix(rdram, counter_badge_record(rdram, effect, i));
    int32_t v = badge.shown_count();
    // The part's matrix is already on the stack, so a count of 0 draws no digits but still reaches
    // the pop below.
    if (v > 0) {
      // Keeps v / 10 within the ten digit lists: 150 becomes 99 and uses 9 for both places.
      if (v > kCounterBadgeLargestShown)
        v = kCounterBadgeLargestShown;
      counter_badge_list(rdram, kCounterBadgeDigitsOpen);
      if (v < 10) {
        counter_badge_list(rdram, data::counter_badge_digits(rdram, v));
        counter_badge_list(rdram, kCounterBadgeOneDigit);
      } else {
        counter_badge_list(rdram, data::counter_badge_digits(rdram, v % 10));
        counter_badge_list(rdram, data::counter_badge_digits(rdram, v / 10));
        counter_badge_list(rdram, kCounterBadgeTensPlace);
        counter_badge_list(rdram, data::counter_badge_digits(rdram, v / 10));
        counter_badge_list(rdram, kCounterBadgeTwoDigits);
      }
    }
    gfx_append(rdram, gbi::pop_matrix(1));
  }
  gfx_append(rdram, gbi::pop_matrix(1));
  gfx_append(rdram, gbi::pipe_sync());
}
GUEST_FUNCTION(kCounterBadgeSection, 0xE0082A84, effect_41_draw_number)

}  // namespace game
