// The burst box: its burst under a landing, its 35 fragments and its item.

#include "entity_kinds/burst_box.h"

#include "calls/audio_engine.h"
#include "calls/entities_models.h"
#include "calls/entity_kinds.h"
#include "calls/messages_items.h"
#include "calls/player_movement.h"
#include "calls/script_interpreter.h"
#include "data/entity_kinds.h"
#include "entities_models/entity_commands.h"
#include "entities_models/entity_models.h"
#include "entities_models/entity_update.h"
#include "entity_kinds/fragments.h"
#include "entity_kinds/kind_data.h"
#include "game_data/player_record.h"
#include "player_movement/player_actions.h"

namespace game {

namespace {

// Bursts a box when the player lands on it in one of two jump actions, then leaves its fragments
// to the shared fragment code. Init fills the item and save flag; the collision handler stores the
// base height, sets the fragments up, switches the model commands and plays the sound. The update
// and draw functions pass this layout on, so all three stages find the same data offsets. Those
// are 0x24 or 0x90 apart in the per-fragment runs: 35 bytes fit in 36, and 35 four-byte values,
// 140 bytes, fit in 144.
constexpr kinds::FragmentLayout kBurstBoxLayout{kBurstBoxFragments,
                                                0x008,
                                                0x00C,
                                                0x010,
                                                0x034,
                                                0x058,
                                                0x07C,
                                                0x0A0,
                                                0x0C4,
                                                0x154,
                                                0x1E4,
                                                0x274,
                                                0x304,
                                                data::burst_box_spin_decay.address,
                                                data::burst_box_fall_gravity.address,
                                                data::burst_box_rise_gravity.address,
                                                data::burst_box_fall_limit.address,
                                                8.0f};

BurstBoxData box_data(Entity box) { return kinds::data_of<BurstBoxData>(box); }

bool landed_in_jump(guest::Rdram rdram) {
  const int8_t action = player_record(rdram).action_state();
  return action == kActionSpinJumpImpact || action == kActionTornadoJumpImpact;
}

}  // namespace

// Creation argument 0 becomes the item. The save flag starts at -1, which
// entity_BurstBox_spawn_item takes as no flag, so the item appears unless something stores a flag
// later.
void entity_BurstBox_init(guest::Rdram rdram, Entity box) {
  const BurstBoxData data = box_data(box);
  box.scale().y() = kBurstBoxScaleY;
  data.save_flag() = -1;
  data.item() = static_cast<int32_t>(data::entity_creation_arguments(rdram, 0));
}
GUEST_FUNCTION(guest::kSection5, 0x802E7F40, entity_BurstBox_init)

// A landing in a jump bursts the box; any other stand on it only starts the cool-down.
int32_t entity_BurstBox_handle_collision(guest::Rdram rdram, Entity box) {
  // Without floor contact the handler returns 0. Both kinds of stand return 1, whether or not the
  // box bursts.
  if ((box.contact_set() & kEntityContactFloor) == 0)
    return 0;
  if (!landed_in_jump(rdram))
    return 1;
  // The player's action is read by landed_in_jump before it is replaced here; changing it earlier
  // would hide the landing from that test.
  call::player_change_action(rdram, kActionFalling);
  call::entity_BurstBox_start_burst(rdram, box);
  call::entity_set_model_commandlist(rdram, box, data::kBurstBoxModelCommands);
  call::entity_mark_if_bound(rdram, box);
  call::run_entity_commandlist(rdram, box);
  call::sound_start(rdram, kBurstBoxSound);
  return 1;
}
GUEST_FUNCTION(guest::kSection5, 0x802E8858, entity_BurstBox_handle_collision)

void entity_BurstBox_start_burst(guest::Rdram rdram, Entity box) {
  // The height must be stored before the set-up call, because kinds::setup_fragments loads it from
  // the data buffer and writes it back to the box's y.
  box_data(box).base_height() = box.pos().y();
  call::entity_BurstBox_setup_fragments(rdram, box, kBurstBoxFragmentLists, kBurstBoxFragmentMatrices);
}
GUEST_FUNCTION(guest::kSection5, 0x802E7F6C, entity_BurstBox_start_burst)

void entity_BurstBox_setup_fragments(guest::Rdram rdram, Entity box, uint32_t lists, uint32_t matrices) {
  // A random heading is asked for, so the null heading table isn't read, and the null speed table
  // gives each fragment speed 20, which is 2.0 units an update while it flies. The draw function
  // is passed as a guest address to become the box's render set-up.
  kinds::setup_fragments(rdram, box, kBurstBoxLayout, {true, nullptr, nullptr}, lists, matrices,
                         call::entity_BurstBox_draw_fragments.address);
}
GUEST_FUNCTION(guest::kSection5, 0x802E7DE0, entity_BurstBox_setup_fragments)

void entity_BurstBox_update_fragments(guest::Rdram rdram, Entity box) {
  kinds::update_fragments(rdram, box, kBurstBoxLayout);
}
GUEST_FUNCTION(guest::kSection5, 0x802E7FA0, entity_BurstBox_update_fragments)

void entity_BurstBox_draw_fragments(guest::Rdram rdram, int32_t slot) {
  kinds::draw_fragments(rdram, call::entity_lookup(rdram, slot), kBurstBoxLayout);
}
GUEST_FUNCTION(guest::kSection5, 0x802E854C, entity_BurstBox_draw_fragments)

// The item, unless there is none or its save flag says it was taken.
void entity_BurstBox_spawn_item(guest::Rdram rdram, Entity box) {
  const BurstBoxData data = box_data(box);
  // An item of -1 means none. A flag of -1 skips the save test, so such a box gives its item each
  // time this runs.
  if (data.item() == -1)
    return;
  const int16_t flag = data.save_flag();
  if (flag != -1 && call::save_flag_test(rdram, flag) != 0)
    return;
  const float y = static_cast<float>(static_cast<double>(box.pos().y()) + data::burst_box_item_height(rdram));
  // The yaw is truncated toward zero to a whole number, and the flag is passed as 16 unsigned
  // bits, so -1 goes out as 0xFFFF.
  call::make_item_entity(rdram, data.item(), box.pos().x(), y, box.pos().z(), kBurstBoxItemSpawn, 0,
                         guest::trunc_w(call::player_camera_side_yaw(rdram)), static_cast<uint16_t>(flag));
}
GUEST_FUNCTION(guest::kSection5, 0x802E88EC, entity_BurstBox_spawn_item)

}  // namespace game
