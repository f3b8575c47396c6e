#pragma once

// Four small scene rooms of the kmr area: a full-screen picture drawn in strips with a
// script-set opacity and top line (section 350), a banner that slides in from fixed
// offsets (351), leaving the room into another game mode and saving as if standing in a
// named map (353), and random colours for an effect (354). Three start with a room init
// function that returns 1, which makes the room loader skip their own geometry.

#include "data/room_unique_1.h"
#include "game_data/script_instance.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"

namespace game {

GUEST_SECTION(kKmrS350Section, 350);
GUEST_SECTION(kKmrS351Section, 351);
GUEST_SECTION(kKmrS353Section, 353);
GUEST_SECTION(kKmrS354Section, 354);

// Section 350: the picture's alpha (the word's low byte) and top line, its strips' set-up
// list, the asset's name, the decoded buffer and the picture's pixels in it.
GUEST_DATA(kKmrS350Section, 0x80240330, kmr_s350_picture_alpha, guest::Global<uint32_t>)
GUEST_DATA(kKmrS350Section, 0x80240334, kmr_s350_picture_top, guest::Global<int32_t>)
GUEST_DATA(kKmrS350Section, 0x80240338, kmr_s350_strip_setup_list, guest::addr_t)
GUEST_DATA(kKmrS350Section, 0x802407D0, kmr_s350_picture_asset_name, guest::addr_t)
GUEST_DATA(kKmrS350Section, 0x802407F0, kmr_s350_picture_buffer, guest::Global<uint32_t>)
GUEST_DATA(kKmrS350Section, 0x802407F4, kmr_s350_picture_pixels, guest::Global<uint32_t>)
// Section 351: the slide's offsets (frames 0 to 19 of each phase), the banner and the
// frames since the start.
GUEST_DATA(kKmrS351Section, 0x80240DE0, kmr_s351_slide_offsets, guest::GlobalArray<int16_t, 20>)
GUEST_DATA(kKmrS351Section, 0x802483C0, kmr_s351_banner, guest::Global<uint32_t>)
GUEST_DATA(kKmrS351Section, 0x802483C4, kmr_s351_frames, guest::Global<int32_t>)
// Section 353: the map the save pretends the player stands in.
GUEST_DATA(kKmrS353Section, 0x80240480, kmr_s353_save_map_name, guest::addr_t)

int32_t kmr_s350_init(guest::Rdram rdram);
int32_t kmr_s351_init(guest::Rdram rdram);
int32_t kmr_s353_init(guest::Rdram rdram);
// The front-UI hook's draw: the picture in 56 strips of two lines.
void kmr_s350_draw_picture(guest::Rdram rdram, uint32_t flags);
// Decodes the picture's asset and registers its draw; returns 2.
int32_t kmr_s350_LoadPicture(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Local 0 into the alpha / the top line; return 2.
int32_t kmr_s350_SetPictureAlpha(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t kmr_s350_SetPictureTop(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Creates the banner and slides its ends in; never finishes (0).
int32_t kmr_s351_SlideBanner(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// 2 on the frame A or Start is newly pressed (Start also sets local 0 = -1), else 0.
int32_t kmr_s351_WaitConfirm(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Runs the exit overlay (0), then switches to game mode 0 (2).
int32_t kmr_s353_LeaveRoom(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Saves the game as if in the named map, the current place kept; returns 2.
int32_t kmr_s353_SaveAtMap(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (effect): random first and second colours for it; returns 2.
int32_t kmr_s354_RandomEffectColors(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
