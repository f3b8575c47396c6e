// The effect ring sent to the partner.

#include "room_shared_3/effect_ring.h"

#include <bit>

#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "game_data/camera.h"
#include "game_data/effect_spawn.h"
#include "game_data/effects.h"
#include "game_data/entities.h"
#include "game_data/npc_record.h"
#include "guest/frame.h"
#include "script_interpreter/native.h"

namespace game {

namespace effect_ring {

// Runs a ring of sparks over many script calls. The first call allocates a record, keeps its
// address in the script's owned block and spawns the sparks at the entity of argument 0. Every
// call then runs two independent phase machines over that record: the ring's sets the sparks'
// offsets on a circle, and the travel's adds a growing share of the way to the partner. The
// offsets are then copied into the live effects' data, until the ring's last phase asks the sparks
// to end and lets the script go on.
constexpr int32_t kPartnerNpcId = -4;
constexpr guest::addr_t kRecordSize = EffectRingRecord::kSize;
constexpr float kSparkHeight = 12.5f;
constexpr float kFullRadius = 50.0f;
constexpr int32_t kSparkKind = 0;
constexpr int32_t kSparkLasting = -1;                              // lives until it is asked to end
constexpr int32_t kSparkFifthWord = std::bit_cast<int32_t>(1.0f);  // 1.0, which the effect does not read
constexpr int32_t kEaseOutCubic = 5, kEaseInQuadratic = 1;
// The timer passed to the easing starts at 0, so reaching 20 of 20 takes 21 calls. That is why the
// opening and travelling counts are one higher than this.
constexpr int32_t kEaseCalls = 20;
constexpr int32_t kOpeningCalls = 21;  // the ring timer at which the circle is full
constexpr int32_t kHoldingCalls = 16;  // then held; lingering starts at kLingerStart
constexpr int32_t kLingerStart = 15;
constexpr int32_t kLingerEnd = 31;
constexpr int32_t kWaitingCalls = 16;  // before the sparks start towards the partner
// Opening plus holding (21 + 16) and waiting plus travelling (16 + 21) both make 37 calls. The
// travel relies on this, since it needs the circle rewritten on each of its calls; change these
// counts together.
constexpr int32_t kTravellingCalls = 21;

// A float on the guest stack, for the services that write through a pointer.
guest::Field<float> stack_float(guest::Rdram rdram, guest::Frame& frame) {
  // The space belongs to the caller's frame, so the field may be used only while that frame lives.
  return guest::Field<float>(rdram, frame.bytes(sizeof(float)));
}

// The camera's horizontal axis, from its yaw.
struct Axis {
  float sine, cosine;
};

// Writes the spark's point on the circle of `radius` about the entity: across the view
// into x and z, up into the field `vertical` (set to 0 first).
void circle_point(guest::Rdram rdram, const Axis& axis, float radius, float heading, guest::Field<float> x,
                  guest::Field<float> vertical, guest::Field<float> z) {
  guest::Frame frame(rdram);
  const guest::Field<float> side = stack_float(rdram, frame);
  // Both coordinates start at 0 because the call moves the point it is given in place; an old
  // value left there would shift the centre of the circle.
  side = 0.0f;
  vertical = 0.0f;
  call::move_point_by_heading(rdram, side.address(), vertical.address(), radius, heading);
  // Turns the sideways distance into world x and z along the camera's axis. With sine 0 and cosine
  // 1 a side of 50 gives x 50 and z 0; with sine 1 and cosine 0 it gives x 0 and z 50.
  x = side * axis.cosine;
  z = side * axis.sine;
}

void place_on_circle(guest::Rdram rdram, const EffectRingRecord& ring, const EffectRingHeadings& headings,
                     const Axis& axis, float radius) {
  // Overwrites all three offsets of each spark, which also discards any travel share added on the
  // call before.
  for (int32_t i = 0; i < EffectRingRecord::kSparks; ++i)
    circle_point(rdram, axis, radius, headings.heading(i), ring.offset_x(i), ring.offset_y(i), ring.offset_z(i));
}

void start(guest::Rdram rdram, ScriptInstance script, const EffectRingHeadings& headings, const Axis& axis,
           const NpcRecord& partner) {
  const EffectRingRecord ring(rdram, call::general_heap_alloc(rdram, kRecordSize));
  // Later calls find the record only through this word, so it must be set before the first call
  // goes on to the common steps.
  script.ownedBlock() = ring.address();
  ScriptArgs args(script);
  const Entity entity = call::entity_lookup(rdram, args.next_int());
  ring.entity() = entity.address();
  for (int32_t i = 0; i < EffectRingRecord::kSparks; ++i) {
    ring.sparks(i) = effects::spawn_effect_51(rdram, kSparkKind, entity.pos().x(), entity.pos().y() + kSparkHeight,
                                              entity.pos().z(), kSparkFifthWord, kSparkLasting);
    ring.offset_x(i) = 0.0f;
    ring.offset_y(i) = 0.0f;
    ring.offset_z(i) = 0.0f;
    ring.travel_x(i) = 0.0f;
    ring.travel_y(i) = 0.0f;
    ring.travel_z(i) = 0.0f;
  }
  // Both machines start in phase 0 with their timers at 0; the same call already takes the first
  // step of each.
  ring.ring_phase() = 0;
  ring.travel_phase() = 0;
  ring.ring_timer() = 0;
  ring.travel_timer() = 0;
  for (int32_t i = 0; i < EffectRingRecord::kSparks; ++i) {
    guest::Frame frame(rdram);
    const guest::Field<float> x = stack_float(rdram, frame), z = stack_float(rdram, frame);
    // Here travel_y serves as scratch space for the point's height on the circle; line by line
    // below it is read once more and replaced by the real travel.
    circle_point(rdram, axis, kFullRadius, headings.heading(i), x, ring.travel_y(i), z);
    // The travel runs from the spark's place on the full circle to the partner, measured once with
    // the first call's positions and camera axis. It isn't updated if either of them moves later.
    ring.travel_x(i) = partner.pos().x() - (entity.pos().x() + x);
    ring.travel_y(i) = partner.pos().y() - (entity.pos().y() + ring.travel_y(i));
    ring.travel_z(i) = partner.pos().z() - (entity.pos().z() + z);
  }
}

// The circle's step; false once the sparks have been asked to end.
bool ring_step(guest::Rdram rdram, const EffectRingRecord& ring, const EffectRingHeadings& headings, const Axis& axis) {
  switch (ring.ring_phase()) {
    case 0:
      // The radius is taken before the timer is raised, so the first call draws radius 0 and the
      // 21st the full 50.
      place_on_circle(rdram, ring, headings, axis,
                      call::update_lerp(rdram, kEaseOutCubic, 0.0f, kFullRadius, ring.ring_timer(), kEaseCalls));
      if ((ring.ring_timer() += 1) >= kOpeningCalls) {
        ring.ring_phase() = 1;
        ring.ring_timer() = 0;
      }
      return true;
    case 1:
      place_on_circle(rdram, ring, headings, axis, kFullRadius);
      if ((ring.ring_timer() += 1) >= kHoldingCalls) {
        // Lingering counts on from 15 rather than 0: the timer reads 16 on its first call and 31
        // on its sixteenth, which ends the ring on call 53. The offsets aren't rewritten in this
        // phase, so the sparks stay where the travel left them.
        ring.ring_timer() = kLingerStart;
        ring.ring_phase() = 2;
      }
      return true;
    case 2:
      if ((ring.ring_timer() += 1) >= kLingerEnd) {
        for (int32_t i = 0; i < EffectRingRecord::kSparks; ++i)
          EffectObject(rdram, ring.sparks(i)).flags() |= kEffectEndRequest;
        // False makes the root return before it touches the sparks' data again.
        return false;
      }
      return true;
    default:
      return true;
  }
}

// Waits through calls 1 to 16, travels on calls 17 to 37 and then leaves the offsets alone. It
// must run after the ring's step, which supplies the circle point it adds to.
void travel_step(guest::Rdram rdram, const EffectRingRecord& ring) {
  switch (ring.travel_phase()) {
    case 0:
      if ((ring.travel_timer() += 1) >= kWaitingCalls) {
        ring.travel_phase() = 1;
        ring.travel_timer() = 0;
      }
      return;
    case 1:
      for (int32_t i = 0; i < EffectRingRecord::kSparks; ++i) {
        const auto share = [&](float travel) {
          return call::update_lerp(rdram, kEaseInQuadratic, 0.0f, travel, ring.travel_timer(), kEaseCalls);
        };
        // The share is the whole distance covered so far, not one call's increment. Adding it is
        // right only because the ring's step has just reset the offset to the circle; otherwise
        // the shares would pile up. At timer 20 the full travel is added.
        ring.offset_x(i) += share(ring.travel_x(i));
        ring.offset_y(i) += share(ring.travel_y(i));
        ring.offset_z(i) += share(ring.travel_z(i));
      }
      if ((ring.travel_timer() += 1) >= kTravellingCalls) {
        ring.travel_phase() = 2;
        ring.travel_timer() = 0;
      }
      return;
    default:
      return;
  }
}

}  // namespace effect_ring

using namespace effect_ring;

int32_t SendEffectRingToPartner(guest::Rdram rdram, const EffectRingCopy& copy, ScriptInstance script,
                                bool isInitialCall) {
  const EffectRingHeadings headings(rdram, copy.headings);
  const NpcRecord partner = call::find_npc_by_id_or_null(rdram, kPartnerNpcId);
  Axis axis{};
  {
    // The block gives the stack space back once both values are copied into the axis. The yaw is
    // read on each call, so the circle keeps facing the camera while it is being placed.
    guest::Frame frame(rdram);
    const guest::Field<float> sine = stack_float(rdram, frame), cosine = stack_float(rdram, frame);
    call::sincos_degrees(rdram, current_camera_yaw(rdram), sine.address(), cosine.address());
    axis = {sine, cosine};
  }
  if (isInitialCall)
    start(rdram, script, headings, axis, partner);
  // Read back from the script on the first call too, after the start has stored it.
  const EffectRingRecord ring(rdram, script.ownedBlock());
  if (!ring_step(rdram, ring, headings, axis))
    return kScriptDoneGoOn;
  travel_step(rdram, ring);
  for (int32_t i = 0; i < EffectRingRecord::kSparks; ++i) {
    const RingSparkData data(rdram, EffectObject(rdram, ring.sparks(i)).data());
    data.offset_x() = ring.offset_x(i);
    data.offset_y() = ring.offset_y(i);
    data.offset_z() = ring.offset_z(i);
  }
  return kScriptBlocked;
}

}  // namespace game
