#pragma once

// The script functions of effects started at a script's point, the assisting NPC (id -10
// of the current NPC list) with its fades and its show of two glowing orbs, and the two
// marker icons above a point.

#include "guest/global.h"
#include "guest/record.h"
#include "system_library/matrix.h"

namespace game {

inline constexpr int32_t kAssistNpcId = -10;

// The orb show's state, kept in the battle section's data.
inline constexpr int16_t kOrbsWaiting = 0, kOrbsGrowing = 1, kOrbsEnding = 2;
inline constexpr guest::Global<int32_t> btl_orbs_delay{0x8029FB90};
inline constexpr guest::Global<float> btl_orbs_base_height{0x8029FB94};
inline constexpr guest::Global<uint32_t> btl_orbs_first{0x8029FB98};   // EffectObject
inline constexpr guest::Global<uint32_t> btl_orbs_second{0x8029FB9C};  // EffectObject
inline constexpr guest::Global<int16_t> btl_orbs_phase{0x8029FBA4};
inline constexpr guest::Global<double> btl_orbs_first_growth{0x8029D590};  // added a step while growing

// The data of the orb effects that these functions place and size.
struct OrbEffectData : guest::Record<OrbEffectData, 0x34> {
  using Record::Record;
  GUEST_SUBRECORD(Vec3f, position, 0x04);
  GUEST_FIELD(float, size, 0x30);
};

// The marker icons' HUD elements and scripts.
inline constexpr guest::Global<int32_t> btl_marker_icon_first{0x8029FBAC};
inline constexpr guest::Global<int32_t> btl_marker_icon_second{0x8029FBA8};
inline constexpr guest::addr_t kMarkerIconFirstScript = 0x80108AD4;
inline constexpr guest::addr_t kMarkerIconSecondScript = 0x80108AAC;

}  // namespace game
