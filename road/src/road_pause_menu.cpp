#include "road/road_pause_menu.h"
#include "road/road_memory_map.h"

#include "data/pause_file_menus.h"
#include "game_data/ui_windows.h"
#include "hud_sprites/box_render.h"
#include "pause_file_menus/pause_menu.h"
#include "pause_file_menus/pause_tabs.h"
#include "pause_file_menus_testing/pause_menu_data.h"
#include "road/road_cartridge.h"
#include "road/road_pause_pages.h"
#include "road_box_styles.h"
#include "road_scratch.h"

namespace guest::testing::road {

namespace {

// The menu's images block (the cartridge range its init copies below the overlay, with
// the cursor's script in it) and the overlay data of the road's own choosing are the
// pause menu's regions of the road's memory map.
constexpr addr_t kHudScripts = at(Region::kPauseHudScripts);  // every element's script but the cursor's

constexpr int32_t kPauseWindowGroup = 2;

// The content windows' flips about their x axis, as the selected tab changes: a window
// flips in over five frames drawn in 3D (the box path turns the box and maps its content
// onto it), from 75 degrees back to flat, then rests flat, drawn in 2D again from its
// sixth frame on, where its page places the cursor in screen pixels; a window flips out
// in 3D from flat to 60 degrees and ends hidden. Backward flips turn the other way. The
// tables lie one after the other: each flip-in's seventh angle is the next table's head
// (the forward one's the flip-out's first two flag bytes), which only a flat frame reads.
void put_page_flips(Rdram rdram) {
  constexpr int32_t kTurning = 5, kStep = 15;
  for (int32_t f = 0; f < 7; ++f)
    data::pause_flip_in_flags(rdram, f) = static_cast<uint8_t>(f < kTurning ? game::BOX_FLAG_3D : 0);
  for (int32_t f = 0; f < game::kPauseFlipInTableFrames; ++f) {
    const auto angle = static_cast<int16_t>(f < kTurning ? kStep * (kTurning - f) : 0);
    data::pause_flip_in_next_angles(rdram, f) = angle;
    data::pause_flip_in_prev_angles(rdram, f) = static_cast<int16_t>(-angle);
  }
  for (int32_t f = 0; f < 5; ++f) {
    data::pause_flip_out_flags(rdram, f) = static_cast<uint8_t>(game::BOX_FLAG_3D);
    data::pause_flip_out_next_angles(rdram, f) = static_cast<int16_t>(kStep * f);
    data::pause_flip_out_prev_angles(rdram, f) = static_cast<int16_t>(-kStep * f);
  }
}

}  // namespace

void put_pause_menu(CartridgeWriter& writer) {
  Scratch scratch;
  Rdram rdram = scratch.rdram();
  game::testing::PauseMenuData data;
  data.page_records = at(Region::kPausePageRecords);
  data.content_windows = at(Region::kPauseContentWindows);
  data.hud_scripts.fill(kHudScripts);
  data.hud_scripts[0] = at(Region::kPauseCursorScript);
  data.tab_icons.fill(kHudScripts);
  data.tab_style = box_style_address(Box::kPauseTab);
  // The selected tab opens shown, undimmed.
  data.first_tab_update = static_cast<uint32_t>(game::kWindowUpdateShow);
  data.label_lists = at(Region::kPauseLabelLists);
  game::testing::lay_out_pause_menu_data(rdram, data);
  put_end_script(rdram, at(Region::kPauseCursorScript));
  put_square_script(rdram, kHudScripts, at(Region::kPauseIconImage), kPauseIconSize, kPauseIconTexel);
  put_pause_pages(rdram, at(Region::kPausePageRecords), kHudScripts);
  put_page_flips(rdram);
  // The tabs' and the pages' styles (road_box_styles.h).
  put_box_styles(rdram, Memory::kPauseMenu);
  writer.put_segment_descriptor(data::kPauseMenuDescriptor, segment(Segment::kPauseMenu));
  writer.put_segment_data(segment(Segment::kPauseMenu), segment(Segment::kPauseMenu).address,
                          scratch.segment_bytes(segment(Segment::kPauseMenu)));
  writer.put(segment(Segment::kPauseImages).rom_start,
             scratch.bytes(at(Region::kPauseImages), end_of(Region::kPauseImages)));

  // The window system's resident data: the preset updates, and the pause's group, the
  // menu's windows 22 to 44.
  game::testing::put_window_presets(rdram);
  const addr_t presets = game::window_update_presets.address;
  writer.put_section_data(
      2, presets, scratch.bytes(presets, presets + game::WindowUpdatePreset::kSize * (game::kWindowPresetKinds + 1)));
  const uint8_t group[2] = {game::kPauseFirstWindow, game::kPauseCursorWindow};
  writer.put_section_data(2, data::window_groups.address + 2 * kPauseWindowGroup, group);
}

}  // namespace guest::testing::road
