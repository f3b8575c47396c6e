// Two script natives of room scripts and the encounter-marker query.

#include "effects_maps/field_natives.h"

#include <cmath>

#include "boot_core/trigonometry.h"
#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/script_interpreter.h"
#include "game_data/encounter_records.h"
#include "game_data/partner_action.h"
#include "game_data/player_record.h"
#include "guest/arith.h"
#include "script_interpreter/arguments.h"
#include "script_interpreter/script_arg_word.h"

namespace game {

namespace {

enum ViewState : uint32_t { kViewSetUp = 0, kViewWatching = 1 };
enum DistanceMode : int16_t { kDistanceInSpace = 0, kDistanceOnGround = 1 };
// Passed as the heading argument, -1 selects the NPC's own yaw, read afresh on each check, so the
// view turns with the NPC.
inline constexpr int32_t kOwnNpcHeading = -1;
inline constexpr uint8_t kPartnerStateNoWatch = 9;
inline constexpr int32_t kAnimationLocal = 10;

int32_t local_word(int32_t index) { return ScriptArgWord::variable(VarSpace::LocalWords, index).word; }

}  // namespace

// Polled by the script: the set-up call stores the arguments, and later calls answer blocked until
// the player is within both the distance and the angle.
int32_t AwaitPlayerInNpcView(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  const EnemyRecord owner(rdram, static_cast<guest::addr_t>(script.ownerActorId()));
  const NpcRecord npc = call::find_npc_by_id(rdram, owner.npc_id());
  if (isInitialCall)
    script.scratch(0) = kViewSetUp;
  if (script.scratch(0) == kViewSetUp) {
    // Distance and mode are kept in the NPC's jump and timer fields between calls, so code that
    // writes those fields while the script waits changes the test.
    npc.jump_distance() = call::evt_resolve_float(rdram, script, local_word(0));                    // the view distance
    npc.state_timer() = static_cast<int16_t>(call::evt_resolve_int(rdram, script, local_word(1)));  // the distance mode
    script.scratch(1) = static_cast<uint32_t>(call::evt_resolve_int(rdram, script, local_word(2)));
    // Half the view's full width, in whole units: 91 gives 45, and a difference of exactly 45 is
    // already outside because the test below uses >=.
    script.scratch(2) = static_cast<uint32_t>(call::evt_resolve_int(rdram, script, local_word(3)) / 2);
    npc.animation() = static_cast<uint32_t>(script.localWords(kAnimationLocal));
    script.scratch(0) = kViewWatching;
    return kScriptBlocked;
  }
  if (script.scratch(0) != kViewWatching || partner_action(rdram).partner_ability_active() == kPartnerStateNoWatch)
    return kScriptBlocked;
  const PlayerRecord player = player_record(rdram);
  float distance = 0.0f;
  if (npc.state_timer() == kDistanceInSpace) {
    const float dx = player.pos_x() - npc.pos().x(), dy = player.pos_y() - npc.pos().y();
    const float dz = player.pos_z() - npc.pos().z();
    distance = std::sqrt(dx * dx + dy * dy + dz * dz);
  } else if (npc.state_timer() == kDistanceOnGround) {
    distance = call::planar_distance(rdram, npc.pos().x(), npc.pos().z(), player.pos_x(), player.pos_z());
  } else {
    // Any other mode never reaches the angle test, so the script stays blocked.
    return kScriptBlocked;
  }
  if (distance > npc.jump_distance())
    return kScriptBlocked;
  const float toward = call::angle_to_point(rdram, npc.pos().x(), npc.pos().z(), player.pos_x(), player.pos_z());
  const int32_t heading = static_cast<int32_t>(script.scratch(1));
  const float base = heading == kOwnNpcHeading ? npc.yaw() : static_cast<float>(heading);
  const float difference = call::signed_angle_difference(rdram, base, toward);
  if (std::fabs(difference) >= static_cast<float>(static_cast<int32_t>(script.scratch(2))))
    return kScriptBlocked;
  // Reports success in the word that held the distance argument, so a script must set that word
  // again before another wait.
  script.localWords(0) = 1;
  return kScriptDoneGoOn;
}

int32_t FoldAngleToLevel(guest::Rdram rdram, ScriptInstance script, bool) {
  const float angle = call::wrap_angle_360(rdram, static_cast<float>(script.localWords(0)));
  script.localWords(0) = guest::trunc_w(angle);
  // Folds the circle onto 0 to 90, the gap to the nearest of 0, 180 and 360: 350 becomes 170, then
  // 10, and the level is 84 + 160 = 244. Angles 0 and 180 give 255, 90 and 270 give 160.
  float folded = angle >= 180.0f ? angle - 180.0f : angle;
  if (folded >= 90.0f)
    folded = 180.0f - folded;
  script.localWords(2) = guest::trunc_w((90.0f - folded) * 95.0f / 90.0f) + 160;
  return kScriptDoneGoOn;
}

// 0xFF alone counts as unset; a value of 0 answers 1.
int32_t encounter_marker_is_set(guest::Rdram rdram) { return encounter_status(rdram).battle_done() != 0xFF ? 1 : 0; }

}  // namespace game
