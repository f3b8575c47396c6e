#pragma once

// The road's speech: the NPC's speech script, which speaks the NPC's text (the road's
// speech bubble, road_messages.h) to the player, and the data message drawing reads to
// show it: the bubble's art in a frame and a fill colour, the message render state and
// the other lists, vertices and doubles (message_drawing_writer.h).

#include <cstdint>

#include "guest/testing/cartridge_writer.h"
#include "guest/testing/road_cartridge.h"

namespace guest::testing::road {

// The NPC's speech script in the room's overlay: it opens the speech with the script's
// own NPC as the speaker and waits until the player has read it, then returns. An NPC
// takes it as its interact script; started without an NPC, it speaks all the same, with
// no speaker to point the bubble's tail at.
inline constexpr addr_t kNpcSpeechScript = kRoomOverlaySegment.address + 0xE00;

// The speech bubble's colours (RGBA 5-5-5-1): a frame band `kBubbleFrameTexels` texels
// thick along the bubble's top, bottom and outer edges, the fill inside it.
inline constexpr uint16_t kBubbleFrameColour = 0x21DF, kBubbleFillColour = 0xF7BD;
inline constexpr uint32_t kBubbleFrameTexels = 6;
// Where the bubble of box styles 1 to 3 lies on the screen, and its text's first glyph.
inline constexpr int16_t kBubbleX = 22, kBubbleY = 13, kBubbleWidth = 296, kBubbleHeight = 68;
inline constexpr int16_t kSpeechTextX = kBubbleX + 26, kSpeechTextY = kBubbleY + 6;

// The script and the message drawing's data.
void put_speech(CartridgeWriter& writer);

}  // namespace guest::testing::road
