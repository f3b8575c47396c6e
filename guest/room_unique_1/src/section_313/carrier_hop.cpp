// Room mac_06's carrier seats, the hop, the model translation, the heading tracker and
// NPC 3's effects.

#include "room_unique_1/mac_06.h"

#include <algorithm>

#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "calls/script_interpreter.h"
#include "game_data/effect_spawn.h"
#include "game_data/game_status.h"
#include "game_data/models.h"
#include "game_data/player_record.h"
#include "room_unique_1/mac_05.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {

namespace mac_06_hop {

// Runs a button-driven hop for the player riding the carrier in room mac_06, and gives the room's
// scripts a model's translation, a smoothed heading and an NPC's low effects. The hop function
// advances a height in room data, and keep_beside_carrier reads that height through the lift
// passed to it, so the two must run side by side for the hop to show. Hop state, speed and wait
// count also live in room data, while the heading tracker keeps everything in the calling script's
// local variables.
constexpr int32_t kCarrier = 0, kPassenger = 2, kLowNpc = 3;
constexpr uint32_t kHopAnimation = 0x00B60009, kWalkAnimation = 0x00B60001;
constexpr uint32_t kHopButton = 0x8000;
constexpr int32_t kWaitFrames = 150;
constexpr float kHopTop = 70.0f;
constexpr uint16_t kOwnTransform = 0x400;

// A button press leads from waiting to take-off, which lasts one call. The air state then runs
// until the animation changes back, and landing brings the height down to 0.
enum HopState : int32_t { kWaiting = 0, kTakeOff = 10, kInAir = 11, kLanding = 12 };

// These build the argument words by which a script names its own variables, so the tracker can
// read and write them through the ordinary resolve and store calls.
constexpr int32_t local_word(int32_t k) { return ScriptArgWord::variable(VarSpace::LocalWords, k).word; }
constexpr int32_t local_flag(int32_t k) { return ScriptArgWord::variable(VarSpace::LocalFlags, k).word; }
static_assert(local_word(1) == -29999999 && local_flag(0) == -70000000);

}  // namespace mac_06_hop

int32_t mac_06_KeepBesideNpcZero(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace mac_06_hop;
  return keep_beside_carrier(rdram, script, isInitialCall,
                             {{70.0f, 100.0f, 40.0f}, kPassenger, &data::mac_06_hop_height});
}
GUEST_SCRIPT_NATIVE(kMac06Section, 0x80240E80, mac_06_KeepBesideNpcZero)

int32_t mac_06_RunHopOnButton(guest::Rdram rdram, ScriptInstance, bool) {
  using namespace mac_06_hop;
  const NpcRecord carrier = call::find_npc_by_id_or_null(rdram, kCarrier);
  // These three are handles on words in room data, not copies: assigning to them writes through,
  // and the values last from one call to the next.
  auto height = data::mac_06_hop_height(rdram);
  auto speed = data::mac_06_hop_speed(rdram);
  auto state = data::mac_06_hop_state(rdram);
  switch (state.get()) {
    case kWaiting:
      if ((game_status(rdram).buttons_pressed(0) & kHopButton) != 0) {
        state = kTakeOff;
        return kScriptBlocked;
      }
      // The button is tested before the count, so a press still counts on the call that would give
      // up. Without one, 150 calls block and the next finishes with no hop.
      if (data::mac_06_hop_wait(rdram) >= kWaitFrames)
        return kScriptDoneGoOn;
      data::mac_06_hop_wait(rdram) = data::mac_06_hop_wait(rdram) + 1;
      return kScriptBlocked;
    case kTakeOff:
      carrier.animation() = kHopAnimation;
      state = kInAir;
      height = 0.0f;
      speed = 5.0f;
      return kScriptBlocked;
    case kInAir: {
      // Starting from speed 5 the height goes 5, 11, 18, 26, 35, 45, 56, 68, 81. Past 70 the speed
      // drops by 2 a call, so the rise slows and turns into a fall.
      const float q = height + speed;
      height = q;
      // The floor of 4 means that a fall below 70 turns straight into a climb at speed 5 or more,
      // which keeps the rider hovering around that height.
      if (q < kHopTop)
        speed = std::max(speed.get(), 4.0f) + 1.0f;
      else
        speed = speed - 2.0f;
      // The hop lasts as long as its animation: only the walk animation's return on the carrier
      // starts the landing.
      if (carrier.animation() == kWalkAnimation) {
        state = kLanding;
        speed = 4.0f;
      }
      return kScriptBlocked;
    }
    case kLanding: {
      // The fall speeds up by 1 a call. From height 20 it goes 16, 11, 5, and the next step would
      // be -2, so the height is set to 0 and the hop is over.
      const float q = height - speed;
      if (q < 0.0f) {
        height = 0.0f;
        return kScriptDoneGoOn;
      }
      height = q;
      speed = speed + 1.0f;
      return kScriptBlocked;
    }
    default:
      return kScriptBlocked;
  }
}
GUEST_SCRIPT_NATIVE(kMac06Section, 0x80241098, mac_06_RunHopOnButton)

