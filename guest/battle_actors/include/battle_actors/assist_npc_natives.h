#pragma once

// The script functions of effects started at a script's point, the assisting NPC (id -10
// of the current NPC list) with its fades and its show of two glowing orbs, and the two
// marker icons above a point.

#include "data/battle_actors.h"
#include "game_data/battle_section.h"
#include "game_data/matrix.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/resident_sections.h"
#include "recomp/guest_record.h"

namespace game {

inline constexpr int32_t kAssistNpcId = -10;

// The orb show's state, kept in the battle section's data.
inline constexpr int16_t kOrbsWaiting = 0, kOrbsGrowing = 1, kOrbsEnding = 2;
GUEST_DATA(guest::kNoSection, 0x8029FB90, btl_orbs_delay, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x8029FB94, btl_orbs_base_height, guest::Global<float>)
GUEST_DATA(guest::kNoSection, 0x8029FB98, btl_orbs_first, guest::Global<uint32_t>)   // EffectObject
GUEST_DATA(guest::kNoSection, 0x8029FB9C, btl_orbs_second, guest::Global<uint32_t>)  // EffectObject
GUEST_DATA(guest::kNoSection, 0x8029FBA4, btl_orbs_phase, guest::Global<int16_t>)
GUEST_DATA(kBattleSection, 0x8029D590, btl_orbs_first_growth, guest::Global<double>)  // added a step while growing

// The data of the orb effects that these functions place and size.
struct OrbEffectData : guest::Record<OrbEffectData, 0x34> {
  using Record::Record;
  GUEST_SUBRECORD(Vec3f, position, 0x04);
  GUEST_FIELD(float, size, 0x30);
};

// The marker icons' HUD elements and scripts.
GUEST_DATA(guest::kNoSection, 0x8029FBAC, btl_marker_icon_first, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x8029FBA8, btl_marker_icon_second, guest::Global<int32_t>)
GUEST_DATA(guest::kSection1, 0x80108AD4, kMarkerIconFirstScript, guest::addr_t)
GUEST_DATA(guest::kSection1, 0x80108AAC, kMarkerIconSecondScript, guest::addr_t)

}  // namespace game
