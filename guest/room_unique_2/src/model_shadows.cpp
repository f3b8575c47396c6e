// The omo rooms' shadows that follow models.

#include "model_shadows.h"

#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "game_data/models.h"
#include "game_data/shadows.h"
#include "guest/frame.h"
#include "script_interpreter/native.h"

namespace game {

namespace omo_model_shadows {

// Keeps one ground shadow under each model in a room's table. The first call creates the shadows
// and stores their ids in a heap list held in script word 0; that same call and each later one
// then move them to the ground under the models' current centres.
constexpr float kCreationDrop = 100.0f, kGroundDepth = 1000.0f;

Model model(guest::Rdram rdram, const ModelShadowRoom& room, int32_t i) {
  const int32_t id = guest::load<int32_t>(rdram, room.model_ids + 4 * static_cast<uint32_t>(i));
  return call::model_lookup(rdram, call::model_index_for_id(rdram, id));
}
// Returns a reference into guest memory, so creation writes an id through it and the per-frame
// loop reads it back; entry 3 lies 12 bytes in.
guest::Field<int32_t> shadow_id(guest::Rdram rdram, guest::addr_t list, int32_t i) {
  return guest::Field<int32_t>(rdram, list + 4 * static_cast<uint32_t>(i));
}

}  // namespace omo_model_shadows

int32_t follow_models_with_shadows(guest::Rdram rdram, ScriptInstance script, bool isInitialCall,
                                   const ModelShadowRoom& room) {
  using namespace omo_model_shadows;
  if (isInitialCall) {
    const guest::addr_t list = call::game_alloc(rdram, 4 * static_cast<uint32_t>(room.shadows));
    script.scratch(0) = list;
    for (int32_t i = 0; i < room.shadows; ++i) {
      const Model m = model(rdram, room, i);
      // The height 100 below the centre is provisional: the loop below repositions the shadow in
      // this same call.
      shadow_id(rdram, list, i) = call::create_shadow_type(rdram, room.shadow_kind, m.center().x(),
                                                           m.center().y() - kCreationDrop, m.center().z());
    }
  }
  // The ground search takes guest addresses, so its in-out values need guest stack space, not host
  // locals.
  guest::Frame frame(rdram);
  const auto point = frame.alloc<Vec3f>(), tilt = frame.alloc<Vec3f>();
  const guest::Field<float> depth(rdram, frame.bytes(4));
  for (int32_t i = 0; i < room.shadows; ++i) {
    const Shadow shadow = call::shadow_lookup(rdram, shadow_id(rdram, script.scratch(0), i));
    const Model m = model(rdram, room, i);
    point.set(m.center());
    // Reset for each shadow, because the search gets this word's address and may leave the
    // previous model's result there.
    depth = kGroundDepth;
    call::shadow_find_ground(rdram, point.x().address(), point.y().address(), point.z().address(),
                             tilt.x().address(), tilt.z().address(), depth.address());
    call::shadow_scale_by_height(rdram, shadow, depth);
    shadow.rotation().y() = 0.0f;
    shadow.pos().set(point);
    shadow.rotation().x() = tilt.x().get();
    shadow.rotation().z() = tilt.z().get();
    // Must follow shadow_scale_by_height and relies on it setting the scale afresh; otherwise
    // spread would compound every frame.
    shadow.scale().x() = shadow.scale().x() * room.spread;
    shadow.scale().z() = shadow.scale().z() * room.spread;
  }
  return kScriptBlocked;
}

}  // namespace game
