#pragma once

// The room overlay: the script natives that the room loader brings in with every room
// (map rooms and their doors, shops, block boards, and small natives for the player and
// the partner). Its code and data are copied to 0x80280000 with each room, so its natives
// are found only while that copy is resident; its variables lie just past the copied
// image and survive the copy.

#include "data/script_api.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"

namespace game {

GUEST_SECTION(kRoomOverlaySection, 305);

// The conditions of the triggers the overlay binds: the player's sideways collision
// touches the target, stands on it, stands on it with the button held, interacts with it.
inline constexpr int32_t kTriggerOnWallTouch = 0x40, kTriggerOnFloor = 0x80, kTriggerOnFloorPress = 0x800,
                         kTriggerOnInteract = 0x100;

// The overlay's variables past its image.
GUEST_DATA(guest::kNoSection, 0x80286520, shelf_item_script,
           guest::Global<uint32_t>)  // record of the shelf-item script
GUEST_DATA(guest::kNoSection, 0x80286524, shelf_item_script_id, guest::Global<int32_t>)  // and its id
GUEST_DATA(guest::kNoSection, 0x80286528, purchase_printer,
           guest::Global<uint32_t>)                                                  // printer of the purchase question
GUEST_DATA(guest::kNoSection, 0x8028652C, purchase_script, guest::Global<uint32_t>)  // the shopkeeper's purchase script
GUEST_DATA(guest::kNoSection, 0x80286530, purchase_item, guest::Global<int32_t>)     // item id of the last purchase
GUEST_DATA(guest::kNoSection, 0x80286534, purchase_result, guest::Global<int32_t>)   // and its result code
GUEST_DATA(guest::kNoSection, 0x80286538, shopkeeper_printer,
           guest::Global<uint32_t>)  // printer of the shopkeeper's questions
GUEST_DATA(guest::kNoSection, 0x80286540, savedCameraBlendRate, guest::Global<float>)

}  // namespace game
