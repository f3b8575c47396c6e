#pragma once

// The box styles of the road's menus' windows, one table: each style's place, its
// texture's (a flat box's background image, a frame's four corners, the nth of a region
// of the road's memory map), the memory both lie in, its colour, and whether it draws a
// frame alone and leaves its box's inside as it was. The menus' windows name the styles
// by their rows.

#include <cstdint>

#include "guest/testing/cartridge_writer.h"
#include "road/road_cartridge.h"
#include "road/road_memory_map.h"

namespace guest::testing::road {

enum class Box : uint8_t {
  // The battle's lists: the moves list, its header, its title's box and the
  // description's, which the strategies list shows its description in too; the
  // strategies list and its title; and the battle's message popups.
  kMovesList,
  kMovesHeader,
  kMovesTitle,
  kMovesDescription,
  kStrategiesList,
  kStrategiesTitle,
  kBattlePopup,
  // The file menu: the name grid, the panels and their title lines (normal and
  // highlighted), the question's answers and the results.
  kNameGrid,
  kFilePanel,
  kFileTitle,
  kFilePanelHighlighted,
  kFileTitleHighlighted,
  kFileAnswers,
  kFileResult,
  // The pause menu: the tabs, the pages' boxes, the partner page's move list, the
  // partner page's and the collection's frames, and the box of the partner page's
  // heading, the collection's title and the help box.
  kPauseTab,
  kPauseStats,
  kBadgeList,
  kBadgeEquipped,
  kBadgeKind,
  kItemList,
  kItemKind,
  kPauseMap,
  kPauseMoveList,
  kPausePartnerFrame,
  kPauseRosterFrame,
  kPauseText,
};

struct BoxStyleRow {
  Box box;
  Memory memory;
  addr_t style;
  Region textures;
  uint32_t texture;  // its texture's place among the region's
  Colour colour;
  bool frame = false;
};

// The row of a box, and its style's address.
const BoxStyleRow& box_style(Box box);
inline addr_t box_style_address(Box box) { return box_style(box).style; }
// Every box style of a memory, laid out in scratch memory that holds that memory's image.
void put_box_styles(Rdram rdram, Memory memory);

}  // namespace guest::testing::road
