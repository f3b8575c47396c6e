#include "road/road_battle_popups.h"

#include "game_data/battle_popups.h"
#include "game_data/ui_windows.h"
#include "road/road_messages.h"
#include "road/road_partner.h"
#include "road_box_styles.h"
#include "road_scratch.h"

namespace guest::testing::road {

namespace {

// The popups' texts, a section of their own.
constexpr uint16_t kPopupTexts = 4;
constexpr int32_t kPartnerOutMessage = message_id(kPopupTexts, 0), kCannotMoveMessage = message_id(kPopupTexts, 1),
                  kPlayerNameMessage = message_id(kPopupTexts, 2);
// The message code that copies text variable 0 into a text.
constexpr uint8_t kTextVariableZero[] = {0xFF, 0x28, 0x00};

}  // namespace

std::vector<MessageText> battle_popup_texts() {
  Bytes cannot_move(std::begin(kTextVariableZero), std::end(kTextVariableZero));
  const Bytes rest = plain_text(kCannotMoveText);
  cannot_move.insert(cannot_move.end(), rest.begin(), rest.end());
  return {{kPartnerOutMessage, plain_text(kPartnerOutText)},
          {kCannotMoveMessage, cannot_move},
          {kPlayerNameMessage, plain_text(kPlayerNameText)}};
}

void put_battle_popups(CartridgeWriter& writer) {
  Scratch scratch;
  const Rdram rdram = scratch.rdram();
  // Each entry the road sets goes to its section's image at its place: the battle code's,
  // and the window system's table of box styles.
  const auto put_in = [&](size_t section, const auto& field) {
    const addr_t at = field.address();
    writer.put_section_data(section, at, scratch.bytes(at, at + sizeof(field.get())));
  };
  const auto put = [&](const auto& field) { put_in(game::kBattleSection.value, field); };
  put_in(guest::kSection2.value,
         data::window_styles(rdram, game::kBattlePopupWindow) = box_style_address(Box::kBattlePopup));
  put(data::btl_popup_message_ids(rdram, kPopupPartnerOut) = kPartnerOutMessage);
  put(data::btl_popup_message_ids(rdram, kPopupCannotMove) = kCannotMoveMessage);
  // The sub-message's value is the one who may not move: the partner, or 0 for the player.
  put(data::btl_popup_value_message_ids(rdram, 0) = kPlayerNameMessage);
  put(data::btl_popup_value_message_ids(rdram, kRoadPartner) = road_partner_name_message());
  for (int32_t line = 0; line < 2; ++line) {
    put(data::btl_popup_window_heights(rdram, line) = kPopupWindowHeights[line]);
    put(data::btl_popup_text_y_offsets(rdram, line) = kPopupTextOffsets[line]);
  }
}

}  // namespace guest::testing::road
