#pragma once

// The small icons over the player in the field: inspect, NPC, pulse and spy. Their code
// lives in four overlays that share one region, so one at most is resident; each icon's
// function word holds the overlay function to call once a frame while it runs, 0 idle.

#include "data/player_movement.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"

namespace game {

GUEST_SECTION(kInspectIconSection, 687);
GUEST_SECTION(kNpcIconSection, 688);
GUEST_SECTION(kPulseIconSection, 689);
GUEST_SECTION(kSpyIconSection, 690);

inline constexpr guest::addr_t kFieldIconRegion = 0x802B7000;

GUEST_DATA(guest::kNoSection, 0x8010C958, inspect_icon_fn, guest::Global<uint32_t>)
GUEST_DATA(guest::kNoSection, 0x8010C940, npc_icon_fn, guest::Global<uint32_t>)
GUEST_DATA(guest::kNoSection, 0x8010C920, pulse_icon_fn, guest::Global<uint32_t>)
GUEST_DATA(guest::kNoSection, 0x8010C93C, ispy_icon_fn, guest::Global<uint32_t>)

// Each icon's overlay range on the cartridge, the first function its word gets and its
// draw, called through the lookup while the word shows that overlay is the one loaded.
struct FieldIconOverlay {
  uint32_t rom_start, rom_end;
  guest::addr_t first_function, draw;
};
inline constexpr FieldIconOverlay kInspectIconOverlay{0xE20110, 0xE20EB0, 0x802B70B4, 0x802B71E8};
inline constexpr FieldIconOverlay kNpcIconOverlay{0xE20EB0, 0xE21870, 0x802B70B4, 0x802B71C8};
inline constexpr FieldIconOverlay kPulseIconOverlay{0xE21870, 0xE225B0, 0x802B7140, 0x802B71D4};
inline constexpr FieldIconOverlay kSpyIconOverlay{0xE225B0, 0xE23260, 0x802B72C0, 0x802B7000};

// An NPC talked to through the inspect icon (its flags word), an entity whose top shows
// the inspect icon (its flags word), and the entity kinds underfoot that never do.
inline constexpr uint32_t kNpcTalksThroughInspect = 0x10000000;
inline constexpr uint32_t kEntityInspectFromAbove = 0x1000;
inline constexpr int32_t kUninspectableFloorKinds[] = {3, 4, 5, 6, 12, 50, 51};
// How far a map of the pulse stone's area lies from its hidden map: for m = 7q + r, q
// truncated toward zero, q + |r - 2|; the stone's icon lives below 6.
inline int32_t pulse_map_distance(int16_t map) {
  const auto q = static_cast<int16_t>(map / 7);
  const int32_t r = map - 7 * q;
  return q + (r - 2 < 0 ? 2 - r : r - 2);
}
inline constexpr int32_t kPulseMapReach = 6;
// A target id naming an NPC by its id byte.
inline constexpr int32_t kNpcTargetBit = 0x2000;

// The per-frame steps the player update calls, after the interactable check.
void update_npc_icon(guest::Rdram rdram);
void update_pulse_icon(guest::Rdram rdram);
void update_ispy_icon(guest::Rdram rdram);
int32_t player_npc_icon_allowed(guest::Rdram rdram);
// The frame draw's entry: each running icon draws itself, in the order below.
void draw_field_icons(guest::Rdram rdram);
void draw_npc_icon(guest::Rdram rdram);
void draw_inspect_icon(guest::Rdram rdram);
void draw_pulse_icon(guest::Rdram rdram);
void draw_ispy_icon(guest::Rdram rdram);
void reset_inspect_icon(guest::Rdram rdram);
void reset_npc_icon(guest::Rdram rdram);
void reset_pulse_icon(guest::Rdram rdram);
void reset_ispy_icon(guest::Rdram rdram);

// What the player could interact with now; starts the inspect icon.
void check_for_interactables(guest::Rdram rdram);
// 1 when an unused interactable is ahead, without touching the icons.
int32_t player_check_interactable_ahead(guest::Rdram rdram);

}  // namespace game
