#pragma once

// The road's effects: the effect library's image with the forwarding table naming the
// engine functions the effects call, and the effect catalogue, one entry for each
// effect with code, which binds every effect overlay's section. The dust puff (effect
// 0x07, the step dust of a walk or a run) has its overlay's data and graphics, whose
// display lists draw nothing; every other effect's entry names no routine, so that its
// spawns keep their stand-ins.

#include "guest/testing/cartridge_writer.h"

namespace guest::testing::road {

// Where the overlays the code section table places nowhere lie on the cartridge, one
// 4 KB page each, and the dust puff's graphics after them.
inline constexpr uint32_t kEffectOverlaysRom = 0x1D00000, kEffectOverlayRoom = 0x1000;
inline constexpr uint32_t kDustPuffGraphicsRom = 0x1D80000;

void put_road_effects(CartridgeWriter& writer);

}  // namespace guest::testing::road
