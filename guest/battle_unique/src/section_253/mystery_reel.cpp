// The mystery item's reel of seven item icons, drawn from one of two item lists: the
// second one on a stage whose darkness the back screen overlay shows deep enough.

#include "../item_reel.h"
#include "battle_shared_2/item_reel_box.h"
#include "battle_unique/item_reels.h"
#include "calls/messages_items.h"
#include "data/battle_unique.h"
#include "game_data/battle_record.h"
#include "game_data/item_table.h"
#include "guest/data.h"
#include "guest/frame.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

// The two item lists, eight item ids each: seven icons and the wrap entry.
GUEST_DATA(kMysteryItemOverlay, 0x802A227C, kMysteryItems, guest::addr_t)
GUEST_DATA(kMysteryItemOverlay, 0x802A229C, kMysteryDarkStageItems, guest::addr_t)
// The reel's statics, after the overlay's image.
GUEST_DATA(guest::kNoSection, 0x802A25C8, kMysteryReelIcons, guest::addr_t)
GUEST_DATA(guest::kNoSection, 0x802A25E4, mystery_reel_state, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x802A25E8, mystery_reel_settled, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x802A25EC, mystery_reel_position, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x802A25F0, mystery_reel_speed, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x802A25F4, mystery_reel_countdown, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x802A25F8, mystery_reel_hook, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x802A25FC, mystery_reel_items, guest::Global<uint32_t>)

constexpr int32_t kMysteryIcons = 7;
constexpr int32_t kMysteryBackOverlay = 1;
// The limit itself counts as dark: an amount of 215 picks the second list, 214 the first.
constexpr float kMysteryDarkAmount = 215.0f;

constexpr const guest::CopyRow<ItemReelBoxCopy>& mystery_reel_draw() { return item_reel_draw_in(kMysteryItemOverlay.value); }
// The draw function carries its own constants for the icon count and the guest addresses. Checking
// them here makes the build fail if the reel's statics are moved or resized on one side only.
static_assert(mystery_reel_draw().section == kMysteryItemOverlay.value &&
                  mystery_reel_draw().values.icon_count == kMysteryIcons &&
                  mystery_reel_draw().values.icon_list == data::kMysteryReelIcons &&
                  mystery_reel_draw().values.state == data::mystery_reel_state.address &&
                  mystery_reel_draw().values.scroll == data::mystery_reel_position.address,
              "the reel's draw function reads the reel this overlay spins");

constexpr ItemReel kMysteryReel{data::kMysteryReelIcons,      kMysteryIcons,
                                data::mystery_reel_state,     data::mystery_reel_settled,
                                data::mystery_reel_position,  data::mystery_reel_speed,
                                data::mystery_reel_countdown, data::mystery_reel_hook,
                                mystery_reel_draw().address};

// Picks the list for this spin. A battle record with no darkness gets the ordinary list without
// the overlay being asked at all; otherwise the overlay's present amount decides.
guest::addr_t mystery_item_list(guest::Rdram rdram) {
  if (battle_record(rdram).darkness() <= 0)
    return data::kMysteryItems;
  guest::Frame frame(rdram);
  // The query writes its two answers to guest memory, so they need room in a guest frame, and the
  // amount must be loaded before that frame goes out of scope. The type is not used.
  const guest::addr_t type = frame.bytes(4), amount = frame.bytes(4);
  call::screen_overlay_query(rdram, kMysteryBackOverlay, type, amount);
  return guest::load<float>(rdram, amount) >= kMysteryDarkAmount ? data::kMysteryDarkStageItems : data::kMysteryItems;
}

// Reads through the list pointer stored at set-up, so it must not be called before that is
// written. Ids are four bytes wide: entry 3 lies 12 bytes in, and the last valid entry is 7.
int32_t mystery_list_item(guest::Rdram rdram, int32_t entry) {
  return guest::load<int32_t>(rdram, data::mystery_reel_items(rdram) + 4 * static_cast<guest::addr_t>(entry));
}

}  // namespace

// Runs the reel as a state machine, one step a call. It sets only the set-up and spinning states
// itself and relies on the reel's state word being moved on elsewhere. It blocks the script until
// the hold is over, then returns what item_reel_finish answers.
int32_t battle_item_mystery_func_802A13E4_72C994(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  const ItemReel& reel = kMysteryReel;
  if (isInitialCall)
    reel.state(rdram) = kReelSetUp;
  switch (static_cast<uint32_t>(reel.state(rdram).get())) {
    case kReelSetUp:
      item_reel_start(rdram, reel);
      // Chosen once and kept, so the item handed over at the end comes from the same list as the
      // icons shown, even if the darkness changes during the spin.
      data::mystery_reel_items(rdram) = mystery_item_list(rdram);
      // Only the first seven entries get icons; the eighth is used for the pick alone.
      for (int32_t i = 0; i < kMysteryIcons; ++i) {
        const int16_t icon = item_record(rdram, mystery_list_item(rdram, i)).icon();
        item_reel_add_icon(rdram, reel, i, item_icon(rdram, icon).script());
      }
      reel.state(rdram) = kReelSpinning;
      return kScriptBlocked;
    case kReelSpinning:
    case kReelSettleBack:
    case kReelSettleForward:
    case kReelSettled:
      item_reel_turn(rdram, reel);
      return kScriptBlocked;
    case kReelHolding:
      // Until the hold is over nothing is picked and the reel stays as it is for the next call.
      if (!item_reel_held(rdram, reel))
        return kScriptBlocked;
      // A reel settled on the wrap point reads the list's eighth entry.
      return item_reel_finish(rdram, reel, script,
                              static_cast<uint16_t>(mystery_list_item(rdram, reel.settled(rdram) / kReelStepsPerIcon)));
    default:
      return kScriptBlocked;
  }
}
GUEST_FUNCTION(kMysteryItemOverlay, 0x802A13E4, battle_item_mystery_func_802A13E4_72C994)

}  // namespace game
