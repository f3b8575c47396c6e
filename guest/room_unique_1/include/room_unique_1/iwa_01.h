#pragma once

// Room iwa_01's own code: the state handlers of its burrowing thrower, which roams hidden
// under the ground, surfaces when it notices the player, aims, has its projectile NPC
// thrown and burrows again, and the player test two of them share (the behaviour's root,
// a copy of the room NPC behaviours, calls them by the state word); and a stream of
// twenty small falling particles, seeded by a script function and moved and drawn by a
// custom graphics builder of the room's models.

#include "data/room_unique_1.h"
#include "game_data/script_instance.h"
#include "game_states/enemy_ai.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kIwa01Section, 356);

// The room's constants (doubles of its data): the radius factors of the roaming and of
// the aiming player test, the camera split of the facing test, and the divisor of the
// territory's speed word.
GUEST_DATA(kIwa01Section, 0x802463B8, iwa_01_roam_radius_factor, guest::Global<double>)
GUEST_DATA(kIwa01Section, 0x802463C0, iwa_01_facing_split, guest::Global<double>)
GUEST_DATA(kIwa01Section, 0x802463C8, iwa_01_speed_divisor, guest::Global<double>)
GUEST_DATA(kIwa01Section, 0x802463D0, iwa_01_aim_radius_factor, guest::Global<double>)

// The enemy flags the thrower holds while under ground (set and cleared together).
inline constexpr uint32_t kIwa01BuriedEnemyFlags = 0x1F100000;

// The handlers, (script, settings, view), by the state they handle.
void iwa_01_mole_roam_start(guest::Rdram rdram, ScriptInstance script, NpcAiSettings settings, AiTerritoryView view);
void iwa_01_mole_roam_step(guest::Rdram rdram, ScriptInstance script, NpcAiSettings settings, AiTerritoryView view);
void iwa_01_mole_surface_start(guest::Rdram rdram, ScriptInstance script, NpcAiSettings settings, AiTerritoryView view);
void iwa_01_mole_surface_step(guest::Rdram rdram, ScriptInstance script, NpcAiSettings settings, AiTerritoryView view);
void iwa_01_mole_aim(guest::Rdram rdram, ScriptInstance script, NpcAiSettings settings, AiTerritoryView view);
void iwa_01_mole_throw(guest::Rdram rdram, ScriptInstance script, NpcAiSettings settings, AiTerritoryView view);
void iwa_01_mole_rest(guest::Rdram rdram, ScriptInstance script, NpcAiSettings settings, AiTerritoryView view);
void iwa_01_mole_burrow(guest::Rdram rdram, ScriptInstance script, NpcAiSettings settings, AiTerritoryView view);
// 1 when the thrower notices the player: in the base sight test with the radius scaled,
// within 60 degrees of the side the camera sees it from, no nearer than the two bodies,
// less than 40 apart in height, and the partner's ability of kind 9 not in use.
int32_t iwa_01_mole_sees_player(guest::Rdram rdram, ScriptInstance script, AiTerritoryView view, float radius,
                                float ahead);

// One falling particle; twenty of them form the block whose address room variable 15
// holds.
struct FallingParticle : guest::Record<FallingParticle, 0x28> {
  using Record::Record;
  GUEST_FIELD(float, x, 0x00);
  GUEST_FIELD(float, y, 0x04);
  GUEST_FIELD(float, z, 0x08);
  GUEST_FIELD(float, scale, 0x0C);
  GUEST_FIELD(float, rotation_x, 0x10);  // degrees
  GUEST_FIELD(float, rotation_y, 0x14);
  GUEST_FIELD(float, rotation_z, 0x18);
  GUEST_FIELD(float, velocity_x, 0x1C);
  GUEST_FIELD(float, velocity_y, 0x20);
  GUEST_FIELD(float, velocity_z, 0x24);
};
inline constexpr int32_t kIwa01FallingParticles = 20;

// The particle's display list, and the doubles of the motion: the horizontal velocity
// factor and the vertical velocity added each frame, and the seed's vertical velocity
// step per particle.
GUEST_DATA(kIwa01Section, 0x80243E00, iwa_01_particle_list, guest::addr_t)
GUEST_DATA(kIwa01Section, 0x80246370, iwa_01_particle_drag, guest::Global<double>)
GUEST_DATA(kIwa01Section, 0x80246378, iwa_01_particle_fall, guest::Global<double>)
GUEST_DATA(kIwa01Section, 0x80246380, iwa_01_particle_seed_fall, guest::Global<double>)

// Script function: allocates and seeds the particles, their block in room variable 15;
// returns 2.
int32_t iwa_01_InitFallingParticles(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// The custom graphics builder (its index is not read): moves every particle one frame,
// respawning those fallen below the stream, and draws each through its own matrix.
void iwa_01_build_falling_particles(guest::Rdram rdram, int32_t index);

}  // namespace game
