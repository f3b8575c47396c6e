#pragma once

// The UI task slots that the encounter update and UI draw run after their phase, the
// Merva message box that is one of their users, and the status icons over battle
// actors, which are the other.

#include "data/game_states.h"
#include "game_data/encounter_records.h"
#include "guest/data.h"
#include "recomp/guest_function.h"
#include "recomp/main_section.h"

namespace game {

void ui_tasks_init(guest::Rdram rdram);
void ui_tasks_clear(guest::Rdram rdram);
void ui_tasks_update(guest::Rdram rdram);
void ui_tasks_draw_world(guest::Rdram rdram);
void ui_tasks_draw_ui(guest::Rdram rdram);
UiTaskSlot ui_task_alloc(guest::Rdram rdram);
void ui_task_free(guest::Rdram rdram, UiTaskSlot slot);

// The message box: message index (into the game's message list) and frames to show.
void merva_message_start(guest::Rdram rdram, int16_t message, int16_t frames);
uint32_t get_merva_message_status(guest::Rdram rdram);
void update_merva_message(guest::Rdram rdram, UiTaskSlot slot);
void render_merva_message_window(guest::Rdram rdram, UiTaskSlot slot);
void render_merva_message_text(guest::Rdram rdram, UiTaskSlot slot, int32_t x, int32_t y);

GUEST_DATA(guest::kMainSection, 0x80078168, kMervaMessageIds, guest::addr_t)     // s32 message id by index
GUEST_DATA(guest::kMainSection, 0x80078160, kMervaWindowHeights, guest::addr_t)  // s16 by line count - 1
GUEST_DATA(guest::kMainSection, 0x80078164, kMervaTextOffsets, guest::addr_t)    // s16 by line count - 1
inline constexpr int32_t kMervaWindow = 9;

// The status icons: 64 records in one heap block that the battle code addresses by index.
struct StatusIconGroup : guest::Record<StatusIconGroup, 0x10> {
  using Record::Record;
  GUEST_FIELD(uint8_t, kind, 0x0);
  GUEST_FIELD(uint8_t, ending_kind, 0x1);
  GUEST_FIELD(uint8_t, main_state, 0x2);    // 0 none, 1 to be created, 2 live
  GUEST_FIELD(uint8_t, ending_state, 0x3);  // 0 none, 1 end script due, 2 fading
  GUEST_FIELD(uint8_t, fade_timer, 0x5);
  GUEST_FIELD(int32_t, element, 0x8);
  GUEST_FIELD(int32_t, ending_element, 0xC);
};

// A single icon (e..j): its active byte, its element; e and f also end on a script.
struct StatusIconSingle : guest::Record<StatusIconSingle, 0x08> {
  using Record::Record;
  GUEST_FIELD(uint8_t, active, 0x0);
  GUEST_FIELD(uint8_t, ending, 0x1);  // e and f only
  GUEST_FIELD(int32_t, element, 0x4);
};

inline constexpr int32_t kStatusIconGroups = 4;
inline constexpr int32_t kStatusIconSingles = 6;
inline constexpr int32_t kStatusIconRecords = 64;

struct StatusIconRecord : guest::Record<StatusIconRecord, 0xB0> {
  using Record::Record;
  GUEST_FIELD(uint32_t, flags, 0x00);  // 0 free, 0x1 in use, 0x2 made in battle, 0x4.. hide bits
  GUEST_FIELD(float, x, 0x04);
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_STRIDED_ARRAY(int32_t, group_side, 0x10, kStatusIconGroups, 8);
  GUEST_STRIDED_ARRAY(int32_t, group_height, 0x14, kStatusIconGroups, 8);
  GUEST_FIELD(int32_t, single_height, 0x30);
  GUEST_FIELD(int32_t, single_second, 0x34);
  GUEST_SUBRECORDS(StatusIconGroup, group, 0x38, kStatusIconGroups);
  // e at +0x78 and f at +0x84 keep their ending element at +0x08 of their entry.
  StatusIconSingle single(int32_t i) const {
    static constexpr uint32_t kOffsets[kStatusIconSingles] = {0x78, 0x84, 0x90, 0x98, 0xA0, 0xA8};
    return StatusIconSingle(rdram(), address() + kOffsets[i]);
  }
  guest::Field<int32_t> single_ending_element(int32_t i) const {
    return this->template field<int32_t>(i == 0 ? 0x80 : 0x8C);
  }
};

inline constexpr uint32_t kStatusIconInUse = 0x1;
inline constexpr uint32_t kStatusIconInBattle = 0x2;
inline constexpr uint32_t status_icon_group_hide_bit(int32_t group) { return 0x4u << group; }
inline constexpr uint32_t status_icon_single_hide_bit(int32_t single) { return 0x40u << single; }

inline constexpr guest::GlobalPointer<StatusIconRecord> status_icon_table{0x800A0F44};

void status_icons_init(guest::Rdram rdram);
void update_all_status_icons(guest::Rdram rdram, UiTaskSlot slot);
void render_status_icon_hud(guest::Rdram rdram, UiTaskSlot slot);
int32_t status_icon_create(guest::Rdram rdram);
void status_icon_remove(guest::Rdram rdram, int32_t index);
void status_icon_set_position(guest::Rdram rdram, int32_t index, float x, float y, float z, int32_t sixth,
                              int32_t seventh, int32_t offset_x, int32_t offset_y);
void status_icon_set_single_offset(guest::Rdram rdram, int32_t index, int32_t height, int32_t second);
// Show, hide and end of the four groups (a-c take the kind shown, d shows its own) and
// of the six single icons e-j.
void status_icon_show_group_a(guest::Rdram rdram, int32_t index, uint8_t kind);
void status_icon_show_group_b(guest::Rdram rdram, int32_t index, uint8_t kind);
void status_icon_show_group_c(guest::Rdram rdram, int32_t index, uint8_t kind);
void status_icon_show_group_d(guest::Rdram rdram, int32_t index);
void status_icon_show_group_e(guest::Rdram rdram, int32_t index);
void status_icon_show_group_f(guest::Rdram rdram, int32_t index);
void status_icon_show_group_g(guest::Rdram rdram, int32_t index);
void status_icon_show_group_h(guest::Rdram rdram, int32_t index);
void status_icon_show_group_i(guest::Rdram rdram, int32_t index);
void status_icon_show_group_j(guest::Rdram rdram, int32_t index);
void status_icon_hide_group_a(guest::Rdram rdram, int32_t index);
void status_icon_hide_group_b(guest::Rdram rdram, int32_t index);
void status_icon_hide_group_c(guest::Rdram rdram, int32_t index);
void status_icon_hide_group_d(guest::Rdram rdram, int32_t index);
void status_icon_hide_group_e(guest::Rdram rdram, int32_t index);
void status_icon_hide_group_f(guest::Rdram rdram, int32_t index);
void status_icon_hide_group_g(guest::Rdram rdram, int32_t index);
void status_icon_hide_group_h(guest::Rdram rdram, int32_t index);
void status_icon_hide_group_i(guest::Rdram rdram, int32_t index);
void status_icon_hide_group_j(guest::Rdram rdram, int32_t index);
void status_icon_end_group_a(guest::Rdram rdram, int32_t index);
void status_icon_end_group_b(guest::Rdram rdram, int32_t index);
void status_icon_end_group_c(guest::Rdram rdram, int32_t index);
void status_icon_end_group_d(guest::Rdram rdram, int32_t index);
void status_icon_end_group_e(guest::Rdram rdram, int32_t index);
void status_icon_end_group_f(guest::Rdram rdram, int32_t index);
void status_icon_end_group_g(guest::Rdram rdram, int32_t index);
void status_icon_end_group_h(guest::Rdram rdram, int32_t index);
void status_icon_end_group_i(guest::Rdram rdram, int32_t index);
void status_icon_end_group_j(guest::Rdram rdram, int32_t index);

}  // namespace game
