// Room kpa_x475's placing of the player or the partner.

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "room_unique_2/kpa_rooms.h"
#include "script_interpreter/native.h"

namespace game {

// Puts the player (mode 0) or the partner (mode 1) on a point worked out from a height and an
// angle argument. Other modes move nothing, and each call finishes at once.
int32_t kpa_x475_PlacePlayerOrPartner(guest::Rdram rdram, ScriptInstance script, bool) {
  constexpr int32_t kPlayer = 0, kPartner = 1, kPartnerId = -4;
  constexpr uint32_t kNpcPlacedFlag = 0x10000;
  ScriptArgs args(script);
  const int32_t mode = args.next_int();
  const int32_t height = args.next_int();
  const auto angle = static_cast<float>(args.next_int());
  // A radius of 0 cancels the angle, so the player lands at x -120, z 225. The partner stands 5
  // units from that point: angle 90 gives x -115, z 225.
  const float r = mode == kPlayer ? 0.0f : 5.0f;
  const float x = r * call::sine_degrees(rdram, angle) - 120.0f;
  const float y = static_cast<float>(height) - 11.0f;
  const float z = 225.0f + r * call::cosine_degrees(rdram, angle);
  if (mode == kPlayer) {
    const PlayerRecord player = player_record(rdram);
    player.pos_x() = x;
    player.pos_y() = y;
    player.pos_z() = z;
  } else if (mode == kPartner) {
    const NpcRecord partner = call::find_npc_by_id_or_null(rdram, kPartnerId);
    if (partner) {
      // The previous position is written along with the current one, so the jump leaves no
      // difference between the two.
      for (const Vec3f p : {partner.pos(), partner.previous_pos()}) {
        p.x() = x;
        p.y() = y;
        p.z() = z;
      }
      partner.flags() |= kNpcPlacedFlag;
    }
  }
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kKpaX475Section, 0x80240000, kpa_x475_PlacePlayerOrPartner)

}  // namespace game
