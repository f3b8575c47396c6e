#pragma once

// Room hos_x451, where the player obtains items: a menu of up to fifteen items paid with
// the trade count (each row taken once, its save flag set by the script that asks), a
// menu of up to five items unlocked by save flags, prices in coins, random picks from
// three lists of the room's data (each pick remembered in a room flag) and the dimming
// of seven of its map models. All are script functions but the held-item test, which the
// first pick calls directly.

#include "data/room_unique_2.h"
#include "game_data/script_instance.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kHosX451Section, 451);

// A row of the trade-count exchange list.
struct HosX451ExchangeRow : guest::Record<HosX451ExchangeRow, 12> {
  using Record::Record;
  GUEST_FIELD(int32_t, item, 0x0);
  GUEST_FIELD(int32_t, price, 0x4);
  GUEST_FIELD(int32_t, description_msg, 0x8);
};
inline constexpr int32_t kHosX451ExchangeRows = 15;

// A row of the random pick lists: the value handed to the script, the item the player
// must not hold (list 1) or the word whose value must be 0 (lists 2 and 3), and the
// progress needed (10002 marks a fallback row of list 1).
struct HosX451PickRow : guest::Record<HosX451PickRow, 12> {
  using Record::Record;
  GUEST_FIELD(int32_t, value, 0x0);
  GUEST_FIELD(int32_t, condition, 0x4);
  GUEST_FIELD(int32_t, progress, 0x8);
};

GUEST_DATA(kHosX451Section, 0x802435EC, hos_x451_exchange_list, guest::addr_t)
GUEST_DATA(kHosX451Section, 0x80245EEC, hos_x451_flagged_items, guest::GlobalArray<int32_t, 5>)
GUEST_DATA(kHosX451Section, 0x802447D0, hos_x451_coin_prices, guest::addr_t)  // bytes
GUEST_DATA(kHosX451Section, 0x802447D4, hos_x451_pick_list_1, guest::addr_t)
GUEST_DATA(kHosX451Section, 0x80244B88, hos_x451_pick_list_2, guest::addr_t)
GUEST_DATA(kHosX451Section, 0x80244C48, hos_x451_pick_list_3, guest::addr_t)

// The menus: 0 while the menu runs, 2 when done (the flagged one 1 when it has nothing
// to offer). Local variable 0 the item chosen, or -1 when cancelled.
int32_t hos_x451_ChooseExchangeItem(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t hos_x451_ChooseFlaggedItem(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (variable): the trade count. Returns 2.
int32_t hos_x451_GetTradeCount(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (row): the exchange row's save flag set. Returns 2.
int32_t hos_x451_MarkExchangeTaken(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (price index, variable): 1 when the coins are below the price, else 0. Returns 2.
int32_t hos_x451_CheckCoinsShort(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (price index): the coins less, or plus, the price, without limits. Return 2.
int32_t hos_x451_PayCoins(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t hos_x451_RefundCoins(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game

namespace game {

// The random picks: local variable 1 := the value of a free candidate row of list 1, 2
// or 3, picked at random, whose room flag is then set; 0 when none is free. Return 2.
int32_t hos_x451_PickRandomItemA(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t hos_x451_PickRandomItemB(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t hos_x451_PickRandomItemC(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// 1 when one of the 128 entries of the player's list at stats +0xB4 is the item.
int32_t hos_x451_player_holds_item(guest::Rdram rdram, int32_t item);
// The room flags of lists 1 and 2 cleared (list 3's stay). Returns 2.
int32_t hos_x451_ResetPickFlags(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// The seven models tinted (mode 3) from white down to grey 64 by 4 a call, and back up
// to 255 (then untinted); 0 until the end, then 2.
int32_t hos_x451_DimModels(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t hos_x451_RestoreModels(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
