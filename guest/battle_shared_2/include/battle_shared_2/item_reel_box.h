#pragma once

// The item reel box: the front-UI draw function with which two item overlays show a
// framed box in which a column of item icons scrolls past like a slot-machine reel,
// driven by the overlay's reel record.

#include "guest/copy.h"

namespace game {

// What a copy has of its own: its overlay's number of icons and the addresses of its
// reel record's icon list (HUD element ids), phase and scroll (hundredths of a pixel).
struct ItemReelBoxCopy {
  uint32_t icon_count;
  guest::addr_t icon_list;
  guest::addr_t state;
  guest::addr_t scroll;
};

// In phases 1 to 5: the box, a scissor inside it and the icons 26 pixels apart, moved up
// by the scroll, with icon 0 again below the last.
void draw_item_reel_box(guest::Rdram rdram, const ItemReelBoxCopy& copy);

// The copies, the game's counts of them and the size of each, from the
// game's data (guest/common/data/copies).
#define COPY_ROW(section, address, icon_count, icon_list, state, scroll) \
  {section, address, {icon_count, icon_list, state, scroll}},
inline constexpr guest::CopyRow<ItemReelBoxCopy> kDrawItemReelBoxCopies[] = {
#include "copies/draw_item_reel_box.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kDrawItemReelBoxCounts[] = {
#include "copies/draw_item_reel_box.inc"
};
#undef COPY_COUNT
#define COPY_SIZE(bytes) bytes
inline constexpr uint32_t kDrawItemReelBoxSize =
#include "copies/draw_item_reel_box.inc"
    ;
#undef COPY_SIZE

}  // namespace game
