#pragma once

// The room overlay: the script natives that the room loader brings in with every room
// (map rooms and their doors, shops, block boards, and small natives for the player and
// the partner). Its code and data are copied to 0x80280000 with each room, so its natives
// are found only while that copy is resident; its variables lie just past the copied
// image and survive the copy.

#include "guest/global.h"
#include "guest/section.h"

namespace game {

GUEST_SECTION(kRoomOverlaySection, 305);

// The conditions of the triggers the overlay binds: the player's sideways collision
// touches the target, stands on it, stands on it with the button held, interacts with it.
inline constexpr int32_t kTriggerOnWallTouch = 0x40, kTriggerOnFloor = 0x80, kTriggerOnFloorPress = 0x800,
                         kTriggerOnInteract = 0x100;

// The overlay's variables past its image.
inline constexpr guest::Global<uint32_t> shelf_item_script{0x80286520};    // record of the shelf-item script
inline constexpr guest::Global<int32_t> shelf_item_script_id{0x80286524};  // and its id
inline constexpr guest::Global<uint32_t> purchase_printer{0x80286528};     // printer of the purchase question
inline constexpr guest::Global<uint32_t> purchase_script{0x8028652C};      // the shopkeeper's purchase script
inline constexpr guest::Global<int32_t> purchase_item{0x80286530};         // item id of the last purchase
inline constexpr guest::Global<int32_t> purchase_result{0x80286534};       // and its result code
inline constexpr guest::Global<uint32_t> shopkeeper_printer{0x80286538};   // printer of the shopkeeper's questions
inline constexpr guest::Global<float> savedCameraBlendRate{0x80286540};

}  // namespace game
