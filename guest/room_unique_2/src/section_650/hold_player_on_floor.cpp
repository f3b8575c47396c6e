// Room pra_x650's hold of the player on the floor while its script moves the player.

#include "calls/player_movement.h"
#include "game_data/player_record.h"
#include "guest/frame.h"
#include "room_unique_2/pra_room_functions.h"
#include "script_interpreter/native.h"

namespace game {

namespace pra_x650_room {
// Sets the player's x from the script on each call, probes the floor from 10 above the player and
// takes x and z back from the probe. Calls in which the probed height differs from the player's
// are counted in script word 3, and word 10 tells the script when the count is high enough.
constexpr int32_t kXLocal = 0, kOffFramesLocal = 3, kReportLocal = 10, kOffFramesReported = 30;
constexpr float kAbove = 10.0f, kReach = 300.0f, kProbeYaw = 270.0f;
}  // namespace pra_x650_room

int32_t pra_x650_HoldPlayerOnFloor(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace pra_x650_room;
  const PlayerRecord player = player_record(rdram);
  player.pos_x() = static_cast<float>(script.localWords(kXLocal).get());
  guest::Frame frame(rdram);
  // Four floats in guest memory: x, y, z and reach. The probe gets their addresses, and x, y and z
  // are read back afterwards.
  const guest::addr_t at = frame.bytes(16);
  guest::store<float>(rdram, at, player.pos_x());
  guest::store<float>(rdram, at + 4, player.pos_y() + kAbove);
  guest::store<float>(rdram, at + 8, player.pos_z());
  guest::store<float>(rdram, at + 12, kReach);
  call::test_floor_three_rays(rdram, 0, at, at + 4, at + 8, at + 12, kProbeYaw,
                              static_cast<float>(player.collision_width().get()));
  player.pos_x() = guest::load<float>(rdram, at);
  player.pos_z() = guest::load<float>(rdram, at + 8);
  script.localWords(kReportLocal) = 0;
  // The count is not reset here, so it adds up separate spells. The report is cleared on each
  // call: the 30th such call sets it, and a later call with equal heights leaves it 0.
  if (player.pos_y() != guest::load<float>(rdram, at + 4)) {
    player.pos_y() = 0.0f;
    script.localWords(kOffFramesLocal) = script.localWords(kOffFramesLocal) + 1;
    if (script.localWords(kOffFramesLocal) >= kOffFramesReported)
      script.localWords(kReportLocal) = 1;
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kPraX650Section, 0x802400DC, pra_x650_HoldPlayerOnFloor)

}  // namespace game
