// Room tik_s317's ground shadows of two models and its wait on the player's action.

#include "calls/entities_models.h"
#include "game_data/models.h"
#include "game_data/player_record.h"
#include "game_data/shadows.h"
#include "guest/frame.h"
#include "room_unique_1/tik_rooms.h"
#include "script_interpreter/native.h"

namespace game {

namespace tik_s317_shadows {

// The models that cast shadows, each with its shadow id in a word of the script's array.
constexpr int32_t kModels[] = {18, 20};
// The depth is how far below the model's centre a new shadow starts, the reach is how far down the
// ground is searched for, and the spread widens the finished shadow.
constexpr float kShadowDepth = 100.0f, kGroundReach = 1000.0f, kShadowSpread = 4.5f;

Model model_of(guest::Rdram rdram, int32_t id) {
  return call::model_lookup(rdram, call::model_index_for_id(rdram, id));
}

}  // namespace tik_s317_shadows

// This has to run before tik_s317_UpdateModelShadows, which finds its shadows by the ids stored
// here. The script must already have an array with room for two words.
int32_t tik_s317_CreateModelShadows(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace tik_s317_shadows;
  for (uint32_t i = 0; i < 2; ++i) {
    const Model model = model_of(rdram, kModels[i]);
    const int32_t id =
        call::create_shadow_type(rdram, 1, model.center().x(), model.center().y() - kShadowDepth, model.center().z());
    guest::store<int32_t>(rdram, script.arrayAddress() + 4 * i, id);
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kTikS317Section, 0x80240960, tik_s317_CreateModelShadows)

int32_t tik_s317_UpdateModelShadows(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace tik_s317_shadows;
  for (uint32_t i = 0; i < 2; ++i) {
    const Shadow shadow = call::shadow_lookup(rdram, guest::load<int32_t>(rdram, script.arrayAddress() + 4 * i));
    const Model model = model_of(rdram, kModels[i]);
    guest::Frame frame(rdram);
    // The search takes guest addresses and hands its results back through them, so its values need
    // room in guest memory.
    const guest::addr_t at = frame.bytes(24);  // x, y, z, the two tilts, the distance
    guest::store<float>(rdram, at, model.center().x());
    guest::store<float>(rdram, at + 4, model.center().y());
    guest::store<float>(rdram, at + 8, model.center().z());
    // This word goes in as the reach of the search and is read back below as the distance found.
    guest::store<float>(rdram, at + 20, kGroundReach);
    call::shadow_find_ground(rdram, at, at + 4, at + 8, at + 12, at + 16, at + 20);
    // The spread below multiplies the scale that this step leaves, so it has to come after it.
    call::shadow_scale_by_height(rdram, shadow, guest::load<float>(rdram, at + 20));
    // The position is read back from the block because the search may have moved it from the
    // model's centre to the ground.
    shadow.pos().set(guest::load<float>(rdram, at), guest::load<float>(rdram, at + 4),
                     guest::load<float>(rdram, at + 8));
    shadow.rotation().x() = guest::load<float>(rdram, at + 12);
    shadow.rotation().z() = guest::load<float>(rdram, at + 16);
    shadow.rotation().y() = 0.0f;
    shadow.scale().x() = shadow.scale().x() * kShadowSpread;
    shadow.scale().z() = shadow.scale().z() * kShadowSpread;
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kTikS317Section, 0x80240A00, tik_s317_UpdateModelShadows)

int32_t tik_s317_WaitWhilePlayerActsOnColliders(guest::Rdram rdram, ScriptInstance, bool) {
  const int16_t floor = player_contact(rdram).floor_collider();
  const int8_t action = player_record(rdram).action_state();
  // Both conditions must hold to block: floor 9 with action 14 waits, but floor 9 with another
  // action, or action 14 on another floor, lets the script go on.
  if ((floor == 9 || floor == 11) && (action == 14 || action == 16))
    return kScriptBlocked;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kTikS317Section, 0x80240C20, tik_s317_WaitWhilePlayerActsOnColliders)

}  // namespace game