int32_t mac_06_GetModelTranslation(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace mac_06_hop;
  ScriptArgs args(script);
  const int32_t id = args.next_int();
  const int32_t out_x = args.next_raw(), out_y = args.next_raw(), out_z = args.next_raw();
  const Model model = call::model_lookup(rdram, call::model_index_for_id(rdram, id));
  float x = 0.0f, y = 0.0f, z = 0.0f;
  // Only a model with this flag has its matrix read, where row 3 holds the translation. For others
  // the script receives 0, 0, 0.
  if ((model.flags() & kOwnTransform) != 0) {
    x = model.transform().m(3, 0);
    y = model.transform().m(3, 1);
    z = model.transform().m(3, 2);
  }
  call::evt_store_float(rdram, script, out_x, x);
  call::evt_store_float(rdram, script, out_y, y);
  call::evt_store_float(rdram, script, out_z, z);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kMac06Section, 0x802412AC, mac_06_GetModelTranslation)

int32_t mac_06_TrackHeadingInLocals(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace mac_06_hop;
  // Local words: 1, 3 the first point's x and z, 4, 5 the second's, 6 the latest
  // direction, 7 the heading that follows it; local flag 0 resets, local flag 1 makes
  // the next direction apply at once.
  const float x1 = call::evt_resolve_float(rdram, script, local_word(1));
  const float z1 = call::evt_resolve_float(rdram, script, local_word(3));
  const float x2 = call::evt_resolve_float(rdram, script, local_word(4));
  const float z2 = call::evt_resolve_float(rdram, script, local_word(5));
  float heading = call::evt_resolve_float(rdram, script, local_word(7));
  // A reset clears both angles and its own flag, then sets flag 1 so that the next direction is
  // taken over without smoothing.
  if (call::evt_resolve_int(rdram, script, local_flag(0)) != 0) {
    call::evt_store_float(rdram, script, local_word(6), 0.0f);
    call::evt_store_float(rdram, script, local_word(7), 0.0f);
    call::evt_store_int(rdram, script, local_flag(0), 0);
    call::evt_store_int(rdram, script, local_flag(1), 1);
    return kScriptDoneGoOn;
  }
  // Equal points have no direction, so the old heading stands, and a pending flag 1 waits for the
  // next real movement.
  if (x1 == x2 && z1 == z2)
    return kScriptDoneGoOn;
  // Both x values are negated, so the angle is that of the movement mirrored in x.
  float theta = call::angle_to_point(rdram, -x1, z1, -x2, z2);
  if (call::evt_resolve_int(rdram, script, local_flag(1)) != 0) {
    call::evt_store_float(rdram, script, local_word(6), theta);
    call::evt_store_float(rdram, script, local_word(7), theta);
    call::evt_store_int(rdram, script, local_flag(1), 0);
    return kScriptDoneGoOn;
  }
  theta = call::wrap_angle_360(rdram, theta);
  call::evt_store_float(rdram, script, local_word(6), theta);
  // The heading is shifted by a full turn where needed so that it follows the shorter way round.
  // With heading 350 and direction 10 it becomes -10, and a factor of 0.5 then gives 0 instead of
  // swinging back through 180.
  if (heading - theta >= 180.0f)
    heading = heading - 360.0f;
  else if (heading - theta <= -180.0f)
    heading = heading + 360.0f;
  heading = static_cast<float>(static_cast<double>(theta - heading) * data::mac_06_heading_smoothing(rdram)) + heading;
  // The heading is stored unwrapped and can lie a little outside 0 to 360; the shift above takes
  // care of that on the next call.
  call::evt_store_float(rdram, script, local_word(7), heading);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kMac06Section, 0x80241388, mac_06_TrackHeadingInLocals)

int32_t mac_06_UpdateNpcThreeLowEffects(guest::Rdram rdram, ScriptInstance, bool) {
  using namespace mac_06_hop;
  const NpcRecord npc = call::find_npc_by_id_or_null(rdram, kLowNpc);
  const float x = npc.pos().x(), y = npc.pos().y(), z = npc.pos().z();
  if (y < 0.0f) {
    effects::spawn_effect_23(rdram, 0, x + 10.0f, y, z, 0.0f);
    call::sound_loop_set_position(rdram, 70, 0, x + 10.0f, y, z);
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kMac06Section, 0x802415FC, mac_06_UpdateNpcThreeLowEffects)

}  // namespace game
