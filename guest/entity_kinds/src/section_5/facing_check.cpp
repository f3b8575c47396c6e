// The front-facing inspection test.

#include "entity_kinds/facing_check.h"

#include <cmath>

#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "entities_models/entity_update.h"
#include "game_data/player_record.h"

namespace game {

// Makes an entity inspectable while the player is in front of it, not standing on it and not in
// the carry pose, and marks its script when the inspect icon and interact contact coincide;
// otherwise it clears the inspectable flag and the player's target.
void entity_check_facing_interaction(guest::Rdram rdram, Entity entity) {
  const PlayerRecord player = player_record(rdram);
  const float front = call::wrap_angle_360(rdram, 180.0f - entity.rotation().y());
  const float toward = call::wrap_angle_360(
      rdram, call::angle_to_point(rdram, entity.pos().x(), entity.pos().z(), player.pos_x(), player.pos_z()));
  const float diff = std::fabs(front - toward);
  const bool pose_a = (player.flags2() & PlayerRecord::kCarryPoseA) != 0;
  const bool on_top = (entity.contact_set() & kEntityContactFloor) != 0;
  // Headings wrap, so a difference near 360 is also in front: 355 against 5 gives 350, really 10
  // degrees.
  if (!pose_a && !on_top && (diff <= kFacingHalfAngle || diff >= 360.0f - kFacingHalfAngle)) {
    entity.flags() = entity.flags() | kEntityInspectable;
    if ((player.flags2() & PlayerRecord::kInspectIconOn) != 0 && (entity.contact_set() & kEntityContactInteract) != 0)
      call::entity_mark_if_bound(rdram, entity);
    return;
  }
  entity.flags() = entity.flags() & ~kEntityInspectable;
  player.interact_target() = -1;
}
GUEST_FUNCTION(guest::kSection5, 0x802E9050, entity_check_facing_interaction)

}  // namespace game
