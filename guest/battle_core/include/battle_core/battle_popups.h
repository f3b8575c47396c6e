#pragma once

// The battle's popups: a pool of 32 slots, each with an update, a world-draw and a UI-draw
// callback that the battle loop runs once a frame. Message popups show one of 85 battle
// messages in UI window 9 (the action-command hints among them follow the action command's
// flags); model bursts (model_bursts.h) take slots of the same pool.

#include "battle_core/battle_core.h"
#include "guest/global.h"
#include "guest/record.h"
#include "script_interpreter/native.h"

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
inline constexpr guest::Global<uint32_t> btl_cur_message_popup{0x802838F8};  // 0 = none
inline constexpr guest::Global<int16_t> btl_popup_value{0x8029F640};         // the number or sub-message shown
inline constexpr guest::GlobalArray<int16_t, 4> btl_hint_hud_ids{0x8029F642};
inline constexpr guest::Global<int16_t> btl_hint_popup_active{0x8029F64A};
inline constexpr guest::Global<int16_t> btl_hint_popup_pinned{0x8029F64C};
inline constexpr guest::Global<int16_t> btl_hint_popup_y{0x8029F64E};  // the window top before the offset
inline constexpr guest::Global<int16_t> btl_hint_popup_y_offset{0x8029F650};

// The battle code's tables (cartridge data).
inline constexpr int32_t kBattlePopupMessages = 85;
inline constexpr guest::GlobalArray<int32_t, kBattlePopupMessages> btl_popup_message_ids{0x80283770};
inline constexpr guest::GlobalArray<int32_t, 13> btl_popup_value_message_ids{0x802838C4};
inline constexpr guest::GlobalArray<int16_t, 2> btl_popup_window_heights{0x802835D0};  // by lines - 1
inline constexpr guest::GlobalArray<int16_t, 2> btl_popup_text_y_offsets{0x802835D4};
inline constexpr guest::GlobalArray<int16_t, 2> btl_hint_popup_y_offsets{0x802835D8};

inline constexpr int32_t kBattlePopupWindow = 9;
// The bits of the battle's flags 1 an action-hint popup follows.
inline constexpr uint32_t kBattleHintWaiting = 0x4000;  // the hint waits for the action command
inline constexpr uint32_t kBattleActionCommandOver = 0x10000;
// The battle's hint mode (BattleRecord::command_input_mode).
inline constexpr int8_t kBattleHintsOff = 0, kBattleHintsWaitForEnd = 2;

void btl_popups_clear(guest::Rdram rdram);
void btl_popups_free_all(guest::Rdram rdram);
void btl_popups_update(guest::Rdram rdram);
void btl_popups_draw_world(guest::Rdram rdram);
void btl_popups_draw_ui(guest::Rdram rdram);
BattleMessagePopup btl_popup_alloc(guest::Rdram rdram);  // null when the pool is full
void btl_popup_free(guest::Rdram rdram, BattleMessagePopup popup);

void btl_open_message_popup(guest::Rdram rdram, int32_t message, int32_t time);
void btl_open_message_popup_with_value(guest::Rdram rdram, int32_t message, int32_t time, int32_t value);
int32_t btl_message_popup_is_shown(guest::Rdram rdram);
void btl_message_popup_set_time(guest::Rdram rdram, int32_t time);
void btl_pin_action_hint_popup(guest::Rdram rdram);
void btl_unpin_action_hint_popup(guest::Rdram rdram);
void btl_close_action_hint_popup(guest::Rdram rdram);

// The message popups' callbacks: the update, the UI draw that sets the window up, and
// window 9's draw function.
void btl_update_message_popup(guest::Rdram rdram, BattleMessagePopup popup);
void btl_show_message_popup(guest::Rdram rdram, BattleMessagePopup popup);
void btl_message_popup_draw_content(guest::Rdram rdram, BattleMessagePopup popup, int32_t x, int32_t y);

int32_t ShowBattleMessagePopup(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ShowBattleMessagePopupWithValue(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t IsBattleMessagePopupShown(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t WaitForBattleMessagePopup(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t EndBattleMessagePopup(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetBattleMessagePopupTime(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t PinActionHintPopup(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t UnpinActionHintPopup(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
