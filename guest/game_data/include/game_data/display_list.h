#pragma once

// The frame's display lists: where the next command goes, the two graphics-memory
// pools that alternate per drawn frame, the frame's matrix slots, and the global
// game-flags word that steers what a frame draws.
//
// A command is two big-endian words appended at the head, which then advances by 8;
// the commands are built by the encoders of gbi/commands.h:
//
//   game::gfx_append(rdram, gbi::pipe_sync());

#include <span>

#include "data/game_data.h"
#include "gbi/commands.h"
#include "guest/data.h"
#include "guest/global.h"
#include "recomp/main_section.h"

namespace game {

// The next free 8-byte command slot of the frame's display list.
GUEST_DATA(guest::kNoSection, 0x8009A66C, display_list_head, guest::Global<uint32_t>)
// The start of the current frame's graphics memory pool.
GUEST_DATA(guest::kNoSection, 0x8009A674, display_list_pool, guest::Global<uint32_t>)
// Which pool (0 or 1) is being filled; flips after each drawn frame.
GUEST_DATA(guest::kMainSection, 0x800741F4, display_list_pool_index, guest::Global<uint32_t>)
// 64-byte matrix slots taken this frame from the pool's matrix area.
GUEST_DATA(guest::kMainSection, 0x800741F0, matrix_slot_count, guest::Global<uint16_t>)

GUEST_DATA(guest::kNoSection, 0x80164000, kDisplayListPools, guest::addr_t)
inline constexpr uint32_t kDisplayListPoolSize = 0x19630;
// Offsets in a pool.
inline constexpr uint32_t kPoolCameraData = 0x00000;     // the cameras' per-frame matrices (0x230 bytes)
inline constexpr uint32_t kPoolCameraProjection = 0x30;  // + 64 * camera: its projection slot
inline constexpr uint32_t kPoolMainList = 0x00230;       // the main list (0x10400 bytes)
inline constexpr uint32_t kPoolSetupList = 0x10630;      // the set-up list (0x1000 bytes)
inline constexpr uint32_t kPoolMatrixSlots = 0x11630;    // 64-byte matrix slots (0x8000 bytes)

inline guest::addr_t display_list_pool_address(uint32_t index) {
  return data::kDisplayListPools + index * kDisplayListPoolSize;
}

// The frame's next 64-byte matrix slot.
inline guest::addr_t take_matrix_slot(guest::Rdram rdram) {
  const uint16_t slot = data::matrix_slot_count(rdram);
  data::matrix_slot_count(rdram) = static_cast<uint16_t>(slot + 1);
  return data::display_list_pool(rdram) + kPoolMatrixSlots + 64u * slot;
}

// Stores one command at a guest address (a list built in place).
inline void gfx_store(guest::Rdram rdram, guest::addr_t at, gbi::Command command) {
  guest::store<uint32_t>(rdram, at, command.w0);
  guest::store<uint32_t>(rdram, at + 4, command.w1);
}

// Appends one command, or several in order, and advances the head.
inline void gfx_append(guest::Rdram rdram, gbi::Command command) {
  const guest::addr_t head = data::display_list_head(rdram);
  gfx_store(rdram, head, command);
  data::display_list_head(rdram) = head + 8;
}
inline void gfx_append(guest::Rdram rdram, std::span<const gbi::Command> commands) {
  for (const gbi::Command& command : commands)
    gfx_append(rdram, command);
}

// The physical address a display-list command carries for a guest address of the
// direct-mapped window (0x80000000 on).
constexpr uint32_t gfx_physical(guest::addr_t address) { return address - 0x80000000u; }

// The frame's colour image: the 320-wide 16-bit RGBA framebuffer at a physical address.
constexpr gbi::Command frame_color_image(uint32_t address) {
  return gbi::set_color_image(gbi::TexelFormat::Rgba, gbi::TexelSize::Bits16, 320, address);
}
// Loads a projection matrix without a push.
constexpr gbi::Command load_projection(uint32_t matrix) {
  return gbi::matrix(gbi::kMatrixProjection | gbi::kMatrixLoad | gbi::kMatrixNoPush, matrix);
}
// The scissor and the fill rectangle over the whole 320 x 240 screen (10.2 fixed point).
inline constexpr gbi::Command kFullScreenScissor = gbi::set_scissor({0, 0, 0, 320 * 4, 240 * 4});
inline constexpr gbi::Command kFullScreenFill = gbi::fill_rectangle(0, 0, 319 * 4, 239 * 4);

// A rectangle on the 320 x 240 screen, corners (x0, y0) inclusive and (x1, y1)
// exclusive, clamped as the frame's set-up and the world render clamp them: the
// upper-left corner to 0..319 and 0..239, the lower-right to 1..320 and 1..240.
struct ScreenBox {
  int32_t x0, y0, x1, y1;
};
inline ScreenBox clamp_to_screen(ScreenBox b) {
  b.x0 = b.x0 < 0 ? 0 : b.x0;
  b.y0 = b.y0 < 0 ? 0 : b.y0;
  b.x1 = b.x1 < 1 ? 1 : b.x1;
  b.y1 = b.y1 < 1 ? 1 : b.y1;
  b.x0 = b.x0 > 319 ? 319 : b.x0;
  b.y0 = b.y0 > 239 ? 239 : b.y0;
  b.x1 = b.x1 > 320 ? 320 : b.x1;
  b.y1 = b.y1 > 240 ? 240 : b.y1;
  return b;
}

// The global game flags; the bits the frame loop reads or writes.
GUEST_DATA(guest::kNoSection, 0x8009A650, game_flags, guest::Global<uint32_t>)
inline constexpr uint32_t kFlagSkipWorldRender = 0x2;
inline constexpr uint32_t kFlagDrawNothing = 0x8;          // draw_frame only flips the pool
inline constexpr uint32_t kFlagMessagesAfterFront = 0x10;  // where the messages are drawn
inline constexpr uint32_t kFlagFadeToRestart = 0x20;
inline constexpr uint32_t kFlagContactFreeze = 0x40;  // encounter contact and its countdowns stand still
inline constexpr uint32_t kFlagsTimeFreeze = 0xF00;   // bits 0x100 to 0x800
inline constexpr uint32_t kFlagsTimeFreezeHistory = 0xF000;
inline constexpr uint32_t kFlagWindowsLate = 0x10000;
inline constexpr uint32_t kFlagMessagesLast = 0x100000;

}  // namespace game
