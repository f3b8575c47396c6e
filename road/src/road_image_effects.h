#pragma once

// The game data the image effects read, as the road's cartridge lays it out: the vertex
// budget of a frame's buffer, the word that names the current-image record, the shared
// set-up list, the render modes' blender words and the alpha divisors. The road draws
// one image through them, the NPC icon over the talker.

#include "guest/testing/cartridge_writer.h"

namespace guest::testing::road {

void put_image_effect_data(CartridgeWriter& writer);

}  // namespace guest::testing::road
