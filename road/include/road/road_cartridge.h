#pragma once

// The cartridge of the game's road, as every test and benchmark that runs the game from
// its entry lays it out: the boot's data in the main section (the status record, the
// serial devices, the frame buffers, the graphics microcode's stand-in, the video mode,
// the game-mode table and the display lists the first frames call), the three logos,
// the title asset with its background in the asset archive, the file menu's overlay
// with its descriptor (road_file_menu.h), the room a new game starts in (its catalogue entry, its overlay's data, its
// shape with its floor model, its floor's colliders and camera zone, its textures and
// the game data that draws it), the player's action table, speeds and the sine table and,
// where asked, a sound archive whose title song is a square wave. The road's checks read
// the pictures' colours named here.

#include <array>
#include <cstdint>

#include "calls/game_states.h"
#include "guest/testing/cartridge_writer.h"
#include "road/road_memory_map.h"

namespace guest::testing::road {

inline constexpr size_t kImageSize = 0x2000000;

// One row of the game-mode table the cartridge holds, with its state's functions.
struct ModeRow {
  int16_t id;
  const char* name;
  addr_t init, step, draw;
};
inline constexpr ModeRow kModes[] = {
    {0, "startup", call::state_init_startup.address, call::state_step_startup.address,
     call::state_drawUI_startup.address},
    {1, "logos", call::state_init_logos.address, call::state_step_logos.address, call::state_drawUI_logos.address},
    {2, "title screen", call::state_init_title_screen.address, call::state_step_title_screen.address,
     call::state_drawUI_title_screen.address},
    {3, "demo room", call::state_init_load_field.address, call::state_step_load_field.address,
     call::state_drawUI_load_field.address},
    {4, "field", call::state_init_field.address, call::state_step_field.address, call::state_drawUI_field.address},
    {5, "map change", call::state_init_change_map.address, call::state_step_change_map.address,
     call::state_drawUI_change_map.address},
    {7, "load field from file", call::state_init_load_field_from_file.address, call::state_step_load_field.address,
     call::state_drawUI_load_field.address},
    {8, "battle", call::state_init_battle.address, call::state_step_battle.address, call::state_drawUI_battle.address},
    {9, "end battle", call::state_init_end_battle.address, call::state_step_end_battle.address,
     call::state_drawUI_end_battle.address},
    {10, "pause menu", call::state_init_pause_menu.address, call::state_step_pause_menu.address,
     call::state_drawUI_pause_menu.address},
    {11, "leave pause", call::state_init_leave_pause.address, call::state_step_leave_pause.address,
     call::state_drawUI_leave_pause.address},
    {14, "file select", call::state_init_file_select.address, call::state_step_file_select.address,
     call::state_drawUI_file_select.address},
    {15, "exit file select", call::state_init_exit_file_select.address, call::state_step_exit_file_select.address,
     call::state_drawUI_exit_file_select.address},
    {16, "intro", call::state_init_intro.address, call::state_step_intro.address, call::state_drawUI_intro.address},
    {17, "demo", call::state_init_demo.address, call::state_step_demo.address, call::npc_system_empty_stub.address},
};

using Colour = std::array<uint8_t, 3>;
// A 16-bit RGBA texel's colour: each 5-bit channel widened to 8 bits by repeating its
// top bits.
constexpr Colour colour16(uint16_t texel) {
  const auto widen = [](uint32_t c) { return static_cast<uint8_t>(c << 3 | c >> 2); };
  return {widen(texel >> 11 & 31), widen(texel >> 6 & 31), widen(texel >> 1 & 31)};
}

// The pictures' colours: each logo is one 16-bit RGBA texel (red, green, blue), which
// the screen shows as `kLogoColours`, on the light grey the logos state fills with; the
// title's logo is one 32-bit RGBA texel.
inline constexpr uint16_t kLogoTexels[3] = {0xF801, 0x07C1, 0x003F};
inline constexpr Colour kLogoColours[3] = {colour16(kLogoTexels[0]), colour16(kLogoTexels[1]),
                                           colour16(kLogoTexels[2])};
inline constexpr uint16_t kLogoFill = 0xE739;
inline constexpr std::array<uint8_t, 4> kTitleLogoTexel = {255, 200, 0, 255};
// The title's background: the upper half in one colour, the lower in another, so that a
// picture drawn from the wrong rows shows.
inline constexpr uint16_t kBackgroundTop = 0x1129, kBackgroundBottom = 0xA105;  // dark blue, dark red
// The widest background the game draws whole (its loads fetch 296 texels a row) and the
// most lines of it that fit the frame's set-up list: 36 strips of 6 lines.
inline constexpr int16_t kBackgroundWidth = 296, kBackgroundHeight = 216;

// The room a new game starts in: room 11 of area 0, entry 0, with its code overlay
// (its setup record, entry list and main script; Segment::kRoomOverlay) at its cartridge
// range, a floor of two triangles and its area's textures in the asset archive. The
// overlay lies at the start of a game room's code (road_partner.h), whose script function
// that asks for a partner the main script calls.
inline constexpr int16_t kRoadArea = 0, kRoadRoom = 11;
inline constexpr const char* kRoadRoomName = "tst_11";
inline constexpr int16_t kRoomFloorHalfWidth = 200;
// The floor model's texture: one 16-bit RGBA texel, a colour nothing else on the road's
// screens has.
inline constexpr uint16_t kRoomFloorTexel = 0x4629;

// The graphics microcode's segments on the cartridge are bytes of the road's own; the
// renderer must be told that they stand for the game's release. Each digest is the
// renderer's: XXH3-64 of the segment as guest memory holds it, each word in host order.
struct StandInMicrocode {
  uint32_t text_size;
  uint64_t text_digest;
  uint32_t data_size;
  uint64_t data_digest;
};
StandInMicrocode stand_in_microcode();

// The whole image, kImageSize bytes; with `sound`, the audio engine's data and the sound
// archive too.
Bytes cartridge(bool sound = false);

}  // namespace guest::testing::road
