#pragma once

// The grab plant and its linked entity: stepping on the plant continues both command
// lists, whose callbacks grab the player, pull the player to the plant's centre, bob the
// player with a periodic sound, spawn the kind's own entities at the plant (one step
// costs 1 HP) and release the player.

#include "entity_kinds/kind_overlays.h"
#include "game_data/entities.h"
#include "recomp/guest_record.h"

namespace game {

struct GrabPlantData : guest::Record<GrabPlantData, 0x1C> {
  using Record::Record;
  GUEST_FIELD(int32_t, linked, 0x00);  // the linked entity's slot
  GUEST_FIELD(float, bob_base, 0x0C);
  GUEST_FIELD(float, bob_phase, 0x10);
  GUEST_FIELD(float, pull_heading, 0x14);
  GUEST_FIELD(float, pull_step, 0x18);
};

// The blueprints the spawn steps create, in order (overlay data).
inline constexpr guest::addr_t kGrabPlantBlueprints[] = {0x802BCC44, 0x802BCC68, 0x802BCC8C, 0x802BCCB0,
                                                         0x802BCCD4, 0x802BCCF8, 0x802BCD1C, 0x802BCD40};
inline constexpr uint32_t kGrabPlantScript = 0x60;
inline constexpr int32_t kGrabPlantBobSound = 0x392;

void entity_GrabPlant_idle(guest::Rdram rdram, Entity plant);
void entity_GrabPlant_grab_player(guest::Rdram rdram, Entity plant);
void entity_GrabPlant_aim_player(guest::Rdram rdram, Entity plant);
void entity_GrabPlant_pull_player(guest::Rdram rdram, Entity plant);
void entity_GrabPlant_start_bob(guest::Rdram rdram, Entity plant);
void entity_GrabPlant_bob_player(guest::Rdram rdram, Entity plant);
void entity_GrabPlant_release_player(guest::Rdram rdram, Entity plant);
int32_t entity_GrabPlant_spawn(guest::Rdram rdram, Entity plant, guest::addr_t blueprint);
void entity_GrabPlant_spawn_1(guest::Rdram rdram, Entity plant);
void entity_GrabPlant_spawn_2(guest::Rdram rdram, Entity plant);
void entity_GrabPlant_spawn_3(guest::Rdram rdram, Entity plant);
void entity_GrabPlant_spawn_4(guest::Rdram rdram, Entity plant);
void entity_GrabPlant_spawn_5(guest::Rdram rdram, Entity plant);
void entity_GrabPlant_spawn_6(guest::Rdram rdram, Entity plant);
void entity_GrabPlant_spawn_7(guest::Rdram rdram, Entity plant);
void entity_GrabPlant_spawn_8(guest::Rdram rdram, Entity plant);

}  // namespace game
