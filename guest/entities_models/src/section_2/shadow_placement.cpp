// The shadows entities ask for, and the rules that shrink a shadow as its owner rises
// above the ground.

#include <algorithm>
#include <array>

#include "calls/entities_models.h"
#include "entities_models/entity_update.h"
#include "entities_models/shadows.h"
#include "game_data/entities.h"
#include "game_data/game_status.h"
#include "game_data/player_record.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

// A scale that shrinks with the height: base - height / divisor (the division in single
// precision, the subtraction in double), 0.01 below the floor.
float shadow_height_scale(double base, float height, float divisor, double floor) {
  const float scale = static_cast<float>(base - static_cast<double>(height / divisor));
  return floor > static_cast<double>(scale) ? 0.01f : scale;
}

// The player's poses whose shadow is stretched.
constexpr std::array<uint32_t, 4> kStretchedShadowPoses = {0xC0018, 0xC0019, 0xC001A, 0xD0008};

}  // namespace

void shadow_scale_by_height(guest::Rdram rdram, Shadow shadow, float height) {
  const bool battle = game_status(rdram).in_battle() != 0;
  const float scale = shadow_height_scale(battle ? data::shadow_battle_base(rdram) : data::shadow_field_base(rdram),
                                          height, battle ? 3600.0f : 2600.0f, data::shadow_floor(rdram));
  shadow.scale().x() = scale;
  shadow.scale().z() = scale;
}
GUEST_FUNCTION(guest::kSection2, 0x8011285C, shadow_scale_by_height)

void shadow_scale_for_player(guest::Rdram rdram, Shadow shadow, float height) {
  if (game_status(rdram).in_battle() != 0) {
    shadow.scale().x() = shadow_height_scale(0.12, height, 3600.0f, data::player_shadow_floor(rdram));
  } else if (std::ranges::find(kStretchedShadowPoses, player_record(rdram).anim_id().get()) !=
             kStretchedShadowPoses.end()) {
    shadow.scale().x() = shadow_height_scale(0.26, height, 2600.0f, data::player_pose_shadow_floor(rdram));
    shadow.scale().z() = shadow_height_scale(0.13, height, 2600.0f, data::player_pose_shadow_floor(rdram));
    return;
  } else {
    shadow.scale().x() = shadow_height_scale(0.16, height, 3600.0f, data::player_shadow_floor(rdram));
  }
  shadow.scale().z() = shadow.scale().x();
}
GUEST_FUNCTION(guest::kSection2, 0x801129D4, shadow_scale_for_player)

// Blueprint flag 0x200 picks the fixed-size kinds, 0x800 the round blueprint; the new
// shadow is placed at its owner's next update and drawn with alpha 160.
int32_t entity_create_shadow(guest::Rdram rdram, Entity entity, float x, float y, float z) {
  const uint16_t flags = entity.blueprint().flags();
  const bool round = (flags & 0x800) != 0;
  const int32_t kind = (flags & 0x200) != 0 ? (round ? 2 : 3) : (round ? 0 : 1);
  const int32_t id = call::create_shadow_type(rdram, kind, x, y, z);
  entity.shadow_index() = static_cast<int16_t>(id);
  call::shadow_lookup(rdram, id).flags() |= kShadowPlaceOnce | kShadowDark;
  return id;
}
GUEST_FUNCTION(guest::kSection2, 0x801121CC, entity_create_shadow)

// An entity without a shadow only takes the flag (no shadow slot is touched).
int32_t SetEntityShadowTracking(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const Entity entity = call::entity_lookup(rdram, data::current_script_entity(rdram));
  if (args.next_int() != 0) {
    entity.flags() |= kEntityShadowFollows;
    if (entity.shadow_index() >= 0)
      call::shadow_lookup(rdram, entity.shadow_index()).flags() |= kShadowPlaceOnce;
  } else {
    entity.flags() &= ~kEntityShadowFollows;
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection2, 0x80111F2C, SetEntityShadowTracking)

}  // namespace game
