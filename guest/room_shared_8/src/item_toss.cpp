// Tossing an item entity to a point.

#include "room_shared_8/item_toss.h"

#include "calls/boot_core.h"
#include "calls/messages_items.h"
#include "game_data/item_entities.h"
#include "script_interpreter/native.h"

namespace game {

namespace item_toss {

// Moves an item entity along an arc to a target point, one step per call. The first call allocates
// a state record, keeps its address in a scratch word and works out the speeds; that call and the
// later ones then advance the item. Both ways of finishing, a missing item and a completed flight,
// free the record.
constexpr int32_t kStateWord = 0;
constexpr float kHalf = 0.5f;

}  // namespace item_toss

int32_t TossItemEntityTo(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool isInitialCall) {
  using namespace item_toss;
  if (isInitialCall) {
    const ItemTossState fresh(rdram, call::game_alloc(rdram, ItemTossState::kSize));
    script.scratch(kStateWord) = fresh.address();
    ScriptArgs args(script);
    // Arguments come in the order item, target x, y, z, frame count, gravity.
    fresh.item() = args.next_int();
    for (int c = 0; c < 3; ++c)
      fresh.target(c) = args.next_float();
    fresh.frames_left() = args.next_int();
    fresh.gravity() = args.next_float();
    const ItemEntity item = call::item_entity_lookup(rdram, fresh.item());
    // An empty slot ends the call below; its flight is never worked out.
    if (item.address() != 0) {
      const float x = item.position_x(), y = item.position_y(), z = item.position_z();
      const float tx = fresh.target(0), ty = fresh.target(1), tz = fresh.target(2);
      const float distance = call::planar_distance(rdram, x, z, tx, tz);
      fresh.yaw() = call::angle_to_point(rdram, x, z, tx, tz);
      const auto frames = static_cast<float>(fresh.frames_left().get());
      fresh.ground_speed() = distance / frames;
      // Half the frames' gravity is added so the arc comes back down in time: over 20 frames with
      // gravity 1 and no height difference, the item starts at 10 per frame.
      fresh.rise_speed() = (ty - y) / frames + frames * fresh.gravity() * kHalf;
    }
  }
  const ItemTossState state(rdram, script.scratch(kStateWord));
  // The item is looked up again on each call, so one that disappears in flight ends the toss.
  const ItemEntity item = call::item_entity_lookup(rdram, state.item());
  if (item.address() == 0) {
    call::game_free(rdram, state.address());
    return kScriptDoneGoOn;
  }
  // Yaw 0 moves toward negative z and yaw 90 toward positive x.
  item.position_x() = item.position_x() + call::sine_degrees(rdram, state.yaw()) * state.ground_speed();
  item.position_z() = item.position_z() - call::cosine_degrees(rdram, state.yaw()) * state.ground_speed();
  item.position_y() = item.position_y() + state.rise_speed();
  state.frames_left() = state.frames_left() - 1;
  state.rise_speed() = state.rise_speed() - state.gravity();
  // A count of 20 takes 21 steps, so the ground distance is overrun by one step; the copy below
  // puts the item exactly on the target.
  if (state.frames_left() < 0) {
    item.position_x() = state.target(0);
    item.position_y() = state.target(1);
    item.position_z() = state.target(2);
    state.rise_speed() = 0.0f;
    call::game_free(rdram, state.address());
    return kScriptDone;
  }
  return kScriptBlocked;
}

}  // namespace game
