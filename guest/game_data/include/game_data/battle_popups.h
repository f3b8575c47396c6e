#pragma once

// The battle's popups: a pool of 32 slots, each with an update, a world-draw and a UI-draw
// callback that the battle loop runs once a frame. Message popups show one of 85 battle
// messages in UI window 9 (the action-command hints among them follow the action command's
// flags); model bursts (model_bursts.h) take slots of the same pool.
//
// This header holds the records, constants and globals; the functions are declared in
// `battle_core/battle_popups.h`.

#include "data/game_data.h"
#include "game_data/battle_section.h"
#include "guest/data.h"
#include "guest/global.h"
#include "recomp/guest_record.h"

namespace game {

struct BattleMessagePopup : guest::Record<BattleMessagePopup, 0x1C> {
  using Record::Record;
  static constexpr int16_t kInUse = 0x1;
  static constexpr int16_t kModelBurst = 0x10;  // added by a model burst
  GUEST_FIELD(uint32_t, reserved, 0x00);        // written 0 on opening, read by nothing
  GUEST_FIELD(uint32_t, update, 0x04);          // guest functions, 0 = none
  GUEST_FIELD(uint32_t, draw_world, 0x08);
  GUEST_FIELD(uint32_t, draw_ui, 0x0C);
  GUEST_FIELD(int16_t, in_use, 0x10);          // 0: the slot is free
  GUEST_FIELD(int16_t, message, 0x12);         // 0..84; a model burst's particle count
  GUEST_FIELD(int16_t, time, 0x14);            // frames left to show
  GUEST_FIELD(uint8_t, state, 0x16);           // 0..4
  GUEST_FIELD(uint8_t, window_pending, 0x17);  // until the first UI draw has set the window up
  GUEST_FIELD(uint32_t, heap_block, 0x18);     // freed with the slot, 0 = none
};

inline constexpr int32_t kBattlePopups = 32;
inline constexpr guest::GlobalRecordArray<BattleMessagePopup, kBattlePopups> btl_popups{0x8029F2C0};
GUEST_DATA(kBattleSection, 0x802838F8, btl_cur_message_popup, guest::Global<uint32_t>)  // 0 = none
GUEST_DATA(guest::kNoSection, 0x8029F640, btl_popup_value, guest::Global<int16_t>)  // the number or sub-message shown
GUEST_DATA(guest::kNoSection, 0x8029F642, btl_hint_hud_ids, guest::GlobalArray<int16_t, 4>)
GUEST_DATA(guest::kNoSection, 0x8029F64A, btl_hint_popup_active, guest::Global<int16_t>)
GUEST_DATA(guest::kNoSection, 0x8029F64C, btl_hint_popup_pinned, guest::Global<int16_t>)
GUEST_DATA(guest::kNoSection, 0x8029F64E, btl_hint_popup_y, guest::Global<int16_t>)  // the window top before the offset
GUEST_DATA(guest::kNoSection, 0x8029F650, btl_hint_popup_y_offset, guest::Global<int16_t>)

// The battle code's tables (cartridge data).
inline constexpr int32_t kBattlePopupMessages = 85;
GUEST_DATA(kBattleSection, 0x80283770, btl_popup_message_ids, guest::GlobalArray<int32_t, 85>)
GUEST_DATA(kBattleSection, 0x802838C4, btl_popup_value_message_ids, guest::GlobalArray<int32_t, 13>)
GUEST_DATA(kBattleSection, 0x802835D0, btl_popup_window_heights, guest::GlobalArray<int16_t, 2>)  // by lines - 1
GUEST_DATA(kBattleSection, 0x802835D4, btl_popup_text_y_offsets, guest::GlobalArray<int16_t, 2>)
GUEST_DATA(kBattleSection, 0x802835D8, btl_hint_popup_y_offsets, guest::GlobalArray<int16_t, 2>)

inline constexpr int32_t kBattlePopupWindow = 9;
// The bits of the battle's flags 1 an action-hint popup follows.
inline constexpr uint32_t kBattleHintWaiting = 0x4000;  // the hint waits for the action command
inline constexpr uint32_t kBattleActionCommandOver = 0x10000;
// The battle's hint mode (BattleRecord::action_command_mode).
inline constexpr int8_t kBattleHintsOff = 0, kBattleHintsWaitForEnd = 2;

}  // namespace game
