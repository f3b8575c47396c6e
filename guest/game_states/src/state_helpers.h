#pragma once

// Pieces of work that several game states share.

#include "data/game_states.h"
#include "game_data/room_loading.h"
#include "game_states/state_pause.h"
#include "guest/data.h"
#include "recomp/guest_function.h"
#include "recomp/main_section.h"

namespace game::states {

// The frame-buffer lists of the game's data: the battle and field sets, the file menu's
// (the pause menu's is game_states/state_pause.h's).
GUEST_DATA(guest::kMainSection, 0x800778A0, kBattleFrameBuffers, guest::addr_t)
GUEST_DATA(guest::kMainSection, 0x80077980, kFileMenuFrameBuffers, guest::addr_t)
inline constexpr int32_t kTwoFrameBuffers = 2;
inline constexpr int32_t kThreeFrameBuffers = 3;

// Whether the next picture is drawn into the given entry of the installed frame-buffer
// list: the states that swap memory wait for that point of the cycle.
bool drawing_into_frame_buffer(guest::Rdram rdram, int32_t entry);

// Camera 0 set up for screens of 2D pictures, every camera switched off.
void set_up_picture_camera(guest::Rdram rdram);

// The loaded room's catalogue entry, by the game status's area and room.
RoomCatalogEntry current_room_entry(guest::Rdram rdram);

// The field's frame: encounters, NPCs, the player, item entities, effects, the model
// pass and the cameras. The states that run less of it list their own calls.
void step_field_systems(guest::Rdram rdram);

// Loads again what a battle or a menu overwrote of the loaded room: its geometry, its
// collision (with the colliders' saved flags), its code overlay and its background.
void reload_room_memory(guest::Rdram rdram, RoomSetupRecord config, RoomCatalogEntry entry);

}  // namespace game::states
