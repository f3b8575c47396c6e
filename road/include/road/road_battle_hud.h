#pragma once

// The battle's HUD on the road's cartridge: the HUD scripts the battle's menus (the
// command wheel, the moves list and the strategies list), its target choice, the jump's
// action command and the status bar start their elements with, each showing one solid
// image of its own colour, so that the battle's picture shows where each element is
// drawn; and the box styles of the lists' windows. The images and styles are kept in the
// resident code's range, which the road's image fills with data alone.

#include <cstdint>

#include "guest/testing/cartridge_writer.h"

namespace guest::testing::road {

// The elements' colours (red, green, blue; each image's alpha is opaque): the jump's icon
// and every other command's, the target marker, the jump command's prompt (before and in
// its window), the status bar's HP and FP emblems (the FP emblem is the moves list's title
// too) and digits; the moves list's cursor, its cost icon and its entries' icons, the
// plain jump's and the badge's; and the strategies list's entries' icons, each strategy's
// and the one an entry that cannot be chosen shows.
inline constexpr uint8_t kJumpIconColour[3] = {248, 136, 0};
inline constexpr uint8_t kCommandIconColour[3] = {136, 0, 248};
inline constexpr uint8_t kTargetMarkerColour[3] = {248, 248, 0};
inline constexpr uint8_t kCommandPromptColour[3] = {0, 248, 136};
inline constexpr uint8_t kCommandPressColour[3] = {0, 136, 248};  // the prompt once A is to be pressed
inline constexpr uint8_t kHpIconColour[3] = {248, 0, 96};
inline constexpr uint8_t kFpIconColour[3] = {96, 248, 0};
inline constexpr uint8_t kMovesCursorColour[3] = {248, 96, 200};
inline constexpr uint8_t kMoveCostIconColour[3] = {200, 200, 0};
inline constexpr uint8_t kPlainJumpIconColour[3] = {248, 64, 32};
inline constexpr uint8_t kBadgeJumpIconColour[3] = {32, 200, 248};
inline constexpr uint8_t kStrategyIconColour[3] = {248, 168, 96};
inline constexpr uint8_t kStrategyGreyedIconColour[3] = {120, 120, 120};
// Where the status bar at rest shows the middle of its HP emblem in the game's picture,
// in battle and in the field alike.
inline constexpr int kHpIconCentreX = 34, kHpIconCentreY = 31;
// The status bar's digits, each in a colour of its own, so that the picture shows which
// digit stands where.
inline constexpr uint8_t kDigitColours[10][3] = {{64, 0, 0},  {0, 64, 0},   {0, 0, 64},   {64, 64, 0},  {64, 0, 64},
                                                 {0, 64, 64}, {128, 64, 0}, {64, 128, 0}, {0, 64, 128}, {128, 0, 64}};
// The command wheel's parts that are drawn in 3D (its base, its discs and cursor, its
// pointer) take images of 8-bit intensity and alpha, which the wheel's tints colour: each
// part's image is of this one texel, full intensity and opaque, so that the base shows
// the tint the wheel gives it and the other parts show white.
inline constexpr uint8_t kWheelPartTexel = 0xFF;
// The moves list's windows, each a flat box of its own colour: the list, its header, its
// title's box and the description's, which the strategies list shows its description in
// too; and the strategies list's own windows, the list and its title.
inline constexpr uint8_t kMovesListBoxColour[3] = {200, 168, 96};
inline constexpr uint8_t kMovesHeaderBoxColour[3] = {96, 168, 200};
inline constexpr uint8_t kMovesTitleBoxColour[3] = {168, 96, 200};
inline constexpr uint8_t kMovesDescBoxColour[3] = {168, 200, 96};
inline constexpr uint8_t kStrategiesListBoxColour[3] = {176, 200, 232};
inline constexpr uint8_t kStrategiesTitleBoxColour[3] = {96, 200, 168};
// The size of every command icon's image (the wheel draws it at three quarters), and of
// the other elements' images; the moves list draws its entries' icons at 0.45.
inline constexpr uint8_t kCommandIconSize = 16, kMarkerSize = 16, kPromptSize = 16, kHpIconSize = 16, kFpIconSize = 16,
                         kDigitSize = 8;
inline constexpr uint8_t kMoveIconSize = 16, kMovesCursorSize = 8, kMoveCostIconSize = 8;
inline constexpr uint8_t kWheelBaseSize = 16, kWheelDiscSize = 16, kWheelPointerSize = 8;

void put_battle_hud(CartridgeWriter& writer);

}  // namespace guest::testing::road
