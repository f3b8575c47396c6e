/*
 * Declares the interface of a fixed-size popup pool: passes over the pool that clear, free, update
 * and draw it, an allocate and free pair for single records, and the message popup calls. Drawing
 * is split into a world pass and a UI pass. The callbacks receive the popup they work on, while
 * the open, time and pin calls take no popup, so their callers hold no handle.
 */
#pragma once

// The functions over the records of game_data/battle_popups.h.

#include "game_data/battle_popups.h"
#include "script_interpreter/native.h"

namespace game {

void btl_popups_clear(guest::Rdram rdram);
void btl_popups_free_all(guest::Rdram rdram);
void btl_popups_update(guest::Rdram rdram);
void btl_popups_draw_world(guest::Rdram rdram);
void btl_popups_draw_ui(guest::Rdram rdram);
BattleMessagePopup btl_popup_alloc(guest::Rdram rdram);  // null when the pool is full
void btl_popup_free(guest::Rdram rdram, BattleMessagePopup popup);

void btl_open_message_popup(guest::Rdram rdram, int32_t message, int32_t time);
// Carries one integer along with the message, which btl_open_message_popup has no parameter for.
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

// These take their arguments through the script instance, not as C++ parameters, and isInitialCall
// separates the first call from repeats.
int32_t ShowBattleMessagePopup(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ShowBattleMessagePopupWithValue(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t IsBattleMessagePopupShown(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t WaitForBattleMessagePopup(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t EndBattleMessagePopup(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetBattleMessagePopupTime(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t PinActionHintPopup(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t UnpinActionHintPopup(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
