// Room pra_x656's player position in polar form about (200, 0).

#include "calls/boot_core.h"
#include "calls/script_interpreter.h"
#include "game_data/player_record.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "room_unique_2/pra_room_functions.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {

namespace pra_x656_polar {
// Converts the player's x and z to a distance and a yaw about a fixed centre, and back. The first
// command fills script locals 6 and 7, and the second places the player from them, so a script can
// change either in between to move the player around the centre or along a radius. The player's y
// is left alone, and as both values are whole numbers, a round trip can shift the player slightly.
constexpr float kCentreX = 200.0f, kCentreZ = 0.0f;
constexpr int32_t kDistanceLocal = 6, kYawLocal = 7;
int32_t local_word(int32_t n) { return ScriptArgWord::variable(VarSpace::LocalWords, n).word; }
}  // namespace pra_x656_polar

int32_t pra_x656_GetPlayerPolar(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace pra_x656_polar;
  const PlayerRecord player = player_record(rdram);
  call::evt_store_int(rdram, script, local_word(kDistanceLocal),
                      guest::trunc_w(call::planar_distance(rdram, kCentreX, kCentreZ, player.pos_x(), player.pos_z())));
  // Cut to whole degrees before the wrap, so the wrap gets no fraction.
  const int32_t yaw = guest::trunc_w(call::angle_to_point(rdram, kCentreX, kCentreZ, player.pos_x(), player.pos_z()));
  call::evt_store_int(rdram, script, local_word(kYawLocal),
                      guest::trunc_w(call::wrap_angle_360(rdram, static_cast<float>(yaw))));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kPraX656Section, 0x80240F58, pra_x656_GetPlayerPolar)

int32_t pra_x656_SetPlayerPolar(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace pra_x656_polar;
  guest::Frame frame(rdram);
  const guest::addr_t out = frame.bytes(8);
  call::sincos_degrees(rdram, static_cast<float>(script.localWords(kYawLocal).get()), out, out + 4);
  const float d = static_cast<float>(script.localWords(kDistanceLocal).get());
  const PlayerRecord player = player_record(rdram);
  // The cosine is negated below, so yaw 0 points toward negative z. Distance 100 gives (200, -100)
  // at yaw 0 and (300, 0) at yaw 90.
  player.pos_x() = d * guest::load<float>(rdram, out) + kCentreX;
  player.pos_z() = d * -guest::load<float>(rdram, out + 4) + kCentreZ;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kPraX656Section, 0x80241000, pra_x656_SetPlayerPolar)

}  // namespace game
