// Room hos_s445's script functions (a scaled sine, NPCs turned toward each other, points
// beside NPC 1 and round a local point) and its layer darkened by the player's x.

#include <algorithm>

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/script_interpreter.h"
#include "game_data/display_list.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "guest/arith.h"
#include "room_unique_1/hos_rooms.h"
#include "script_interpreter/native.h"

namespace game {

namespace hos_s445_scene {

// Turns NPCs and the player, works out points for the scripts and darkens a layer as the player
// moves along x. Results go back through script variables, local words or the records themselves.
// Only NPC 0's last position is kept from call to call, to find its direction of travel.
constexpr int32_t kPartner = -4;
constexpr float kPointDistance = 100.0f;

float angle(guest::Rdram rdram, float x1, float z1, float x2, float z2) {
  return call::angle_to_point(rdram, x1, z1, x2, z2);
}

}  // namespace hos_s445_scene

int32_t hos_s445_ScaledSine(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const float a = args.next_float(), degrees = args.next_float();
  // Taken raw because it names the variable to write; evaluating it would give that variable's
  // value instead.
  const int32_t out = args.next_raw();
  call::evt_store_float(rdram, script, out, a * call::sine_degrees(rdram, degrees));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kHosS445Section, 0x8024091C, hos_s445_ScaledSine)

int32_t hos_s445_TurnTowardNpc0(guest::Rdram rdram, ScriptInstance, bool) {
  using namespace hos_s445_scene;
  const NpcRecord partner = call::find_npc_by_id(rdram, kPartner), npc0 = call::find_npc_by_id(rdram, 0);
  const float x = npc0.pos().x(), z = npc0.pos().z();
  partner.yaw() = angle(rdram, partner.pos().x(), partner.pos().z(), x, z);
  const PlayerRecord player = player_record(rdram);
  player.facing_heading() = angle(rdram, player.pos_x(), player.pos_z(), x, z);
  // NPC 0 faces along its own movement, from its position at the previous call to the present one,
  // so the stored position must be read before the next two lines replace it.
  npc0.yaw() = angle(rdram, data::hos_s445_npc0_last_x(rdram), data::hos_s445_npc0_last_z(rdram), x, z);
  data::hos_s445_npc0_last_x(rdram) = x;
  data::hos_s445_npc0_last_z(rdram) = z;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kHosS445Section, 0x80240994, hos_s445_TurnTowardNpc0)

int32_t hos_s445_PointBesideNpc1(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace hos_s445_scene;
  const NpcRecord npc1 = call::find_npc_by_id(rdram, 1);
  // The point lies 40 units to the lower-x side for a yaw below 180 and to the higher-x side
  // otherwise. This has to be settled before the yaw is replaced below.
  const float x = npc1.yaw() < 180.0f ? npc1.pos().x() - 40.0f : npc1.pos().x() + 40.0f;
  script.localWords(0) = guest::trunc_w(x);
  script.localWords(1) = guest::trunc_w(npc1.pos().y() + 10.0f);
  script.localWords(2) = guest::trunc_w(npc1.pos().z());
  npc1.yaw() = angle(rdram, static_cast<float>(script.localWords(6)), static_cast<float>(script.localWords(8)),
                     npc1.pos().x(), npc1.pos().z());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kHosS445Section, 0x80240A54, hos_s445_PointBesideNpc1)

int32_t hos_s445_PointsAroundLocalPoint(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace hos_s445_scene;
  // Both are read before the loop because its results overwrite local words 0 to 3, including
  // these two.
  const float x = static_cast<float>(script.localWords(0)), z = static_cast<float>(script.localWords(2));
  // The directions are 180 apart, so the points lie on opposite sides: round (0, 0) they come out
  // near (-76, -64) and (76, 64).
  const float directions[2] = {310.0f, 130.0f};
  for (int32_t k = 0; k < 2; ++k) {
    script.localWords(2 * k) = guest::trunc_w(x + kPointDistance * call::sine_degrees(rdram, directions[k]));
    script.localWords(2 * k + 1) = guest::trunc_w(z - kPointDistance * call::cosine_degrees(rdram, directions[k]));
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kHosS445Section, 0x80240B3C, hos_s445_PointsAroundLocalPoint)

void hos_s445_draw_darkening_by_player_x(guest::Rdram rdram) {
  const float t = call::update_lerp(rdram, 0, 0.0f, 216.0f, guest::trunc_w(player_record(rdram).pos_x() - 200.0f), 500);
  // Positions outside x = 200 to 700 can carry the value past its ends. The clamp also keeps it in
  // the low byte; a negative one would spill into the colour bytes.
  const int32_t alpha = std::clamp(guest::trunc_w(t), 0, 216);
  gfx_append(rdram, gbi::set_cycle_type(gbi::CycleType::OneCycle));
  gfx_append(rdram, gbi::set_combine(0x00FFC7FFFF8E7F3F));
  gfx_append(rdram, gbi::set_prim_color(static_cast<uint32_t>(alpha)));  // black at that alpha
}
GUEST_FUNCTION(kHosS445Section, 0x80240C40, hos_s445_draw_darkening_by_player_x)

}  // namespace game
