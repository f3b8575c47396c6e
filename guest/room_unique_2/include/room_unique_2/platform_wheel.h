#pragma once

// Room omo_x674's revolving platform wheel: two hub models turn about an axis parallel
// to z while six platform models ride around them upright, carrying the player and the
// partner who stand on them. One script function runs it for the whole visit.

#include "data/room_unique_2.h"
#include "game_data/matrix.h"
#include "game_data/script_instance.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "room_unique_2/omo_sections.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

inline constexpr int32_t kWheelPlatforms = 6;

// One platform's entry of the wheel's record (six of them, from the game heap).
struct WheelPlatform : guest::Record<WheelPlatform, 0x58> {
  using Record::Record;
  GUEST_SUBRECORD(Vec3f, offset, 0x00);        // from the hub's centre: of its pair's first model
  GUEST_SUBRECORD(Vec3f, previous_pos, 0x0C);  // the matrix's translation a frame ago
  GUEST_SUBRECORD(FloatMatrix, saved_matrix, 0x18);
};
inline WheelPlatform wheel_platform(guest::Rdram rdram, guest::addr_t record, int32_t k) {
  return WheelPlatform(rdram, record + WheelPlatform::kSize * static_cast<uint32_t>(k));
}

// Room data: the platforms' model ids (three pairs) and their colliders, in one order.
GUEST_DATA(kOmoX674Section, 0x80241760, omo_x674_platform_models, guest::GlobalArray<int32_t, 6>)
GUEST_DATA(kOmoX674Section, 0x80241778, omo_x674_platform_colliders, guest::GlobalArray<int32_t, 6>)

// The script function: the record in script word 0x70, the angle in whole degrees in
// 0x74; the wheel turns one degree a frame unless the player holds it; 0 every frame.
int32_t omo_x674_TurnPlatformWheel(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
