// The game's mode flow frame by frame: from the start-up through the title screen and
// the file select into the field, and from the field through the pause, the language
// select, a map change, a room reload and a battle, with the steps each transition
// calls, the slot's record, the picture freeze and the context byte at each point.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio_engine/audio_engine.h"
#include "battle_core/battle_core.h"
#include "battle_core/battle_launch.h"
#include "boot_core/game_mode.h"
#include "boot_core/time_freeze.h"
#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/messages_items.h"
#include "data/entities_models.h"
#include "data/game_data.h"
#include "effects_maps/collision.h"
#include "effects_maps/room_loading.h"
#include "entities_models/entities.h"
#include "entities_models/entity_models.h"
#include "entities_models/entity_update.h"
#include "game_data/battle_defeat.h"
#include "game_data/game_save.h"
#include "game_data/player_record.h"
#include "game_data/player_stats.h"
#include "game_states/npc_record.h"
#include "game_states/state_battle.h"
#include "game_states/state_file_select.h"
#include "game_states/state_map.h"
#include "game_states/state_pause.h"
#include "hud_sprites/hud_elements.h"
#include "hud_sprites/hud_sprites.h"
#include "hud_sprites/ui_windows.h"
#include "messages_items/map_transitions.h"
#include "messages_items/screen_overlays.h"
#include "player_data/status_bar.h"
#include "player_movement/player_frame.h"
#include "state_test.h"

