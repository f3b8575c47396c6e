// The point near an NPC, one shared source of six rooms.

#include "room_shared_2/point_near_npc.h"

#include <bit>

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "game_data/camera.h"
#include "game_data/npc_record.h"
#include "guest/arith.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

constexpr float kBehind = 180.0f;
constexpr int kLocalX = 0, kLocalY = 1, kLocalZ = 2;

// The NPC's angle turned by camera 0's yaw, then half a turn (not wrapped).
float point_angle(guest::Rdram rdram, NpcRecord npc) { return (npc.yaw() + cameras(rdram, 0).yaw()) + kBehind; }

}  // namespace

int32_t GetPointNearNpc(guest::Rdram rdram, const PointNearNpcCopy& copy, ScriptInstance script, bool) {
  const float distance = std::bit_cast<float>(copy.distance_bits);
  const float height = std::bit_cast<float>(copy.height_bits);
  const NpcRecord npc = call::find_npc_by_id(rdram, static_cast<int32_t>(copy.npc_id));
  const float sine = call::sine_degrees(rdram, point_angle(rdram, npc));
  script.localWords(kLocalX) = guest::trunc_w(distance * sine + npc.pos().x());
  script.localWords(kLocalY) = guest::trunc_w(npc.pos().y() + height);
  const float cosine = call::cosine_degrees(rdram, point_angle(rdram, npc));
  script.localWords(kLocalZ) = guest::trunc_w(npc.pos().z() - distance * cosine);
  return kScriptDoneGoOn;
}

}  // namespace game
