#pragma once

// The road room's look, as its cartridge lays it out beside the room's other data: the
// shape with its model tree (one textured floor model over the floor's colliders), the
// area's texture archive with the floor's texture, the camera zone over the floor, the
// camera set-up of the room's main script, and the game data the model drawing and the
// field camera read (the model buffer's place, the render modes' set-up lists, the
// combiner rows, the tint set-up list and the camera mode's constants).

#include <vector>

#include "effects_maps_testing/collision_asset.h"
#include "guest/testing/cartridge_writer.h"
#include "guest/testing/room_writer.h"

namespace guest::testing::road {

// The unpacked shape asset, placed where the room loader unpacks it.
Bytes room_shape_asset();
// The area's texture archive (stored unpacked: the model code copies its entries from
// the cartridge).
Bytes room_texture_archive();
// The camera zone over the floor's colliders: one zone of the floor's own triangles.
game::collision_testing::AssetSection room_camera_zones(const game::collision_testing::AssetSection& floor);
// The commands the room's main script opens with: camera 0 in the zone-driven mode,
// enabled, with its background colour and without the screen offset that leads the
// player.
std::vector<ScriptCommand> room_camera_setup();
// The model drawing's and the field camera's game data.
void put_room_look_game_data(CartridgeWriter& writer);

}  // namespace guest::testing::road
