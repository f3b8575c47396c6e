// Switches: the trigger test, settling onto the ground, the squash-and-stretch
// animations, the save flag and the press switch.

#include "entity_kinds/switches.h"
#include "calls/entities_models.h"
#include "calls/entity_kinds.h"
#include "calls/script_interpreter.h"
#include "entities_models/entity_commands.h"
#include "game_data/effect_spawn.h"
#include "game_data/partner_action.h"
#include "game_data/player_record.h"
#include "game_data/player_stats.h"
#include "guest/frame.h"
#include "guest/resident_sections.h"
#include "player_movement/player_actions.h"

namespace game {

namespace {

// Contact triggers a switch, which runs its command list and that of a linked switch if it has
// one. The scale animations then walk two phase tables, one for x and z and one for y, and run the
// list again once both are finished. They depend on the base scales and amplitude from
// entity_switch_init_common and on the velocities and phases from entity_switch_init_scale_state.
// The press switch instead waits for a heavy landing and moves by a countdown that is rearmed
// after every move.
constexpr uint8_t kAbilityKindNoSwitch = 4;
constexpr uint16_t kPressCountdown = 8;
constexpr uint16_t kBaseSwitchEffectCall = 10;

// One phase of a squash-and-stretch axis: its target (the base plus the amplitude times
// K, K read from the section's data, a fixed K, or the base itself), how the step toward
// it is found (a quarter of the gap, or the gap over a divisor), its direction and the
// threshold below (above, when falling) which the step is a fixed hundredth.
struct ScalePhase {
  enum class Target : uint8_t { Data, Fixed, Base } target;
  // Guest address of a double, read only when the target is Data; the other rows leave it 0.
  guest::addr_t k_address;
  double k_fixed;
  double divisor;  // 0: a quarter of the gap
  // Selects both the direction of the minimum step and the side from which the target counts as
  // reached.
  bool rising;
  // The address of the threshold in guest memory, not its value.
  guest::addr_t threshold;
};

using Target = ScalePhase::Target;

// The closing Base phase brings the scale back to exactly the base value, so the next run starts
// from there.
constexpr ScalePhase kRedAcross[] = {
    {Target::Data, 0x802EB028, 0, 0, true, 0x802EB030}, {Target::Data, 0x802EB038, 0, 6, false, 0x802EB040},
    {Target::Data, 0x802EB048, 0, 0, true, 0x802EB050}, {Target::Data, 0x802EB058, 0, 6, false, 0x802EB060},
    {Target::Base, 0, 0, 0, true, 0x802EB068},
};
// With base and amplitude 1 the first target is 1 - 0.5 = 0.5; a fixed K of 0.0 aims at the base
// itself, though without the exact snap of a Base phase.
constexpr ScalePhase kRedVertical[] = {
    {Target::Fixed, 0, -0.5, 5, false, 0x802EB088},      {Target::Data, 0x802EB090, 0, 10, true, 0x802EB098},
    {Target::Data, 0x802EB0A0, 0, 5, false, 0x802EB0A8}, {Target::Fixed, 0, 0.0, 10, true, 0x802EB0B0},
    {Target::Base, 0, 0, 5, false, 0x802EB0B8},
};
// There is no Base phase here, so the scale keeps the value at which the last phase ended. Phases
// two and four read the same threshold address, and changing that double affects both.
constexpr ScalePhase kBaseAcross[] = {
    {Target::Data, 0x802EB0D8, 0, 0, true, 0x802EB0E0},
    {Target::Data, 0x802EB0E8, 0, 6, false, 0x802EB108},
    {Target::Data, 0x802EB0F0, 0, 0, true, 0x802EB0F8},
    {Target::Data, 0x802EB100, 0, 6, false, 0x802EB108},
};
// Three phases against four across: this axis may finish first and then waits. Its first and last
// phases share a threshold address.
constexpr ScalePhase kBaseVertical[] = {
    {Target::Fixed, 0, -0.5, 5, false, 0x802EB128},
    {Target::Data, 0x802EB110, 0, 10, true, 0x802EB118},
    {Target::Data, 0x802EB120, 0, 5, false, 0x802EB128},
};

// One frame of an axis in its current phase; a phase past the table is done.
template <size_t N>
void step_scale_axis(guest::Rdram rdram, const ScalePhase (&phases)[N], guest::Field<int8_t> phase,
                     guest::Field<float> scale, guest::Field<float> velocity, float base, float amplitude) {
  // An axis whose phase has reached N returns with scale and velocity untouched, which lets it
  // hold still while the other axis catches up.
  const int8_t index = phase;
  if (index < 0 || index >= static_cast<int8_t>(N))
    return;
  const ScalePhase& p = phases[index];
  const double k = p.target == Target::Data ? guest::load<double>(rdram, p.k_address) : p.k_fixed;
  // The product is formed in double and narrowed before the float addition; changing that order
  // can change the rounding.
  const float target = p.target == Target::Base ? base : base + static_cast<float>(static_cast<double>(amplitude) * k);
  const double gap = static_cast<double>(target - scale);
  // The step is an acceleration, since it is added to the velocity and not to the scale. With
  // scale 1.0, target 0.5 and divisor 5 it is -0.5 / 5 = -0.1; from a velocity of -0.1 the scale
  // then moves to 0.8, unless the threshold replaces the step.
  float step = static_cast<float>(p.divisor == 0 ? gap * 0.25 : gap / p.divisor);
  const double threshold = guest::load<double>(rdram, p.threshold);
  // The gap shrinks near the target and the step with it; the fixed hundredth keeps the velocity
  // growing in the phase's direction, so the axis does not stall short of its end.
  if (p.rising && threshold > static_cast<double>(step))
    step = 0.01f;
  if (!p.rising && static_cast<double>(step) > threshold)
    step = -0.01f;
  velocity = velocity + step;
  scale = scale + velocity;
  // Passing the target ends the phase as well as meeting it, and the overshoot stays in the scale
  // except in a Base phase.
  const bool ended = p.rising ? scale >= target : target >= scale;
  if (!ended)
    return;
  if (p.target == Target::Base)
    scale = base;
  // The next phase starts from rest. Only a first phase that follows
  // entity_switch_init_scale_state begins with a velocity already set.
  velocity = 0.0f;
  phase = static_cast<int8_t>(index + 1);
}

// Steps both axes and settles; true when both animations are done (then restarted and
// the list resumed).
template <size_t A, size_t V>
bool animate_switch_scale(guest::Rdram rdram, Entity entity, const ScalePhase (&across)[A],
                          const ScalePhase (&vertical)[V]) {
  const SwitchData data = switch_data(rdram, entity);
  step_scale_axis(rdram, across, data.across_phase(), entity.scale().x(), data.across_velocity(),
                  data.base_across_scale(), data.amplitude());
  // Only x is stepped; z copies it, so the switch widens equally in both horizontal directions.
  entity.scale().z() = entity.scale().x().get();
  step_scale_axis(rdram, vertical, data.vertical_phase(), entity.scale().y(), data.vertical_velocity(),
                  data.base_vertical_scale(), data.amplitude());
  call::entity_switch_settle_on_ground(rdram, entity);
  // Each phase must equal its own table's length, because the two axes can finish on different
  // calls.
  if (data.across_phase() != static_cast<int8_t>(A) || data.vertical_phase() != static_cast<int8_t>(V))
    return false;
  // Cleared before the command list runs, so anything the list writes to the phases is kept.
  data.across_phase() = 0;
  data.vertical_phase() = 0;
  call::run_entity_commandlist(rdram, entity);
  return true;
}

void trigger_switch(guest::Rdram rdram, Entity entity) {
  call::run_entity_commandlist(rdram, entity);
  // Zero means no link. The linked switch's list is run directly, so a link held by that switch is
  // not followed.
  const uint32_t linked = switch_data(rdram, entity).linked_switch();
  if (linked != 0)
    call::run_entity_commandlist(rdram, Entity(rdram, linked));
}

bool heavy_landing(guest::Rdram rdram, Entity entity) {
  const int8_t action = player_record(rdram).action_state();
  return (entity.contact_set() & kEntityContactFloor) != 0 &&
         (action == kActionSpinJumpImpact || action == kActionTornadoJumpImpact);
}

// n frames of motion, then on the next frame the list resumes and the countdown rearms.
void press_switch_move(guest::Rdram rdram, Entity entity, double step, bool mark) {
  const SwitchData data = switch_data(rdram, entity);
  // The old value decides this call and the decremented one is stored at once. Starting from 8,
  // eight calls move the switch and the ninth, reading 0, finishes. On that ninth call the stored
  // value wraps to 65535 until the rearm below.
  const uint16_t n = data.press_countdown();
  data.press_countdown() = static_cast<uint16_t>(n - 1);
  if (n != 0) {
    entity.pos().y() = static_cast<float>(static_cast<double>(entity.pos().y()) + step);
    return;
  }
  if (mark)
    call::entity_mark_if_bound(rdram, entity);
  call::run_entity_commandlist(rdram, entity);
  // Written after the list has run, so it replaces both the wrapped value and anything the list
  // stored there; the following move again gets eight steps.
  data.press_countdown() = kPressCountdown;
}

}  // namespace

void entity_switch_init_common(guest::Rdram rdram, Entity entity) {
  player_record(rdram).flags2() |= kPlayerFlag2SwitchesPlaced;
  const SwitchData data = switch_data(rdram, entity);
  data.base_across_scale() = 1.0f;
  data.base_vertical_scale() = 1.0f;
  data.amplitude() = 1.0f;
}
GUEST_FUNCTION(guest::kSection5, 0x802E234C, entity_switch_init_common)

void entity_switch_init_scale_state(guest::Rdram rdram, Entity entity) {
  const SwitchData data = switch_data(rdram, entity);
  // Settling adds 0.5 before it moves the switch, so the first drop after this is 1.5.
  data.fall_speed() = 1.0f;
  // The opposite signs start the squash: the switch widens while it flattens.
  data.across_velocity() = 0.1f;
  data.vertical_velocity() = -0.1f;
  data.across_phase() = 0;
  data.vertical_phase() = 0;
}
GUEST_FUNCTION(guest::kSection5, 0x802E176C, entity_switch_init_scale_state)

void entity_switch_settle_on_ground(guest::Rdram rdram, Entity entity) {
  float ground = 0.0f;
  {
    // The ground search receives addresses, so the position is copied into guest memory first and
    // the entity's own position is not exposed to its writes. The resulting y is taken out before
    // the block ends, along with the frame that holds it.
    guest::Frame frame(rdram);
    const Vec3f at = frame.alloc<Vec3f>();
    const guest::addr_t outputs = frame.bytes(12);
    at.set(entity.pos());
    call::shadow_find_ground(rdram, at.x().address(), at.y().address(), at.z().address(), outputs, outputs + 4,
                             outputs + 8);
    ground = at.y();
  }
  // A switch at or below the ground is left alone; it is never lifted up to it.
  if (!(entity.pos().y() > ground))
    return;
  const SwitchData data = switch_data(rdram, entity);
  // From y 10 over ground 8 with speed 1, the speed becomes 1.5 and y 8.5; the next call drops by
  // 2.0 to 6.5 and is clamped to 8.
  data.fall_speed() = static_cast<float>(static_cast<double>(data.fall_speed()) + 0.5);
  entity.pos().y() -= data.fall_speed();
  if (ground > entity.pos().y())
    entity.pos().y() = ground;
}
GUEST_FUNCTION(guest::kSection5, 0x802E153C, entity_switch_settle_on_ground)

void entity_switch_idle(guest::Rdram rdram, Entity entity) {
  call::entity_switch_settle_on_ground(rdram, entity);
  const uint32_t contact = entity.contact_set();
  const int8_t action = player_record(rdram).action_state();
  // Needs both the hammer contact and the hammer action. The branch returns even when a negative
  // hammer level prevents the trigger, so the floor and hit tests below are not tried.
  if ((contact & kEntityContactHammer) != 0 && action == kActionHammer) {
    if (player_stats(rdram).hammer_level() >= 0)
      trigger_switch(rdram, entity);
    return;
  }
  // Only this one action is ignored; the separate impact action passes, so floor contact can
  // trigger the switch then.
  if (action == kActionSpinJump)
    return;
  const PartnerActionRecord ability = partner_action(rdram);
  // The ability blocks the switch only while it is active, not by being the selected one.
  if (ability.partner_ability_id() == kAbilityKindNoSwitch && ability.partner_ability_active() != 0)
    return;
  if ((contact & (kEntityContactFloor | kEntityContactHitRequest)) != 0)
    trigger_switch(rdram, entity);
}
GUEST_FUNCTION(guest::kSection5, 0x802E1660, entity_switch_idle)

void entity_RedSwitch_animate_scale(guest::Rdram rdram, Entity entity) {
  animate_switch_scale(rdram, entity, kRedAcross, kRedVertical);
}
GUEST_FUNCTION(guest::kSection5, 0x802E17A8, entity_RedSwitch_animate_scale)

void entity_base_switch_animate_scale(guest::Rdram rdram, Entity entity) {
  animate_switch_scale(rdram, entity, kBaseAcross, kBaseVertical);
  const SwitchData data = switch_data(rdram, entity);
  // The count rises on each call, including the one that completes the animation. The equality
  // test spawns the effect on the tenth call counted from zero, and a switch that holds a link
  // skips it.
  data.animation_calls() = static_cast<uint16_t>(data.animation_calls() + 1);
  if (data.animation_calls() == kBaseSwitchEffectCall && data.linked_switch() == 0)
    effects::spawn_effect_6f(rdram, 0, entity.pos().x().get(), entity.pos().y().get(), entity.pos().z().get(), 1.0f,
                             60);
}
GUEST_FUNCTION(guest::kSection5, 0x802E1EDC, entity_base_switch_animate_scale)

void entity_switch_set_save_flag(guest::Rdram rdram, Entity entity) {
  call::save_flag_b_set(rdram, switch_data(rdram, entity).save_flag());
  call::entity_mark_if_bound(rdram, entity);
}
GUEST_FUNCTION(guest::kSection5, 0x802E1EA8, entity_switch_set_save_flag)

void entity_press_switch_check_landing(guest::Rdram rdram, Entity entity) {
  if (!heavy_landing(rdram, entity))
    return;
  // The countdown is armed after the list has run, ready for entity_press_switch_sink to use.
  call::run_entity_commandlist(rdram, entity);
  switch_data(rdram, entity).press_countdown() = kPressCountdown;
}
GUEST_FUNCTION(guest::kSection5, 0x802E1400, entity_press_switch_check_landing)

void entity_press_switch_await_landing(guest::Rdram rdram, Entity entity) {
  // Same landing test as entity_press_switch_check_landing, but the countdown is left as it is.
  if (heavy_landing(rdram, entity))
    call::run_entity_commandlist(rdram, entity);
}
GUEST_FUNCTION(guest::kSection5, 0x802E1614, entity_press_switch_await_landing)

void entity_press_switch_await_release(guest::Rdram rdram, Entity entity) {
  if ((entity.contact_set() & kEntityContactFloor) == 0)
    call::run_entity_commandlist(rdram, entity);
}
GUEST_FUNCTION(guest::kSection5, 0x802E1740, entity_press_switch_await_release)

void entity_press_switch_sink(guest::Rdram rdram, Entity entity) {
  // The sink uses the negated step and marks the entity when the move ends; the rise adds its own
  // step and does not mark.
  press_switch_move(rdram, entity, -data::press_switch_sink_step(rdram), true);
}
GUEST_FUNCTION(guest::kSection5, 0x802E1460, entity_press_switch_sink)

void entity_press_switch_rise(guest::Rdram rdram, Entity entity) {
  press_switch_move(rdram, entity, data::press_switch_rise_step(rdram), false);
}
GUEST_FUNCTION(guest::kSection5, 0x802E14D8, entity_press_switch_rise)

void entity_base_switch_link_init(guest::Rdram rdram, Entity entity) {
  call::entity_switch_init_common(rdram, entity);
  // Creation order matters: a switch with argument 2 must exist before the one with argument 1
  // that links to it. The link goes one way, from the later switch to the remembered one.
  switch (data::entity_creation_arguments(rdram, 0)) {
    case 2:
      data::remembered_switch(rdram) = entity.address();
      break;
    case 1:
      // With nothing remembered the switch stays visible and unlinked. The remembered address is
      // not cleared here, so a second switch with argument 1 would link to the same one.
      if (data::remembered_switch(rdram) != 0) {
        switch_data(rdram, entity).linked_switch() = data::remembered_switch(rdram);
        entity.flags() |= kEntityHidden;
      }
      break;
    default:
      // Any other argument forgets the remembered switch, so later ones cannot link across it.
      data::remembered_switch(rdram) = 0;
      break;
  }
}
GUEST_FUNCTION(guest::kSection5, 0x802E2380, entity_base_switch_link_init)

void entity_large_switch_init(guest::Rdram rdram, Entity entity) {
  // Must come first, as it writes 1.0 to the three fields that are set to 3.0 below.
  call::entity_switch_init_common(rdram, entity);
  entity.scale().set(3.0f, 3.0f, 3.0f);
  const SwitchData data = switch_data(rdram, entity);
  // Base and amplitude grow together to keep the proportions: K of -0.5 gives 3 - 1.5 = 1.5, half
  // the size, just as 1 goes to 0.5.
  data.base_across_scale() = 3.0f;
  data.base_vertical_scale() = 3.0f;
  data.amplitude() = 3.0f;
}
GUEST_FUNCTION(guest::kSection5, 0x802E2408, entity_large_switch_init)

}  // namespace game
