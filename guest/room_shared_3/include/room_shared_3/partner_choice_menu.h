#pragma once

// The partner choice popup menu: one room unit of sixteen rooms with which a room script
// offers the player a choice among up to eight partners that the room lists, only those
// whose level does not pass a limit choosable, and asks whether any partner passes it.

#include "game_data/script_instance.h"
#include "guest/copy.h"
#include "recomp/guest_record.h"

namespace game {

// The room's table of the menu: the partners it lists and their descriptions.
struct RoomPartnerMenuTable : guest::Record<RoomPartnerMenuTable, 0x58> {
  using Record::Record;
  static constexpr int32_t kListed = 8;
  // The description of a listed partner that cannot be chosen, by the limit (0 or 1).
  GUEST_ARRAY(int32_t, locked_description, 0x00, 2);
  GUEST_ARRAY(int16_t, partner_ids, 0x08, kListed);  // in menu order
  // By list position, two words each: the description of a choosable partner at level 0
  // and at level 1.
  GUEST_ARRAY(int32_t, descriptions, 0x18, 2 * kListed);
};

// What a script function's copy has of its own: its room's test of one partner, and (for
// the menu) the room's table.
struct PartnerLimitCopy {
  guest::addr_t partner_level_within_limit;
};
struct PartnerChoiceMenuCopy {
  guest::addr_t partner_level_within_limit;
  guest::addr_t menu_table;
};

// The partner's level when the player has the partner and the level is at most the low
// 16 bits of the limit (signed); otherwise -1.
int32_t partner_level_within_limit(guest::Rdram rdram, const guest::NoCopyValues& copy, int32_t id, int32_t limit);
// Local variable 0 := 1 when a partner 1 to 11 passes the limit of local variable 12
// (1 when it is 0 or more, else 0), else -1. Returns 2.
int32_t HasPartnerWithinLevelLimit(guest::Rdram rdram, const PartnerLimitCopy& copy, ScriptInstance script,
                                   bool isInitialCall);
// Opens a type-4 popup menu of the listed partners the player has, waits for the choice,
// lets the menu close over 14 more calls, then gives the chosen partner's name message
// in local variable 0 and its id in local variable 1 (-1 in local variable 0 after a
// cancel) and returns 2; 0 before.
int32_t ShowPartnerChoiceMenu(guest::Rdram rdram, const PartnerChoiceMenuCopy& copy, ScriptInstance script,
                              bool isInitialCall);

// The script's working words the menu keeps between calls.
inline constexpr int kChoiceCloseCounter = 0, kChoiceResult = 1, kChoiceMenu = 2;
inline constexpr int32_t kChoiceCloseCalls = 15;

// The copies, the game's counts of them and the size of each, from the
// game's data (guest/common/data/copies).
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kPartnerLevelWithinLimitCopies[] = {
#include "copies/partner_level_within_limit.inc"
};
#undef COPY_ROW
#define COPY_ROW(section, address, partner_level_within_limit) {section, address, {partner_level_within_limit}},
inline constexpr guest::CopyRow<PartnerLimitCopy> kHasPartnerWithinLevelLimitCopies[] = {
#include "copies/HasPartnerWithinLevelLimit.inc"
};
#undef COPY_ROW
#define COPY_ROW(section, address, partner_level_within_limit, menu_table) \
  {section, address, {partner_level_within_limit, menu_table}},
inline constexpr guest::CopyRow<PartnerChoiceMenuCopy> kShowPartnerChoiceMenuCopies[] = {
#include "copies/ShowPartnerChoiceMenu.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kPartnerLevelWithinLimitCounts[] = {
#include "copies/partner_level_within_limit.inc"
};
inline constexpr guest::CopyCount kHasPartnerWithinLevelLimitCounts[] = {
#include "copies/HasPartnerWithinLevelLimit.inc"
};
inline constexpr guest::CopyCount kShowPartnerChoiceMenuCounts[] = {
#include "copies/ShowPartnerChoiceMenu.inc"
};
#undef COPY_COUNT
#define COPY_SIZE(bytes) bytes
inline constexpr uint32_t kPartnerLevelWithinLimitSize =
#include "copies/partner_level_within_limit.inc"
    ;
inline constexpr uint32_t kHasPartnerWithinLevelLimitSize =
#include "copies/HasPartnerWithinLevelLimit.inc"
    ;
inline constexpr uint32_t kShowPartnerChoiceMenuSize =
#include "copies/ShowPartnerChoiceMenu.inc"
    ;
#undef COPY_SIZE

}  // namespace game
