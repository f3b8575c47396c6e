#pragma once

// The image the program built for the tests (TarvoloVeltSynthetic) is registered for:
// the road's whole cartridge, with its sound archive. The build computes the program's
// registered digest from this call and the window tests write the image they start it
// with from it, so that the two are always one cartridge: a program handed another image
// only asks for the supported release and never starts the game.

#include "road/road_cartridge.h"

namespace frontend::testing {

inline guest::testing::Bytes synthetic_cartridge() { return guest::testing::road::cartridge(/*sound=*/true); }

}  // namespace frontend::testing
