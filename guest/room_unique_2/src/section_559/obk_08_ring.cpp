// Room obk_08's spinning leader, its followers, and its small script functions.

#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/messages_items.h"
#include "calls/script_interpreter.h"
#include "game_data/npc_record.h"
#include "game_data/player_stats.h"
#include "guest/arith.h"
#include "guest/call.h"
#include "guest/copy.h"
#include "room_unique_2/obk_08.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {

namespace obk_08_ring {

// The room's copies of the shared ring functions: every follower given its look by its
// angle, and every follower's image-effect flags cleared.
#define COPY_ROW(section, address, ...) {section, address, {}},
// Runs a spinning leader NPC and the followers that fly up to a circle above it, each as a state
// machine advanced one step per call, next to small helpers for scripts. The leader sees the start
// flag and writes 1 to the word its trail_buffer points to; a follower finds the leader's record
// through its own trail_buffer and polls that word. Both pointers must therefore be set before
// these functions run. Followers take their yaw and place from the leader, and one context word
// pauses both.
constexpr guest::CopyPlace kLookCopies[] = {
#include "copies/update_ring_npcs_imgfx_p0.inc"
};
constexpr guest::CopyPlace kResetCopies[] = {
#include "copies/clear_ring_npcs_effect_param.inc"
};
#undef COPY_ROW
constexpr guest::addr_t kApplyLookToFollowers = guest::copy_address_in(kLookCopies, kRingRoomSection559.value);
constexpr guest::addr_t kResetFollowerImgfx = guest::copy_address_in(kResetCopies, kRingRoomSection559.value);
// Zero stands for no address found, so a table without a row for this section stops the build
// instead of leaving a call through address 0.
static_assert(kApplyLookToFollowers != 0 && kResetFollowerImgfx != 0);

constexpr int32_t kStoppedVar = ScriptArgWord::variable(VarSpace::ContextWords, 1).word;
constexpr int32_t kPauseVar = ScriptArgWord::variable(VarSpace::ContextWords, 2).word;
constexpr int32_t kFacingVar = ScriptArgWord::variable(VarSpace::ContextWords, 3).word;
constexpr int32_t kStartFlag = ScriptArgWord::variable(VarSpace::SaveFlagsB, 8).word;
// Scratch words persist between calls. The functions here only read the offset word, so it must
// hold the follower's angle from the leader before the first call.
constexpr int32_t kStateWord = 1, kOffsetWord = 2;

constexpr float kSpinStep = 2.0f;
// The leader moves toward lower z, and the stretch from -920 to -988, in which the followers' look
// is refreshed, takes 136 steps of 0.5.
constexpr float kLookFromZ = -920.0f, kMoveStep = 0.5f, kStopZ = -988.0f;
constexpr float kRingHeight = 1000.0f;
constexpr int32_t kFlyFrames = 40;
constexpr int32_t kFlySound = static_cast<int32_t>(0xB000000F);
constexpr int32_t kOrbitNpc = 11;
constexpr float kOrbitAbove = 25.0f;
constexpr uint32_t kItemFlag = 0x80000;
constexpr int32_t kRumbleStrength = 100;

void spin(guest::Rdram rdram, NpcRecord npc) { npc.yaw() = call::wrap_angle_360(rdram, npc.yaw() + kSpinStep); }

// Pausing needs exactly 1 and resuming exactly 0, so any other value leaves both machines in the
// state they are in.
bool paused(guest::Rdram rdram, ScriptInstance script) { return call::evt_resolve_int(rdram, script, kPauseVar) == 1; }

// The follower's place on the leader's circle: its x and z moved there, the height
// returned.
float ring_place(guest::Rdram rdram, NpcRecord npc, NpcRecord leader) {
  // Starts from the leader's centre and moves out by its jump_distance along the follower's own
  // yaw, so the yaw must be up to date before the call.
  npc.pos().x() = leader.pos().x();
  npc.pos().z() = leader.pos().z();
  call::npc_move_along_heading(rdram, npc, leader.jump_distance(), npc.yaw());
  return leader.pos().y() + kRingHeight;
}

}  // namespace obk_08_ring

int32_t obk_08_DrainOneHp(guest::Rdram rdram, ScriptInstance, bool) {
  const PlayerStatsRecord stats = player_stats(rdram);
  // Stops at 1, so this drain cannot bring the player to 0: 2 becomes 1, and 1 stays 1.
  if (stats.hp() > 1)
    stats.hp() = static_cast<int8_t>(stats.hp() - 1);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kRingRoomSection559, 0x80240808, obk_08_DrainOneHp)

