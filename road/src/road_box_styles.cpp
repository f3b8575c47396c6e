/*
 * Describes every menu window's box in one constant table and writes the styles and textures it
 * describes into emulated memory. The table is proved at compile time, so looking up a box is a
 * plain index with no search, and callers can name a style's address before its bytes exist.
 * Writing goes by memory: a caller such as the battle HUD passes scratch memory and the memory it
 * stands for, then copies the filled range from there to the cartridge.
 */
#include "road_box_styles.h"

#include "data/battle_menus.h"
#include "data/pause_file_menus.h"
#include "hud_sprites/box_render.h"
#include "pause_file_menus_testing/pause_menu_data.h"
#include "road/road_battle_hud.h"
#include "road/road_battle_popups.h"
#include "road/road_file_menu.h"
#include "road/road_file_menu_windows.h"
#include "road/road_pause_menu.h"
#include "road/road_pause_pages.h"

namespace guest::testing::road {

namespace {

constexpr Colour rgb(const uint8_t (&c)[3]) { return {c[0], c[1], c[2]}; }
// A 16-bit texel's colour as the file menu's styles take it, each channel's five bits
// shifted up (the 16-bit frame holds it exactly).
constexpr Colour shifted16(uint16_t texel) {
  // Five bits shifted by three give at most 31 << 3 = 248, so the cast loses nothing, and full
  // intensity is 248, not 255.
  const auto up = [](uint32_t c) { return static_cast<uint8_t>(c << 3); };
  // Red lies in bits 11 to 15, green in 6 to 10 and blue in 1 to 5; the lowest bit is dropped.
  // 0xF801 gives {248, 0, 0}.
  return {up(texel >> 11 & 31u), up(texel >> 6 & 31u), up(texel >> 1 & 31u)};
}

// Both regions hold several styles 0x40 apart, so the battle popup's, the seventh, is at 6 * 0x40
// = 0x180.
constexpr addr_t kBattleStyles = at(Region::kBattleBoxStyles), kFileWindowStyles = at(Region::kFileMenuWindowStyles);
// Rows stand in the order of Box's enumerators, so a new box goes at the same place in both.
// Texture numbers start again from 0 in each region, and boxes of one colour still take a number
// each, as the file menu's panel and title do.
constexpr BoxStyleRow kBoxStyles[] = {
    {Box::kMovesList, Memory::kGuest, kBattleStyles, Region::kBattleBoxTextures, 0, rgb(kMovesListBoxColour)},
    {Box::kMovesHeader, Memory::kGuest, kBattleStyles + 0x40, Region::kBattleBoxTextures, 1,
     rgb(kMovesHeaderBoxColour)},
    {Box::kMovesTitle, Memory::kGuest, kBattleStyles + 0x80, Region::kBattleBoxTextures, 2, rgb(kMovesTitleBoxColour)},
    {Box::kMovesDescription, Memory::kGuest, kBattleStyles + 0xC0, Region::kBattleBoxTextures, 3,
     rgb(kMovesDescBoxColour)},
    {Box::kStrategiesList, Memory::kGuest, kBattleStyles + 0x100, Region::kBattleBoxTextures, 4,
     rgb(kStrategiesListBoxColour)},
    {Box::kStrategiesTitle, Memory::kGuest, kBattleStyles + 0x140, Region::kBattleBoxTextures, 5,
     rgb(kStrategiesTitleBoxColour)},
    {Box::kBattlePopup, Memory::kGuest, kBattleStyles + 0x180, Region::kBattleBoxTextures, 6, rgb(kPopupBoxColour)},
    {Box::kNameGrid, Memory::kFileMenu, at(Region::kNameGridStyle), Region::kFileMenuStyleTextures, 0,
     shifted16(kNameGridTexel)},
    {Box::kFilePanel, Memory::kFileMenu, data::kFileMenuPanelStyle, Region::kFileMenuStyleTextures, 1,
     shifted16(kFilePanelTexel)},
    {Box::kFileTitle, Memory::kFileMenu, data::kFileMenuTitleStyle, Region::kFileMenuStyleTextures, 2,
     shifted16(kFilePanelTexel)},
    {Box::kFilePanelHighlighted, Memory::kFileMenu, data::kFileMenuPanelStyleHighlighted,
     Region::kFileMenuStyleTextures, 3, shifted16(kFilePanelHighlightTexel)},
    {Box::kFileTitleHighlighted, Memory::kFileMenu, data::kFileMenuTitleStyleHighlighted,
     Region::kFileMenuStyleTextures, 4, shifted16(kFilePanelHighlightTexel)},
    {Box::kFileAnswers, Memory::kFileMenu, kFileWindowStyles, Region::kFileMenuWindowTextures, 0,
     shifted16(kFileAnswersTexel)},
    {Box::kFileResult, Memory::kFileMenu, kFileWindowStyles + 0x40, Region::kFileMenuWindowTextures, 1,
     shifted16(kFileResultTexel)},
    {Box::kPauseTab, Memory::kPauseMenu, at(Region::kPauseTabStyle), Region::kPauseTabStyleTexture, 0,
     colour16(kPauseTabTexel)},
    {Box::kPauseStats, Memory::kPauseMenu, data::kPauseStatsBoxStyle, Region::kPausePageBoxTextures, 0,
     colour16(kPauseStatsBoxTexel)},
    {Box::kBadgeList, Memory::kPauseMenu, data::kBadgeListBox, Region::kPausePageBoxTextures, 1,
     colour16(kPauseListBoxTexel)},
    {Box::kBadgeEquipped, Memory::kPauseMenu, data::kBadgeEquippedBox, Region::kPausePageBoxTextures, 2,
     colour16(kPauseListBoxTexel)},
    {Box::kBadgeKind, Memory::kPauseMenu, data::kBadgeKindBox, Region::kPausePageBoxTextures, 3,
     colour16(kPauseKindBoxTexel)},
    {Box::kItemList, Memory::kPauseMenu, data::kItemListBox, Region::kPausePageBoxTextures, 4,
     colour16(kPauseListBoxTexel)},
    {Box::kItemKind, Memory::kPauseMenu, data::kItemKindBox, Region::kPausePageBoxTextures, 5,
     colour16(kPauseKindBoxTexel)},
    {Box::kPauseMap, Memory::kPauseMenu, data::kPauseMapBoxStyle, Region::kPausePageBoxTextures, 6,
     colour16(kPauseMapBoxTexel)},
    {Box::kPauseMoveList, Memory::kPauseMenu, at(Region::kPauseMoveBoxStyle), Region::kPauseMoveBoxTexture, 0,
     colour16(kPauseMoveBoxTexel)},
    // Drawn after the partner's portrait and the collection's figures: a frame alone,
    // their inside left as it was drawn.
    {Box::kPausePartnerFrame, Memory::kPauseMenu, data::kPausePartnerBoxStyle, Region::kPauseFrameCorners, 0,
     colour16(kPauseListBoxTexel), true},
    {Box::kPauseRosterFrame, Memory::kPauseMenu, data::kPauseRosterBoxStyle, Region::kPauseFrameCorners, 1,
     colour16(kPauseRosterBoxTexel), true},
    {Box::kPauseText, Memory::kPauseMenu, at(Region::kPauseTextBoxStyle), Region::kPausePageBoxTextures, 7,
     colour16(kPauseTextBoxTexel)},
};

// A flat box's background image; a frame's four corners.
constexpr uint32_t texture_bytes(const BoxStyleRow& row) {
  // This size is also the step from one texture of a region to the next, so a region must hold
  // flat boxes' textures or frames' corners, not a mixture: the numbers would otherwise give
  // overlapping places.
  return row.frame ? 4 * game::testing::kFrameCornerBytes : game::testing::kFlatBoxTextureBytes;
}

// Each row at its box's place, each texture within its region and the memory the style
// lies in, and no two rows' textures one.
constexpr bool sound(std::span<const BoxStyleRow> rows) {
  for (size_t i = 0; i < rows.size(); ++i) {
    const BoxStyleRow& r = rows[i];
    // One region row gives both the memory to compare and the size that bounds the texture.
    const RegionRow& textures = region(r.textures);
    // Texture n ends at (n + 1) sizes from the region's start, so number 6 needs room for seven.
    if (static_cast<size_t>(r.box) != i || textures.memory != r.memory ||
        (r.texture + 1) * texture_bytes(r) > textures.size)
      return false;
    // Looking only at earlier rows is enough to compare each pair once.
    for (size_t j = 0; j < i; ++j) {
      if (rows[j].textures == r.textures && rows[j].texture == r.texture)
        return false;
    }
  }
  return true;
}
static_assert(sound(kBoxStyles), "a box style's row is out of its place, or its texture out of its region");

}  // namespace

// The value is used as the index unchecked, so it must be one of the enumerators with a row. The
// reference is to constant static data and stays valid.
const BoxStyleRow& box_style(Box box) { return kBoxStyles[static_cast<size_t>(box)]; }

// The memory given must be the one rdram stands for, since the rows' addresses are used in it as
// they are. Rows of other memories are left out, and each texture goes along with its style
// because both lie in the same memory.
void put_box_styles(Rdram rdram, Memory memory) {
  for (const BoxStyleRow& row : kBoxStyles) {
    if (row.memory != memory)
      continue;
    // The moves title, number 2, is two flat textures past its region's start; the roster frame,
    // number 1, is four corners past its own.
    const addr_t texture = at(row.textures) + row.texture * texture_bytes(row);
    const Colour& c = row.colour;
    if (row.frame)
      game::testing::put_frame_box_style(rdram, row.style, texture, c[0], c[1], c[2]);
    else
      game::testing::put_flat_box_style(rdram, row.style, texture, c[0], c[1], c[2]);
  }
}

}  // namespace guest::testing::road
