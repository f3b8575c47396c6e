#pragma once

// The refund ability's coins when an item is used in battle: the pair of native script
// functions that every battle item overlay begins with. The first pays three quarters of
// the item's price, rounded up, in coins that spring from the player's actor and shows a
// HUD element; the second removes that element. Each overlay keeps the element's id in a
// word of its own data.

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// Where an item overlay keeps the id of its refund HUD element.
struct ItemRefundCopy {
  guest::addr_t hud_id;
};

// Local word 0: the frames the payment takes (0 when nothing is paid). Returns 2.
int32_t GiveItemRefund(guest::Rdram rdram, const ItemRefundCopy& copy, ScriptInstance script, bool isInitialCall);
// Returns 2.
int32_t RemoveItemRefundHud(guest::Rdram rdram, const ItemRefundCopy& copy, ScriptInstance script, bool isInitialCall);

// The copies, the game's counts of them and the size of each copy's code, from
// the game's data (guest/common/data/copies).
#define COPY_ROW(section, address, hud_id) {section, address, {hud_id}},
inline constexpr guest::CopyRow<ItemRefundCopy> kGiveItemRefundCopies[] = {
#include "copies/GiveItemRefund.inc"
};
inline constexpr guest::CopyRow<ItemRefundCopy> kRemoveItemRefundHudCopies[] = {
#include "copies/RemoveItemRefundHud.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kGiveItemRefundCounts[] = {
#include "copies/GiveItemRefund.inc"
};
inline constexpr guest::CopyCount kRemoveItemRefundHudCounts[] = {
#include "copies/RemoveItemRefundHud.inc"
};
#undef COPY_COUNT
#define COPY_SIZE(bytes) bytes
inline constexpr uint32_t kGiveItemRefundSize =
#include "copies/GiveItemRefund.inc"
    ;
inline constexpr uint32_t kRemoveItemRefundHudSize =
#include "copies/RemoveItemRefundHud.inc"
    ;
#undef COPY_SIZE

}  // namespace game
