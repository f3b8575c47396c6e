#pragma once

// The NPC icon: a small sign over the NPC the player faces. It appears, holds, spins
// while the player still touches that NPC, moves to a newly faced one at once, and ends
// edge-on once it has spun out.

#include <cstdint>

#include "field_actions/inspect_icon.h"
#include "guest/function.h"
#include "guest/global.h"
#include "guest/record.h"

namespace game {

struct NpcIconRecord : guest::Record<NpcIconRecord, 44> {
  using Record::Record;
  GUEST_FIELD(uint32_t, npc, 0x00);  // the NPC record the icon stands on
  GUEST_FIELD(float, x, 0x04);
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_FIELD(float, yaw, 0x10);
  GUEST_FIELD(float, scale, 0x14);
  GUEST_FIELD(int32_t, hold_frames, 0x20);
  GUEST_FIELD(uint8_t, phase, 0x2A);  // the phases of the inspect icon
  GUEST_FIELD(uint8_t, shade, 0x2B);
};

inline constexpr guest::GlobalPointer<NpcIconRecord> npc_icon_record{0x802B79A8};
// The appear phase's growth per frame and the scale at which it holds (overlay data).
inline constexpr guest::Global<double> npc_icon_growth{0x802B79B0};
inline constexpr guest::Global<double> npc_icon_full_scale{0x802B79B8};
// The icon's display list, its colour-indexed image (4 bits a texel, kNpcIconSize texels
// square) and the image's palette (overlay data).
inline constexpr guest::addr_t kNpcIconList = 0x802B7930, kNpcIconImage = 0x802B7710, kNpcIconPalette = 0x802B7910;
inline constexpr uint16_t kNpcIconSize = 32;

int32_t npc_icon_shade_for_angle(guest::Rdram rdram, float angle);
void npc_icon_init(guest::Rdram rdram);
void appendGfx_npc_icon(guest::Rdram rdram);
void npc_icon_update(guest::Rdram rdram);

}  // namespace game
