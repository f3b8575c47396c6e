// The strange cake's reel of five symbols, each cell showing the symbol of its kind.

#include "../item_reel.h"
#include "battle_shared_2/item_reel_box.h"
#include "battle_unique/item_reels.h"
#include "data/battle_unique.h"
#include "guest/data.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

// The HUD script of each symbol kind 0..3, and the kind of each cell 0..4.
GUEST_DATA(kStrangeCakeItemOverlay, 0x802A2848, kStrangeCakeSymbolScripts, guest::addr_t)
GUEST_DATA(kStrangeCakeItemOverlay, 0x802A2858, kStrangeCakeCellKinds, guest::addr_t)
// The reel's statics, in the overlay's uninitialised data.
GUEST_DATA(guest::kNoSection, 0x802A2DD8, kStrangeCakeReelIcons, guest::addr_t)
GUEST_DATA(guest::kNoSection, 0x802A2DEC, strange_cake_reel_state, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x802A2DF0, strange_cake_reel_settled, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x802A2DF4, strange_cake_reel_position, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x802A2DF8, strange_cake_reel_speed, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x802A2DFC, strange_cake_reel_countdown, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x802A2E00, strange_cake_reel_hook, guest::Global<int32_t>)

constexpr int32_t kStrangeCakeCells = 5;

constexpr const guest::CopyRow<ItemReelBoxCopy>& strange_cake_reel_draw() { return item_reel_draw_in(kStrangeCakeItemOverlay.value); }
// Ties the draw function's built-in count and addresses to the statics above at compile time, so
// that a change to one side alone cannot build.
static_assert(strange_cake_reel_draw().section == kStrangeCakeItemOverlay.value &&
                  strange_cake_reel_draw().values.icon_count == kStrangeCakeCells &&
                  strange_cake_reel_draw().values.icon_list == data::kStrangeCakeReelIcons &&
                  strange_cake_reel_draw().values.state == data::strange_cake_reel_state.address &&
                  strange_cake_reel_draw().values.scroll == data::strange_cake_reel_position.address,
              "the reel's draw function reads the reel this overlay spins");

// Bundles the addresses of the reel's statics for the shared reel functions; the values themselves
// live in guest memory and so last from one call to the next.
constexpr ItemReel kStrangeCakeReel{data::kStrangeCakeReelIcons,       kStrangeCakeCells,
                                    data::strange_cake_reel_state,     data::strange_cake_reel_settled,
                                    data::strange_cake_reel_position,  data::strange_cake_reel_speed,
                                    data::strange_cake_reel_countdown, data::strange_cake_reel_hook,
                                    strange_cake_reel_draw().address};

// Maps a cell to its symbol kind through a table of four-byte words: cell 2 is read 8 bytes in.
// The cell must be 0 to 4.
uint32_t strange_cake_cell_kind(guest::Rdram rdram, int32_t cell) {
  return guest::load<uint32_t>(rdram, data::kStrangeCakeCellKinds + 4 * static_cast<guest::addr_t>(cell));
}

}  // namespace

// Sets the reel up on the first call, turns it on the following ones and, once the hold is over,
// finishes with the kind of the symbol it stopped on. Each call but the finishing one blocks the
// script.
int32_t battle_item_strange_cake_func_802A13E4_7316E4(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  const ItemReel& reel = kStrangeCakeReel;
  // The state word outlives the script, so a new run must force set-up or it would carry on from
  // whatever state the word still holds.
  if (isInitialCall)
    reel.state(rdram) = kReelSetUp;
  switch (static_cast<uint32_t>(reel.state(rdram).get())) {
    case kReelSetUp:
      item_reel_start(rdram, reel);
      // Two lookups for each cell: the cell gives a kind and the kind gives the HUD script. With
      // five cells and four kinds, at least two cells show the same symbol.
      for (int32_t i = 0; i < kStrangeCakeCells; ++i) {
        const uint32_t kind = strange_cake_cell_kind(rdram, i);
        item_reel_add_icon(rdram, reel, i, guest::load<uint32_t>(rdram, data::kStrangeCakeSymbolScripts + 4 * kind));
      }
      // Set only after all the icons are in place; the first turn comes with the next call.
      reel.state(rdram) = kReelSpinning;
      return kScriptBlocked;
    case kReelSpinning:
    case kReelSettleBack:
    case kReelSettleForward:
    case kReelSettled:
      item_reel_turn(rdram, reel);
      return kScriptBlocked;
    case kReelHolding: {
      if (!item_reel_held(rdram, reel))
        return kScriptBlocked;
      // Settled forward past the last cell, the reel shows cell 0 again.
      const int32_t cell = reel.settled(rdram) / kReelStepsPerIcon % kStrangeCakeCells;
      // The script is given the kind, not the cell, so cells with the same symbol lead to the same
      // result. A reel settled five icons along gives 5 % 5, which is cell 0, and so that cell's
      // kind.
      return item_reel_finish(rdram, reel, script, static_cast<uint16_t>(strange_cake_cell_kind(rdram, cell)));
    }
    default:
      return kScriptBlocked;
  }
}
GUEST_FUNCTION(kStrangeCakeItemOverlay, 0x802A13E4, battle_item_strange_cake_func_802A13E4_7316E4)

}  // namespace game
