#pragma once

// The fixture of the script-API tests: the script fixture with true trigonometry tables,
// an empty NPC list, a zeroed player and player proxy, and recording stand-ins at the
// addresses of the services the natives call that these tests do not run for real (the
// same set in every test, so that no test meets another's stand-in where it expects the
// real function). Each stand-in records its argument words and answers 0; a few answer
// what the tests set up (a printer, a screen point, a map configuration, a floor probe).

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "boot_core/camera.h"
#include "boot_core_testing/game_data.h"
#include "effects_maps/room_loading.h"
#include "game_data/player_record.h"
#include "game_states/npc_record.h"
#include "messages_items/message_printer.h"
#include "player_data/status_bar.h"
#include "player_movement/player_frame.h"
#include "recomp/guest_function.h"
#include "recomp/overlays.h"
#include "script_api/player_natives.h"
#include "script_interpreter_testing/script_test.h"

namespace game::testing {

using guest::addr_t;

// One logged call with its arguments as raw words, in order, whatever their type. Integers and
// floats share one numbering, so a float that follows one integer is farg(1). The caller must pick
// the accessor that fits: farg turns 0x40200000 into 2.5, while arg would give the same bits as an
// integer. The index runs from 0 to 8.
struct Recorded {
  addr_t address;
  std::array<uint32_t, 9> word;
  int32_t arg(int i) const { return static_cast<int32_t>(word[i]); }
  float farg(int i) const { return std::bit_cast<float>(word[i]); }
};

inline std::vector<Recorded>& recorded() {
  static std::vector<Recorded> calls;
  return calls;
}
inline Recorded record(uint8_t* rdram, recomp_context* ctx, addr_t address) {
  Recorded call{address, {}};
  // Nine words are read whatever the service takes. Words past its real arguments hold what the
  // registers and stack happened to contain, so tests should check only the real ones.
  for (int i = 0; i < 9; ++i)
    call.word[i] = guest::abi::read_word(rdram, ctx, i);
  recorded().push_back(call);
  ctx->r2 = 0;
  return call;
}
// A replacement gets only the memory and the context, not the address that was called. One
// instantiation per address builds that address into the function.
template <addr_t Address>
void recorder(uint8_t* rdram, recomp_context* ctx) {
  record(rdram, ctx, Address);
}
// Gives copies in call order, or an empty vector if the service was not called, so the result
// stays valid when the log is cleared or grows.
inline std::vector<Recorded> calls_to(addr_t address) {
  std::vector<Recorded> out;
  for (const Recorded& c : recorded())
    if (c.address == address)
      out.push_back(c);
  return out;
}
// Keeps call order and repeats, which lets a test check the sequence across different services.
inline std::vector<addr_t> recorded_addresses() {
  std::vector<addr_t> out;
  for (const Recorded& c : recorded())
    out.push_back(c.address);
  return out;
}

// Addresses of the services stood in for (data written apart from the code).
namespace at {
// Each constant serves twice: as the address whose function is replaced and as the tag on the
// logged call. Declaring one here installs nothing; it also has to be in kRecordedStandIns or get
// its own replace_function call.
inline constexpr addr_t sound_play_positional = 0x80149D5C, sound_play_near_player = 0x80149CD8;
inline constexpr addr_t model_bounds_center_size = 0x8011B0EC, model_group_set_flags = 0x8011B7C0;
inline constexpr addr_t model_vertex_copy_make = 0x8011C164, custom_gfx_set = 0x8011BCB4;
inline constexpr addr_t set_custom_gfx_builders = 0x8011BCD0;
inline constexpr addr_t create_npc_basic = 0x80038844, delete_npc = 0x800389CC, delete_npc_by_index = 0x800388A0;
inline constexpr addr_t npc_enable_shadow = 0x8003ABA0, npc_disable_shadow = 0x8003ABFC;
inline constexpr addr_t npc_enable_motion_trail = 0x8003AD24, npc_disable_motion_trail = 0x8003ADAC;
inline constexpr addr_t npc_replace_sprite = 0x8003AC5C, npc_set_imgfx_params = 0x8003D624;
inline constexpr addr_t npc_set_palswap_mode = 0x8003B3D0, npc_set_palswap_timing = 0x8003B44C;
inline constexpr addr_t npc_set_palswap_timing_2 = 0x8003B464, npc_attach_decoration = 0x8003C3D8;
inline constexpr addr_t npc_surface_spawn_fx = 0x8003D660;
inline constexpr addr_t msg_open_printer = 0x80125900, msg_printer_set_origin = 0x80125AB8;
inline constexpr addr_t msg_printer_set_message = 0x80125A68, msg_printer_close = 0x80125B08;
inline constexpr addr_t msg_use_image_table = 0x80125B2C, msg_var_store_text = 0x80125B3C;
inline constexpr addr_t msg_var_store_number = 0x80125BE8, project_to_screen = 0x8002E538;
inline constexpr addr_t player_force_move = 0x800E2778, player_set_anim = 0x800DFEFC;
inline constexpr addr_t player_probe_floor_for_fall = 0x800E3514, player_handle_floor_collider_type = 0x800E315C;
inline constexpr addr_t handle_floor_behavior = 0x800EFD08, player_can_walk_off = 0x800E26C4;
inline constexpr addr_t get_loaded_map_config = 0x8005ABE8, player_change_action = 0x800E5DA4;
inline constexpr addr_t player_begin_input_lock = 0x800E0178, player_end_input_lock = 0x800E01A4;
inline constexpr addr_t player_begin_action_lock = 0x800E0114, player_end_action_lock = 0x800E0140;
inline constexpr addr_t player_apply_deferred_flag = 0x800E01DC, player_hide_shadow = 0x800E00E4;
inline constexpr addr_t player_show_shadow = 0x800E00B0;
inline constexpr addr_t partner_action_lock = 0x800EF628, partner_action_unlock = 0x800EF600;
inline constexpr addr_t status_bar_hide = 0x800E97B8, status_bar_disable_toggle = 0x800E984C;
inline constexpr addr_t status_bar_clear_input_hold = 0x800E983C, status_bar_pin = 0x800E9894;
inline constexpr addr_t status_bar_unpin = 0x800E98C4, status_bar_suspend = 0x800E9B54;
inline constexpr addr_t status_bar_resume = 0x800E9B30;
inline constexpr addr_t partner_clear_follow_state = 0x800EF43C, partner_is_walker = 0x800EA5A4;
inline constexpr addr_t partner_permit_refused = 0x800EB42C, partner_reset_follow_trail = 0x800EF45C;
inline constexpr addr_t partner_resume_following = 0x800EF328, partner_set_follow_mode_15 = 0x800EF3E4;
inline constexpr addr_t partner_set_follow_mode_40 = 0x800EF300, partner_set_follow_mode_50 = 0x800EF314;
inline constexpr addr_t partner_set_follow_substate = 0x800EF3D4;
inline constexpr addr_t player_sprite_apply_imgfx_simple = 0x802DDFF8;
inline constexpr addr_t set_time_freeze_mode = 0x80027088, switch_game_mode = 0x800334F0;
inline constexpr addr_t find_enemy_by_npc_id = 0x8003ECE8;
}  // namespace at

inline constexpr addr_t kRecordedStandIns[] = {at::sound_play_positional,
                                               at::sound_play_near_player,
                                               at::model_group_set_flags,
                                               at::model_vertex_copy_make,
                                               at::custom_gfx_set,
                                               at::set_custom_gfx_builders,
                                               at::npc_enable_shadow,
                                               at::npc_disable_shadow,
                                               at::npc_enable_motion_trail,
                                               at::npc_disable_motion_trail,
                                               at::npc_replace_sprite,
                                               at::npc_set_imgfx_params,
                                               at::npc_set_palswap_mode,
                                               at::npc_set_palswap_timing,
                                               at::npc_set_palswap_timing_2,
                                               at::npc_attach_decoration,
                                               at::npc_surface_spawn_fx,
                                               at::msg_printer_set_origin,
                                               at::msg_printer_set_message,
                                               at::msg_printer_close,
                                               at::msg_use_image_table,
                                               at::msg_var_store_text,
                                               at::msg_var_store_number,
                                               at::player_force_move,
                                               at::player_set_anim,
                                               at::player_handle_floor_collider_type,
                                               at::handle_floor_behavior,
                                               at::player_change_action,
                                               at::player_begin_input_lock,
                                               at::player_end_input_lock,
                                               at::player_begin_action_lock,
                                               at::player_end_action_lock,
                                               at::player_apply_deferred_flag,
                                               at::player_hide_shadow,
                                               at::player_show_shadow,
                                               at::partner_action_lock,
                                               at::partner_action_unlock,
                                               at::status_bar_hide,
                                               at::status_bar_disable_toggle,
                                               at::status_bar_clear_input_hold,
                                               at::status_bar_pin,
                                               at::status_bar_unpin,
                                               at::status_bar_suspend,
                                               at::status_bar_resume,
                                               at::partner_clear_follow_state,
                                               at::partner_is_walker,
                                               at::partner_permit_refused,
                                               at::partner_reset_follow_trail,
                                               at::partner_resume_following,
                                               at::partner_set_follow_mode_15,
                                               at::partner_set_follow_mode_40,
                                               at::partner_set_follow_mode_50,
                                               at::partner_set_follow_substate,
                                               at::player_sprite_apply_imgfx_simple,
                                               at::set_time_freeze_mode,
                                               at::switch_game_mode};

// Where the tests lay out their records.
inline constexpr addr_t kProxy = 0x80700000;
// The record for slot n is at kNpcRecords + n * 0x340, so slot 2 uses 0x80701680. The 0xF000 bytes
// up to kPrinters hold 73 whole records.
inline constexpr addr_t kNpcRecords = 0x80701000;  // 0x340 bytes each
// The 0x2000 bytes up to kMapConfig hold five whole printers.
inline constexpr addr_t kPrinters = 0x80710000;    // 0x558 bytes each
inline constexpr addr_t kMapConfig = 0x80712000, kMapEntries = 0x80712100;
inline constexpr addr_t kEnemy = 0x80713000;  // the enemy record of every NPC

// What the answering stand-ins answer.
struct StandInAnswers {
  addr_t next_printer = kPrinters;  // msg_open_printer's result (0: none free)
  // A guest address, not the word's value. It is what a test needs to write the completion word
  // itself.
  addr_t done_word = 0;             // the completion word it was given
  float model_centre[3] = {0, 0, 0};
  int32_t floor_collider = -1;  // the floor probe's hit
  float floor_height = 0;
  int32_t can_walk_off = 1;
};
// SetUp restores the defaults, so a test's own answers must be set after it and do not carry over
// to the next test.
inline StandInAnswers& answers() {
  static StandInAnswers a;
  return a;
}

// Remembers the completion word's address, clears the word and hands out the configured printer.
inline void open_printer_stand_in(uint8_t* rdram, recomp_context* ctx) {
  const Recorded call = record(rdram, ctx, at::msg_open_printer);
  answers().done_word = call.word[1];
  if (call.word[1] != 0)
    guest::store<int32_t>(rdram, call.word[1], 0);
  // Guest registers are 64 bits wide and hold 32-bit values sign-extended, so 0x80710000 has to be
  // returned as 0xFFFFFFFF80710000.
  ctx->r2 = recomp::sign_extend32(answers().next_printer);
}
// The screen point of (x, y, z) is (x, y) truncated.
inline void project_stand_in(uint8_t* rdram, recomp_context* ctx) {
  // Words 1 to 3 are the point and words 4 to 6 the addresses of the three results. The cast cuts
  // toward zero, so 12.9 gives 12 and -0.5 gives 0, and the third result is always 0.
  const Recorded call = record(rdram, ctx, at::project_to_screen);
  guest::store<int32_t>(rdram, call.word[4], static_cast<int32_t>(call.farg(1)));
  guest::store<int32_t>(rdram, call.word[5], static_cast<int32_t>(call.farg(2)));
  guest::store<int32_t>(rdram, call.word[6], 0);
}
// Words 1 to 3 are the addresses for the centre. Nothing else is written, so any further outputs
// keep what the caller had there.
inline void model_centre_stand_in(uint8_t* rdram, recomp_context* ctx) {
  const Recorded call = record(rdram, ctx, at::model_bounds_center_size);
  for (int i = 0; i < 3; ++i)
    guest::store<float>(rdram, call.word[1 + i], answers().model_centre[i]);
}
// Gives two results: the collider through the address in word 1 and the height in f0, the register
// for float results. With the default answers that is collider -1 at height 0.
inline void floor_probe_stand_in(uint8_t* rdram, recomp_context* ctx) {
  const Recorded call = record(rdram, ctx, at::player_probe_floor_for_fall);
  guest::store<int32_t>(rdram, call.word[1], answers().floor_collider);
  ctx->f0.fl = answers().floor_height;
}
inline void walk_off_stand_in(uint8_t* rdram, recomp_context* ctx) {
  record(rdram, ctx, at::player_can_walk_off);
  // Comes after record, which has just set r2 to 0. The default answer is 1, so walking off is
  // allowed unless a test changes it.
  ctx->r2 = answers().can_walk_off;
}
// The id is logged but does not affect the answer: all ids lead to the one record at kEnemy.
inline void enemy_stand_in(uint8_t* rdram, recomp_context* ctx) {
  record(rdram, ctx, at::find_enemy_by_npc_id);
  ctx->r2 = recomp::sign_extend32(kEnemy);
}
// Returns the address of the record at kMapConfig and does not fill it in. A test that needs
// entries writes them there first.
inline void map_config_stand_in(uint8_t* rdram, recomp_context* ctx) {
  record(rdram, ctx, at::get_loaded_map_config);
  ctx->r2 = recomp::sign_extend32(kMapConfig);
}
// Makes an NPC in the first free slot from the blueprint, with the constructor's values.
inline void create_npc_stand_in(uint8_t* rdram, recomp_context* ctx);
// Empties the list slot only. The record's bytes stay, so a test can still read the NPC after its
// deletion.
inline void delete_npc_by_index_stand_in(uint8_t* rdram, recomp_context* ctx) {
  const Recorded call = record(rdram, ctx, at::delete_npc_by_index);
  active_npc_slot(rdram, call.arg(0)) = 0;
}
// The argument is a record address, so the slots are searched for it. If none holds it the list
// stays as it was, but the call is still logged.
inline void delete_npc_stand_in(uint8_t* rdram, recomp_context* ctx) {
  const Recorded call = record(rdram, ctx, at::delete_npc);
  for (int32_t i = 0; i < kNpcSlots; ++i)
    if (active_npc_slot(rdram, i) == call.word[0])
      active_npc_slot(rdram, i) = 0;
}

class ScriptApiTest : public ScriptTest {
 protected:
  // The base SetUp runs first because the later steps write to guest memory. A derived SetUp calls
  // this one first for the same reason, and so that its own replacements are installed last and
  // win.
  void SetUp() override {
    ScriptTest::SetUp();
    test_data::install_trigonometry_tables(rdram);
    recorded().clear();
    answers() = StandInAnswers{};
    // The address is a template argument of recorder and must be a constant, which a loop variable
    // is not. The index sequence expands into one replace_function call per array element.
    [&]<size_t... I>(std::index_sequence<I...>) {
      (recomp::overlays::replace_function(kRecordedStandIns[I], &recorder<kRecordedStandIns[I]>), ...);
    }
    (std::make_index_sequence<std::size(kRecordedStandIns)>{});
    recomp::overlays::replace_function(at::msg_open_printer, open_printer_stand_in);
    recomp::overlays::replace_function(at::project_to_screen, project_stand_in);
    recomp::overlays::replace_function(at::model_bounds_center_size, model_centre_stand_in);
    recomp::overlays::replace_function(at::player_probe_floor_for_fall, floor_probe_stand_in);
    recomp::overlays::replace_function(at::player_can_walk_off, walk_off_stand_in);
    recomp::overlays::replace_function(at::get_loaded_map_config, map_config_stand_in);
    recomp::overlays::replace_function(at::create_npc_basic, create_npc_stand_in);
    recomp::overlays::replace_function(at::find_enemy_by_npc_id, enemy_stand_in);
    recomp::overlays::replace_function(at::delete_npc_by_index, delete_npc_by_index_stand_in);
    recomp::overlays::replace_function(at::delete_npc, delete_npc_stand_in);
    clear_npcs();
    // Points the active list at the same field slots that clear_npcs has just emptied.
    data::active_npc_list(rdram) = data::field_npc_slots.address;
    zero(player_record.address, PlayerRecord::kSize);
    zero(kProxy, NpcRecord::kSize);
    playerProxy.pointer(rdram) = kProxy;
  }

