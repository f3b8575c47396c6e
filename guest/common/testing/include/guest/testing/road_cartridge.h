#pragma once

// The cartridge of the game's road, as every test and benchmark that runs the game from
// its entry lays it out: the boot's data in the main section (the status record, the
// serial devices, the frame buffers, the graphics microcode's stand-in, the video mode,
// the game-mode table and the display lists the first frames call), the three logos,
// and the title asset with a small background in the asset archive. The road's checks
// read the pictures' colours named here.

#include <array>
#include <cstdint>

#include "calls/game_states.h"
#include "guest/testing/cartridge_writer.h"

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
    {14, "file select", call::state_init_file_select.address, call::state_step_file_select.address,
     call::state_drawUI_file_select.address},
    {16, "intro", call::state_init_intro.address, call::state_step_intro.address, call::state_drawUI_intro.address},
};

// The pictures' colours: each logo is one 16-bit RGBA texel (red, green, blue), which
// the screen shows as `kLogoColours`; the title's logo is one 32-bit RGBA texel.
inline constexpr uint16_t kLogoTexels[3] = {0xF801, 0x07C1, 0x003F};
inline constexpr std::array<uint8_t, 3> kLogoColours[3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
inline constexpr std::array<uint8_t, 4> kTitleLogoTexel = {255, 200, 0, 255};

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

// The whole image, kImageSize bytes.
Bytes cartridge();

}  // namespace guest::testing::road
