#pragma once

// The small effects moving NPCs kick up from the ground they walk on: dust on ordinary
// floors, other effects on the special surface types of the map's collision data. The
// rates come from counters in the game's data that all NPCs share.

#include "data/game_states.h"
#include "game_data/npc_record.h"
#include "guest/data.h"
#include "guest/global.h"
#include "recomp/guest_function.h"
#include "recomp/main_section.h"

namespace game {

// What the movers ask for.
enum NpcSurfaceFxMode : int32_t {
  kSurfaceFxAlways = 0,   // only the effects that ignore the mode
  kSurfaceFxWalking = 1,  // the periodic effects of moving
  kSurfaceFxBurst = 2,    // a one-time burst
};

GUEST_DATA(guest::kMainSection, 0x80077C10, surface_fx_dust_angle, guest::Global<float>)
GUEST_DATA(guest::kMainSection, 0x80077C14, surface_fx_dust_counter, guest::Global<int16_t>)
GUEST_DATA(guest::kMainSection, 0x80077C18, surface_fx_6_angle, guest::Global<float>)
GUEST_DATA(guest::kMainSection, 0x80077C1C, surface_fx_6_counter, guest::Global<int16_t>)
GUEST_DATA(guest::kMainSection, 0x80077C1E, surface_fx_6_readiness, guest::Global<int16_t>)
GUEST_DATA(guest::kMainSection, 0x80077C20, surface_fx_6_toggle, guest::Global<int32_t>)
GUEST_DATA(guest::kMainSection, 0x80077C24, surface_fx_7_angle, guest::Global<float>)
GUEST_DATA(guest::kMainSection, 0x80077C30, surface_fx_8_counter, guest::Global<int16_t>)
GUEST_DATA(guest::kMainSection, 0x80077C34, surface_fx_8_toggle, guest::Global<int32_t>)
GUEST_DATA(guest::kMainSection, 0x80077C38, surface_fx_9_counter, guest::Global<int16_t>)
GUEST_DATA(guest::kMainSection, 0x80077C3A, surface_fx_1_counter, guest::Global<int16_t>)

void npc_surface_spawn_fx(guest::Rdram rdram, NpcRecord npc, int32_t mode);
void npc_surface_fx_default(guest::Rdram rdram, NpcRecord npc, int32_t mode);
void npc_surface_fx_6(guest::Rdram rdram, NpcRecord npc, int32_t mode);
void npc_surface_fx_7(guest::Rdram rdram, NpcRecord npc, int32_t mode);
void npc_surface_fx_8(guest::Rdram rdram, NpcRecord npc, int32_t mode);
void npc_surface_fx_9(guest::Rdram rdram, NpcRecord npc, int32_t mode);
void npc_surface_fx_1(guest::Rdram rdram, NpcRecord npc, int32_t mode);

}  // namespace game
