#pragma once

// The frame's display lists: where the next command goes, the two graphics-memory
// pools that alternate per drawn frame, the frame's matrix slots, and the global
// game-flags word that steers what a frame draws.
//
// A command is two big-endian words appended at the head, which then advances by 8:
//
//   game::gfx_append(rdram, 0xE7000000, 0);  // pipe sync

#include "guest/global.h"

namespace game {

// The next free 8-byte command slot of the frame's display list.
inline constexpr guest::Global<uint32_t> display_list_head{0x8009A66C};
// The start of the current frame's graphics memory pool.
inline constexpr guest::Global<uint32_t> display_list_pool{0x8009A674};
// Which pool (0 or 1) is being filled; flips after each drawn frame.
inline constexpr guest::Global<uint32_t> display_list_pool_index{0x800741F4};
// 64-byte matrix slots taken this frame from the pool's matrix area.
inline constexpr guest::Global<uint16_t> matrix_slot_count{0x800741F0};

inline constexpr guest::addr_t kDisplayListPools = 0x80164000;
inline constexpr uint32_t kDisplayListPoolSize = 0x19630;
// Offsets in a pool.
inline constexpr uint32_t kPoolCameraData = 0x00000;     // the cameras' per-frame matrices (0x230 bytes)
inline constexpr uint32_t kPoolCameraProjection = 0x30;  // + 64 * camera: its projection slot
inline constexpr uint32_t kPoolMainList = 0x00230;       // the main list (0x10400 bytes)
inline constexpr uint32_t kPoolSetupList = 0x10630;      // the set-up list (0x1000 bytes)
inline constexpr uint32_t kPoolMatrixSlots = 0x11630;    // 64-byte matrix slots (0x8000 bytes)

inline guest::addr_t display_list_pool_address(uint32_t index) {
  return kDisplayListPools + index * kDisplayListPoolSize;
}

// Appends one command and advances the head.
inline void gfx_append(guest::Rdram rdram, uint32_t w0, uint32_t w1) {
  const guest::addr_t head = display_list_head(rdram);
  guest::store<uint32_t>(rdram, head, w0);
  guest::store<uint32_t>(rdram, head + 4, w1);
  display_list_head(rdram) = head + 8;
}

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
inline constexpr guest::Global<uint32_t> game_flags{0x8009A650};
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
