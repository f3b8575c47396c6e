#pragma once

// The road's speech: what message drawing reads to show the talker's speech (its script
// is the talker's talk script, road_npcs.h): the bubble's art in a frame and a fill
// colour, the message render state and the other lists, vertices and doubles
// (message_drawing_writer.h).

#include <cstdint>

#include "guest/testing/cartridge_writer.h"

namespace guest::testing::road {

// The speech bubble's colours (RGBA 5-5-5-1): a frame band `kBubbleFrameTexels` texels
// thick along the bubble's top, bottom and outer edges, the fill inside it.
inline constexpr uint16_t kBubbleFrameColour = 0x21DF, kBubbleFillColour = 0xF7BD;
inline constexpr uint32_t kBubbleFrameTexels = 6;
// Where the bubble of box styles 1 to 3 lies on the screen, and its text's first glyph.
inline constexpr int16_t kBubbleX = 22, kBubbleY = 13, kBubbleWidth = 296, kBubbleHeight = 68;
inline constexpr int16_t kSpeechTextX = kBubbleX + 26, kSpeechTextY = kBubbleY + 6;

// The message drawing's data.
void put_speech(CartridgeWriter& writer);

}  // namespace guest::testing::road
