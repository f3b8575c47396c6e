#pragma once

// The NPC icon: a small sign over the NPC the player faces. It appears, holds, spins
// while the player still touches that NPC, moves to a newly faced one at once, and ends
// edge-on once it has spun out.

#include <cstdint>

#include "data/field_actions.h"
#include "field_actions/inspect_icon.h"
#include "guest/data.h"
#include "guest/global.h"
#include "player_movement/field_icons.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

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
GUEST_DATA(kNpcIconSection, 0x802B79B0, npc_icon_growth, guest::Global<double>)
GUEST_DATA(kNpcIconSection, 0x802B79B8, npc_icon_full_scale, guest::Global<double>)
// The icon's display list, its colour-indexed image (4 bits a texel, kNpcIconSize texels
// square) and the image's palette (overlay data).
GUEST_DATA(kNpcIconSection, 0x802B7930, kNpcIconList, guest::addr_t)
GUEST_DATA(kNpcIconSection, 0x802B7710, kNpcIconImage, guest::addr_t)
GUEST_DATA(kNpcIconSection, 0x802B7910, kNpcIconPalette, guest::addr_t)
inline constexpr uint16_t kNpcIconSize = 32;

int32_t npc_icon_shade_for_angle(guest::Rdram rdram, float angle);
void npc_icon_init(guest::Rdram rdram);
void appendGfx_npc_icon(guest::Rdram rdram);
void npc_icon_update(guest::Rdram rdram);

}  // namespace game
