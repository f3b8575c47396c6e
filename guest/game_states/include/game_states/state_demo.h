#pragma once

// The attract demo: a sequence of scenes from a table of the game's data, each a room
// entered through a room-loading mode or a demo battle, played with the demo's own
// input. Each entry into the mode starts the scene the index names and moves the index
// on; ending the demo covers the screen in grey, resets every system and returns to the
// title screen. The mode draws nothing: its draw is the NPC system's empty function.

#include "guest/global.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

struct DemoScene : guest::Record<DemoScene, 0xC> {
  using Record::Record;
  GUEST_FIELD(uint16_t, kind, 0x00);         // kDemoScene... below
  GUEST_FIELD(uint16_t, entry_or_id, 0x02);  // the map's entry, or the demo battle's index
  GUEST_FIELD(uint8_t, partner, 0x05);       // the player's partner in the scene
  GUEST_FIELD(int8_t, story_byte, 0x06);     // saved byte 0 for the scene
  GUEST_FIELD(uint32_t, map_name, 0x08);
};
inline constexpr uint16_t kDemoSceneRoom = 0;
inline constexpr uint16_t kDemoSceneRoomAlternateSprites = 1;
inline constexpr uint16_t kDemoSceneBattle = 2;
inline constexpr uint16_t kDemoSceneEnd = 3;  // ends the demo as a request to end it does

inline constexpr guest::GlobalRecordArray<DemoScene, 19> demo_scenes{0x80077AE0};
inline constexpr int8_t kLastDemoScene = 18;

void state_init_demo(guest::Rdram rdram);
void state_step_demo(guest::Rdram rdram);

}  // namespace game
