#pragma once

// The battle's message popups as the road's battles can show them: their window (window 9)
// a flat box of its own colour, the battle code's tables of the popups' window heights
// and of the text's place by line count, and the texts of the popups that the switch
// button's refusal in the battle's menus opens: the partner out of the fight, and the one
// who may not move now, named by the sub-message table's entry for the player or for the
// road's partner.

#include <cstdint>
#include <vector>

#include "guest/testing/cartridge_writer.h"
#include "guest/testing/message_table_writer.h"

namespace guest::testing::road {

// The refusals' popups (message indexes of the battle's popup list): the partner out of
// the fight, and the one who may not move now, its name in text variable 0.
inline constexpr int32_t kPopupPartnerOut = 80, kPopupCannotMove = 81;
// Their texts as the road shows them, the name standing where the variable does.
inline constexpr const char* kPartnerOutText = "Your partner is out.";
inline constexpr const char* kCannotMoveText = " can't move now.";
// The player's name as the refusal names it (the sub-message of value 0): one word, since
// a text variable drops the normal space.
inline constexpr const char* kPlayerNameText = "Player";
// The popups' windows by line count: their heights, and the text's offset down from the
// window's top beside the six the popup's drawing adds.
inline constexpr int16_t kPopupWindowHeights[2] = {28, 44};
inline constexpr int16_t kPopupTextOffsets[2] = {0, 0};
// The colour of the popups' box.
inline constexpr uint8_t kPopupBoxColour[3] = {232, 176, 200};

// The popups' texts at their ids.
std::vector<MessageText> battle_popup_texts();
// The popups' window's box style and the battle code's popup tables.
void put_battle_popups(CartridgeWriter& writer);

}  // namespace guest::testing::road
