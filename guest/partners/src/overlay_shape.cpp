// The entity whirl every partner overlay with one runs: the partner circles the entity
// that caught it, closing to a radius of about 20 while it bobs up, then is let go and
// settles back into its follow.

#include "overlay_shape.h"

#include <cmath>

#include "guest/frame.h"

namespace game::partners {

namespace {

// Each frame runs either the plain follow or a step of the whirl, chosen by
// data::partner_whirl_entity: zero means follow, anything else drives the state machine kept in
// the overlay's whirl record. The states go idle, circling, release, settle and back to idle,
// where the entity word is cleared. The NPC's flags are saved as the circling begins and come back
// through the release state or through end_whirl.
constexpr float kTurnRadians = 6.28318f;
constexpr int32_t kCirclingFrames = 120, kSettleFrames = 30;
constexpr float kFirstStep = 6.0f, kMostStep = 40.0f, kFirstPhase = 50.0f, kLastPhase = 150.0f;
constexpr float kOuterRadius = 20.0f, kInnerRadius = 19.0f;
constexpr uint32_t kWhirlSetFlags = 0x40148, kWhirlClearFlags = 0x200;

// Radius and angle are measured from the entity to the partner, so the circle starts where the
// partner was caught. The flags are saved before the whirl's own bits go in.
void begin(guest::Rdram rdram, PartnerWhirlState whirl, NpcRecord npc, Entity entity) {
  whirl.state() = PartnerWhirlState::kCircling;
  whirl.saved_flags() = npc.flags().get();
  whirl.radius() =
      std::fabs(call::planar_distance(rdram, npc.pos().x(), npc.pos().z(), entity.pos().x(), entity.pos().z()));
  whirl.angle() = call::angle_to_point(rdram, entity.pos().x(), entity.pos().z(), npc.pos().x(), npc.pos().z());
  whirl.timer() = kCirclingFrames;
  whirl.step() = kFirstStep;
  whirl.phase() = kFirstPhase;
  npc.flags() = (npc.flags() | kWhirlSetFlags) & ~kWhirlClearFlags;
}

void circle(guest::Rdram rdram, const OverlayShape& shape, PartnerWhirlState whirl, NpcRecord npc, Entity entity) {
  float sine = 0.0f, cosine = 0.0f;
  {
    guest::Frame frame(rdram);
    const guest::addr_t out = frame.bytes(8);
    call::sincos_radians(rdram, whirl.angle() * kTurnRadians / 360.0f, out, out + 4);
    sine = guest::load<float>(rdram, out);
    cosine = guest::load<float>(rdram, out + 4);
  }
  npc.pos().x() = entity.pos().x() + sine * whirl.radius();
  npc.pos().z() = entity.pos().z() - cosine * whirl.radius();
  whirl.angle() = call::wrap_angle_360(rdram, whirl.angle() - whirl.step());
  // Between 19 and 20 the radius rests; outside it moves by 1 a frame, so a partner caught at 50
  // is at 20 after 30 frames.
  if (whirl.radius() > kOuterRadius)
    whirl.radius() -= 1.0f;
  else if (whirl.radius() < kInnerRadius)
    whirl.radius() += 1.0f;
  // The phase goes up from 50 by 3 a frame and stops at 150 on the 34th, so the rise starts near
  // 2.3, peaks near 3 and then stays at 1.5 a frame.
  const float rise = call::sine_radians(rdram, kTurnRadians * whirl.phase() / 360.0f) * 3.0f;
  whirl.phase() += 3.0f;
  if (whirl.phase() > kLastPhase)
    whirl.phase() = kLastPhase;
  npc.pos().y() += rise;
  npc.drawn_yaw() = call::wrap_angle_360(rdram, 360.0f - whirl.angle());
  whirl.step() = static_cast<float>(whirl.step() + guest::load<double>(rdram, shape.step_increment));
  if (whirl.step() > kMostStep)
    whirl.step() = kMostStep;
  whirl.timer() -= 1;
  if (whirl.timer() == 0)
    whirl.state() = PartnerWhirlState::kRelease;
}

}  // namespace

void whirl_or_follow(guest::Rdram rdram, const OverlayShape& shape, NpcRecord npc) {
  const uint32_t caught = data::partner_whirl_entity(rdram);
  if (caught == 0) {
    follow_step(rdram, shape.follow, npc);
    return;
  }
  const Entity entity(rdram, caught);
  const PartnerWhirlState whirl = whirl_record(rdram, shape);
  switch (whirl.state()) {
    case PartnerWhirlState::kIdle:
      begin(rdram, whirl, npc, entity);
      circle(rdram, shape, whirl, npc, entity);
      break;
    case PartnerWhirlState::kCircling:
      circle(rdram, shape, whirl, npc, entity);
      break;
    case PartnerWhirlState::kRelease:
      // This frame neither circles nor follows; the flags are back before the first follow step of
      // the settle state.
      npc.flags() = whirl.saved_flags().get();
      whirl.timer() = kSettleFrames;
      whirl.state() = PartnerWhirlState::kSettle;
      break;
    case PartnerWhirlState::kSettle:
      follow_step(rdram, shape.follow, npc);
      whirl.timer() -= 1;
      if (whirl.timer() == 0) {
        whirl.timer() = 0;
        whirl.state() = PartnerWhirlState::kIdle;
        // Clearing the word last keeps the 30 settling frames in this state machine; the next
        // frame takes the plain follow.
        data::partner_whirl_entity(rdram) = 0;
      }
      break;
    default:
      break;
  }
}

void end_whirl(guest::Rdram rdram, const OverlayShape& shape, NpcRecord npc) {
  // With no entity caught, the saved flags are left from an earlier whirl and would overwrite the
  // NPC's present ones.
  if (data::partner_whirl_entity(rdram) == 0)
    return;
  const PartnerWhirlState whirl = whirl_record(rdram, shape);
  npc.flags() = whirl.saved_flags().get();
  data::partner_whirl_entity(rdram) = 0;
  whirl.state() = PartnerWhirlState::kIdle;
  call::partner_reset_follow_trail(rdram, npc);
}

}  // namespace game::partners
