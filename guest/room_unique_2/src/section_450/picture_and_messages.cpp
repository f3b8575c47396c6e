// Room hos_05's frame callback: the book's picture, then the intro's messages.

#include "calls/room_unique_1.h"
#include "guest/call.h"
#include "guest/copy.h"
#include "room_unique_2/hos_05.h"

namespace game {

namespace hos_05_picture {

// The room's copy of the shared intro-message step, from the family's reviewed rows.
#define COPY_ROW(section, address, ...) {section, address, {}},
inline constexpr guest::CopyPlace kIntroMessageCopies[] = {
#include "copies/hos_05_UpdateIntroMessages.inc"
};
#undef COPY_ROW
constexpr guest::addr_t kUpdateIntroMessages = guest::copy_address_in(kIntroMessageCopies, kHos05RoomSection.value);
static_assert(kUpdateIntroMessages != 0);

}  // namespace hos_05_picture

void hos_05_draw_picture_and_messages(guest::Rdram rdram) {
  using namespace hos_05_picture;
  call::hos_05_draw_storybook_sprite(rdram);
  guest::call_pointer<void(guest::addr_t)>(rdram, kUpdateIntroMessages, data::kHos05IntroMessageLists);
}
GUEST_FUNCTION(kHos05RoomSection, 0x80244C8C, hos_05_draw_picture_and_messages)

}  // namespace game
