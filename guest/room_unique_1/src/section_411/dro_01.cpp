// Room dro_01: the red tree's orbit listener, the play-time check, the point away from
// the player and the wait at a line.

#include "room_unique_1/dro_01.h"

#include <cmath>

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/script_interpreter.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "game_data/player_stats.h"
#include "script_interpreter/native.h"

namespace game {

namespace dro_01_room {
// The mark is a point beside the tree that fixes a direction from it. The player must stand within
// 30 degrees of that direction, on either side.
constexpr float kTreeX = 250.0f, kTreeZ = -42.0f, kMarkX = 152.0f, kMarkZ = -70.0f, kTreeCone = 30.0f;
constexpr int32_t kLapsBeforeListening = 5;
constexpr float kCentreX = 183.0f, kCentreZ = -75.0f;
constexpr uint32_t kPlayTimeLimit = 30;  // minutes
}  // namespace dro_01_room

void dro_01_red_tree_orbit_listener(guest::Rdram rdram, OrbitMonitorRecord record, int32_t event) {
  using namespace dro_01_room;
  // Five laps are not enough: the count must be at least 6, and only the event for an orbit that
  // continues is considered.
  if (event != kOrbitGoesOn || record.lap_count() <= kLapsBeforeListening)
    return;
  const PlayerRecord player = player_record(rdram);
  const float mark = call::angle_to_point(rdram, kTreeX, kTreeZ, kMarkX, kMarkZ);
  const float bearing = call::angle_to_point(rdram, kTreeX, kTreeZ, player.pos_x(), player.pos_z());
  // Only direction from the tree is compared, not distance. Outside the cone the record is left as
  // it is, so a later event can still succeed.
  if (std::fabs(call::signed_angle_difference(rdram, mark, bearing)) < kTreeCone) {
    call::launch_script(rdram, data::dro_01_red_tree_script, 1, 0);
    record.state() = kOrbitReset;
  }
}
GUEST_FUNCTION(kDro01Section, 0x802430C8, dro_01_red_tree_orbit_listener)

int32_t dro_01_CheckPlayTimeElapsed(guest::Rdram rdram, ScriptInstance script, bool) {
  const PlayerStatsRecord stats = player_stats(rdram);
  // Unsigned subtraction gives the right difference even if the play time has wrapped past the
  // stamp.
  const uint32_t since = static_cast<uint32_t>(stats.play_time()) - static_cast<uint32_t>(stats.play_time_stamp_b());
  // The time is counted in 60ths of a second, so 3600 make a minute. The script reads 0 once 30
  // full minutes have passed and 1 before that: 107999 gives 29 and still 1, 108000 gives 0.
  script.localWords(0) = since / 3600 >= dro_01_room::kPlayTimeLimit ? 0 : 1;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kDro01Section, 0x802431B4, dro_01_CheckPlayTimeElapsed)

int32_t dro_01_PickPointAwayFromPlayer(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace dro_01_room;
  const NpcRecord npc = call::find_npc_by_id_or_null(rdram, script.ownerNpcId());
  const PlayerRecord player = player_record(rdram);
  const float to_player = call::angle_to_point(rdram, kCentreX, kCentreZ, player.pos_x(), player.pos_z());
  const float to_npc = call::angle_to_point(rdram, kCentreX, kCentreZ, npc.pos().x(), npc.pos().z());
  // The sign tells on which side of the NPC the player lies, as seen from the centre point.
  const float side = call::signed_angle_difference(rdram, to_npc, to_player);
  const int32_t turn = call::random_number(rdram, 10) + 30;
  // The turn starts from the NPC's own bearing: with a bearing of 90 and a turn of 35, a negative
  // side gives 125 and any other gives 55.
  const float angle = side < 0.0f ? to_npc + static_cast<float>(turn) : to_npc - static_cast<float>(turn);
  const auto reach = static_cast<float>(call::random_number(rdram, 20) + 30);
  // Angle 0 points towards negative z, hence sine for x and a subtracted cosine for z. A reach of
  // 40 at angle 90 gives (223, -75), cut to whole units.
  script.localWords(0) = static_cast<int32_t>(reach * call::sine_degrees(rdram, angle) + kCentreX);
  script.localWords(1) = static_cast<int32_t>(kCentreZ - reach * call::cosine_degrees(rdram, angle));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kDro01Section, 0x802431FC, dro_01_PickPointAwayFromPlayer)

int32_t dro_01_WaitForPlayerAcrossLine(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const auto x1 = static_cast<float>(args.next_int());
  const auto z1 = static_cast<float>(args.next_int());
  const auto x2 = static_cast<float>(args.next_int());
  const auto z2 = static_cast<float>(args.next_int());
  const PlayerRecord player = player_record(rdram);
  // The line is kept as a slope and an offset, so the two points must have different x values.
  const float slope = (z2 - z1) / (x2 - x1);
  const float line_z = slope * player.pos_x() + (z1 - x1 * slope);
  // For a line from (0, 0) to (100, 50), a player at x 40 is compared with z 20: at 20 or more the
  // script keeps waiting with 1 in its first local word, and below 20 it goes on with 0.
  if (line_z <= player.pos_z()) {
    script.localWords(0) = 1;
    return kScriptBlocked;
  }
  script.localWords(0) = 0;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kDro01Section, 0x80243350, dro_01_WaitForPlayerAcrossLine)

}  // namespace game
