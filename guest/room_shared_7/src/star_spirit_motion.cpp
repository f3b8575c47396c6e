// The per-call motion of the spirit arrival and of the bob alone, one shared source of
// the area-end rooms.

#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "effect_overlays/keyed_layer_sprite.h"
#include "effect_overlays/tilted_figure.h"
#include "game_data/effect_spawn.h"
#include "game_data/effects.h"
#include "game_data/player_record.h"
#include "guest/arith.h"
#include "room_shared_7/star_spirit.h"
#include "script_interpreter/native.h"

namespace game {

namespace star_spirit_motion {

// The easing curves of update_lerp used here.
constexpr int32_t kLinear = 0, kQuadraticOut = 4, kCubicOut = 5, kCosineBlend = 10;

// Both pauses last this long, so the spirit is spawned on the 120th call after the travel ends.
constexpr int16_t kPauseCalls = 60;
// Degrees added to the heading per call. The slow-down reads its curve at elapsed 0 to 119 of 120,
// so its last speed is about 19.14, just short of the end value.
constexpr float kSpinStart = 36.0f, kSpinEnd = 19.0f;
constexpr int16_t kSlowDownCalls = 120;
constexpr int16_t kRiseCalls = 120;
constexpr float kRiseHeading = 1440.0f;  // four full turns
constexpr int16_t kBobStart = 270;       // the bob's lowest point
constexpr float kBobStep = 8.0f, kBobHalfHeight = 2.0f;
constexpr float kNearDistance = 30.0f;
constexpr float kPlayerEyeHeight = 20.0f;  // the arrival measures from this far above the feet
constexpr int32_t kSpiritKind = 1, kShadowKind = 0, kNoTimeLimit = 0;
constexpr float kEffectScale = 1.0f;

// The set-up keeps the record's address in local word 0, or 0 when the allocation failed, so
// callers test is_null before they touch a field.
StarSpiritEffectRecord record_of(guest::Rdram rdram, ScriptInstance script) {
  return StarSpiritEffectRecord(rdram, static_cast<guest::addr_t>(script.localWords(0)));
}
Effect83Part carrier_of(guest::Rdram rdram, StarSpiritEffectRecord record) {
  return Effect83Part(rdram, EffectObject(rdram, record.carrier_effect()).data());
}
// Good only once spirit_effect holds a spawned effect: from the end of the second pause in the
// arrival, from the set-up on in the hover.
Effect7bPart spirit_of(guest::Rdram rdram, StarSpiritEffectRecord record) {
  return Effect7bPart(rdram, EffectObject(rdram, record.spirit_effect()).data());
}

// A 16-bit counter one further, as it is kept.
int16_t count_on(guest::Field<int16_t> counter) {
  // The parameter is a view of guest memory, so the assignment lands in the record itself although
  // the view is passed by value.
  counter = static_cast<int16_t>(counter + 1);
  return counter;
}

// One step of the bob: the height from the bob's angle, the angle on by its step.
void bob(guest::Rdram rdram, StarSpiritEffectRecord record) {
  const float angle = static_cast<float>(record.hover_counter().get());
  // Sine plus 1 runs from 0 to 2, so the height stays between hover_y and hover_y + 4. At the
  // starting angle of 270 it is exactly hover_y, where the rise was heading, so the bob joins on
  // without a visible jump.
  record.pos_y() = record.hover_y() + kBobHalfHeight * (call::sine_degrees(rdram, angle) + 1.0f);
  // Wrapping keeps the angle small enough for the 16-bit field, and the step is a whole number, so
  // truncating loses nothing: 358 + 8 = 366 is kept as 6. A full bob takes 45 calls.
  record.hover_counter() = static_cast<int16_t>(guest::trunc_w(call::wrap_angle_360(rdram, angle + kBobStep)));
}

// x and z come from the target and only the height from pos_y, because the hover's set-up never
// fills pos_x and pos_z.
void place_spirit(guest::Rdram rdram, StarSpiritEffectRecord record) {
  const Effect7bPart spirit = spirit_of(rdram, record);
  spirit.x() = record.target_x().get();
  spirit.y() = record.pos_y().get();
  spirit.z() = record.target_z().get();
}

// Runs one phase per call. A phase that ends resets phase_timer for the next one, which starts on
// the following call, but spin and hover modes set here already count in the same call's
// hover_step and spin_step.
void phase_step(guest::Rdram rdram, StarSpiritEffectRecord record) {
  switch (record.phase()) {
    case kSpiritTravel: {
      // The elapsed calls before the count: the travel never writes the target itself.
      const int32_t elapsed = record.phase_timer(), duration = record.travel_frames();
      // The height eases out while x and z move evenly, so the carrier flies a curve, with most of
      // the height change early on.
      record.pos_y() = call::update_lerp(rdram, kCubicOut, record.start_y(), record.target_y(), elapsed, duration);
      record.pos_x() = call::update_lerp(rdram, kLinear, record.start_x(), record.target_x(), elapsed, duration);
      record.pos_z() = call::update_lerp(rdram, kLinear, record.start_z(), record.target_z(), elapsed, duration);
      const Effect83Part carrier = carrier_of(rdram, record);
      carrier.x() = record.pos_x().get();
      carrier.y() = record.pos_y().get();
      carrier.z() = record.pos_z().get();
      // Counted after the curves are read: a travel of 40 calls uses elapsed 0 to 39 and ends on
      // the 40th.
      if (count_on(record.phase_timer()) >= duration) {
        record.phase() = kSpiritFirstPause;
        record.phase_timer() = 0;
      }
      break;
    }
    case kSpiritFirstPause:
      if (count_on(record.phase_timer()) >= kPauseCalls) {
        record.phase() = kSpiritSecondPause;
        record.phase_timer() = 0;
        // The carrier's own next phase, from its beginning.
        const Effect83Part carrier = carrier_of(rdram, record);
        carrier.state() = kKeyedRise;
        carrier.tick() = 0;
      }
      break;
    case kSpiritSecondPause:
      if (count_on(record.phase_timer()) >= kPauseCalls) {
        // The effect must be stored before spirit_of is called, since that finds the spirit
        // through this field.
        record.spirit_effect() = effects::spawn_effect_7b(rdram, kSpiritKind, record.target_x(), record.target_y(),
                                                          record.target_z(), kEffectScale, kNoTimeLimit);
        const Effect7bPart spirit = spirit_of(rdram, record);
        spirit.variant() = static_cast<uint8_t>(record.image_index());
        spirit.tilt() = 0.0f;
        record.shadow_id() =
            call::create_shadow_type(rdram, kShadowKind, record.target_x(), record.shadow_y(), record.target_z());
        record.phase() = kSpiritSlowDown;
        record.phase_timer() = 0;
        // spin_step still runs in this call and adds the first 36 degrees, so the spirit's first
        // heading is 36, not 0.
        record.spin_angle() = 0.0f;
        record.spin_mode() = kSpiritFreeSpin;
        record.spin_speed() = kSpinStart;
      }
      break;
    case kSpiritSlowDown:
      record.spin_speed() =
          call::update_lerp(rdram, kLinear, kSpinStart, kSpinEnd, record.phase_timer(), kSlowDownCalls);
      // On the 120th call the heading passes from free spin to the rise. hover_step follows at
      // once with elapsed 0 and writes spin_from back as the angle, so the heading holds still for
      // this one call.
      if (count_on(record.phase_timer()) >= kSlowDownCalls) {
        record.spin_mode() = kSpiritRiseTurn;
        record.hover_counter() = 0;
        record.hover_mode() = kSpiritRising;
        record.signal() = kSpiritSignalRising;
        record.phase() = kSpiritSettled;
        record.phase_timer() = 0;
        // Kept before hover_step starts to overwrite spin_angle; the turn needs a fixed start for
        // all of its 120 calls.
        record.spin_from() = record.spin_angle().get();
      }
      break;
    default:  // settled, or a phase past the table: nothing
      break;
  }
}

void hover_step(guest::Rdram rdram, StarSpiritEffectRecord record) {
  if (record.hover_mode() == kSpiritRising) {
    // hover_counter counts calls during the rise and holds degrees during the bob, so its restart
    // at 270 and the change of hover_mode belong together. Otherwise the count of 120 would be
    // taken for an angle.
    const int32_t elapsed = record.hover_counter();
    record.spin_angle() =
        call::update_lerp(rdram, kQuadraticOut, record.spin_from(), kRiseHeading, elapsed, kRiseCalls);
    record.pos_y() = call::update_lerp(rdram, kCosineBlend, record.target_y(), record.hover_y(), elapsed, kRiseCalls);
    if (count_on(record.hover_counter()) >= kRiseCalls) {
      record.hover_counter() = kBobStart;
      record.hover_mode() = kSpiritBobbing;
      record.signal() = kSpiritSignalBobbing;
    }
  } else if (record.hover_mode() == kSpiritBobbing) {
    bob(rdram, record);
    const PlayerRecord player = player_record(rdram);
    const float distance = call::spatial_distance(rdram, player.pos_x(), player.pos_y() + kPlayerEyeHeight,
                                                  player.pos_z(), record.pos_x(), record.pos_y(), record.pos_z());
    // A distance of exactly 30 counts as near. The signal is not taken back when the player walks
    // away again.
    if (!(distance > kNearDistance))
      record.signal() = kSpiritSignalPlayerNear;
  }
}

void spin_step(guest::Rdram rdram, StarSpiritEffectRecord record) {
  if (record.spin_mode() == kSpiritFreeSpin)
    record.spin_angle() = call::wrap_angle_360(rdram, record.spin_angle() + record.spin_speed());
  // Without a spin mode there is no spirit effect yet, so nothing may be written through
  // spirit_of. kSpiritRiseTurn stays set after the rise, which is what keeps the bobbing height
  // reaching the effect.
  if (record.spin_mode() == kSpiritFreeSpin || record.spin_mode() == kSpiritRiseTurn) {
    spirit_of(rdram, record).heading() = record.spin_angle().get();
    place_spirit(rdram, record);
  }
}

}  // namespace star_spirit_motion

// The order matters: phase_step sets the modes, hover_step works out height and heading from them,
// and spin_step copies both to the effect. It returns blocked on every path, so the motion never
// finishes by itself.
int32_t StarSpiritEffectFunc3(guest::Rdram rdram, const StarSpiritArrivalCopy&, ScriptInstance script, bool) {
  using namespace star_spirit_motion;
  const StarSpiritEffectRecord record = record_of(rdram, script);
  if (record.is_null())
    return kScriptBlocked;
  phase_step(rdram, record);
  hover_step(rdram, record);
  spin_step(rdram, record);
  return kScriptBlocked;
}

int32_t StarSpiritEffectHover(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  using namespace star_spirit_motion;
  const StarSpiritEffectRecord record = record_of(rdram, script);
  if (record.is_null())
    return kScriptBlocked;
  bob(rdram, record);
  const PlayerRecord player = player_record(rdram);
  // Only x and z are compared here, so the player's height makes no difference, unlike in the
  // arrival's test.
  if (call::planar_distance(rdram, player.pos_x(), player.pos_z(), record.target_x(), record.target_z()) <=
      kNearDistance)
    record.signal() = kSpiritSignalPlayerNear;
  place_spirit(rdram, record);
  return kScriptBlocked;
}

}  // namespace game
