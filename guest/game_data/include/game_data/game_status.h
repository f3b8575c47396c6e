#pragma once

// The game's global status record, reached through the pointer word at 0x8007419C
// (read on every use). The base code owns it: game_init sets its start values, the
// frame step fills its input fields, and every other guest subsystem reads or writes
// the fields named here. Multi-byte fields are big-endian guest values; the button
// words, stick bytes and repeat halfwords are the first of four per-controller
// entries, of which only controller 0's is written.

#include "guest/global.h"
#include "recomp/guest_record.h"

namespace game {

// Stick direction bits of the button words, above the pad's own 16 button bits.
inline constexpr uint32_t kStickUp = 0x10000;
inline constexpr uint32_t kStickDown = 0x20000;
inline constexpr uint32_t kStickLeft = 0x40000;
inline constexpr uint32_t kStickRight = 0x80000;

// Screen-capture state in bits 4 to 7 of background_flags.
inline constexpr uint16_t kBackgroundImagePresent = 0x0001;
inline constexpr uint16_t kCaptureStateMask = 0x00F0;
inline constexpr uint16_t kCaptureRequested = 0x0010;
inline constexpr uint16_t kCaptureFiltering = 0x0020;
inline constexpr uint16_t kCaptureShown = 0x0030;

// The context byte's values.
inline constexpr uint8_t kContextField = 0;
inline constexpr uint8_t kContextBattle = 1;
inline constexpr uint8_t kContextMenu = 2;

// The demo byte's values.
inline constexpr uint8_t kDemoOff = 0;
inline constexpr uint8_t kDemoRunning = 1;
inline constexpr uint8_t kDemoInterrupted = 2;  // a button was pressed while it ran
inline constexpr uint8_t kDemoEndRequested = 4;
inline constexpr uint8_t kDemoEnding = 5;

struct GameStatusRecord : guest::Record<GameStatusRecord, 0x16C> {
  using Record::Record;
  // Input, filled once per frame step.
  GUEST_ARRAY(uint32_t, buttons_held, 0x00, 4);      // held this step, with the stick direction bits
  GUEST_ARRAY(uint32_t, buttons_pressed, 0x10, 4);   // newly pressed this step
  GUEST_ARRAY(uint32_t, buttons_repeat, 0x20, 4);    // auto-repeat pulses
  GUEST_ARRAY(uint32_t, buttons_previous, 0x30, 4);  // the previous step's current buttons
  GUEST_ARRAY(int8_t, stick_x, 0x40, 4);             // after the dead zone, a byte per controller
  GUEST_ARRAY(int8_t, stick_y, 0x44, 4);
  GUEST_ARRAY(uint16_t, repeat_delay, 0x48, 4);     // first auto-repeat delay in steps
  GUEST_ARRAY(uint16_t, repeat_interval, 0x50, 4);  // auto-repeat interval in steps
  GUEST_ARRAY(uint16_t, repeat_delay_countdown, 0x58, 4);
  GUEST_ARRAY(int16_t, repeat_countdown, 0x60, 4);  // -1 while the first delay runs
  GUEST_FIELD(uint16_t, demo_buttons, 0x68);
  GUEST_FIELD(int8_t, demo_stick_x, 0x6A);
  GUEST_FIELD(int8_t, demo_stick_y, 0x6B);
  GUEST_FIELD(int32_t, room_main_script, 0x6C);  // id of the room's main script while it loads

