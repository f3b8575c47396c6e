#pragma once

// The reel that two item overlays spin to pick the item's outcome: a strip of icons that
// starts at a random place at full speed, slows down, settles onto the start of an icon
// (back or forward, by a random draw weighted by where it stopped), holds for a while and
// hands the chosen icon's value to the item's script. Each overlay keeps the reel in its
// own statics, draws it with its own copy of the reel's draw function and chooses its own
// icons and values; the spinning and settling are this one body.

#include <cstdint>

#include "battle_shared_2/item_reel_box.h"
#include "game_data/script_instance.h"
#include "guest/global.h"
#include "recomp/guest_memory.h"

namespace game {

struct ItemReel {
  guest::addr_t icons;  // HUD element ids, one word per icon
  int32_t icon_count;
  guest::Global<int32_t> state, settled, position, speed, countdown, hook;
  guest::addr_t draw;  // the overlay's copy of the reel's draw function
};

// The reel's states; any other value does nothing.
inline constexpr int32_t kReelSetUp = 0, kReelSpinning = 1, kReelSettleBack = 2, kReelSettleForward = 3,
                         kReelSettled = 4, kReelHolding = 5;
// Settled positions per icon; the position runs in hundredths of them.
inline constexpr int32_t kReelStepsPerIcon = 26;

// The row of the overlay's copy of the reel's draw function, which reads the same
// statics (the first row where `section` has none).
constexpr const guest::CopyRow<ItemReelBoxCopy>& item_reel_draw_in(size_t section) {
  for (const auto& row : kDrawItemReelBoxCopies)
    if (row.section == section)
      return row;
  return kDrawItemReelBoxCopies[0];
}

// The front-UI hook that draws the reel, a random start and the full speed.
void item_reel_start(guest::Rdram rdram, const ItemReel& reel);
// Icon i's HUD element from its script, left for the reel's draw function to draw.
void item_reel_add_icon(guest::Rdram rdram, const ItemReel& reel, int32_t i, guest::addr_t script);
// One frame of the spinning, settling or settled states.
void item_reel_turn(guest::Rdram rdram, const ItemReel& reel);
// One frame of the hold: true once it has run out (the frame the result is taken).
bool item_reel_held(guest::Rdram rdram, const ItemReel& reel);
// The chosen value into the battle record's selected item and the script's local word 0,
// then the hook and the icons gone. Returns 2.
int32_t item_reel_finish(guest::Rdram rdram, const ItemReel& reel, ScriptInstance script, uint16_t value);

}  // namespace game
