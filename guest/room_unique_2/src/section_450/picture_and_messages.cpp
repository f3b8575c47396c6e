// Room hos_05's frame callback: the book's picture, then the intro's messages.

#include "calls/room_unique_1.h"
#include "guest/call.h"
#include "room_unique_2/hos_05.h"

namespace game {

namespace hos_05_picture {

// The room's copy of the shared intro-message step, from the family's reviewed rows.
struct CopyPlace {
  uint32_t section;
  guest::addr_t address;
};
#define COPY_ROW(section, address, ...) {section, address},
inline constexpr CopyPlace kIntroMessageCopies[] = {
#include "copies/hos_05_UpdateIntroMessages.inc"
};
#undef COPY_ROW

constexpr guest::addr_t room_copy() {
  for (const CopyPlace& place : kIntroMessageCopies)
    if (place.section == kHos05RoomSection.value)
      return place.address;
  return 0;
}
constexpr guest::addr_t kUpdateIntroMessages = room_copy();
static_assert(kUpdateIntroMessages != 0);

}  // namespace hos_05_picture

void hos_05_draw_picture_and_messages(guest::Rdram rdram) {
  using namespace hos_05_picture;
  call::hos_05_draw_storybook_sprite(rdram);
  guest::call_pointer<void(guest::addr_t)>(rdram, kUpdateIntroMessages, data::kHos05IntroMessageLists);
}
GUEST_FUNCTION(kHos05RoomSection, 0x80244C8C, hos_05_draw_picture_and_messages)

}  // namespace game