namespace game::testing {
namespace state_flow_test {
namespace {

using Texts = std::vector<std::string>;

// An expected call ending in '*' matches any call that begins with what precedes it.
void expect_calls(const Texts& actual, const Texts& expected) {
  bool same = actual.size() == expected.size();
  for (size_t i = 0; same && i < expected.size(); ++i) {
    const std::string& e = expected[i];
    same = e.back() == '*' ? actual[i].compare(0, e.size() - 1, e, 0, e.size() - 1) == 0 : actual[i] == e;
  }
  if (!same) {
    std::string a, b;
    for (const std::string& t : actual)
      a += "  " + t + "\n";
    for (const std::string& t : expected)
      b += "  " + t + "\n";
    ADD_FAILURE() << "calls:\n" << a << "expected:\n" << b;
  }
}

Texts join(std::initializer_list<Texts> parts) {
  Texts all;
  for (const Texts& p : parts)
    all.insert(all.end(), p.begin(), p.end());
  return all;
}

// The field's tables selected again without clearing, after a battle or a menu.
const Texts kFieldSelects = {
    "models_select_lists()",       "sprite_shading_select_profiles()",
    "entity_models_reselect()",    "animators_select_table()",
    "render_hook_list_select()",   "hud_elements_set_battle_buffer(0x0, 0x0)",
    "hud_elements_switch_table()", "item_entities_reselect()",
    "select_script_tables()",      "virtual_entity_list_select()",
    "anim_slots_select()",         "select_npc_list()",
    "entity_tables_select()",      "trigger_list_select()",
};
// The tables cleared for a menu or a battle, with the HUD graphics buffer they are given
// and the entity tables they select.
Texts cleared_tables(const char* hud_buffer, int entities) {
  return {"models_init()",
          "sprite_shading_init()",
          "background_clear()",
          "entity_models_init()",
          "animators_init()",
          "render_hook_list_init()",
          std::string("hud_elements_set_battle_buffer(") + hud_buffer + ")",
          "hud_elements_init()",
          "status_bar_restore()",
          "item_entities_init()",
          "reset_script_tables()",
          "virtual_entity_list_setup()",
          "anim_slots_init()",
          "reset_npc_list()",
          "entities_init(" + std::to_string(entities) + ")",
          "trigger_list_init()"};
}
// The room's memory reloaded: geometry, collision, background (no code overlay here).
const Texts kRoomReload = {
    "read_asset_from_archive(0x800D9230, *",
    "decode_lz_asset(*",
    "general_heap_free(*",
    "reset_collision_heap()",
    "restore_collider_flags()",
    "background_load(0x0)",
    "background_set_layout(296, 200, 12, 20)",
};
const Texts kFieldFrame = {
    "update_encounters()",    "step_all_npcs()",     "update_player()",  "update_item_entities()",
    "update_effects_frame()", "models_frame_step()", "update_cameras()",
};
const Texts kFieldDraw = {"status_bar_frame()", "draw_encounter_ui()", "step_deferred_frees()"};

class StateFlowTest : public StateTest {
 protected:
  void SetUp() override {
    StateTest::SetUp();
    add_room(0, 0, "kmr_00", 3);
    add_room(0, 1, "kmr_01", 3);
    add_room(1, 0, "nok_00", 3);
  }
  // The slot holds the mode's record.
  void expect_mode(int16_t id) {
    EXPECT_EQ(mode(), id);
    const GameModeRecord record = record_of(id);
    EXPECT_EQ(slot0().init(), record.init());
    EXPECT_EQ(slot0().step(), record.step());
    EXPECT_EQ(slot0().draw(), record.draw());
  }
  // Into the field of (area, room) through the ordinary field loading.
  void enter_field(int16_t area, int16_t room) {
    status.area() = area;
    status.room() = room;
    switch_game_mode(rdram, kModeDemoRoom);
    frames_until_mode(kModeField);
    frame();
    take_calls();
  }
  // Field scripts that run on while a menu or a battle is up.
  std::vector<int32_t> start_field_scripts() {
    std::vector<int32_t> ids;
    for (int i = 0; i < 2; ++i) {
      const ScriptInstance script =
          start(bytecode(0x8000 + 0x100 * static_cast<guest::addr_t>(i)).op(op::PAUSE_FRAMES, 10000).end());
      ids.push_back(script.scriptId());
    }
    return ids;
  }
  void expect_field_scripts(const std::vector<int32_t>& ids) {
    EXPECT_EQ(currentScriptTable.pointer(rdram).get(), fieldScriptTable.address);
    for (const int32_t id : ids)
      EXPECT_EQ(is_script_id_live(rdram, id), 1) << id;
  }
  // An entity of the field's table, which the menus and battles must leave in place.
  static constexpr guest::addr_t kFieldEntity = 0x806C0000;
  // An entity the field keeps; skipped and hidden, so that its frames do nothing with it.
  void place_field_entity() {
    Entity(rdram, kFieldEntity).flags() = 0x80000000 | kEntitySkipped | kEntityHidden;
    guest::store<uint32_t>(rdram, data::kFieldEntityTable, kFieldEntity);
  }
  void expect_field_entity() {
    EXPECT_EQ(data::current_entity_table(rdram), data::kFieldEntityTable);
    EXPECT_EQ(guest::load<uint32_t>(rdram, data::kFieldEntityTable), kFieldEntity);
    EXPECT_EQ(data::current_entity_model_table(rdram), data::kFieldEntityModelTable);
  }
};

TEST_F(StateFlowTest, FromTheStartUpThroughTheTitleAndTheFileSelectIntoTheField) {
  game_save(rdram).area() = 1;  // the chosen file's room
  game_save(rdram).room() = 0;
  data::game_flags(rdram) |= kFlagDrawNothing;  // as the game initialisation leaves it
  switch_game_mode(rdram, kModeStartup);
  expect_mode(kModeStartup);
  EXPECT_EQ(frames_until_mode(kModeLogos), 4);
  expect_mode(kModeLogos);
  EXPECT_FALSE(frozen());
  EXPECT_NE(data::game_flags(rdram) & kFlagSkipWorldRender, 0u);

  // A skip request during the logos: the backdrop covers, the title screen starts.
  frames(5);
  status.state_skip() = 1;
  frames_until_mode(kModeTitle);
  expect_mode(kModeTitle);
  EXPECT_EQ(slot0().ui_draw(), 0x80037638u);
  frames(60);
  EXPECT_EQ(status.state_step(), 2);
  take_calls();
  press(0x8000);
  frame();
  press(0);
  // The hold's start, its ten frames and the one that sees it end, three blank frames and
  // the switch.
  EXPECT_EQ(frames_until_mode(kModeFileSelect), 1 + 11 + 4);
  expect_mode(kModeFileSelect);
  EXPECT_EQ(status.room(), 11);
  EXPECT_NE(data::game_flags(rdram) & kFlagWindowsLate, 0u);
  EXPECT_EQ(+player_record(rdram).input_lock_count(), 1);
  EXPECT_EQ(data::time_freeze_mode(rdram), 2u);

  // The file menu loads on the third frame and runs; on its fourth step the player has
  // chosen a file, and the menu switches to the exit.
  int menu_steps = 0;
  on_call(0x802431A0, [&](recomp_context*) {
    if (++menu_steps == 4)
      switch_game_mode(rdram, kModeExitFileSelect);
    return 0u;
  });
  on_call(0x80244BC4, [&](recomp_context*) { return menu_steps >= 4 ? 1u : 0u; });
  take_calls();
  frames(3);
  expect_calls(take_texts(), {"windows_select_group(3)", "create_second_heap()", "load_overlay_segment(0x8007798C)",
                              "filemenu_init(0)", "filemenu_step()"});
  EXPECT_EQ(frames_until_mode(kModeExitFileSelect), 3);
  expect_mode(kModeExitFileSelect);
  EXPECT_EQ(data::map_transition_kind(rdram), 8u);
  EXPECT_EQ(data::game_flags(rdram) & kFlagWindowsLate, 0u);
  // A window of the menu still updating holds the exit.
  ui_windows(rdram, 50).flags() = WINDOW_FLAG_TRANSITION;
  ui_windows(rdram, 50).parent() = 44;
  frames(3);
  EXPECT_EQ(data::menu_substate(rdram), 0);
  ui_windows(rdram, 50).flags() = 0;
  // The exit transition from 0 by 20, the clean-up, 11 and 11 frames, the field loading.
  EXPECT_EQ(frames_until_mode(kModeLoadFieldFromFile), 1 + 14 + 1 + 11 + 11 + 1);
  expect_mode(kModeLoadFieldFromFile);
  EXPECT_TRUE(frozen());
  EXPECT_EQ(data::map_change_level(rdram), 255);

  // The field loading: four frames, the load from the save file, two frames and the
  // room's main script, then the entry transition.
  take_calls();
  frames(5);
  expect_calls(take_texts_of({"load_room", "apply_game_save", "player_begin_input_lock", "set_time_freeze_mode"}),
               {"load_room(0, 11, 1)", "apply_game_save()", "set_time_freeze_mode(0)", "player_begin_input_lock()"});
  EXPECT_EQ(status.area(), 1);
  EXPECT_EQ(status.room(), 0);
  EXPECT_EQ(status.previous_area(), 1);
  EXPECT_EQ(status.load_type(), 1);
  int loading = 0;
  while (frozen() && loading < 50) {
    frame();
    ++loading;
  }
  EXPECT_EQ(is_script_id_live(rdram, status.room_main_script()), 0);
  EXPECT_EQ(save_byte_get(rdram, 16), 1);  // the room's main script ran to its end
  take_calls();
  EXPECT_EQ(frames_until_mode(kModeField), 14);
  expect_mode(kModeField);
  EXPECT_EQ(data::screen_overlay_front_type(rdram), 255);
  EXPECT_EQ(data::screen_overlay_front_amount(rdram), -1.0f);
  EXPECT_EQ(+player_record(rdram).input_lock_count(), 0);  // the room load cleared the player record

  // The field is drawn in the frame of the switch; its late drawing waits for its first
  // step, and then comes in every frame.
  const Texts switch_frame = take_texts();
  ASSERT_GE(switch_frame.size(), 4u);
  expect_calls(Texts(switch_frame.end() - 4, switch_frame.end()), join({{"switch_game_mode(4)"}, kFieldDraw}));
  for (int i = 0; i < 2; ++i) {
    frame();
    expect_calls(take_texts(), join({kFieldFrame, kFieldDraw, {"draw_encounter_banner_layer()"}}));
  }
  EXPECT_EQ(status.in_battle(), kContextField);
}

TEST_F(StateFlowTest, ThePauseSuspendsTheFieldAndTheRestorePutsBackWhatItSaved) {
  enter_field(0, 0);
  const std::vector<int32_t> scripts = start_field_scripts();
  place_field_entity();
  status.background_status() = 123;
  status.background_flags() = kBackgroundImagePresent;
  call::sound_set_mode(rdram, 3);  // sound_set_mode
  player_record(rdram).alpha() = 0xFF;
  data::pause_return_count_source(rdram) = 6;
  take_calls();

  switch_game_mode(rdram, kModePause);
  expect_mode(kModePause);
  EXPECT_EQ(+player_record(rdram).input_lock_count(), 1);
  EXPECT_EQ(data::time_freeze_mode(rdram), 3u);
  // The field runs on until a picture goes to the list's second buffer.
  frames(3);
  expect_calls(take_texts(), {"player_begin_input_lock()", "set_time_freeze_mode(3)", "windows_select_group(2)",
                              "update_encounters()", "step_all_npcs()", "update_player()", "update_effects_frame()",
                              "update_encounters()", "step_all_npcs()", "update_player()", "update_effects_frame()",
                              "update_encounters()", "step_all_npcs()", "update_player()", "update_effects_frame()"});
  EXPECT_FALSE(frozen());
  draw_into_frame_buffer(1);
  frame();
  take_calls();
  EXPECT_TRUE(frozen());
  EXPECT_EQ(status.background_flags(), kBackgroundImagePresent | 0x10);
  frames(3);
  EXPECT_TRUE(take_texts().empty());
  EXPECT_EQ(status.in_battle(), kContextField);

  // The fourth frozen frame: the suspend and the menu's first step.
  frame();
  expect_calls(take_texts(),
               join({{"gfx_set_frame_buffers(0x80077950, 2)", "sound_loops_stop_all()", "npc_stub_empty()",
                      "save_collider_flags()", "create_second_heap()", "si_post_reset_request()",
                      "sound_loops_restart_or_clear(0)", "sprites_init(0)"},
                     cleared_tables("0x80200000, 0x38000", 0),
                     {"sound_get_mode()", "sound_set_mode(0)", "music_volume_target_half()",
                      "load_overlay_segment(0x8007795C)", "pause_menu_init()", "pause_menu_step(0x0, 0x0)"}}));
  EXPECT_EQ(status.in_battle(), kContextMenu);
  EXPECT_FALSE(frozen());
  EXPECT_EQ(status.background_status(), 180);  // the menu's, with the field's kept aside
  EXPECT_EQ(status.background_status_copy(), 123);
  EXPECT_EQ(data::pause_saved_sound_mode(rdram), 3u);
  EXPECT_EQ(data::music_volume_target(rdram), kMusicVolumeHalf);
  EXPECT_EQ(currentScriptTable.pointer(rdram).get(), battleScriptTable.address);
  EXPECT_EQ(data::current_entity_table(rdram), data::kBattleEntityTable);
  EXPECT_EQ(data::hud_graphics_buffer(rdram), 0x80200000u);

  // The menu sees no buttons for its first ten steps.
  int closes_after = 13;
  on_call(0x80244424, [&](recomp_context*) {
    if (--closes_after == 0)
      switch_game_mode(rdram, kModeLeavePause);
    return 0u;
  });
  press(0x1000, 0x10000);
  frames(9);
  Texts steps = take_texts();
  EXPECT_EQ(steps, Texts(9, "pause_menu_step(0x0, 0x0)"));
  frames(2);
  EXPECT_EQ(take_texts(), Texts(2, "pause_menu_step(0x1000, 0x10000)"));
  press(0);
  frames(2);
  expect_mode(kModeLeavePause);
  take_calls();

  // Leaving: the first frame freezes the picture, the fourth restores the field.
  frames(3);
  EXPECT_TRUE(frozen());
  EXPECT_TRUE(take_texts().empty());
  frame();
  expect_calls(
      take_texts(),
      join({{"gfx_set_frame_buffers(0x80077950, 3)", "pause_cleanup()", "get_loaded_map_config()", "empty_world_hook()",
             "heap_stub_zero()", "si_post_request_305()", "sound_loops_restart_or_clear(1)", "sprites_init(0)"},
            kFieldSelects,
            {"sound_set_mode(3)", "music_volume_target_full()", "load_map_script_overlay()"},
            kRoomReload,
            {"models_init_bounding_extents()", "npc_restore_sprites()", "windows_select_group(0)", "status_bar_unpin()",
             "set_time_freeze_mode(1)", "update_encounters()", "step_all_npcs()", "update_player()",
             "update_effects_frame()"}}));
  // What the suspend kept aside is back, and the field's own tables are as they were.
  EXPECT_EQ(status.in_battle(), kContextField);
  EXPECT_FALSE(frozen());
  EXPECT_EQ(status.background_status(), 123);
  EXPECT_EQ(status.background_flags() & 0xF0, 0);
  EXPECT_EQ(data::sound_mode(rdram), 3u);
  EXPECT_EQ(data::music_volume_target(rdram), kMusicVolumeFull);
  EXPECT_EQ(data::hud_graphics_buffer(rdram), 0u);
  expect_field_scripts(scripts);
  expect_field_entity();
  EXPECT_EQ(player_record(rdram).applied_alpha(), 0xFE);
  EXPECT_EQ(data::pause_return_count(rdram), 7);
  EXPECT_EQ(data::time_freeze_mode(rdram), 1u);
  EXPECT_EQ(data::pause_substate(rdram), 3);

  frame();
  EXPECT_EQ(data::pause_substate(rdram), 4);
  EXPECT_EQ(frames_until_mode(kModeField), 1);
  expect_mode(kModeField);
  EXPECT_EQ(data::time_freeze_mode(rdram), 0u);
  EXPECT_EQ(+player_record(rdram).input_lock_count(), 0);
  expect_field_scripts(scripts);
}

TEST_F(StateFlowTest, TheLanguageSelectCoversTheFieldSuspendsItAndItsExitRestoresIt) {
  enter_field(0, 0);
  const std::vector<int32_t> scripts = start_field_scripts();
  place_field_entity();
  switch_game_mode(rdram, kModeLanguageSelect);
  take_calls();
  // Covering by 20 a frame while the field runs: 13 frames to 255.
  frames(13);
  EXPECT_EQ(data::menu_fade_level(rdram), 255);
  EXPECT_EQ(data::screen_overlay_front_amount(rdram), 255.0f);
  EXPECT_EQ(data::menu_substate(rdram), 1);
  frame();
  EXPECT_TRUE(frozen());
  // Five frames on, the menu's frame buffers; the third buffer being drawn, it waits.
  draw_into_frame_buffer(2);
  take_calls();
  frames(5);
  EXPECT_EQ(take_texts(), (Texts{"gfx_set_frame_buffers(0x80077980, 2)"}));
  EXPECT_FALSE(frozen());
  EXPECT_EQ(data::menu_substate(rdram), 2);
  draw_into_frame_buffer(0);
  frames(255);  // the byte counter comes round again
  EXPECT_EQ(data::menu_substate(rdram), 2);
  frame();
  EXPECT_EQ(data::menu_substate(rdram), 3);
  EXPECT_TRUE(frozen());
  take_calls();
  frame();
  expect_calls(take_texts(),
               join({{"sound_loops_stop_all()", "npc_stub_empty()", "save_collider_flags()", "create_second_heap()",
                      "sound_loops_restart_or_clear(0)", "sprites_init(0)"},
                     cleared_tables("0x80200000, 0x20000", 0),
                     {"load_overlay_segment(0x8007798C)", "filemenu_init(1)", "screen_overlay_set_front(255, 255)",
                      "filemenu_step()", "screen_overlay_set_front(0, 235)"}}));
  EXPECT_EQ(status.in_battle(), kContextMenu);
  // The menu uncovers itself, then switches to its exit.
  frames(12);
  EXPECT_EQ(data::menu_fade_level(rdram), 0);
  switch_game_mode(rdram, kModeExitLanguageSelect);
  EXPECT_EQ(data::menu_substate(rdram), 1);
  take_calls();
  // Covering the menu (13 frames to 255 and one to see it), then the restore.
  frames(14);
  EXPECT_EQ(data::menu_substate(rdram), 2);
  take_calls();
  frame();
  expect_calls(
      take_texts(),
      join({{"gfx_set_frame_buffers(0x80077980, 3)", "filemenu_cleanup()", "get_loaded_map_config()",
             "empty_world_hook()", "heap_stub_zero()", "sound_loops_restart_or_clear(1)", "sprites_init(0)"},
            kFieldSelects,
            kRoomReload,
            {"models_init_bounding_extents()", "npc_restore_sprites()", "status_bar_unpin()", "set_time_freeze_mode(1)",
             "windows_select_group(0)", "windows_select_group(0)", "update_player()", "step_all_npcs()",
             "update_encounters()", "update_effects_frame()", "screen_overlay_set_front(0, 235)"}}));
  EXPECT_EQ(status.in_battle(), kContextField);
  expect_field_scripts(scripts);
  expect_field_entity();
  // Uncovering from 235 by 20: twelve frames, one that sees 0, and the switch.
  EXPECT_EQ(frames_until_mode(kModeField), 14);
  EXPECT_EQ(data::screen_overlay_front_type(rdram), 255);
  EXPECT_EQ(data::screen_overlay_front_amount(rdram), -1.0f);
  EXPECT_EQ(+player_record(rdram).input_lock_count(), 0);
  expect_field_scripts(scripts);
}

TEST_F(StateFlowTest, AMapChangeLoadsTheRoomOnceTheScreenIsClosedAndShowsItOnceItsMainScriptEnds) {
  enter_field(0, 0);
  status.previous_area() = 0;
  // The destination another area's room, whose main script runs for 20 frames.
  add_room(1, 0, "nok_00", 20);
  status.area() = 1;
  status.room() = 0;
  call::choose_map_transition(rdram, 0);  // choose_map_transition
  switch_game_mode(rdram, kModeChangeMap);
  EXPECT_EQ(status.clear_room_vars(), 1);
  EXPECT_EQ(status.previous_area(), 1);
  take_calls();
  // The exit transition from 0 by 20: 14 frames with the room still running.
  frames(13);
  EXPECT_EQ(data::map_change_substate(rdram), 0);
  EXPECT_FALSE(frozen());
  frame();
  EXPECT_EQ(data::map_change_substate(rdram), 1);
  take_calls();
  frame();
  EXPECT_TRUE(frozen());
  EXPECT_EQ(take_texts(), (Texts{"si_post_reset_request()"}));
  frames(4);
  EXPECT_TRUE(take_texts_of({"load_room"}).empty());
  frame();
  expect_calls(take_texts_of({"load_room", "set_time_freeze_mode", "si_post_request_305", "player_begin_input_lock"}),
               {"load_room(1, 0, 0)", "set_time_freeze_mode(0)", "si_post_request_305()", "player_begin_input_lock()"});
  // The picture stays frozen until the room's main script has ended.
  int waited = 0;
  while (frozen() && waited < 100) {
    EXPECT_EQ(data::map_change_substate(rdram), 3);
    frame();
    ++waited;
  }
  EXPECT_EQ(waited, 21);
  EXPECT_EQ(save_byte_get(rdram, 16), 1);
  EXPECT_EQ(+player_record(rdram).input_lock_count(), 1);
  EXPECT_EQ(frames_until_mode(kModeField), 14);
  expect_mode(kModeField);
  EXPECT_EQ(+player_record(rdram).input_lock_count(), 0);

  // Within one area the flag says so.
  switch_game_mode(rdram, kModeChangeMap);
  EXPECT_EQ(status.clear_room_vars(), 0);

  // During a demo the change goes back to the demo on its first frame of loading.
  status.demo_state() = kDemoRunning;
  data::map_change_substate(rdram) = 2;
  data::map_change_counter(rdram) = 4;
  frame();
  expect_mode(kModeDemo);
  EXPECT_EQ(data::map_change_counter(rdram), 3);
}

TEST_F(StateFlowTest, ARoomReloadFadesTheRoomInAtTheStepRoomCodeSets) {
  enter_field(0, 1);
  for (const int16_t step : {20, 10}) {
    SCOPED_TRACE(step);
    switch_game_mode(rdram, kModeReloadField);
    EXPECT_NE(player_record(rdram).flags() & PlayerRecord::kActionLocked, 0u);
    take_calls();
    frame();
    EXPECT_TRUE(frozen());
    frames(4);
    EXPECT_NE(player_record(rdram).flags() & PlayerRecord::kActionLocked, 0u);  // held until the room load
    frame();
    expect_calls(take_texts_of({"load_room", "si_post_request_305", "si_post_reset_request"}),
                 {"si_post_reset_request()", "load_room(0, 1, 0)", "si_post_request_305()"});
    if (step == 10)
      set_map_change_fade_step(rdram, 10);  // the room's main script asks for a slower fade
    while (frozen())
      frame();
    EXPECT_EQ(data::map_change_substate(rdram), 4);
    const int faded = frames_until_mode(kModeField);
    EXPECT_EQ(faded, step == 20 ? 13 : 26);
    // The switch's own call, then the step's last: type 0 at level 0.
    EXPECT_EQ(data::screen_overlay_front_type(rdram), 0);
    EXPECT_EQ(data::screen_overlay_front_amount(rdram), 0.0f);
  }
}

TEST_F(StateFlowTest, ABattleSwapsTheFieldOutAndItsEndRestoresIt) {
  enter_field(0, 0);
  const std::vector<int32_t> scripts = start_field_scripts();
  place_field_entity();
  PlayerRecord player = player_record(rdram);
  player_record_ptr.pointer(rdram) = player.address();
  player.flags2() = 0x41;
  call::set_time_freeze_mode(rdram, 2);  // set_time_freeze_mode
  player_stats(rdram).current_partner() = 4;
  take_calls();
  start_battle(rdram, 0x0102);
  expect_mode(kModeBattle);
  EXPECT_EQ(data::battle_state_byte(rdram), kBattleWaiting);

  // Waiting for the frame-buffer point: nothing updates, the picture is still drawn.
  take_calls();
  frames(3);
  EXPECT_EQ(take_texts(), Texts(3, "draw_encounter_ui()"));
  EXPECT_FALSE(frozen());
  draw_into_frame_buffer(1);
  frame();
  EXPECT_TRUE(frozen());
  EXPECT_EQ(data::battle_state_byte(rdram), 3);
  EXPECT_EQ(take_texts(), (Texts{"si_post_reset_request()"}));
  frames(3);
  EXPECT_TRUE(take_texts().empty());
  frame();
  expect_calls(take_texts(),
               join({{"gfx_set_frame_buffers(0x800778A0, 2)", "si_post_request_305()", "sound_loops_stop_all()",
                      "npc_stub_empty()", "save_collider_flags()", "create_battle_heap()",
                      "sound_loops_restart_or_clear(0)", "sprites_init(5)"},
                     cleared_tables("0x0, 0x0", 1),
                     {"load_rom_range(0x16C8E0, 0x1CC310, 0x8023E000)", "btl_init_battle()", "btl_save_field_state()",
                      "setup_battle()", "set_time_freeze_mode(0)", "update_encounters()", "btl_update()",
                      "step_all_npcs()", "update_item_entities()", "update_effects_frame()", "models_frame_step()",
                      "update_cameras()", "draw_encounter_ui()", "btl_draw_ui()"}}));
  EXPECT_EQ(status.in_battle(), kContextBattle);
  EXPECT_FALSE(frozen());
  EXPECT_EQ(data::battle_state_byte(rdram), kBattleRunning);
  EXPECT_EQ(data::battle_saved_player_flags2(rdram), 0x41u);
  EXPECT_EQ(player.flags2(), 0x01u);
  EXPECT_EQ(data::battle_saved_time_freeze(rdram), 2);
  EXPECT_EQ(data::time_freeze_mode(rdram), 0u);
  EXPECT_EQ(currentScriptTable.pointer(rdram).get(), battleScriptTable.address);

  // The battle core ends the battle.
  switch_game_mode(rdram, kModeEndBattle);
  expect_mode(kModeEndBattle);
  EXPECT_TRUE(frozen());
  take_calls();
  frames(4);
  EXPECT_TRUE(take_texts().empty());
  frame();
  expect_calls(take_texts(),
               join({{"gfx_set_frame_buffers(0x800778A0, 3)", "si_post_request_305()", "sound_loops_stop_all()",
                      "get_loaded_map_config()", "btl_restore_field_state()", "empty_world_hook()", "heap_stub_zero()",
                      "sound_loops_restart_or_clear(1)", "create_second_heap()", "sprites_init(0)"},
                     kFieldSelects,
                     {"partner_request_change_quick(4)", "load_map_script_overlay()"},
                     kRoomReload,
                     {"locate_asset_in_archive(0x800B0CF0, *", "texture_archive_load_for_tree(0x0, 0x0, *",
                      "models_init_bounding_extents()", "npc_restore_sprites()", "set_time_freeze_mode(2)",
                      "switch_game_mode(4)", "status_bar_frame()", "draw_encounter_ui()", "step_deferred_frees()"}}));
  expect_mode(kModeField);
  EXPECT_EQ(status.in_battle(), kContextField);
  EXPECT_FALSE(frozen());
  EXPECT_EQ(player.flags2(), 0x41u);
  EXPECT_EQ(data::time_freeze_mode(rdram), 2u);
  expect_field_scripts(scripts);
  expect_field_entity();
}

TEST_F(StateFlowTest, TheAlternateSpriteBattleAndADemoBattleEndTheirOwnWay) {
  enter_field(0, 0);
  player_record_ptr.pointer(rdram) = player_record.address;
  player_record(rdram).flags2() = 0x40;
  // Area 0x26, formation 0: the alternate sprite set, kept until the battle ends.
  start_battle(rdram, 0x2600);
  draw_into_frame_buffer(1);
  take_calls();
  frames(5);
  EXPECT_EQ(take_texts_of({"sprites_init"}), (Texts{"sprites_init(6)"}));
  EXPECT_EQ(status.character_flags() & 1, 1);
  // A demo battle goes back to the demo without reloading the room, and the time freeze
  // stays as the battle left it.
  status.battle_flags() |= kBattleFlagDemo;
  data::battle_saved_time_freeze(rdram) = 3;
  switch_game_mode(rdram, kModeEndBattle);
  take_calls();
  frames(5);
  expect_mode(kModeDemo);
  const Texts texts = take_texts_of({"load_map_script_overlay", "read_asset_from_archive", "npc_restore_sprites",
                                     "set_time_freeze_mode", "switch_game_mode"});
  EXPECT_EQ(texts, (Texts{"npc_restore_sprites()", "switch_game_mode(17)"}));
  EXPECT_EQ(status.character_flags() & 1, 0);
  EXPECT_EQ(player_record(rdram).flags2(), 0x40u);
  EXPECT_EQ(data::time_freeze_mode(rdram), 0u);
}

TEST_F(StateFlowTest, ABattleLostForGoodGoesOnToTheMapChangeWithoutTheRoomItLeft) {
  enter_field(0, 0);
  player_record_ptr.pointer(rdram) = player_record.address;
  start_battle(rdram, 0x0100);
  draw_into_frame_buffer(1);
  take_calls();
  frames(5);
  // The battle is lost and the game does not go on: its end has made the defeat's map the
  // destination.
  encounter_status(rdram).battle_outcome() = 1;
  battle_record(rdram).flags1() &= ~BattleRecord::kDefeatIsNotOver;
  add_room(3, 4, "dfm_04", 0);
  status.area() = 3;
  status.room() = 4;
  switch_game_mode(rdram, kModeEndBattle);
  take_calls();
  frames(5);
  expect_mode(kModeChangeMap);
  EXPECT_EQ(status.in_battle(), kContextField);
  // The defeat's picture is black already: the change starts at its load, and the room the
  // battle left (its characters, its player, on colliders the battle's memory overwrote)
  // is not stepped again.
  const Texts texts = take_texts_of({"btl_restore_field_state", "load_map_script_overlay", "read_asset_from_archive",
                                     "npc_restore_sprites", "switch_game_mode", "step_all_npcs", "update_player"});
  EXPECT_EQ(texts, (Texts{"btl_restore_field_state()", "switch_game_mode(5)"}));
  EXPECT_EQ(data::map_change_level(rdram), 255);
  for (int i = 0; i < 10 && data::map_change_substate(rdram) < 3; ++i)
    frame();
  EXPECT_EQ(take_texts_of({"load_room"}), (Texts{"load_room(3, 4, 0)"}));
  // A defeat after which the game goes on restores the room as a won battle does.
  enter_field(0, 0);
  start_battle(rdram, 0x0100);
  draw_into_frame_buffer(1);
  frames(5);
  battle_record(rdram).flags1() |= BattleRecord::kDefeatIsNotOver;
  switch_game_mode(rdram, kModeEndBattle);
  take_calls();
  frames(5);
  expect_mode(kModeField);
}

TEST_F(StateFlowTest, AFileSelectLeftWithoutAFileGoesBackToTheTitleAtOnce) {
  switch_game_mode(rdram, kModeFileSelect);
  frames(3);
  data::game_flags(rdram) |= kFlagContactFreeze;
  switch_game_mode(rdram, kModeExitFileSelect);
  EXPECT_EQ(data::map_transition_kind(rdram), 7u);
  EXPECT_EQ(data::game_flags(rdram) & kFlagContactFreeze, 0u);
  take_calls();
  frame();  // the windows are settled
  frame();  // no transition
  EXPECT_EQ(mode(), kModeExitFileSelect);
  frame();
  expect_mode(kModeTitle);
  EXPECT_EQ(data::game_flags(rdram) & kFlagWindowsLate, 0u);
  const Texts texts = take_texts_of({"filemenu_cleanup", "update_exit_map_screen_overlay", "switch_game_mode"});
  EXPECT_EQ(texts, (Texts{"filemenu_cleanup()", "switch_game_mode(2)"}));
}

}  // namespace
}  // namespace state_flow_test
}  // namespace game::testing
