#include "road/road_pause_pages.h"

#include <span>

#include "calls/script_api.h"
#include "data/pause_file_menus.h"
#include "game_data/camera.h"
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
// The partner page's portrait: its asset's name, and the two buffers the page unpacks it
// into, each a palette of 256 colours followed by the 150 x 106 image.
constexpr addr_t kPortraitName = 0x80254300;
constexpr char kPortraitAsset[] = "party_road";
constexpr addr_t kPortraitBuffers[2] = {0x80258000, 0x8025C100};
constexpr uint32_t kPortraitPalette = 256 * 2, kPortraitWidth = 150, kPortraitHeight = 106;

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

// A sprite's animations, standing and chosen alike: the talker's sprite.
void put_talker_anims(Rdram rdram, game::PauseSpriteAnims anims) {
  anims.idle() = static_cast<uint32_t>(kTalkerSprite) << 16;
  anims.selected() = static_cast<uint32_t>(kTalkerSprite) << 16;
  guest::store<uint32_t>(rdram, anims.address() + 8, kSpriteListEnd);
}

// The partner page: the road's partner in the first slot, the others partners who have
// not joined; every slot's figure the talker's, every portrait the one asset's. The
// carousel draws through a viewport of the whole screen and turns halfway to its goal
// a frame.
void put_partner_page(Rdram rdram) {
  for (int32_t slot = 0; slot < game::kPausePartnerSlots; ++slot) {
    data::pause_partner_ids(rdram, slot) = kRoadPartner + slot;
    data::pause_partner_help(rdram, slot) = 0;
    data::pause_partner_first_move(rdram, slot) = 0;
    put_talker_anims(rdram, game::pause_partner_anims(rdram, slot));
    data::pause_partner_portrait_names(rdram, slot) = kPortraitName;
  }
  guest::write_string(rdram, kPortraitName, kPortraitAsset);
  for (int32_t p = 0; p < 2; ++p) {
    data::pause_partner_portrait_buffers(rdram, p) = kPortraitBuffers[p];
    data::pause_partner_portrait_images(rdram, p) = kPortraitBuffers[p] + kPortraitPalette;
  }
  data::pause_partner_portrait_scale(rdram) = static_cast<double>(kPortraitWidth) / 15000.0;
  for (int32_t d = 0; d < 16; ++d)
    data::pause_partner_turn_steps(rdram, d) = static_cast<uint8_t>((d + 1) / 2);
  data::pause_partner_turn_fraction(rdram) = 0.5;
  // The carousel's windows inside the page's own: the name, the heading and its icon show
  // with it; the move list waits for A.
  for (int32_t i = 0; i < game::kPausePartnerWindowCount; ++i) {
    const game::WindowSetupDesc d(rdram,
                                  data::kPausePartnerWindows + game::WindowSetupDesc::kSize * static_cast<uint32_t>(i));
    if (d.parent() == game::kPausePartnerWindow && d.index() != game::kPausePartnerMoveWindow)
      d.update() = static_cast<uint32_t>(game::kWindowUpdateShow);
  }
  const game::CameraViewport viewport(rdram, data::kPausePartnerViewport);
  for (int32_t i = 0; i < 3; ++i) {
    const int16_t half[3] = {320 * 2, 240 * 2, 511};
    viewport.scale(i) = half[i];
    viewport.translation(i) = half[i];
  }
}

}  // namespace

void put_pause_pages(Rdram rdram, addr_t page_records, addr_t icon_script) {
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
  fill_scripts(rdram, data::pause_stats_hud_scripts, game::kPauseStatsHuds, icon_script);
  fill_scripts(rdram, data::pause_stats_boots_scripts, 4, icon_script);
  fill_scripts(rdram, data::pause_stats_hammer_scripts, 4, icon_script);
  fill_scripts(rdram, data::pause_stats_piece_scripts, 7, icon_script);
  fill_scripts(rdram, data::pause_stats_star_scripts, 7, icon_script);
  fill_scripts(rdram, data::pause_badge_hud_scripts, game::kBadgeHuds, icon_script);
  fill_scripts(rdram, data::pause_item_hud_scripts, game::kItemHuds, icon_script);
  fill_scripts(rdram, data::pause_partner_hud_scripts, game::kPausePartnerSlots, icon_script);
  fill_scripts(rdram, data::pause_map_hud_scripts, 1, icon_script);
  // The collection's figures: each the talker's sprite, standing and chosen alike.
  for (int32_t i = 0; i < game::kPauseRosterFigures; ++i)
    put_talker_anims(rdram, game::pause_roster_anims(rdram, i));
  put_partner_page(rdram);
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

ArchiveAsset pause_partner_portrait() {
  Bytes portrait;
  for (uint32_t c = 0; c < kPortraitPalette / 2; ++c) {
    portrait.push_back(static_cast<uint8_t>(kPausePortraitTexel >> 8));
    portrait.push_back(static_cast<uint8_t>(kPausePortraitTexel));
  }
  portrait.resize(portrait.size() + kPortraitWidth * kPortraitHeight, 0);
  return {kPortraitAsset, portrait, true};
}

}  // namespace guest::testing::road
