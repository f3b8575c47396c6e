// Shadows frame by frame: the step over the table, an entity's shadow following it
// over the ground, and the draw set-up of a shadow's model.

#include "calls/entities_models.h"
#include "entities_models/animators.h"
#include "entities_models/entity_models.h"
#include "entities_models/shadows.h"
#include "game_data/camera.h"
#include "game_data/display_list.h"
#include "game_data/entities.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "guest/resident_sections.h"

namespace game {

namespace {

// Must equal the reach shadow_find_ground stores as its distance before casting, since a miss is
// recognised by an exact compare with this value.
constexpr float kNoGround = 32767.0f;
constexpr float kFixedShadowSize = 212.5f;
constexpr uint8_t kEntityShadowAlpha = 128, kEntityShadowDarkAlpha = 160;
// Colour 0 in both cycles; alpha = the texel's alpha times the primitive alpha.
constexpr uint64_t kShadowCombine = 0xFFB3FFFF2FFFFFull;

// On a miss y is still the entity's own height, pitch and roll are 0 and distance is kNoGround.
struct GroundProbe {
  float y, pitch, roll, distance;
  bool hit;
};

// Casts the shadow ray straight down from the entity's position.
GroundProbe probe_ground(guest::Rdram rdram, Entity entity) {
  // The ray routine takes guest addresses, so its arguments live in a guest stack frame. The
  // position is copied there because a hit overwrites y, which must not move the entity.
  guest::Frame frame(rdram);
  const Vec3f at = frame.alloc<Vec3f>();
  const guest::addr_t pitch = frame.bytes(4), roll = frame.bytes(4), distance = frame.bytes(4);
  at.set(entity.pos());
  const int32_t hit =
      call::shadow_find_ground(rdram, at.x().address(), at.y().address(), at.z().address(), pitch, roll, distance);
  return {at.y(), guest::load<float>(rdram, pitch), guest::load<float>(rdram, roll),
          guest::load<float>(rdram, distance), hit != 0};
}

}  // namespace

void shadows_step_all(guest::Rdram rdram) {
  data::shadow_step_count(rdram) = 0;
  for (int32_t slot = 0; slot < kShadowSlots; ++slot) {
    const Shadow shadow = call::shadow_lookup(rdram, slot);
    if (shadow.is_null())
      continue;
    // Suspended shadows are counted too, though they get no transform and no model tick.
    data::shadow_step_count(rdram) += 1;
    if ((shadow.flags() & kShadowSuspended) != 0)
      continue;
    if ((shadow.flags() & kShadowFacesCamera) != 0)
      shadow.rotation().y() = -cameras(rdram, data::current_camera_id(rdram)).yaw();
    call::shadow_update_transform(rdram, shadow);
    // The model field is an animator id or an entity model id by this flag; shadow_destroy makes
    // the same choice.
    if ((shadow.flags() & kShadowAnimatorModel) != 0)
      call::update_model_animator(rdram, shadow.model());
    else
      call::entity_model_tick(rdram, shadow.model());
    // Tested after the model's tick, so a shadow marked free gets one more update before its slot
    // is emptied.
    if ((shadow.flags() & kShadowFree) != 0)
      call::shadow_destroy(rdram, slot);
  }
}
GUEST_FUNCTION(guest::kSection2, 0x8010FA98, shadows_step_all)

void entity_shadow_follow(guest::Rdram rdram, Entity entity) {
  const Shadow shadow = call::shadow_lookup(rdram, entity.shadow_index());
  if (shadow.is_null()) {
    entity.ground_height() = 0.0f;
    return;
  }
  if (entity.alpha() < 255)
    shadow.alpha() = static_cast<uint8_t>(entity.alpha() >> 1);
  else
    shadow.alpha() = (shadow.flags() & kShadowDark) != 0 ? kEntityShadowDarkAlpha : kEntityShadowAlpha;
  // The alpha is already set by now. Placement runs on each call for a following entity, and once,
  // by the flag cleared here, for another.
  if ((entity.flags() & kEntityShadowFollows) == 0) {
    if ((shadow.flags() & kShadowPlaceOnce) == 0)
      return;
    shadow.flags() &= ~kShadowPlaceOnce;
  }

  GroundProbe ground = probe_ground(rdram, entity);
  // A miss becomes distance 0, which the hiding test at the end reads as no ground below.
  if (!ground.hit && ground.distance == kNoGround)
    ground.distance = 0.0f;
  if ((shadow.flags() & kShadowFixedSize) != 0) {
    shadow.scale().x() = static_cast<float>(entity.box_size_x()) / kFixedShadowSize;
    shadow.scale().z() = static_cast<float>(entity.box_size_z()) / kFixedShadowSize;
  } else {
    // The divisor is linear in the height: a distance of 300 gives (2 + offset) * scale.
    const float f = static_cast<float>(
        (static_cast<double>(ground.distance / 150.0f) + data::entity_shadow_distance_offset(rdram)) *
        data::entity_shadow_distance_scale(rdram));
    shadow.scale().x() = static_cast<float>(entity.box_size_x()) / f * entity.scale().x();
    shadow.scale().z() = static_cast<float>(entity.box_size_z()) / f * entity.scale().z();
  }
  shadow.pos().set(entity.pos().x(), ground.y, entity.pos().z());
  entity.ground_height() = ground.y;
  shadow.rotation().set(ground.pitch, entity.rotation().y(), ground.roll);
  // Ground above the entity lifts it to 10 units over that ground and suspends the shadow, so
  // shadows_step_all leaves the old transform until a later call finds the ground at or below the
  // entity.
  if (ground.y > entity.pos().y()) {
    shadow.flags() |= kShadowSuspended;
    entity.pos().y() = ground.y + 10.0f;
  } else {
    shadow.flags() &= ~kShadowSuspended;
  }
  // The entity's bit is merged in unshifted, so the two hidden masks have to name the same bit.
  shadow.flags() = (shadow.flags() & ~kShadowHidden) | (entity.flags() & kEntityHidden);
  if ((entity.flags() & kEntityShadowOnGround) == 0 && ground.distance == 0.0f)
    shadow.flags() |= kShadowHidden;
}
GUEST_FUNCTION(guest::kSection2, 0x80112344, entity_shadow_follow)

int32_t entity_ground_distance(guest::Rdram rdram, Entity entity) {
  // Truncated toward zero, so 12.9 gives 12; a miss also returns 0.
  const int32_t d = guest::trunc_w(probe_ground(rdram, entity).distance);
  return d == 32767 ? 0 : d;
}
GUEST_FUNCTION(guest::kSection2, 0x80112B20, entity_ground_distance)

void shadow_gfx_setup(guest::Rdram rdram, uint32_t alpha) {
  gfx_append(rdram, gbi::set_combine(kShadowCombine));
  gfx_append(rdram, gbi::set_prim_color(alpha & 0xFF));
}
GUEST_FUNCTION(guest::kSection2, 0x8010FE68, shadow_gfx_setup)

}  // namespace game