  // Mode bytes.
  // The context: kContextField, kContextBattle or kContextMenu; any non-zero value
  // selects the battle heap and the battle-side tables of every system.
  GUEST_FIELD(uint8_t, in_battle, 0x70);
  GUEST_FIELD(uint8_t, demo_state, 0x71);       // one of the kDemo values above
  GUEST_FIELD(int8_t, demo_scene, 0x72);        // index into the demo's scene table, 0 to 18
  GUEST_FIELD(uint8_t, controller_bits, 0x73);  // bit i: controller i present; bit 0 read each step
  GUEST_FIELD(uint8_t, saved_flag_74, 0x74);    // carried in the game save; cleared when one is applied
  GUEST_FIELD(uint8_t, cleared_75, 0x75);       // 0 after game_init
  GUEST_FIELD(int8_t, travelling_npc_override, 0x75);  // the same byte: the travelling NPC shows everywhere
  GUEST_FIELD(uint8_t, saved_flag_76, 0x76);    // carried in the game save; cleared when one is applied
  GUEST_FIELD(uint8_t, saved_flag_77, 0x77);    // carried in the game save; cleared when one is applied
  // 1: the script scheduler runs no script this frame; 2: a command that finishes
  // ends its script's step. Non-zero also keeps the player from being queued for
  // drawing and camera 3 from being rendered.
  GUEST_FIELD(uint8_t, freeze_state, 0x78);
  GUEST_FIELD(uint8_t, cleared_79, 0x79);       // 0 after game_init
  GUEST_FIELD(uint8_t, music_enabled, 0x7A);    // 1 after game_init and when a save is applied
  GUEST_FIELD(uint8_t, set_7c, 0x7C);           // 1 after game_init
  GUEST_FIELD(uint8_t, steed_state, 0x7D);      // cleared when the player mounts a partner
  GUEST_FIELD(uint8_t, character_flags, 0x7E);  // bit 0 second character, bit 1 disguised
  GUEST_FIELD(int8_t, disguise_kind, 0x7F);     // restored at a room entry while disguised
  GUEST_FIELD(uint8_t, second_character_look, 0x80);
  GUEST_FIELD(uint8_t, partner_controller, 0x81);  // the controller that drives the partner (0 after game_init)
  GUEST_FIELD(int8_t, screen_offset_x, 0x82);      // quarter pixels, added to viewport B (0xF8 after game_init)
  GUEST_FIELD(int8_t, screen_offset_y, 0x83);      // (4 after game_init)
  GUEST_FIELD(int8_t, battle_sprite_set, 0x84);    // the player sprite set after a battle
  GUEST_FIELD(int16_t, area, 0x86);                // carried in the game save: destination area
  GUEST_FIELD(int16_t, previous_area, 0x88);       // the area of the last map change (-1 after a reset)
  // 1 when the last map change changed the area: a room load then clears the save flags
  // B and bytes B.
  GUEST_FIELD(uint16_t, clear_room_vars, 0x8A);
  GUEST_FIELD(int16_t, room, 0x8C);             // carried in the game save: destination room
  GUEST_FIELD(int16_t, entry, 0x8E);            // carried in the game save: destination entry
  GUEST_FIELD(int16_t, set_90, 0x90);           // 1000 after a room load
  GUEST_FIELD(int16_t, set_92, 0x92);           // 1000 after a room load
  GUEST_FIELD(float, entry_walk_length, 0x94);  // kept for the next room's entry walk
  GUEST_FIELD(float, player_pos_x, 0x98);       // the player's position and yaw, mirrored by its update
  GUEST_FIELD(float, player_pos_y, 0x9C);
  GUEST_FIELD(float, player_pos_z, 0xA0);
  GUEST_FIELD(float, player_yaw, 0xA4);
  GUEST_FIELD(int8_t, intro_chapter, 0xA8);      // -1 after game_init and once the intro is over
  GUEST_FIELD(uint8_t, save_byte_1_seed, 0xA9);  // copied into save byte 1 when a field loads
  GUEST_FIELD(uint8_t, battle_flags, 0xAA);      // bit 0: a demo battle; 0 after game_init
  GUEST_FIELD(uint8_t, stereo_output, 0xAB);     // audio mode: 1 stereo, 0 mono

  // The menu-like game states: their step, two counters, the title screen's countdown
  // and hold length, and the backdrop, a full-screen colour cover (level 0 clear to 255
  // covered; only the low byte of each colour halfword is used).
  GUEST_FIELD(int8_t, state_step, 0xAC);
  GUEST_FIELD(uint8_t, state_timer, 0xAD);
  GUEST_FIELD(uint8_t, state_skip, 0xAE);
  GUEST_FIELD(int8_t, title_countdown, 0xAF);
  GUEST_FIELD(int8_t, title_hold_length, 0xB0);
  GUEST_FIELD(int16_t, backdrop_level, 0xB6);
  GUEST_FIELD(int16_t, backdrop_red, 0xB8);
  GUEST_FIELD(int16_t, backdrop_green, 0xBA);
  GUEST_FIELD(int16_t, backdrop_blue, 0xBC);

  // The player's last floor (angles and normal), written by the downward collision ray.
  GUEST_FIELD(float, floor_angle_x, 0x11C);
  GUEST_FIELD(float, floor_angle_y, 0x120);
  GUEST_FIELD(float, floor_angle_z, 0x124);
  GUEST_FIELD(float, floor_normal_x, 0x128);
  GUEST_FIELD(float, floor_normal_y, 0x12C);
  GUEST_FIELD(float, floor_normal_z, 0x130);

  GUEST_FIELD(uint16_t, step_counter, 0x134);  // +1 on every frame step, skipped or not
  GUEST_FIELD(uint32_t, random_word, 0x138);   // the seed after the latest draw
  GUEST_FIELD(uint16_t, cleared_13c, 0x13C);   // 0 after game_init
  GUEST_FIELD(uint32_t, shop_markers, 0x140);  // the open shop's item markers
  GUEST_FIELD(uint32_t, shop, 0x144);          // the open shop's record

  // The room's background image and the screen-capture state.
  GUEST_FIELD(uint16_t, background_flags, 0x148);  // kBackgroundImagePresent, kCaptureStateMask
  GUEST_FIELD(int16_t, background_x, 0x14A);
  GUEST_FIELD(int16_t, background_y, 0x14C);
  GUEST_FIELD(int16_t, background_width, 0x14E);
  GUEST_FIELD(int16_t, background_height, 0x150);
  GUEST_FIELD(int16_t, background_scroll, 0x152);  // horizontal offset, 0 to width - 1
  GUEST_FIELD(uint32_t, background_pixels, 0x154);
  GUEST_FIELD(uint32_t, background_palette, 0x158);
  GUEST_FIELD(int16_t, background_status, 0x15C);  // 180 after background_clear
  GUEST_FIELD(int16_t, background_status_copy, 0x15E);

  // Carried in the game save.
  GUEST_ARRAY(uint16_t, saved_halfword, 0x160, 3);
  GUEST_FIELD(uint8_t, save_slot, 0x166);
  GUEST_FIELD(uint8_t, load_type, 0x167);    // how the loaded room was entered: 1 from a save file
  GUEST_FIELD(uint32_t, save_count, 0x168);  // raised by every save and by loading a newer one
};

inline constexpr guest::GlobalPointer<GameStatusRecord> game_status{0x8007419C};

}  // namespace game
