#pragma once

// The plants that react to being struck (the player's strike flag with a hammer or
// inspect contact): they continue their command list and play an animation, and the
// plant with a flash owns a companion entity that pops up, tilts, shrinks and fades
// each time the armed plant is struck.

#include "data/entity_kinds.h"
#include "entity_kinds/kind_overlays.h"
#include "game_data/entities.h"
#include "guest/data.h"
#include "guest/global.h"
#include "recomp/guest_record.h"

namespace game {

struct StrikePlantData : guest::Record<StrikePlantData, 0x08> {
  using Record::Record;
  GUEST_FIELD(int16_t, flash, 0x04);  // the strike flash's slot
};

struct StrikeFlashData : guest::Record<StrikeFlashData, 0x0C> {
  using Record::Record;
  GUEST_FIELD(int16_t, trigger, 0x00);  // set by the plant, cleared when the flash starts
  GUEST_FIELD(int16_t, state, 0x02);    // 0 waiting, 1 showing
  GUEST_FIELD(int16_t, plant, 0x04);    // the owning plant's slot
  GUEST_FIELD(float, plant_yaw, 0x08);
};

// The flash's blueprint, and the shrink step and end size (overlay data).
GUEST_DATA(kEntityKindOverlay710, 0x802BC7D0, kStrikeFlashBlueprint, guest::addr_t)
GUEST_DATA(kEntityKindOverlay710, 0x802BCDD8, strike_flash_shrink, guest::Global<double>)
GUEST_DATA(kEntityKindOverlay710, 0x802BCDE0, strike_flash_end_size, guest::Global<double>)

inline constexpr uint32_t kStrikePlantArmed = 0x00001000;  // entity flag
inline constexpr uint32_t kPlayerStrikes = 0x10;           // the player's flags2 bit
inline constexpr uint32_t kStrikePlantScript = 0xF4, kStrikePlantBScript = 0x64;
inline constexpr int8_t kStrikePlantRenderMode = 0x11;

void entity_StrikePlant_init(guest::Rdram rdram, Entity plant);
void entity_StrikePlant_idle(guest::Rdram rdram, Entity plant);
void entity_StrikePlant_idle_plain(guest::Rdram rdram, Entity plant);
void entity_StrikePlantB_idle(guest::Rdram rdram, Entity plant);
void entity_StrikeFlash_init(guest::Rdram rdram, Entity flash);
void entity_StrikeFlash_update(guest::Rdram rdram, Entity flash);
void entity_StrikeFlash_setup_render(guest::Rdram rdram, int32_t slot);

}  // namespace game
