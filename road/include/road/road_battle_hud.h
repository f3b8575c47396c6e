#pragma once

// The battle's HUD on the road's cartridge: the HUD scripts the battle's menus, its
// target choice, the jump's action command and the status bar start their elements
// with, each showing one solid image of its own colour, so that the battle's picture
// shows where each element is drawn. The images are kept in the resident code's range,
// which the road's image fills with data alone.

#include <cstdint>

#include "guest/testing/cartridge_writer.h"

namespace guest::testing::road {

// The elements' colours (red, green, blue; each image's alpha is opaque): the command
// wheel's base, its discs and cursor, its pointer, the jump's icon and every other
// command's, the target marker, the jump command's prompt (before and in its window)
// and the status bar's HP icon
// and digits.
inline constexpr uint8_t kWheelBaseColour[3] = {255, 255, 255};  // tinted by the wheel's own colour
inline constexpr uint8_t kWheelDiscColour[3] = {255, 255, 255};
inline constexpr uint8_t kWheelPointerColour[3] = {255, 255, 255};
inline constexpr uint8_t kJumpIconColour[3] = {248, 136, 0};
inline constexpr uint8_t kCommandIconColour[3] = {136, 0, 248};
inline constexpr uint8_t kTargetMarkerColour[3] = {248, 248, 0};
inline constexpr uint8_t kCommandPromptColour[3] = {0, 248, 136};
inline constexpr uint8_t kCommandPressColour[3] = {0, 136, 248};  // the prompt once A is to be pressed
inline constexpr uint8_t kHpIconColour[3] = {248, 0, 96};
// The status bar's digits, each in a colour of its own, so that the picture shows which
// digit stands where.
inline constexpr uint8_t kDigitColours[10][3] = {{64, 0, 0},  {0, 64, 0},   {0, 0, 64},   {64, 64, 0},  {64, 0, 64},
                                                 {0, 64, 64}, {128, 64, 0}, {64, 128, 0}, {0, 64, 128}, {128, 0, 64}};
// The size of every command icon's image (the wheel draws it at three quarters), and of
// the other elements' images.
inline constexpr uint8_t kCommandIconSize = 16, kMarkerSize = 16, kPromptSize = 16, kHpIconSize = 16, kDigitSize = 8;

void put_battle_hud(CartridgeWriter& writer);

}  // namespace guest::testing::road
