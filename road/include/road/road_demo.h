#pragma once

// The attract demo on the road's cartridge: the title's time-out plays two scenes, the
// road's own room found by its name, then a demo battle; the table's other scenes end
// the demo, which returns to the title screen. The room's main script hands a demo's
// room back to the demo after `kDemoRoomFrames` frames through a map change; the demo
// battle's area is on the cartridge, the player's jump ends the battle, and the end of
// the battle hands back to the demo.

#include <vector>

#include "guest/testing/cartridge_writer.h"
#include "guest/testing/room_writer.h"
#include "road/road_partner.h"

namespace guest::testing::road {

// Long enough for a road that holds the field to see the room: the game waits on the
// renderer's frame buffers, so the pictures trail its frames by a few, not by these.
inline constexpr int32_t kDemoRoomFrames = 120;
// The demo battle the second scene plays: the first of the game's demo battles.
inline constexpr uint16_t kDemoBattleIndex = 0;
// That battle's area (the game's first demo battle is battle 0x2700: area 39, formation
// 0), laid out as the road's enemy's area with a script that plays the player's turn; and
// the frames between its presses of A.
inline constexpr uint8_t kDemoBattleArea = 39;
inline constexpr int32_t kDemoBattlePressGap = 6;
// The partner the demo's loadout gives the player: the road's own (road_partner.h), whose
// battle data is on the cartridge.
inline constexpr int32_t kDemoBattlePartner = kRoadPartner;

// The demo's scene table and the map name its room scene looks up.
void put_road_demo(CartridgeWriter& writer);
// The commands the road room's main script runs for a demo: while the demo byte is set,
// a block of its own waits out the scene and leaves the room through a map change; in
// play they do nothing.
std::vector<ScriptCommand> demo_room_script();

}  // namespace guest::testing::road
