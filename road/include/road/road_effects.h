#pragma once

// The road's effects: the effect library's image with the forwarding table naming the
// engine functions the effects call, and the effect catalogue, one entry for each
// effect with code, which binds every effect overlay's section and names the effect's
// main function. The dust puff (effect 0x07, the step dust of a walk or a run) and the
// landing dust (effect 0x06, the dust where the partner lands from its hop out of the
// player) have their overlays' data and graphics, whose display lists draw nothing; the
// counted fan (effect 0x1e, a hit's stars with its damage) has its overlay's data and
// graphics that draw its pieces and its number as squares on the screen, and the
// threefold burst (effect 0x43, the hit's burst) its data and graphics that draw it as a
// square. The counter badge (effect 0x41, an actor's count of turns), the partner buff
// counters (effect 0x7f) and the damage stars (effect 0x18, an encounter's) have their
// overlays' data and graphics that draw them as squares in their colours.

#include <cstdint>

#include "guest/testing/cartridge_writer.h"
#include "road/road_file_menu.h"

namespace guest::testing::road {

// Where the overlays the code section table places nowhere lie on the cartridge, one
// 4 KB page each, and the dust puff's graphics after them.
inline constexpr uint32_t kEffectOverlaysRom = 0x1D00000, kEffectOverlayRoom = 0x1000;
inline constexpr uint32_t kDustPuffGraphicsRom = 0x1D80000, kCountedFanGraphicsRom = 0x1D84000;
inline constexpr uint32_t kThreefoldBurstGraphicsRom = 0x1D88000, kCounterBadgeGraphicsRom = 0x1D8C000;
inline constexpr uint32_t kBuffCountersGraphicsRom = 0x1D90000, kDamageStarsGraphicsRom = 0x1D94000;
inline constexpr uint32_t kLandingDustGraphicsRom = 0x1D98000;

// Where the counted fan draws: every piece one star in the palette's colour, a number
// of one digit in its own box, one of two digits in the units' and the tens' boxes,
// each digit in its colour.
inline constexpr uint8_t kCountedFanStarColour[3] = {248, 208, 32};
inline constexpr ScreenBox kCountedFanStarBox{200, 40, 16, 16};
inline constexpr ScreenBox kCountedFanOneDigitBox{140, 40, 16, 16};
inline constexpr ScreenBox kCountedFanTensBox{100, 40, 16, 16}, kCountedFanUnitsBox{120, 40, 16, 16};
// Where the threefold burst (effect 0x43, the hit's burst) draws, in its kind's colour
// (the plain kind's white), for the frames its kind lives.
inline constexpr ScreenBox kThreefoldBurstBox{260, 40, 16, 16};
inline constexpr uint8_t kThreefoldBurstLife = 16;
// A digit's colour, the same in every effect of the road that shows digits: red, green
// and blue steps apart for each digit, opaque.
constexpr uint32_t digit_colour(int32_t digit) {
  const auto d = static_cast<uint32_t>(digit);
  return (40 + 20 * d) << 24 | (200 - 16 * d) << 16 | (16 + 24 * d) << 8 | 0xFF;
}

// The counter badge: a square of 16 units turned to the camera in its colour, its count
// over it in front, one digit in the middle (8 by 10 units) or two side by side (each 6
// by 10, the tens left of the middle, the units right of it), each in its digit's colour.
inline constexpr uint8_t kCounterBadgeColour[3] = {40, 96, 224};
inline constexpr int16_t kCounterBadgeHalfSide = 8;
inline constexpr int16_t kCounterBadgeDigitHalfWidth = 4, kCounterBadgeDigitHalfHeight = 5;
inline constexpr int16_t kCounterBadgePlaceWidth = 6;  // each of two digits, 1 unit off the middle
// The partner buff counters: each counter's icon a 32 x 32 square in its colour, its digit
// a square as large in the digit's colour, 8 pixels right of the icon and 8 above it.
inline constexpr uint8_t kBuffIconColours[3][3] = {{232, 64, 48}, {48, 200, 72}, {200, 72, 216}};
inline constexpr int8_t kBuffDigitOffset = 8;
// The damage stars: each star a square of 6 units turned to the camera, in one colour.
inline constexpr uint8_t kDamageStarColour[3] = {255, 232, 64};
inline constexpr int16_t kDamageStarHalfSide = 3;

void put_road_effects(CartridgeWriter& writer);

}  // namespace guest::testing::road
