#pragma once

// Part decorations: two slots per part, each holding a decoration kind (0 to 11) whose
// add routine runs every frame from the actor's main drawing: lasting effects that
// follow the part, or effects spawned again and again at its place.

#include "data/battle_actors.h"
#include "game_data/actor_part.h"
#include "game_data/battle_section.h"
#include "guest/data.h"
#include "guest/global.h"

namespace game {

namespace part_decoration {
inline constexpr int8_t kNone = 0;  // kinds 0..11
inline constexpr int8_t kKinds = 12;
// `PartRenderRecord::decoration_state`
inline constexpr int8_t kToSpawn = 0;
inline constexpr int8_t kRunning = 1;
}  // namespace part_decoration

// The battle code's data the decorations read (the game's values).
GUEST_DATA(kBattleSection, 0x80284134, decoration_sparkle_periods, guest::Global<uint32_t>)  // s16 by p0; negative: off
GUEST_DATA(kBattleSection, 0x8029D4E8, decoration_glow_height_factor, guest::Global<double>)  // kind 10

void _add_part_decoration(guest::Rdram rdram, ActorPartRecord part);
void _remove_part_decoration(guest::Rdram rdram, ActorPartRecord part, int32_t slot);

// One add and one remove routine per kind.
void _add_part_decoration_0(guest::Rdram rdram, ActorPartRecord part, int32_t slot);
void _add_part_decoration_1(guest::Rdram rdram, ActorPartRecord part, int32_t slot);
void _add_part_decoration_2(guest::Rdram rdram, ActorPartRecord part, int32_t slot);
void _add_part_decoration_3(guest::Rdram rdram, ActorPartRecord part, int32_t slot);
void _add_part_decoration_4(guest::Rdram rdram, ActorPartRecord part, int32_t slot);
void _add_part_decoration_5(guest::Rdram rdram, ActorPartRecord part, int32_t slot);
void _add_part_decoration_6(guest::Rdram rdram, ActorPartRecord part, int32_t slot);
void _add_part_decoration_7(guest::Rdram rdram, ActorPartRecord part, int32_t slot);
void _add_part_decoration_8(guest::Rdram rdram, ActorPartRecord part, int32_t slot);
void _add_part_decoration_9(guest::Rdram rdram, ActorPartRecord part, int32_t slot);
void _add_part_decoration_10(guest::Rdram rdram, ActorPartRecord part, int32_t slot);
void _add_part_decoration_11(guest::Rdram rdram, ActorPartRecord part, int32_t slot);
void _remove_part_decoration_0(guest::Rdram rdram, ActorPartRecord part, int32_t slot);
void _remove_part_decoration_1(guest::Rdram rdram, ActorPartRecord part, int32_t slot);
void _remove_part_decoration_2(guest::Rdram rdram, ActorPartRecord part, int32_t slot);
void _remove_part_decoration_3(guest::Rdram rdram, ActorPartRecord part, int32_t slot);
void _remove_part_decoration_4(guest::Rdram rdram, ActorPartRecord part, int32_t slot);
void _remove_part_decoration_5(guest::Rdram rdram, ActorPartRecord part, int32_t slot);
void _remove_part_decoration_6(guest::Rdram rdram, ActorPartRecord part, int32_t slot);
void _remove_part_decoration_7(guest::Rdram rdram, ActorPartRecord part, int32_t slot);
void _remove_part_decoration_8(guest::Rdram rdram, ActorPartRecord part, int32_t slot);
void _remove_part_decoration_9(guest::Rdram rdram, ActorPartRecord part, int32_t slot);
void _remove_part_decoration_10(guest::Rdram rdram, ActorPartRecord part, int32_t slot);
void _remove_part_decoration_11(guest::Rdram rdram, ActorPartRecord part, int32_t slot);

}  // namespace game
