#include "road/road_file_menu.h"
#include "data/game_data.h"
#include "road/road_memory_map.h"

#include "data/boot_core.h"
#include "data/pause_file_menus.h"
#include "game_data/display_list.h"
#include "game_data/game_save.h"
#include "gbi/commands.h"
#include "pause_file_menus/file_menu.h"
#include "pause_file_menus_testing/file_menu_data.h"
#include "pause_file_menus_testing/pause_menu_data.h"
#include "road/road_cartridge.h"
#include "road/road_file_menu_windows.h"
#include "road_box_styles.h"
#include "road_scratch.h"

namespace guest::testing::road {

namespace {

// The overlay data of the road's own choosing, beside the layout's, is the file menu's
// regions of the road's memory map (in the overlay's code range, which the road's overlay
// image fills with data alone): the script every HUD element runs, the name grid's style,
// one texture per style, the pointer cursor's script and its image, one colour, as
// 32-bit RGBA texels.

// The display lists the menu's code calls in its overlay data, each closed by its end as
// the game's are: the glyphs' render state (one cycle, 16-bit palettes, point sampling,
// the texel's colour and alpha, texels below the blend colour's alpha left out), and the
// copy arrow's lists, which on the road draw no shape. A list left open would run on
// into the words after it, the menu's own variables among them, and draw what they hold.
void put_file_menu_lists(Rdram rdram) {
  const gbi::Command glyph_setup[] = {
      gbi::pipe_sync(),
      gbi::set_cycle_type(gbi::CycleType::OneCycle),
      gbi::set_texture_lut(gbi::TlutType::Rgba16),
      gbi::set_texture_filter(gbi::TextureFilter::Point),
      gbi::set_other_mode_h(gbi::kTextureConvert, gbi::kTextureConvert.value(6)),  // no conversion
      gbi::set_render_mode(0x0F0A4000),
      gbi::set_other_mode_l(gbi::kAlphaCompare, 1),
      gbi::set_blend_color(0x00000080),
      gbi::set_combine(0xFFFFFFFFFCF279),
      gbi::end_list(),
  };
  for (size_t i = 0; i < std::size(glyph_setup); ++i)
    game::gfx_store(rdram, data::kGlyphSetupList + 8 * static_cast<addr_t>(i), glyph_setup[i]);
  for (const addr_t list : {data::kArrowSetupList, data::kArrowBaseList, data::kArrowHeadList})
    game::gfx_store(rdram, list, gbi::end_list());
}

}  // namespace

ScreenBox file_panel_box(int32_t slot) {
  using namespace game::testing;
  constexpr int32_t kTitleHeight = 16;  // the layout's title line, just above its panel
  return {file_panel_x(slot), file_panel_y(slot) - kTitleHeight, kFilePanelWidth, kFilePanelHeight + kTitleHeight};
}

void put_file_menu(CartridgeWriter& writer) {
  Scratch scratch;
  Rdram rdram = scratch.rdram();
  game::testing::FileMenuData data;
  data.name_grid_style = box_style_address(Box::kNameGrid);
  game::testing::lay_out_file_menu_data(rdram, data);

  put_end_script(rdram, at(Region::kFileMenuEndScript));
  // The cursor shows its image for good; the menu draws it only while it takes input.
  put_square_script(rdram, at(Region::kFileMenuCursorScript), at(Region::kFileMenuCursorImage), kFileMenuCursorSize,
                    kFileMenuCursorTexel);
  data::filemenu_cursor_script(rdram) = at(Region::kFileMenuCursorScript);
  for (int32_t i = 0; i < game::kFileMenuMainHuds; ++i)
    data::filemenu_main_hud_scripts(rdram, i) = at(Region::kFileMenuEndScript);
  for (int32_t i = 0; i < 3; ++i)
    data::filemenu_name_hud_scripts(rdram, i) = at(Region::kFileMenuEndScript);
  // The pointer cursor's first values: hidden, no request, snapping to its first goal.
  data::filemenu_cursor_request(rdram) = 255;
  data::filemenu_cursor_snap(rdram) = 1;

  // The name grid's, the panels' and the windows' styles (road_box_styles.h).
  put_box_styles(rdram, Memory::kFileMenu);

  put_file_menu_lists(rdram);
  put_file_menu_windows(rdram);

  writer.put_segment_descriptor(data::kFileMenuDescriptor, segment(Segment::kFileMenu));
  writer.put_segment_data(segment(Segment::kFileMenu), segment(Segment::kFileMenu).address,
                          scratch.segment_bytes(segment(Segment::kFileMenu)));
  // The save records' magic, in the main section's data.
  writer.put_section_string(0, data::kSaveMagic, game::testing::kSaveMagicText);
}

}  // namespace guest::testing::road
