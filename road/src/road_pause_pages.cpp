#include "road/road_pause_pages.h"

#include <span>

#include "calls/script_api.h"
#include "data/pause_file_menus.h"
#include "gbi/commands.h"
#include "pause_file_menus/pause_badges.h"
#include "pause_file_menus/pause_items.h"
#include "pause_file_menus/pause_map.h"
#include "pause_file_menus/pause_menu.h"
#include "pause_file_menus/pause_partners.h"
#include "pause_file_menus/pause_roster.h"
#include "pause_file_menus/pause_stats.h"
#include "pause_file_menus_testing/pause_menu_data.h"
#include "road/road_messages.h"
#include "road/road_npcs.h"
#include "script_interpreter/opcodes.h"
#include "script_interpreter/script_arg_word.h"

namespace guest::testing::road {

namespace {

// The pages' data of the road's own choosing, past the menu's (road_pause_menu.cpp).
constexpr addr_t kPageBoxTextures = 0x80254000;  // one per box style, 0x20 apart
constexpr addr_t kStatsGrid = 0x80254200, kRosterGrid = 0x80254220;
constexpr uint32_t kSpriteListEnd = 0xFFFFFFFF;

void put_end_list(Rdram rdram, addr_t at) {
  const gbi::Command end = gbi::end_list();
  guest::store<uint32_t>(rdram, at, end.w0);
  guest::store<uint32_t>(rdram, at + 4, end.w1);
}

// A page's cursor grid of one row, one cell per entry.
void put_grid_page(Rdram rdram, game::MenuPageDesc page, addr_t grid, std::span<const uint8_t> cells) {
  page.num_cols() = static_cast<int8_t>(cells.size());
  page.num_rows() = 1;
  page.grid() = grid;
  for (size_t i = 0; i < cells.size(); ++i)
    guest::store<uint8_t>(rdram, grid + static_cast<addr_t>(i), cells[i]);
}

template <typename Array>
void fill_scripts(Rdram rdram, const Array& scripts, int32_t count, addr_t script) {
  for (int32_t i = 0; i < count; ++i)
    scripts(rdram, i) = script;
}

}  // namespace

void put_pause_pages(Rdram rdram, addr_t page_records, addr_t end_script) {
  game::testing::PausePagesData pages;
  pages.page_records = page_records;
  game::testing::lay_out_pause_pages(rdram, pages);

  // The stats page's cursor: three entries in a row, each its own cell, over the level,
  // the HP and the FP.
  put_grid_page(rdram, game::pause_page(rdram, game::kPauseStatsPage), kStatsGrid, kPauseStatsCells);
  for (int32_t e = 0; e < 3; ++e) {
    const game::PauseStatsEntry entry = game::pause_stats_entries(rdram, e);
    entry.x() = 20 + 60 * e;
    entry.y() = 30;
    entry.help_text() = 0;
  }
  // The collection's cursor: three figures in a row, each its own cell.
  put_grid_page(rdram, game::pause_page(rdram, game::kPauseCollectionPage), kRosterGrid, kPauseRosterCells);
  for (int32_t f = 0; f < game::kPauseRosterFigures; ++f) {
    game::pause_roster_cursor_places(rdram, f).x() = 30 + 40 * f;
    game::pause_roster_cursor_places(rdram, f).y() = 60;
  }
  fill_scripts(rdram, data::pause_stats_hud_scripts, game::kPauseStatsHuds, end_script);
  fill_scripts(rdram, data::pause_stats_boots_scripts, 4, end_script);
  fill_scripts(rdram, data::pause_stats_hammer_scripts, 4, end_script);
  fill_scripts(rdram, data::pause_stats_piece_scripts, 7, end_script);
  fill_scripts(rdram, data::pause_stats_star_scripts, 7, end_script);
  fill_scripts(rdram, data::pause_badge_hud_scripts, game::kBadgeHuds, end_script);
  fill_scripts(rdram, data::pause_item_hud_scripts, game::kItemHuds, end_script);
  fill_scripts(rdram, data::pause_partner_hud_scripts, game::kPausePartnerSlots, end_script);
  fill_scripts(rdram, data::pause_map_hud_scripts, 1, end_script);
  // The collection's figures: each the talker's sprite, standing and chosen alike.
  for (int32_t i = 0; i < game::kPauseRosterFigures; ++i) {
    const game::PauseSpriteAnims anims = game::pause_roster_anims(rdram, i);
    anims.idle() = static_cast<uint32_t>(kTalkerSprite) << 16;
    anims.selected() = static_cast<uint32_t>(kTalkerSprite) << 16;
    guest::store<uint32_t>(rdram, anims.address() + 8, kSpriteListEnd);
  }
  for (const addr_t list :
       {data::kPauseRosterRenderState, data::kPauseMapImageRenderState, data::kPauseMapMarkerRenderState,
        data::kPauseMapArrowRenderState, data::kPausePartnerPortraitRenderState, data::kBadgePipList})
    put_end_list(rdram, list);
  for (int32_t l = 0; l < game::kPauseLabels; ++l)
    put_end_list(rdram, data::pause_label_lists(rdram, l));

  const auto five_to_eight = [](uint32_t c) { return static_cast<uint8_t>(c << 3); };
  const struct {
    addr_t style;
    uint16_t texel;
  } boxes[] = {
      {data::kPauseStatsBoxStyle, kPauseStatsBoxTexel},  {data::kBadgeListBox, kPauseListBoxTexel},
      {data::kBadgeEquippedBox, kPauseListBoxTexel},     {data::kBadgeKindBox, kPauseKindBoxTexel},
      {data::kItemListBox, kPauseListBoxTexel},          {data::kItemKindBox, kPauseKindBoxTexel},
      {data::kPausePartnerBoxStyle, kPauseListBoxTexel}, {data::kPauseRosterBoxStyle, kPauseRosterBoxTexel},
      {data::kPauseMapBoxStyle, kPauseMapBoxTexel},
  };
  for (size_t i = 0; i < std::size(boxes); ++i)
    game::testing::put_flat_box_style(rdram, boxes[i].style, kPageBoxTextures + 0x20u * static_cast<uint32_t>(i),
                                      five_to_eight(boxes[i].texel >> 11 & 31u),
                                      five_to_eight(boxes[i].texel >> 6 & 31u),
                                      five_to_eight(boxes[i].texel >> 1 & 31u));
}

std::vector<ScriptCommand> pause_page_gifts() {
  const int32_t answer = game::ScriptArgWord::variable(game::VarSpace::LocalWords, 0).word;
  return {{game::op::CALL_NATIVE, {static_cast<int32_t>(call::GiveBadgeOrItem.address), kRoadBadge, answer}},
          {game::op::CALL_NATIVE, {static_cast<int32_t>(call::GiveKeyItem.address), kRoadKeyItem}},
          {game::op::CALL_NATIVE, {static_cast<int32_t>(call::GiveCarriedItem.address), kRoadItem, answer}}};
}

}  // namespace guest::testing::road
