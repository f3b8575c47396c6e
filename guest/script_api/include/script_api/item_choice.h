#pragma once

// Item choice popups: a script started by an item-use trigger asks which of the player's
// key items or carried items (those the trigger accepts) the player offers. The outcome
// goes to local word 0 (the item, 0 when nothing could be offered, -1 when cancelled) and
// local word 1 (the slot); `EndItemChoice` releases the locks the offer took.

#include "game_data/popup_menu.h"
#include "guest/global.h"
#include "script_interpreter/native.h"

namespace game {

inline constexpr guest::GlobalRecord<PopupMenuRecord> itemChoiceMenu{0x802DB830};
inline constexpr int32_t kItemChoiceMenuType = 12;
// Set in the game-flag word while an item choice is under way.
inline constexpr uint32_t kGameFlagItemChoice = 0x40;

int32_t OfferKeyItemChoice(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t OfferCarriedItemChoice(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t EndItemChoice(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
