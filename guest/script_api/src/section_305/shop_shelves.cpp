#include <algorithm>

#include "calls/player_data.h"
#include "calls/player_movement.h"
#include "calls/script_interpreter.h"
#include "data/script_api.h"
#include "game_data/game_status.h"
#include "game_data/player_record.h"
#include "script_api/shops.h"

namespace game {

namespace {

// The shelf-item script starts while this button is pressed on a shelf.
constexpr uint32_t kShelfButton = 0x8000;
// Frames the price display stays on after the last focus.
constexpr int32_t kDisplayFrames = 5;
// The player cannot shop in these action states, nor while this flag is set.
constexpr int8_t kNoShopStates[] = {4, 8};
constexpr uint32_t kPlayerNoShopFlag = 0x100;

}  // namespace

int32_t SetShopkeeper(guest::Rdram rdram, ScriptInstance script, bool) {
  current_shop(rdram).shopkeeper_ptr() = ScriptArgs(script).next_address();
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kRoomOverlaySection, 0x80281BD8, SetShopkeeper)

// (slot): puts the slot in focus and keeps the price display on; with the shelf button
// pressed, starts the shelf-item script for it and blocks every shelf until it has ended.
int32_t FocusShelfItem(guest::Rdram rdram, ScriptInstance script, bool) {
  const Shop shop = current_shop(rdram);
  if ((shop.flags() & Shop::kShelfItemScriptRuns) != 0) {
    if (call::is_script_id_live(rdram, data::shelf_item_script_id(rdram)) != 0)
      return kScriptBlocked;
    shop.flags() &= static_cast<uint16_t>(~Shop::kShelfItemScriptRuns);
    call::player_end_action_lock(rdram);
    call::player_end_input_lock(rdram);
    return kScriptDoneGoOn;
  }
  const int32_t slot = ScriptArgs(script).next_int();
  shop.selectedSlot() = slot;
  shop.flags() |= Shop::kPriceDisplayOn;
  call::status_bar_force_show_on(rdram);
  shop.displayCountdown() = kDisplayFrames;
  if ((game_status(rdram).buttons_pressed(0) & kShelfButton) != 0) {
    call::player_begin_input_lock(rdram);
    call::player_begin_action_lock(rdram);
    const ScriptInstance shelf = call::launch_script(rdram, data::kShelfItemScript, 1, 0);
    shelf.localWords(0) = slot;
    data::shelf_item_script(rdram) = shelf.address();
    data::shelf_item_script_id(rdram) = shelf.scriptId();
    shop.flags() |= Shop::kShelfItemScriptRuns;
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kRoomOverlaySection, 0x80280410, FocusShelfItem)

// Local word 2 := 1 when the player may shop now, else 0.
int32_t TestPlayerReadyToShop(guest::Rdram rdram, ScriptInstance script, bool) {
  const PlayerRecord player = player_record(rdram);
  script.localWords(2) = 0;
  const int8_t state = player.action_state();
  const bool busy = std::find(std::begin(kNoShopStates), std::end(kNoShopStates), state) != std::end(kNoShopStates);
  if (!busy && (player.flags() & kPlayerNoShopFlag) == 0)
    script.localWords(2) = 1;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kRoomOverlaySection, 0x802803C8, TestPlayerReadyToShop)

}  // namespace game
