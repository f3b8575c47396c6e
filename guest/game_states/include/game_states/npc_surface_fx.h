#pragma once

// The small effects moving NPCs kick up from the ground they walk on: dust on ordinary
// floors, other effects on the special surface types of the map's collision data. The
// rates come from counters in the game's data that all NPCs share.

#include "game_states/npc_record.h"
#include "guest/function.h"
#include "guest/global.h"

namespace game {

// What the movers ask for.
enum NpcSurfaceFxMode : int32_t {
  kSurfaceFxAlways = 0,   // only the effects that ignore the mode
  kSurfaceFxWalking = 1,  // the periodic effects of moving
  kSurfaceFxBurst = 2,    // a one-time burst
};

inline constexpr guest::Global<float> surface_fx_dust_angle{0x80077C10};
inline constexpr guest::Global<int16_t> surface_fx_dust_counter{0x80077C14};
inline constexpr guest::Global<float> surface_fx_6_angle{0x80077C18};
inline constexpr guest::Global<int16_t> surface_fx_6_counter{0x80077C1C};
inline constexpr guest::Global<int16_t> surface_fx_6_readiness{0x80077C1E};
inline constexpr guest::Global<int32_t> surface_fx_6_toggle{0x80077C20};
inline constexpr guest::Global<float> surface_fx_7_angle{0x80077C24};
inline constexpr guest::Global<int16_t> surface_fx_8_counter{0x80077C30};
inline constexpr guest::Global<int32_t> surface_fx_8_toggle{0x80077C34};
inline constexpr guest::Global<int16_t> surface_fx_9_counter{0x80077C38};
inline constexpr guest::Global<int16_t> surface_fx_1_counter{0x80077C3A};

void npc_surface_spawn_fx(guest::Rdram rdram, NpcRecord npc, int32_t mode);
void npc_surface_fx_default(guest::Rdram rdram, NpcRecord npc, int32_t mode);
void npc_surface_fx_6(guest::Rdram rdram, NpcRecord npc, int32_t mode);
void npc_surface_fx_7(guest::Rdram rdram, NpcRecord npc, int32_t mode);
void npc_surface_fx_8(guest::Rdram rdram, NpcRecord npc, int32_t mode);
void npc_surface_fx_9(guest::Rdram rdram, NpcRecord npc, int32_t mode);
void npc_surface_fx_1(guest::Rdram rdram, NpcRecord npc, int32_t mode);

}  // namespace game
