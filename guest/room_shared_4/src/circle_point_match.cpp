// The circle point, table match and player spin, one shared source of the town rooms
// that carry them.

#include "room_shared_4/circle_point_match.h"

#include "boot_core/trigonometry.h"
#include "calls/boot_core.h"
#include "calls/script_interpreter.h"
#include "game_data/camera.h"
#include "game_data/player_record.h"
#include "game_data/player_stats.h"
#include "guest/arith.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {

namespace circle_point_match {

// Element 2 is skipped: GetCameraCirclePointDelta works in the ground plane and has no use for a
// height.
constexpr int32_t kCentreX = 1, kCentreZ = 3;  // elements of the script's word array
constexpr int32_t kMatchIndexByte = 352;       // save byte: the entry of the match table
constexpr uint16_t kAttemptCap = 999;
constexpr int32_t kSpinSteps = 60;
constexpr float kSpinStep = 30.0f, kFullTurn = 360.0f;
constexpr int kSpinCounter = 0;  // the scratch word that counts the calls down

int32_t array_word(int32_t k) { return ScriptArgWord::variable(VarSpace::ArrayWords, k).word; }

}  // namespace circle_point_match

// The circle point is the centre minus the radius times the cosine (x) and sine (z) of the camera
// yaw. At yaw 0 with centre x 100 and radius 50, point x is 50; a reference x of 20 then stores
// 30.
int32_t GetCameraCirclePointDelta(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  using namespace circle_point_match;
  ScriptArgs args(script);
  const int32_t reference_x = args.next_int();
  const int32_t reference_z = args.next_int();
  const int32_t radius = args.next_int();
  // The two destinations are taken raw because evt_store_int needs the variable's own word, not
  // the value it holds.
  const int32_t offset_x = args.next_raw();
  const int32_t offset_z = args.next_raw();
  // The yaw is cut to whole degrees before the cosine and sine, so 89.9 counts as 89.
  const float angle = static_cast<float>(static_cast<int32_t>(current_camera_yaw(rdram)));
  const auto centre_x = static_cast<float>(call::evt_resolve_int(rdram, script, array_word(kCentreX)));
  const float c = call::cosine_degrees(rdram, angle);
  const auto point_x = static_cast<int32_t>(centre_x - static_cast<float>(radius) * c);
  const auto centre_z = static_cast<float>(call::evt_resolve_int(rdram, script, array_word(kCentreZ)));
  const float s = call::sine_degrees(rdram, angle);
  const auto point_z = static_cast<int32_t>(centre_z - static_cast<float>(radius) * s);
  call::evt_store_int(rdram, script, offset_x, guest::sub32(point_x, reference_x));
  call::evt_store_int(rdram, script, offset_z, guest::sub32(point_z, reference_z));
  return kScriptDoneGoOn;
}

// Local 0 is both input and answer: the value to test goes in and 1 or 0 replaces it, so a script
// must set it again before each check.
int32_t CheckTableMatch(guest::Rdram rdram, const TableMatchCopy& copy, ScriptInstance script, bool) {
  using namespace circle_point_match;
  const PlayerStatsRecord stats = player_stats(rdram);
  const uint16_t attempts = stats.match_attempts();
  // At 999 the attempt count stays put, but the comparison below still runs.
  if (attempts < kAttemptCap)
    stats.match_attempts() = static_cast<uint16_t>(attempts + 1);
  const int32_t index = call::evt_resolve_int(rdram, ScriptInstance(rdram, 0),
                                              ScriptArgWord::variable(VarSpace::SaveBytes, kMatchIndexByte).word);
  // The index is used as it stands, so the save byte must hold a position inside the room's table.
  const uint8_t entry = guest::load<uint8_t>(rdram, copy.match_table + static_cast<guest::addr_t>(index));
  if (script.localWords(0) == static_cast<int32_t>(entry)) {
    script.localWords(0) = 1;
    stats.match_successes() = static_cast<uint16_t>(stats.match_successes() + 1);
  } else {
    script.localWords(0) = 0;
  }
  return kScriptDoneGoOn;
}

int32_t SpinPlayerHeading(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool isInitialCall) {
  using namespace circle_point_match;
  // The first call sets the counter and then goes on to make the first turn.
  if (isInitialCall)
    script.scratch(kSpinCounter) = static_cast<uint32_t>(kSpinSteps);
  const PlayerRecord player = player_record(rdram);
  float heading = player.facing_heading() + kSpinStep;
  // One subtraction is enough for a heading that starts below 360: 350 becomes 380, then 20.
  if (heading >= kFullTurn)
    heading -= kFullTurn;
  player.facing_heading() = heading;
  // 61 turns: the counter runs from 60 down to -1.
  const int32_t left = static_cast<int32_t>(script.scratch(kSpinCounter).get()) - 1;
  script.scratch(kSpinCounter) = static_cast<uint32_t>(left);
  // Call 60 leaves 0 and still blocks; call 61 leaves -1 and ends. The 61 turns add up to 1830
  // degrees, so the player finishes 30 degrees past the starting heading.
  return left < 0 ? kScriptDoneGoOn : kScriptBlocked;
}

}  // namespace game
