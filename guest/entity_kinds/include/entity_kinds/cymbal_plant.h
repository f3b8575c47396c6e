#pragma once

// The cymbal plant: it catches the player who steps on it, pulls the player to its
// centre over four frames, claps, shakes the controller, gives the player a sprite
// effect and a forced facing, hands control back and rearms once the player is off.

#include "data/entity_kinds.h"
#include "entity_kinds/kind_overlays.h"
#include "game_data/entities.h"
#include "guest/data.h"
#include "guest/global.h"
#include "recomp/guest_record.h"

namespace game {

struct CymbalPlantData : guest::Record<CymbalPlantData, 0x0C> {
  using Record::Record;
  GUEST_FIELD(uint8_t, state, 0x00);    // 0 to 6
  GUEST_FIELD(uint8_t, catches, 0x01);  // +1 a catch, 0 while nobody stands on the idle plant
  GUEST_FIELD(uint16_t, timer, 0x02);
  GUEST_FIELD(float, pull_heading, 0x04);
  GUEST_FIELD(float, pull_step, 0x08);
};

// The player's sprite rotation kept during the clap (one word for all cymbal plants).
GUEST_DATA(guest::kNoSection, 0x802BCE20, cymbal_saved_rotation, guest::Global<float>)

inline constexpr int32_t kCymbalPullFrames = 4, kCymbalClapFrames = 30, kCymbalForcedFrames = 80;
inline constexpr uint32_t kCymbalClapScript = 0x214;
inline constexpr int32_t kCymbalSound = 0xF2;
inline constexpr uint32_t kPlayerHeldByPlant = 0x00040000;  // the player's flags2 bit
inline constexpr uint32_t kPlayerClapped = 0x00100000;      // the player's flags bit

void entity_CymbalPlant_idle(guest::Rdram rdram, Entity plant);
void entity_CymbalPlant_aim_player(guest::Rdram rdram, Entity plant);
void entity_CymbalPlant_pull_player(guest::Rdram rdram, Entity plant);

}  // namespace game
