#pragma once

// Room kmr_20's own code. Its records panel: a green panel framed by a message box over
// the scene with nine rows of the player's counters. A script function opens it and
// waits; a render task draws it each frame, fading it in over 3 frames, holding it until
// A or B is held, and fading it out over 3 frames; then the script function frees it and
// finishes. Its choice menus of up to 12 entries built from room tables and the save
// data, remembering in save bytes which entries were chosen before; the two pictures
// that fade in after a picture is chosen; a scene tint's clear; and the fades of the
// second sequence player's slot 0.

#include "data/room_unique_1.h"
#include "game_data/script_instance.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kKmr20Section, 349);

// The panel's state, from the game heap while the panel is open.
struct RecordsPanelState : guest::Record<RecordsPanelState, 0x2C> {
  using Record::Record;
  GUEST_FIELD(uint16_t, state, 0x00);  // RecordsPanelStep
  GUEST_FIELD(int32_t, fade_frame, 0x04);
  GUEST_FIELD(int16_t, opacity, 0x1A);
  GUEST_FIELD(int16_t, fade_start_opacity, 0x1C);
  GUEST_FIELD(int32_t, hook_id, 0x20);
  GUEST_FIELD(uint16_t, collected_count, 0x24);  // owned badges
  GUEST_FIELD(int16_t, list_set_count, 0x26);    // -1: none set but the room's flag
  GUEST_FIELD(int16_t, list_size, 0x28);
};
enum RecordsPanelStep : uint16_t {
  kRecordsStart = 0,
  kRecordsFadingIn = 1,
  kRecordsShown = 2,
  kRecordsClosing = 3,
  kRecordsFadingOut = 4,
  kRecordsFinished = 5,
};

// Room data: the zero-terminated list of script argument words the panel counts, the
// display list drawn before the panel, and the factors of the panel's and the box's
// opacity.
GUEST_DATA(guest::kNoSection, 0x80252DC0, kmr_20_records_list, guest::GlobalArray<int32_t, 64>)
GUEST_DATA(guest::kNoSection, 0x80252D50, kmr_20_records_panel_list, guest::addr_t)
GUEST_DATA(guest::kNoSection, 0x80253030, kmr_20_panel_alpha_factor, guest::Global<double>)
GUEST_DATA(guest::kNoSection, 0x80253038, kmr_20_box_opacity_factor, guest::Global<double>)

// An image of colour-indexed texels with its palette, as the picture's blit takes it.
struct PaletteImageDesc : guest::Record<PaletteImageDesc, 0x14> {
  using Record::Record;
  GUEST_FIELD(uint32_t, image, 0x00);
  GUEST_FIELD(uint32_t, palette, 0x04);
  GUEST_FIELD(uint16_t, width, 0x08);
  GUEST_FIELD(uint16_t, height, 0x0A);
  GUEST_FIELD(uint32_t, format, 0x0C);      // 2: colour-indexed with a palette
  GUEST_FIELD(uint32_t, pixel_size, 0x10);  // 0: 4 bits and 16 colours, 1: 8 bits and 256
};

// The choice menus' tables (12 entries each): the picture menu's conditions, names and
// results, and the cartridge offsets (from 0x10F1B0) of the frame's
// image and palette, then of each picture's; the number menu's least save byte 0 and
// results.
GUEST_DATA(kKmr20Section, 0x80244D24, kmr_20_picture_conditions, guest::GlobalArray<int32_t, 12>)
GUEST_DATA(kKmr20Section, 0x80244D54, kmr_20_picture_names, guest::GlobalArray<int32_t, 12>)
GUEST_DATA(kKmr20Section, 0x80244D84, kmr_20_picture_results, guest::GlobalArray<int32_t, 12>)
GUEST_DATA(kKmr20Section, 0x80244DB4, kmr_20_picture_offsets, guest::GlobalArray<uint32_t, 26>)
GUEST_DATA(kKmr20Section, 0x80244FA0, kmr_20_number_thresholds, guest::GlobalArray<int32_t, 12>)
GUEST_DATA(kKmr20Section, 0x80244FD0, kmr_20_number_results, guest::GlobalArray<int32_t, 12>)
// The memory after the room's image: the choice menus' popup record, the frame's and the
// chosen picture's images and palettes, the picture hook's id, the pictures' opacity
// (0 to 255) and their two image records (the frame, then the picture).
GUEST_DATA(guest::kNoSection, 0x80253060, kmr_20_choice_menu, guest::addr_t)
GUEST_DATA(guest::kNoSection, 0x80253390, kmr_20_frame_image, guest::addr_t)
GUEST_DATA(guest::kNoSection, 0x80257118, kmr_20_frame_palette, guest::addr_t)
GUEST_DATA(guest::kNoSection, 0x80257320, kmr_20_picture_image, guest::addr_t)
GUEST_DATA(guest::kNoSection, 0x8025B0A8, kmr_20_picture_palette, guest::addr_t)
GUEST_DATA(guest::kNoSection, 0x8025B2A8, kmr_20_picture_hook, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x8025B2AC, kmr_20_picture_opacity, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x8025B2B0, kmr_20_picture_images, guest::addr_t)
// The HUD element scripts of the menus' icons in the base data: an entry, and an entry
// chosen before, of the picture menu and of the number menu.
GUEST_DATA(guest::kMainSection, 0x800822F8, kmr_20_picture_entry_icon, guest::addr_t)
GUEST_DATA(guest::kMainSection, 0x80082328, kmr_20_picture_seen_icon, guest::addr_t)
GUEST_DATA(guest::kMainSection, 0x80082358, kmr_20_number_entry_icon, guest::addr_t)
GUEST_DATA(guest::kMainSection, 0x80082388, kmr_20_number_seen_icon, guest::addr_t)

// The script function: opens the panel on the first call; 1 on the call that finds it
// finished (the panel freed), 0 before.
int32_t kmr_20_ShowRecords(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
void kmr_20_count_records(guest::Rdram rdram, RecordsPanelState panel);
// The render task's draw function: the panel's step, then its drawing.
void kmr_20_appendGfx_records(guest::Rdram rdram, uint32_t arg);
void kmr_20_draw_records_panel(guest::Rdram rdram, RecordsPanelState panel, int32_t opacity);

// The choice menus: 0 while the menu runs, 2 when done with the chosen entry's result in
// local word 0 (-1 when cancelled, 0 when nothing could be offered).
int32_t kmr_20_ChoosePicture(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t kmr_20_ChooseNumber(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// The front-UI hook's draw function of the chosen picture in its frame.
void kmr_20_draw_picture(guest::Rdram rdram);
int32_t kmr_20_ClearSceneTint(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Fades of the second sequence player's slot 0 over a second, to the volume each names.
int32_t kmr_20_FadeSeq2Volume_0330(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t kmr_20_FadeSeq2Volume_0358(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t kmr_20_FadeSeq2Volume_0DA4(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t kmr_20_FadeSeq2Volume_0DD0(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t kmr_20_FadeSeq2Volume_159C(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t kmr_20_FadeSeq2Volume_15C4(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t kmr_20_FadeSeq2Volume_1D1C(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t kmr_20_FadeSeq2Volume_2144(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t kmr_20_FadeSeq2Volume_216C(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t kmr_20_Done_1594(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
