#include "state_test.h"

#include <array>
#include <bit>
#include <cstdio>
#include <utility>

#include "battle_core/battle_core.h"
#include "battle_core/battle_launch.h"
#include "boot_core/game_mode.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "data/game_data.h"
#include "data/game_states.h"
#include "effects_maps/collision.h"
#include "effects_maps/room_loading.h"
#include "entities_models/animators.h"
#include "entities_models/entities.h"
#include "entities_models/models.h"
#include "game_states/game_mode_slots.h"
#include "game_states/npc_record.h"
#include "hud_sprites/hud_elements.h"
#include "hud_sprites/ui_windows.h"
#include "messages_items/item_entities.h"
#include "messages_items/message_printer.h"
#include "player_data/status_bar.h"
#include "player_movement/player_frame.h"
#include "system_library/frame_buffers.h"
#include "system_library_testing/test_cartridge.h"

namespace game::testing {

namespace state_test {
namespace {

using guest::addr_t;

// A stand-in's name, how to print its argument words (i: integer, x: address, f: the
// f12 float, F: a float in an integer word), and whether the real function runs after
// the call is recorded.
struct StandIn {
  addr_t address;
  const char* name;
  const char* arguments;
  bool runs_real;
};

constexpr bool kReal = true;
// A logged function does none of its real work. It returns 0 unless a test gives it an action with
// on_call.
constexpr bool kLogged = false;

constexpr StandIn kStandIns[] = {
    // The base code and the system library.
    {0x80027088, "set_time_freeze_mode", "i", kReal},
    {0x8002973C, "load_rom_range", "xxx", kLogged},
    {0x8002AB5C, "draw_filled_rect", "iiiiiiii", kLogged},
    {0x8002AC00, "general_heap_init", "", kLogged},
    {0x8002AC78, "general_heap_free", "x", kReal},
    {0x8002ACA0, "create_second_heap", "", kReal},
    {0x8002ACDC, "heap_stub_zero", "", kReal},
    {0x8002ACE4, "game_alloc", "x", kReal},
    {0x8002AD2C, "game_free", "x", kReal},
    {0x8002AFD8, "load_global_settings", "", kLogged},
    {0x8002B490, "apply_game_save", "", kReal},
    {0x8002BA40, "stage_fx_reset", "", kLogged},
    {0x8002BEDC, "stage_fx_set_target_a", "f", kLogged},
    {0x8002BEEC, "stage_fx_set_a_now", "f", kLogged},
    {0x8002BF04, "stage_fx_set_mode", "i", kLogged},
    {0x8002BF14, "stage_fx_set_target_b", "f", kLogged},
    {0x8002BF24, "stage_fx_set_b_now", "f", kLogged},
    {0x8002D400, "update_cameras", "", kLogged},
    {0x8002D73C, "render_camera_views", "i", kLogged},
    {0x8002DEF4, "init_all_cameras", "", kLogged},
    {0x8002E314, "camera_build_viewport", "iiiii", kReal},
    {0x800334F0, "switch_game_mode", "i", kReal},
    {0x8005F2F0, "gfx_set_frame_buffers", "xi", kLogged},
    {0x800600A0, "si_post_reset_request", "", kLogged},
    {0x800600C0, "si_post_request_305", "", kLogged},
    {0x800600E0, "load_overlay_segment", "x", kLogged},
    {0x8006EDF0, "decode_lz_asset", "xx", kLogged},
    // The script interpreter.
    {0x802C31DC, "reset_script_tables", "", kReal},
    {0x802C32EC, "select_script_tables", "", kReal},
    // The script API's per-context state, which the tables' reset and reselect switch.
    {0x802CD4B4, "anim_slots_init", "", kLogged},
    {0x802CD57C, "anim_slots_select", "", kLogged},
    {0x802D4488, "virtual_entity_list_setup", "", kLogged},
    {0x802D4560, "virtual_entity_list_select", "", kLogged},
    {0x802C8098, "evt_store_int", "xii", kReal},
    {0x80145320, "save_vars_clear", "", kReal},
    {0x80145390, "clear_area_save_flags", "", kReal},
    {0x80145680, "trigger_list_init", "", kReal},
    {0x80145728, "trigger_list_select", "", kReal},
    {0x80145D70, "background_load", "x", kLogged},
    {0x80145DF8, "background_clear", "", kReal},
    {0x80145E28, "background_set_image", "x", kReal},
    {0x80145E70, "background_set_layout", "iiii", kReal},
    // The player, the partner and the status bar.
    {0x800DF740, "update_player", "", kLogged},
    {0x800DFC50, "clear_player_record", "", kReal},
    {0x800DFC74, "init_player", "", kLogged},
    {0x800E0178, "player_begin_input_lock", "", kReal},
    {0x800E01A4, "player_end_input_lock", "", kReal},
    {0x800E73A0, "player_data_reset", "", kLogged},
    {0x800E973C, "status_bar_frame", "", kLogged},
    {0x800E98C4, "status_bar_unpin", "", kLogged},
    {0x800E7934, "status_bar_init", "", kLogged},
    {0x800E9BB0, "status_bar_restore", "", kLogged},
    {0x800EB200, "partner_request_change_quick", "i", kLogged},
    {0x800EB474, "partner_room_init", "", kLogged},
    {0x800EB580, "partner_state_reset", "", kLogged},
    // Entities, models, animators, the render queue and hooks.
    {0x80110CB8, "entities_init", "i", kReal},
    {0x80110E58, "entity_tables_select", "", kReal},
    {0x80115C24, "texture_archive_load_for_tree", "xxx", kLogged},
    {0x80115D44, "models_init", "", kLogged},
    {0x80115FE8, "models_select_lists", "", kLogged},
    {0x8011612C, "models_init_bounding_extents", "", kLogged},
    {0x80116674, "models_frame_step", "", kLogged},
    {0x8011D890, "render_queue_init", "", kLogged},
    {0x8011E224, "animators_init", "", kLogged},
    {0x8011E310, "animators_select_table", "", kLogged},
    {0x80120BB0, "entity_models_init", "", kReal},
    {0x80120C58, "entity_models_reselect", "", kReal},
    {0x801230B8, "render_hook_list_init", "", kLogged},
    {0x80123114, "render_hook_list_select", "", kLogged},
    // Messages, item entities, screen overlays and transitions.
    {0x80123674, "msg_system_init", "", kLogged},
    {0x80130FF0, "item_entities_init", "", kLogged},
    {0x801310CC, "item_entities_reselect", "", kLogged},
    {0x80131EEC, "update_item_entities", "", kLogged},
    {0x80137D88, "screen_overlay_set_front", "iF", kReal},
    {0x80137DA4, "screen_overlay_set_back", "iF", kReal},
    {0x80137E10, "screen_overlay_set_rgb", "iiii", kReal},
    {0x80138108, "screen_overlays_init", "", kReal},
    {0x80138188, "screen_overlay_clear_back_amount", "", kReal},
    {0x801382A0, "choose_map_transition", "i", kReal},
    {0x801382AC, "update_exit_map_screen_overlay", "x", kReal},
    {0x801385D4, "update_enter_map_screen_overlay", "x", kReal},
    // HUD elements, windows and sprites.
    {0x8013A6E8, "step_deferred_frees", "", kLogged},
    {0x80141100, "hud_elements_init", "", kLogged},
    {0x80141300, "hud_elements_switch_table", "", kLogged},
    {0x801452E8, "hud_elements_set_battle_buffer", "xx", kReal},
    {0x801473F0, "windows_reset", "", kLogged},
    {0x80147EC4, "windows_select_group", "i", kLogged},
    {0x80148040, "sprite_shading_init", "", kLogged},
    {0x801480F0, "sprite_shading_select_profiles", "", kLogged},
    {0x802DD8F8, "sprites_init", "i", kLogged},
    // Effects, rooms, the asset archive and collision.
    {0x80059C9C, "reset_effect_system", "", kLogged},
    {0x80059D50, "update_effects_frame", "", kLogged},
    {0x8005A6C0, "load_map_script_overlay", "", kLogged},
    {0x8005A6F4, "load_room", "iii", kReal},
    {0x8005ABE8, "get_loaded_map_config", "", kReal},
    {0x8005ABF8, "find_map_indices_by_name", "xxx", kReal},
    {0x8005ACE8, "read_asset_from_archive", "xx", kLogged},
    {0x8005ADD0, "locate_asset_in_archive", "xx", kLogged},
    {0x8005AEA0, "save_collider_flags", "", kReal},
    {0x8005AF84, "empty_world_hook", "", kLogged},
    {0x8005AF94, "reset_collision_heap", "", kReal},
    {0x8005B058, "restore_collider_flags", "", kLogged},  // rebuilds from the room's collision asset
    // Sound and music.
    {0x8005615C, "snd_output_stereo", "", kLogged},
    {0x80056180, "snd_output_mono", "", kLogged},
    {0x80056204, "snd_enable_sfx", "", kLogged},
    {0x80056228, "snd_disable_sfx", "", kLogged},
    {0x80149600, "clear_room_script_halfwords", "", kLogged},
    {0x80149618, "sound_manager_init", "", kLogged},
    {0x80149670, "sound_loops_restart_or_clear", "i", kLogged},
    {0x801497FC, "sound_set_mode", "i", kReal},
    {0x80149828, "sound_get_mode", "", kReal},
    {0x80149838, "sound_loops_stop_all", "", kLogged},
    {0x80149CB4, "sound_start", "x", kLogged},
    {0x8014A52C, "music_volumes_init", "", kReal},
    {0x8014A918, "music_set_song", "iiiii", kLogged},
    {0x8014AC08, "music_stop_both", "", kLogged},
    {0x8014AC5C, "music_volume_target_half", "", kReal},
    {0x8014AC70, "music_volume_target_full", "", kReal},
    // The pause and file menus.
    {0x802431A0, "filemenu_step", "", kLogged},
    {0x80244060, "pause_menu_init", "", kLogged},
    {0x80244424, "pause_menu_step", "xx", kLogged},
    {0x80244708, "pause_cleanup", "", kLogged},
    {0x802448E0, "filemenu_init", "i", kLogged},
    {0x80244B00, "filemenu_cleanup", "", kLogged},
    {0x80244BC4, "filemenu_get_exit_result", "", kLogged},
    // The battle.
    {0x80072B30, "clear_battle_state", "", kReal},
    {0x80072BDC, "setup_battle", "", kLogged},
    {0x80072E14, "load_demo_battle", "i", kReal},
    {0x80072D2C, "set_demo_player_loadout", "", kReal},
    {0x802B20B4, "create_battle_heap", "", kLogged},
    {0x8023E130, "btl_init_battle", "", kLogged},
    {0x8023E438, "btl_update", "", kLogged},
    {0x8023EA7C, "btl_draw_ui", "", kLogged},
    {0x802409F4, "btl_save_field_state", "", kLogged},
    {0x80240AA8, "btl_restore_field_state", "", kLogged},
    // The NPC system and the encounters.
    {0x800384BC, "reset_npc_list", "", kLogged},
    {0x8003852C, "select_npc_list", "", kLogged},
    {0x80039930, "step_all_npcs", "", kLogged},
    {0x8003B1A8, "npc_stub_empty", "", kLogged},
    {0x8003B1B0, "npc_restore_sprites", "", kLogged},
    {0x8003E338, "reset_encounter_status", "", kLogged},
    {0x8003E400, "reset_encounters_for_room", "", kLogged},
    {0x8003E524, "update_encounters", "", kLogged},
    {0x8003E5B0, "draw_encounter_ui", "", kLogged},
    {0x8003E63C, "draw_encounter_banner_layer", "", kLogged},
};

// The addresses are needed as a constant array because each one becomes a template argument of
// stand_in.
constexpr auto kStandInAddresses = [] {
  std::array<addr_t, std::size(kStandIns)> addresses{};
  for (size_t i = 0; i < std::size(kStandIns); ++i)
    addresses[i] = kStandIns[i].address;
  return addresses;
}();

struct Recording {
  // In order of entry, so a caller stands before the functions it calls.
  std::vector<RecordedCall> calls;
  // The functions as they were before replacement, for the kReal rows.
  std::map<addr_t, recomp_func_t*> real;
  // Results for logged functions, keyed by address; setting one again replaces the earlier one.
  std::map<addr_t, std::function<uint32_t(recomp_context*)>> actions;
  // Set from SetUp to TearDown. While it is null the pad reads as nothing pressed.
  StateTest* test = nullptr;
} recording;

// Turns the argument words of a call into the text between the brackets, one format letter for
// each word. It has to run before the real function, which may overwrite the argument registers.
std::string argument_text(uint8_t* rdram, recomp_context* ctx, const char* format) {
  std::string text;
  for (int i = 0; format[i] != 0; ++i) {
    // The first four words are in r4 to r7, later ones on the caller's stack at r29 + 4 * i. For
    // camera_build_viewport(0, 12, 28, 296, 184) the 184 is word 4 and is read from r29 + 16. The
    // cast keeps the low 32 bits of the register.
    const uint32_t word =
        i < 4 ? static_cast<uint32_t>(ctx->*recomp::kGprs[4 + i])
              : guest::load<uint32_t>(rdram, static_cast<addr_t>(ctx->r29) + 4u * static_cast<addr_t>(i));
    char part[32];
    switch (format[i]) {
      case 'x':
        std::snprintf(part, sizeof part, "0x%X", word);
        break;
      // Reads f12 whatever the letter's position, so it suits a function whose first argument is a
      // float. %g prints six significant digits, which is why a float 0.3 appears as 0.3 in the
      // expected texts.
      case 'f':
        std::snprintf(part, sizeof part, "%g", ctx->f12.fl);
        break;
      // A float that follows an integer argument is passed in an integer register, so its bits are
      // reinterpreted: 0x437F0000 prints as 255.
      case 'F':
        std::snprintf(part, sizeof part, "%g", std::bit_cast<float>(word));
        break;
      // Letters other than x, f and F end up here and print as signed, so 0xFFFFFFFF reads -1.
      default:
        std::snprintf(part, sizeof part, "%d", static_cast<int32_t>(word));
        break;
    }
    text += (i == 0 ? "" : ", ") + std::string(part);
  }
  return text;
}

template <addr_t Address>
void stand_in(uint8_t* rdram, recomp_context* ctx) {
  // A replaced function is not told which address it was called at, so every address gets its own
  // instance of this template and finds its row from the constant. A match exists because the
  // instances are made from the table itself.
  const StandIn* standin = nullptr;
  for (const StandIn& s : kStandIns) {
    if (s.address == Address)
      standin = &s;
  }
  // Recorded before the real function runs, so nested calls follow their caller:
  // switch_game_mode(1) comes first, then the calls of the logos' init.
  recording.calls.push_back(
      {Address, std::string(standin->name) + "(" + argument_text(rdram, ctx, standin->arguments) + ")"});
  if (standin->runs_real) {
    // at() throws if the address was not saved in SetUp, instead of calling a null pointer.
    recording.real.at(Address)(rdram, ctx);
    return;
  }
  // r2 carries the return value. The 0 stands when no action is set, and it is in place before the
  // action runs.
  ctx->r2 = 0;
  if (const auto action = recording.actions.find(Address); action != recording.actions.end())
    ctx->r2 = recomp::sign_extend32(action->second(ctx));
}

// The pad as the test sets it, in place of the controller read.
void read_test_pad(uint8_t* rdram, recomp_context*) {
  const GameStatusRecord status = game_status(rdram);
  // Copies the test's choice into the first pad's fields. It stays in force for every later frame
  // until the test changes it, so a press meant for one frame must be cleared by the test.
  status.buttons_pressed(0) = recording.test != nullptr ? recording.test->pad_pressed : 0;
  status.buttons_repeat(0) = recording.test != nullptr ? recording.test->pad_repeat : 0;
}

// The states' own functions, by mode id: init, step, draw.
struct ModeFunctions {
  // The id is the index into the game's mode table, so it must match the number given to
  // switch_game_mode.
  int16_t id;
  addr_t init, step, draw;
};
// SetUp writes these into the mode records. kModeDemoRoom and kModeLoadFieldFromFile share their
// step and draw functions and differ in the init alone.
constexpr ModeFunctions kModes[] = {
    {kModeStartup, 0x80033540, 0x80033568, 0x80033788},
    {kModeLogos, 0x80033E70, 0x800340A4, 0x80034388},
    {kModeTitle, 0x80036DF0, 0x800370B4, 0x800375A4},
    {kModeDemoRoom, 0x80035E00, 0x80035EEC, 0x800360FC},
    {kModeField, 0x80035D30, 0x80035D54, 0x80035DA0},
    {kModeChangeMap, 0x80036130, 0x8003617C, 0x800363FC},
    {kModeReloadField, 0x80036430, 0x8003646C, 0x80036640},
    {kModeLoadFieldFromFile, 0x80035E24, 0x80035EEC, 0x800360FC},
    {kModeBattle, 0x800338D0, 0x800338E4, 0x80033B54},
    {kModeEndBattle, 0x80033B88, 0x80033BC0, 0x80033E64},
    {kModePause, 0x80034940, 0x8003497C, 0x80034BF4},
    {kModeLeavePause, 0x80034BFC, 0x80034C3C, 0x80034FF0},
    {kModeExitFileSelect, 0x80035660, 0x80035B40, 0x80035D20},
    {kModeLanguageSelect, 0x80035000, 0x800351C8, 0x800355C4},
    {kModeFileSelect, 0x80035058, 0x800354EC, 0x800355CC},
    {kModeExitLanguageSelect, 0x800355D4, 0x80035704, 0x80035D18},
    {kModeIntro, 0x80036650, 0x80036854, 0x80036DE0},
    {kModeDemo, 0x80038080, 0x800380F4, 0x8003845C},
};

// The buffers lie back to back, 0x25800 bytes apart, which is 320 * 240 pixels of 2 bytes.
constexpr addr_t kFrameBuffers[3] = {0x80300000, 0x80325800, 0x8034B000};

// The init routine of the tests' rooms: each brings its own geometry, so room loading
// reads no shape, collision or textures for it.
constexpr addr_t kRoomOwnGeometry = 0x80694000;
void room_own_geometry(uint8_t*, recomp_context* ctx) { ctx->r2 = 1; }

}  // namespace
}  // namespace state_test

void StateTest::SetUp() {
  ScriptTest::SetUp();
  load_section(guest::kSection4);
  install_test_cartridge(rdram);  // room loading reads the cartridge itself
  // The recording outlives a test, so calls, actions and saved functions of the previous one have
  // to go first.
  state_test::recording.calls.clear();
  state_test::recording.actions.clear();
  state_test::recording.real.clear();
  state_test::recording.test = this;
  // The model and animator tables as the game's initialisation leaves them (their inits
  // are logged stand-ins below, and the frame step walks the tables).
  models_init(rdram);
  animators_init(rdram);
  entities_init(rdram, 0);
  // The entity routines the frame reaches that are built later do nothing.
  for (const guest::addr_t later : {call::shadows_step_all.address, call::entity_data_reload_all.address})
    recomp::overlays::replace_function(later, [](uint8_t*, recomp_context*) {});
  for (const state_test::StandIn& s : state_test::kStandIns) {
    if (s.runs_real)
      state_test::recording.real[s.address] = get_function(static_cast<int32_t>(s.address));
  }
  // Expands into one replace_function call for each table row. A plain loop cannot do this,
  // because the address has to be a compile-time argument of stand_in.
  [&]<size_t... I>(std::index_sequence<I...>) {
    (recomp::overlays::replace_function(state_test::kStandInAddresses[I],
                                        &state_test::stand_in<state_test::kStandInAddresses[I]>),
     ...);
  }
  (std::make_index_sequence<std::size(state_test::kStandInAddresses)>{});
  // Replaced directly and not through the table, so the pad read, which happens as frames run,
  // leaves no text in the recorded calls.
  recomp::overlays::replace_function(0x80028874, state_test::read_test_pad);
  recomp::overlays::replace_function(state_test::kRoomOwnGeometry, state_test::room_own_geometry);
  // The asset archive's reads give a block of the heap of their own, as the real ones
  // do, with a size of 0x20.
  on_call(0x8005ACE8, [this](recomp_context* ctx) {
    // The second argument, in r5, is the address that receives the size. The block returned below
    // has the same 0x20 bytes, so a caller that trusts the size stays inside it.
    guest::store<uint32_t>(rdram, static_cast<guest::addr_t>(ctx->r5), 0x20);
    return general_heap_alloc(rdram, 0x20);
  });

  // Each mode gets a 0x20-byte record, and the table holds a pointer to it. For id 2 the record is
  // at kModeRecords + 0x40 and its pointer at kGameModeTable + 8.
  for (const state_test::ModeFunctions& m : state_test::kModes) {
    const GameModeRecord record(rdram, kModeRecords + 0x20 * static_cast<guest::addr_t>(m.id));
    guest::store<uint32_t>(rdram, data::kGameModeTable + 4 * static_cast<guest::addr_t>(m.id), record.address());
    record.init() = m.init;
    record.step() = m.step;
    record.draw() = m.draw;
  }
  // Empties the first three area entries, so add_room starts from a room count of 0 in areas 0 to
  // 2.
  for (guest::addr_t a = 0; a < 3 * AreaCatalogEntry::kSize; a += 4)
    guest::store<uint32_t>(rdram, area_table.address + a, 0);
  draw_into_frame_buffer(0);
  clear_player_record(rdram);
  clear_game_mode_slots(rdram);
  // Cleared last, so whatever flags the calls above may have set do not reach the test.
  data::game_flags(rdram) = 0;
}

void StateTest::TearDown() {
  // Dropped before the base class tears down, so the pad read no longer follows a pointer to a
  // test that is ending.
  state_test::recording.test = nullptr;
  ScriptTest::TearDown();
}

// Enters a room in the area's catalogue with its own name, setup record and main script, and
// returns the catalogue entry. The area must be one that area_table can hold, and the room must be
// below 16 to keep its storage apart from the next area's.
RoomCatalogEntry StateTest::add_room(int16_t area, int16_t room, const std::string& name, int32_t frames) {
  const AreaCatalogEntry a = area_table(rdram).at(area);
  a.rooms_ptr() = kRoomLists + 0x200 * static_cast<guest::addr_t>(area);
  // Raised when needed and never lowered, so rooms can be added in any order: adding room 2 and
  // then room 0 leaves the count at 3.
  if (a.room_count() <= room)
    a.room_count() = room + 1;
  const RoomCatalogEntry entry = a.room(room);
  // One number for all of the room's storage. Area 1, room 2 gives 18: its name is at kRoomNames +
  // 0x240 and its script at offset 0x1200.
  const guest::addr_t index = static_cast<guest::addr_t>(area * 16 + room);
  guest::write_string(rdram, kRoomNames + 0x20 * index, name);
  entry.name() = kRoomNames + 0x20 * index;
  entry.setup_record() = kRoomSetups + RoomSetupRecord::kSize * index;
  entry.init() = state_test::kRoomOwnGeometry;
  // The record is cleared before set_main_script writes into it. In the other order the script
  // pointer would be lost.
  for (uint32_t i = 0; i < RoomSetupRecord::kSize; i += 4)
    guest::store<uint32_t>(rdram, entry.setup_record() + i, 0);
  // The script waits the given number of frames, then sets the variable SB(index) to 1 and
  // finishes, so a test can tell from that variable whether this room's script ran past its pause.
  set_main_script(area, room,
                  bytecode(0x100 * index)
                      .op(op::PAUSE_FRAMES, frames)
                      .op(op::ASSIGN, SB(static_cast<int32_t>(index)), 1)
                      .op(op::FINISH)
                      .end()
                      .start());
  return entry;
}

void StateTest::set_main_script(int16_t area, int16_t room, guest::addr_t script) {
  // Finds the record through the catalogue, so the room must already have been added. Calling it
  // again swaps the script that add_room installed.
  RoomSetupRecord(rdram, area_table(rdram).at(area).room(room).setup_record()).main_script() = script;
}

// Runs one step of the game and then, unless it is frozen, the drawing. Drawing after the step
// means the display list shows the state that the step left.
void StateTest::frame() {
  call::frame_step(rdram);  // the frame step
  if (!frozen()) {
    // The list starts over in each drawn frame, so its head minus kDisplayList is the size of this
    // frame's drawing alone. A frozen frame leaves the previous list untouched.
    data::display_list_head(rdram) = kDisplayList;
    draw_game_mode_slots(rdram);
    draw_game_mode_slots_ui(rdram);
  }
}

// Steps until the mode is reached and returns the number of frames taken, counting the one that
// made the change. The mode is checked after a frame, so at least one runs even if the mode is
// already the wanted one.
int StateTest::frames_until_mode(int16_t wanted, int limit) {
  for (int i = 1; i <= limit; ++i) {
    frame();
    if (mode() == wanted)
      return i;
  }
  // A non-fatal failure: the caller goes on with the limit as its result, and the mode it got
  // stuck in is printed.
  ADD_FAILURE() << "mode " << wanted << " not reached in " << limit << " frames; mode " << mode();
  return limit;
}

// Fills the list with the three buffers and marks one as being drawn. The entry indexes
// kFrameBuffers, so it must be 0, 1 or 2.
void StateTest::draw_into_frame_buffer(int32_t entry) {
  for (guest::addr_t i = 0; i < 3; ++i)
    guest::store<uint32_t>(rdram, kFrameBufferList + 4 * i, state_test::kFrameBuffers[i]);
  data::frame_buffer_list(rdram) = kFrameBufferList;
  data::drawn_frame_buffer(rdram) = state_test::kFrameBuffers[entry];
}

int16_t StateTest::mode() const { return get_game_mode(rdram); }

GameModeRecord StateTest::record_of(int16_t id) const {
  // Follows the pointer in the game's table instead of computing the address, so it returns
  // whatever record the table names at that moment.
  return GameModeRecord(rdram, guest::load<uint32_t>(rdram, data::kGameModeTable + 4 * static_cast<guest::addr_t>(id)));
}

// Hands over the calls and leaves an empty list, so the next take sees just what happened in
// between.
std::vector<RecordedCall> StateTest::take_calls() { return std::exchange(state_test::recording.calls, {}); }

std::vector<std::string> StateTest::take_texts() {
  std::vector<std::string> texts;
  for (const RecordedCall& c : take_calls())
    texts.push_back(c.text);
  return texts;
}

// Returns the texts of the named functions in call order. It takes the whole list, so calls that
// do not match are gone as well and cannot be asked for afterwards.
std::vector<std::string> StateTest::take_texts_of(const std::vector<std::string>& names) {
  std::vector<std::string> texts;
  for (const RecordedCall& c : take_calls()) {
    for (const std::string& name : names) {
      // The bracket makes the whole name count: without it, models_init would also match
      // models_init_bounding_extents.
      if (c.text.compare(0, name.size() + 1, name + "(") == 0)
        texts.push_back(c.text);
    }
  }
  return texts;
}

void StateTest::on_call(guest::addr_t address, std::function<uint32_t(recomp_context*)> action) {
  // Replaces any earlier action for the address, including the archive read that SetUp installs.
  // The action's result becomes the call's return value.
  state_test::recording.actions[address] = std::move(action);
}

}  // namespace game::testing