  void clear_npcs() {
    for (int32_t i = 0; i < kNpcSlots; ++i)
      data::field_npc_slots(rdram, i) = 0;
  }
  // Works in whole words, so a size that is not a multiple of 4 is rounded up: 0x3E bytes would
  // clear 0x40.
  void zero(addr_t address, uint32_t size) {
    for (uint32_t i = 0; i < size; i += 4)
      guest::store<uint32_t>(rdram, address + i, 0);
  }

  // An NPC in the first free slot of the list, with the constructor's values.
  NpcRecord make_npc(int32_t id, float x, float y, float z) {
    // At least one slot must be free, since the search stops only at an empty one.
    int32_t slot = 0;
    while (active_npc_slot(rdram, slot) != 0)
      ++slot;
    // The slot number fixes the record's address, so an NPC made after a deletion takes over the
    // freed slot and its record.
    const NpcRecord npc(rdram, kNpcRecords + NpcRecord::kSize * static_cast<addr_t>(slot));
    zero(npc.address(), NpcRecord::kSize);
    npc.flags() = kNpcCreationFlags;
    // The id is stored as a signed byte, so ids have to lie between -128 and 127. Negative ids
    // such as -4 keep their sign.
    npc.npc_id() = static_cast<int8_t>(id);
    npc.pos().set(x, y, z);
    npc.move_speed() = 4.0f;
    npc.jump_scale() = 1.0f;
    npc.animation_speed() = 1.0f;
    npc.scale().set(1.0f, 1.0f, 1.0f);
    npc.collision_diameter() = 32;
    npc.collision_height() = 64;
    // The slot is filled last, once the record is complete.
    active_npc_slot(rdram, slot) = npc.address();
    return npc;
  }
};

// Defined after the class and declared before it, because SetUp needs the name. Unlike make_npc it
// leaves id, position, animation speed and collision size at 0, so a test sees there only what the
// native under test writes after creation.
inline void create_npc_stand_in(uint8_t* rdram, recomp_context* ctx) {
  const Recorded call = record(rdram, ctx, at::create_npc_basic);
  const NpcCreateInfo blueprint(rdram, call.word[0]);
  int32_t slot = 0;
  while (active_npc_slot(rdram, slot) != 0)
    ++slot;
  const NpcRecord npc(rdram, kNpcRecords + NpcRecord::kSize * static_cast<addr_t>(slot));
  // A free function cannot use the fixture's zero(), so it clears the record itself. This must
  // come before the fields are set.
  for (uint32_t i = 0; i < NpcRecord::kSize; i += 4)
    guest::store<uint32_t>(rdram, npc.address() + i, 0);
  // The blueprint's flags are added to the creation flags and do not replace them.
  npc.flags() = blueprint.flags() | kNpcCreationFlags;
  npc.animation() = blueprint.animation();
  npc.move_speed() = 4.0f;
  npc.jump_scale() = 1.0f;
  npc.scale().set(1.0f, 1.0f, 1.0f);
  active_npc_slot(rdram, slot) = npc.address();
  // The result is the slot index, not the record's address. The first NPC in an empty list gives
  // 0, the same value as the default answer.
  ctx->r2 = slot;
}

}  // namespace game::testing
