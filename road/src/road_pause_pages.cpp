#include "road/road_pause_pages.h"
#include "road/road_memory_map.h"

#include <initializer_list>
#include <span>
#include <stdexcept>

#include "battle_actors/move_lists.h"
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
#include "road/road_cartridge.h"
#include "road/road_messages.h"
#include "road/road_npcs.h"
#include "road_box_styles.h"
#include "script_interpreter/opcodes.h"
#include "script_interpreter/script_arg_word.h"

namespace guest::testing::road {

namespace {

// The pages' data of the road's own choosing is the pause menu's regions of the road's
// memory map: one texture per box style, 0x20 apart, the grids, one set of corners per
// framed box, 0x200 apart, the move list's style, the roster's palette of 16 colours and
// the label's image of 4 x 4 texels; the partner page's portrait's asset name, and the two
// buffers the page unpacks it into, each a palette of 256 colours followed by the
// 150 x 106 image.
constexpr uint32_t kSpriteListEnd = 0xFFFFFFFF;
constexpr char kPortraitAsset[] = "party_road";
constexpr addr_t kPortraitBuffers[2] = {at(Region::kPausePortraitBuffer0), at(Region::kPausePortraitBuffer1)};
constexpr uint32_t kPortraitPalette = 256 * 2, kPortraitWidth = 150, kPortraitHeight = 106;
static_assert(kPortraitPalette + kPortraitWidth * kPortraitHeight <= region(Region::kPausePortraitBuffer0).size &&
              kPortraitPalette + kPortraitWidth * kPortraitHeight <= region(Region::kPausePortraitBuffer1).size);
static_assert(sizeof kPortraitAsset <= region(Region::kPausePortraitName).size);

void put_list(Rdram rdram, addr_t at, std::initializer_list<gbi::Command> commands) {
  for (const gbi::Command& c : commands) {
    guest::store<uint32_t>(rdram, at, c.w0);
    guest::store<uint32_t>(rdram, at + 4, c.w1);
    at += 8;
  }
}
void put_end_list(Rdram rdram, addr_t at) { put_list(rdram, at, {gbi::end_list()}); }

// The render state the pages' textured rectangles draw with: one cycle, texel for pixel,
// each texel's colour as it is, through a 16-bit palette where the list says.
constexpr gbi::Command kTexelCombine = gbi::set_combine(0xFFFFFFFFFCF279);
void put_texel_state(Rdram rdram, addr_t at, gbi::TlutType lookup, std::initializer_list<gbi::Command> then) {
  put_list(rdram, at,
           {gbi::pipe_sync(), gbi::set_cycle_type(gbi::CycleType::OneCycle),
            gbi::set_texture_filter(gbi::TextureFilter::Point), gbi::set_texture_perspective(false),
            gbi::set_texture_lut(lookup), gbi::set_render_mode(0), kTexelCombine});
  put_list(rdram, at + 7 * 8, then);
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

// A sprite's animations, standing and chosen alike: the sprite's first.
void put_anims(Rdram rdram, game::PauseSpriteAnims anims, int32_t sprite) {
  anims.idle() = static_cast<uint32_t>(sprite) << 16;
  anims.selected() = static_cast<uint32_t>(sprite) << 16;
  guest::store<uint32_t>(rdram, anims.address() + 8, kSpriteListEnd);
}

// A viewport of the whole screen.
void put_screen_viewport(Rdram rdram, addr_t at) {
  const game::CameraViewport viewport(rdram, at);
  for (int32_t i = 0; i < 3; ++i) {
    const int16_t half[3] = {320 * 2, 240 * 2, 511};
    viewport.scale(i) = half[i];
    viewport.translation(i) = half[i];
  }
}

// A window descriptor's box (from its parent's corner for a child).
void place_window(Rdram rdram, addr_t descriptor, const ScreenBox& box) {
  const game::WindowSetupDesc d(rdram, descriptor);
  d.x() = static_cast<int16_t>(box.x);
  d.y() = static_cast<int16_t>(box.y);
  d.width() = static_cast<int16_t>(box.width);
  d.height() = static_cast<int16_t>(box.height);
}

// The partner page: the road's partner in the first slot, with its help text and its
// first move (its six moves' first, as the battle lists them), the others partners who
// have not joined, each with the first of its own six; the road's partner's figure its
// own sprite, the others' the talker's, every portrait the one asset's. The carousel
// draws through a viewport of the whole screen and turns halfway to its goal a frame.
void put_partner_page(Rdram rdram) {
  for (int32_t slot = 0; slot < game::kPausePartnerSlots; ++slot) {
    const int32_t partner = kRoadPartner + slot;
    data::pause_partner_ids(rdram, slot) = partner;
    data::pause_partner_help(rdram, slot) =
        partner == kRoadPartner ? static_cast<uint32_t>(road_partner_help_message()) : 0;
    data::pause_partner_first_move(rdram, slot) = game::kPartnerFirstMoveBase + game::kPartnerMovesPerPartner * partner;
    put_anims(rdram, game::pause_partner_anims(rdram, slot), partner == kRoadPartner ? kPartnerSprite : kTalkerSprite);
    data::pause_partner_portrait_names(rdram, slot) = at(Region::kPausePortraitName);
  }
  guest::write_string(rdram, at(Region::kPausePortraitName), kPortraitAsset);
  for (int32_t p = 0; p < 2; ++p) {
    data::pause_partner_portrait_buffers(rdram, p) = kPortraitBuffers[p];
    data::pause_partner_portrait_images(rdram, p) = kPortraitBuffers[p] + kPortraitPalette;
  }
  data::pause_partner_portrait_scale(rdram) = static_cast<double>(kPortraitWidth) / 15000.0;
  for (int32_t d = 0; d < 16; ++d)
    data::pause_partner_turn_steps(rdram, d) = static_cast<uint8_t>((d + 1) / 2);
  data::pause_partner_turn_fraction(rdram) = 0.5;
  // The carousel's windows inside the page's own: the name, the heading and its icon show
  // with it; the move list, in a box of its own, waits for A.
  const struct {
    int32_t index;
    ScreenBox box;
  } windows[] = {{game::kPausePartnerWindow, kPausePartnerBox},
                 {game::testing::kPausePartnerNameWindow, kPausePartnerNameBox},
                 {game::kPausePartnerMoveWindow, kPausePartnerMovesBox},
                 {game::kPausePartnerHeadingWindow, kPausePartnerHeadingBox},
                 {game::kPausePartnerIconWindow, kPausePartnerIconBox}};
  for (int32_t i = 0; i < game::kPausePartnerWindowCount; ++i) {
    const game::WindowSetupDesc d(rdram,
                                  data::kPausePartnerWindows + game::WindowSetupDesc::kSize * static_cast<uint32_t>(i));
    for (const auto& w : windows)
      if (w.index == d.index())
        place_window(rdram, d.address(), w.box);
    if (d.parent() == game::kPausePartnerWindow && d.index() != game::kPausePartnerMoveWindow)
      d.update() = static_cast<uint32_t>(game::kWindowUpdateShow);
    if (d.index() == game::kPausePartnerMoveWindow)
      d.style() = box_style_address(Box::kPauseMoveList);
    if (d.index() == game::kPausePartnerHeadingWindow)
      d.style() = box_style_address(Box::kPauseText);
  }
  put_screen_viewport(rdram, data::kPausePartnerViewport);
  // The portraits' colours, 256 of 16 bits, the page loads into texture memory itself.
  put_texel_state(rdram, data::kPausePartnerPortraitRenderState, gbi::TlutType::Rgba16, {gbi::end_list()});
}

// The collection: its window and its title's, which shows with it, the seven figures in a
// row on the backdrop, drawn in their order through a viewport of the whole screen; the
// backdrop one colour (every texel colour 1 of the palette its render state loads).
void put_roster_page(Rdram rdram) {
  place_window(rdram, data::kPauseRosterWindows, kPauseRosterBox);
  const game::WindowSetupDesc title(rdram, data::kPauseRosterWindows + game::WindowSetupDesc::kSize);
  place_window(rdram, title.address(), kPauseRosterTitleBox);
  title.update() = static_cast<uint32_t>(game::kWindowUpdateShow);
  title.style() = box_style_address(Box::kPauseText);
  put_screen_viewport(rdram, data::kPauseRosterViewport);
  for (int32_t f = 0; f < game::kPauseRosterFigures; ++f) {
    put_anims(rdram, game::pause_roster_anims(rdram, f), kTalkerSprite);
    game::pause_roster_places(rdram, f).x() = pause_roster_place_x(f);
    game::pause_roster_places(rdram, f).y() = kPauseRosterPlaceY;
    data::pause_roster_draw_order(rdram, f) = f;
  }
  constexpr uint32_t kBackdropBytes = 128 * 110 / 2;
  for (uint32_t i = 0; i < kBackdropBytes; ++i)
    guest::store<uint8_t>(rdram, data::kPauseRosterBackdrop + i, 0x11);
  for (uint32_t c = 0; c < 16; ++c)
    guest::store<uint16_t>(rdram, at(Region::kPauseRosterPalette) + 2 * c, c == 0 ? 0 : kPauseRosterBackdropTexel);
  put_texel_state(
      rdram, data::kPauseRosterRenderState, gbi::TlutType::Rgba16,
      {gbi::set_texture_image(gbi::TexelFormat::Rgba, gbi::TexelSize::Bits16, 1, at(Region::kPauseRosterPalette)),
       gbi::set_tile({.tmem = 256, .tile = 7}), gbi::load_sync(), gbi::load_tlut({7, 0, 0, 15 << 2, 0}),
       gbi::pipe_sync(), gbi::end_list()});
}

// Every label: its list sets up a plain image of one colour, 4 x 4 texels repeated over
// the label's rectangle.
void put_labels(Rdram rdram) {
  for (uint32_t i = 0; i < 16; ++i)
    guest::store<uint16_t>(rdram, at(Region::kPauseLabelImage) + 2 * i, kPauseLabelTexel);
  for (int32_t l = 0; l < game::kPauseLabels; ++l)
    put_texel_state(
        rdram, data::pause_label_lists(rdram, l), gbi::TlutType::None,
        {gbi::set_texture_image(gbi::TexelFormat::Rgba, gbi::TexelSize::Bits16, 4, at(Region::kPauseLabelImage)),
         gbi::set_tile({.format = gbi::TexelFormat::Rgba, .size = gbi::TexelSize::Bits16, .line = 1, .tile = 7}),
         gbi::load_sync(), gbi::load_tile({7, 0, 0, 3 << 2, 3 << 2}), gbi::pipe_sync(),
         gbi::set_tile({.format = gbi::TexelFormat::Rgba,
                        .size = gbi::TexelSize::Bits16,
                        .line = 1,
                        .tile = 0,
                        .maskt = 2,
                        .masks = 2}),
         gbi::set_tile_size({0, 0, 0, 3 << 2, 3 << 2}), gbi::end_list()});
}

}  // namespace

void put_pause_pages(Rdram rdram, addr_t page_records, addr_t icon_script) {
  game::testing::PausePagesData pages;
  pages.page_records = page_records;
  game::testing::lay_out_pause_pages(rdram, pages);

  // The stats page's cursor: three entries in a row, each its own cell, over the level,
  // the HP and the FP.
  put_grid_page(rdram, game::pause_page(rdram, game::kPauseStatsPage), at(Region::kPauseStatsGrid), kPauseStatsCells);
  for (int32_t e = 0; e < 3; ++e) {
    const game::PauseStatsEntry entry = game::pause_stats_entries(rdram, e);
    entry.x() = 20 + 60 * e;
    entry.y() = 30;
    entry.help_text() = 0;
  }
  // The collection's cursor: three figures in a row, each its own cell.
  put_grid_page(rdram, game::pause_page(rdram, game::kPauseCollectionPage), at(Region::kPauseRosterGrid),
                kPauseRosterCells);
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
  // The menu's texts the pages draw, and the box they are drawn on: the partner page's
  // heading, the collection's title and the menu's help box (the second of its frame's
  // windows), which the pages fill with their help texts.
  for (const PausePageText& text : {kPausePartnerHeading, kPauseNotCollected})
    data::pause_menu_messages(rdram, text.menu_text) = static_cast<uint32_t>(text.id);
  const game::WindowSetupDesc help(rdram, data::kPauseFrameWindows + game::WindowSetupDesc::kSize);
  if (help.index() != game::kPauseHelpWindow)
    throw std::logic_error("the pause menu's second frame window is not its help box");
  help.style() = box_style_address(Box::kPauseText);
  put_partner_page(rdram);
  put_roster_page(rdram);
  put_labels(rdram);
  for (const addr_t list : {data::kPauseMapImageRenderState, data::kPauseMapMarkerRenderState,
                            data::kPauseMapArrowRenderState, data::kBadgePipList})
    put_end_list(rdram, list);
}

std::vector<ScriptCommand> pause_page_gifts() {
  const int32_t answer = game::ScriptArgWord::variable(game::VarSpace::LocalWords, 0).word;
  return {{game::op::CALL_NATIVE, {static_cast<int32_t>(call::GiveBadgeOrItem.address), kRoadBadge, answer}},
          {game::op::CALL_NATIVE, {static_cast<int32_t>(call::GiveKeyItem.address), kRoadKeyItem}},
          {game::op::CALL_NATIVE, {static_cast<int32_t>(call::GiveCarriedItem.address), kRoadItem, answer}}};
}

std::vector<MessageText> pause_page_texts() {
  return {{kPausePartnerHeading.id, plain_text(kPausePartnerHeading.text)},
          {kPauseNotCollected.id, plain_text(kPauseNotCollected.text)}};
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