int32_t obk_08_StartVibration(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  // Only the low 16 bits of the script's argument are passed on, so -1 would arrive as 65535.
  call::request_vibration(rdram, obk_08_ring::kRumbleStrength, args.next_int() & 0xFFFF);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kRingRoomSection559, 0x80240840, obk_08_StartVibration)

int32_t obk_08_FlagItemEntity(guest::Rdram rdram, ScriptInstance script, bool) {
  call::item_entity_add_flags(rdram, script.localWords(0), obk_08_ring::kItemFlag);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kRingRoomSection559, 0x80240870, obk_08_FlagItemEntity)

int32_t obk_08_func_80240AF0_BD4360(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace obk_08_ring;
  const NpcRecord leader = call::find_npc_by_id(rdram, script.ownerNpcId());
  auto state = script.scratch(kStateWord);
  const auto set_state = [&](int32_t s) { state = static_cast<uint32_t>(s); };
  switch (static_cast<int32_t>(state.get())) {
    case kObk08Waiting:
      if (call::evt_resolve_int(rdram, script, kStartFlag) == 1) {
        // Followers wait for this word, not for the save flag, so they cannot start before the
        // leader does.
        guest::store<int32_t>(rdram, leader.trail_buffer(), 1);
        set_state(kObk08Spinning);
      }
      break;
    case kObk08Spinning:
      spin(rdram, leader);
      // Counts down before testing, so a timer of 3 gives three spins in this state. It must start
      // above 0, because 0 would step to -1 and miss the test.
      leader.state_timer() = static_cast<int16_t>(leader.state_timer() - 1);
      if (leader.state_timer() == 0)
        set_state(kObk08Moving);
      break;
    case kObk08Moving:
      // Repeated on each call from here on, since the followers' angles keep changing with the
      // spin.
      if (leader.pos().z() <= kLookFromZ)
        guest::call_pointer<void()>(rdram, kApplyLookToFollowers);
      spin(rdram, leader);
      leader.pos().z() = leader.pos().z() - kMoveStep;
      if (leader.pos().z() <= kStopZ) {
        // Tells scripts that the leader has stopped. The followers' effects are cleared after the
        // last refresh above, and the new state makes no further refresh, so they stay cleared.
        call::evt_store_int(rdram, script, kStoppedVar, 1);
        guest::call_pointer<void()>(rdram, kResetFollowerImgfx);
        set_state(kObk08Turning);
      }
      break;
    case kObk08Turning:
      // The state changes before the spin, so the call that sees the pause still turns the leader
      // once more; the call that sees the resume does not turn it.
      if (paused(rdram, script))
        set_state(kObk08Paused);
      spin(rdram, leader);
      break;
    case kObk08Paused:
      if (call::evt_resolve_int(rdram, script, kPauseVar) == 0)
        set_state(kObk08Turning);
      break;
    default:
      break;
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kRingRoomSection559, 0x80240AF0, obk_08_func_80240AF0_BD4360)

int32_t func_80240D10_BD4580(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace obk_08_ring;
  const NpcRecord npc = call::find_npc_by_id(rdram, script.ownerNpcId());
  const NpcRecord leader(rdram, npc.trail_buffer());
  const int32_t start = guest::load<int32_t>(rdram, leader.trail_buffer());
  // Adds the follower's fixed offset to the leader's yaw, which keeps the followers evenly timed
  // with its spin: 350 with an offset of 45 is 395, wrapped to 35. The cast to a signed integer
  // lets the offset be negative.
  const auto follow_yaw = [&] {
    npc.yaw() = call::wrap_angle_360(
        rdram, leader.yaw() + static_cast<float>(static_cast<int32_t>(script.scratch(kOffsetWord))));
  };
  auto state = script.scratch(kStateWord);
  const auto set_state = [&](int32_t s) { state = static_cast<uint32_t>(s); };
  switch (static_cast<int32_t>(state.get())) {
    case kObk08Waiting:
      follow_yaw();
      if (start == 1) {
        set_state(kObk08Armed);
        // Each follower draws its own delay, so they need not take off together; the added 10
        // keeps the countdown above 0.
        npc.state_timer() = static_cast<int16_t>(call::random_number(rdram, 20) + 10);
      }
      break;
    case kObk08Armed:
      follow_yaw();
      npc.state_timer() = static_cast<int16_t>(npc.state_timer() - 1);
      if (npc.state_timer() == 0) {
        call::sound_play_positional(rdram, kFlySound, 0, npc.pos().x(), npc.pos().y(), npc.pos().z());
        set_state(kObk08FlyingIn);
        // Saves the take-off point, because the flight overwrites pos on each call but has to
        // measure from where it began.
        npc.target().set(npc.pos().x(), npc.pos().y(), npc.pos().z());
        // The same timer now counts flight frames upward from 0.
        npc.state_timer() = 0;
      }
      break;
    case kObk08FlyingIn: {
      follow_yaw();
      const int16_t t = npc.state_timer();
      const Vec3f from = npc.target();
      // Moves x and z onto the circle at once; they are read back as the goal and then replaced by
      // the blended place. Asking anew on each call lets the goal follow a moving leader.
      const float top = ring_place(rdram, npc, leader);
      const float tx = npc.pos().x(), tz = npc.pos().z();
      // The share of the way still to go is squared, so the flight starts fast and slows toward
      // the circle. At t = 0, f is 1 and the follower is at its start; at t = 20, g is 0.5 and f
      // 0.25, so three quarters of the way is done.
      const float g = (40.0f - static_cast<float>(t)) / 40.0f;
      const float f = g * g;
      npc.pos().x() = tx - (tx - from.x()) * f;
      npc.pos().z() = tz - (tz - from.z()) * f;
      // Height rises evenly, so at t = 20 it is half way up. The last flight frame has t = 39 and
      // falls just short; the spinning state then sets the exact place.
      npc.pos().y() = from.y() + (top - from.y()) * static_cast<float>(t) / 40.0f;
      npc.state_timer() = static_cast<int16_t>(t + 1);
      if (t + 1 == kFlyFrames)
        set_state(kObk08Spinning);
      break;
    }
    case kObk08Spinning:
      follow_yaw();
      if (paused(rdram, script))
        set_state(kObk08Paused);
      // The call also moves x and z, so only the height is left to store.
      npc.pos().y() = ring_place(rdram, npc, leader);
      break;
    case kObk08Paused:
      if (call::evt_resolve_int(rdram, script, kPauseVar) == 0)
        set_state(kObk08Spinning);
      break;
    default:
      break;
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kRingRoomSection559, 0x80240D10, func_80240D10_BD4580)

int32_t obk_08_PlaceOrbitNpc(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace obk_08_ring;
  // The circle's centre is looked up here as NPC 0, not through the script's owner.
  const NpcRecord leader = call::find_npc_by_id(rdram, 0);
  const NpcRecord npc = call::find_npc_by_id(rdram, kOrbitNpc);
  npc.pos().x() = leader.pos().x();
  npc.pos().z() = leader.pos().z();
  call::npc_move_along_heading(rdram, npc, leader.jump_distance(), static_cast<float>(script.localWords(0).get()));
  // Sits 25 above the height at which the followers circle.
  npc.pos().y() = (leader.pos().y() + kRingHeight) + kOrbitAbove;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kRingRoomSection559, 0x80241220, obk_08_PlaceOrbitNpc)

int32_t obk_08_StepAngleLocal0(guest::Rdram rdram, ScriptInstance script, bool) {
  // Keeps the angle a whole number for the functions that read local 0 as an integer: 1 goes to
  // -1, which wraps to 359.
  script.localWords(0) =
      guest::trunc_w(call::wrap_angle_360(rdram, static_cast<float>(script.localWords(0).get() - 2)));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kRingRoomSection559, 0x802412BC, obk_08_StepAngleLocal0)

int32_t obk_08_FindNpcFacingAngle(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace obk_08_ring;
  const int32_t l = script.localWords(0);
  script.localWords(1) = 0;
  call::evt_store_int(rdram, script, kFacingVar, 0);
  int32_t last = 0;
  for (int32_t k = 1; k <= 8; ++k) {
    const float yaw = call::find_npc_by_id(rdram, k).yaw();
    // Matches a yaw 23 to 27 below the angle in local 0, both ends included: for 100, from 73 to
    // 77.
    if (static_cast<float>(l - 27) <= yaw && yaw <= static_cast<float>(l - 23)) {
      script.localWords(1) = 1;
      // The loop does not stop at a match, so the highest matching id wins. Ids start at 1, which
      // leaves 0 to mean that none matched.
      last = k;
    }
  }
  call::evt_store_int(rdram, script, kFacingVar, last);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kRingRoomSection559, 0x80241300, obk_08_FindNpcFacingAngle)

}  // namespace game
