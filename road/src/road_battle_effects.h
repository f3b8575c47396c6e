#pragma once

// The overlay data and graphics of the effects a battle on the road keeps up or starts
// besides the hit's: the counter badge every actor carries (effect 0x41), the partner
// buff counters of the screen's top left (effect 0x7f) and the damage stars of an
// encounter (effect 0x18). Each writes its overlay's data at the overlay's cartridge
// place (`overlay_rom`, linked at `link`) and its graphics at `graphics_rom`, the
// display lists its code calls there: the badge a square turned to the camera with its
// count's digits in their colours over it, the counters their icons with their digits,
// the stars small squares in the stars' colour.

#include <cstdint>

#include "guest/testing/cartridge_writer.h"

namespace guest::testing::road {

inline constexpr uint32_t kCounterBadgeGraphicsSize = 0x2360;
inline constexpr uint32_t kBuffCountersGraphicsSize = 0x9E0;
inline constexpr uint32_t kDamageStarsGraphicsSize = 0x600;

void put_counter_badge(CartridgeWriter& writer, uint32_t overlay_rom, addr_t link, uint32_t graphics_rom);
void put_buff_counters(CartridgeWriter& writer, uint32_t overlay_rom, addr_t link, uint32_t graphics_rom);
void put_damage_stars(CartridgeWriter& writer, uint32_t overlay_rom, addr_t link, uint32_t graphics_rom);

}  // namespace guest::testing::road
