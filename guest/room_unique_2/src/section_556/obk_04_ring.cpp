// Room obk_04's keep-away ring: the hub's and the members' state machines and the
// scripts' queries.

#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/room_unique_2.h"
#include "calls/script_interpreter.h"
#include "game_data/npc_record.h"
#include "guest/arith.h"
#include "guest/call.h"
#include "guest/copy.h"
#include "guest/frame.h"
#include "room_unique_2/obk_04.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {

namespace obk_04_ring {

// The room's copies of the shared ring functions: every member given its look by its
// angle, and every member's image-effect flags cleared.
#define COPY_ROW(section, address, ...) {section, address, {}},
constexpr guest::CopyPlace kLookCopies[] = {
#include "copies/update_ring_npcs_imgfx_p255.inc"
};
constexpr guest::CopyPlace kResetCopies[] = {
#include "copies/clear_ring_npcs_effect_param.inc"
};
#undef COPY_ROW
// Both addresses are found at compile time for this room's section, and the assertion stops the
// build if either table has no row for it.
constexpr guest::addr_t kApplyLookToMembers = guest::copy_address_in(kLookCopies, kRingRoomSection556.value);
constexpr guest::addr_t kResetMemberImgfx = guest::copy_address_in(kResetCopies, kRingRoomSection556.value);
static_assert(kApplyLookToMembers != 0 && kResetMemberImgfx != 0);

// Variables shared with the room's scripts. The hub waits for the start variable to be 1 and sets
// the settled one when it has sunk; hub and members both poll the command, and the carrier
// variable holds an NPC id.
constexpr int32_t kStartVar = ScriptArgWord::variable(VarSpace::ContextWords, 1).word;
constexpr int32_t kSettledVar = ScriptArgWord::variable(VarSpace::ContextWords, 2).word;
constexpr int32_t kCommandVar = ScriptArgWord::variable(VarSpace::ContextWords, 3).word;
constexpr int32_t kCarrierVar = ScriptArgWord::variable(VarSpace::ContextWords, 5).word;
// Scratch words of each NPC's own script, so the hub and every member keep separate states. The
// angle offset is only read here, so it must be set before a member's first update.
constexpr int32_t kStateWord = 1, kAngleOffsetWord = 2;

constexpr float kTurnStep = 2.0f;
constexpr float kLookFromY = -920.0f, kSinkStep = 0.5f, kSettledY = -988.0f;
constexpr float kRadiusStep = 2.0f;
constexpr int16_t kShrinkFrames = 50;
constexpr float kRingHeight = 1000.0f;
constexpr int16_t kLeapFrames = 40;
constexpr int32_t kLeapSound = static_cast<int32_t>(0xB000000F);
constexpr float kPointReach = 125.0f, kPointRise = 10.0f, kPointShift = 20.0f;

void turn(guest::Rdram rdram, NpcRecord hub, float by) { hub.yaw() = call::wrap_angle_360(rdram, hub.yaw() + by); }

int32_t commanded(guest::Rdram rdram, ScriptInstance script) {
  return call::obk_04_ring_state_for_command(rdram, call::evt_resolve_int(rdram, script, kCommandVar));
}

// The member at angle a on the hub's circle, at the ring's height.
void ring_place(guest::Rdram rdram, NpcRecord member, NpcRecord hub, float a) {
  // Starting from the hub's centre each time keeps the member on the circle; moving on from its
  // last position would carry it further out every frame. Height is left to the caller.
  member.pos().x() = hub.pos().x();
  member.pos().z() = hub.pos().z();
  call::npc_move_along_heading(rdram, member, hub.jump_distance(), a);
}

// Moves a member from its saved take-off point to its ring place in 40 frames. The remaining gap
// shrinks with d squared across and d cubed in height: at t = 20, d is 0.5, so a quarter of the
// horizontal gap and an eighth of the vertical gap remain. The ring place is recomputed each
// frame, so the leap follows a turning hub.
void leap_step(guest::Rdram rdram, NpcRecord member, NpcRecord hub, float a, guest::Field<uint32_t> state) {
  const int16_t t = member.state_timer();
  const float d = (40.0f - static_cast<float>(t)) / 40.0f;
  member.yaw() = a;
  ring_place(rdram, member, hub, a);
  // ring_place has just written the goal into the member's own position, so it must be read before
  // the blended position replaces it.
  const float cx = member.pos().x(), cz = member.pos().z();
  const float top = hub.pos().y() + kRingHeight;
  member.pos().y() = top;
  const Vec3f saved = member.target();
  member.pos().x() = cx - (cx - saved.x()) * (d * d);
  member.pos().z() = cz - (cz - saved.z()) * (d * d);
  member.pos().y() = top - (top - saved.y()) * (d * d * d);
  member.state_timer() = static_cast<int16_t>(t + 1);
  if (t + 1 == kLeapFrames)
    state = static_cast<uint32_t>(kObkRingForwards);
}

}  // namespace obk_04_ring

// Command 0 and any unknown value mean forwards. The running states ask again every frame, so
// stopping or turning backwards lasts only while its command stays set.
int32_t obk_04_ring_state_for_command(guest::Rdram, int32_t command) {
  switch (command) {
    case 1:
      return kObkRingStopped;
    case 2:
      return kObkRingBackwards;
    case 3:
      return kObkRingShrinking;
    default:
      return kObkRingForwards;
  }
}
GUEST_FUNCTION(kRingRoomSection556, 0x802402A0, obk_04_ring_state_for_command)

int32_t obk_04_UpdateRingHub(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace obk_04_ring;
  const NpcRecord hub = call::find_npc_by_id(rdram, script.ownerNpcId());
  auto state = script.scratch(kStateWord);
  const auto set_state = [&](int32_t s) { state = static_cast<uint32_t>(s); };
  switch (static_cast<int32_t>(state.get())) {
    case kObkRingWaiting:
      if (call::evt_resolve_int(rdram, script, kStartVar) == 1) {
        // Passes the start on to the members, which read this word through the hub's trail buffer
        // instead of the script variable.
        guest::store<int32_t>(rdram, hub.trail_buffer(), 1);
        set_state(kObkRingTurning);
      }
      break;
    case kObkRingTurning:
      turn(rdram, hub, kTurnStep);
      // The timer must be above zero on entering this state, since the test is for exactly zero
      // after the decrement.
      hub.state_timer() = static_cast<int16_t>(hub.state_timer() - 1);
      if (hub.state_timer() == 0)
        set_state(kObkRingSinking);
      break;
    case kObkRingSinking:
      // The look is applied again each frame from -920 down. At half a unit per frame, the 68
      // units to -988 take 136 frames.
      if (hub.pos().y() <= kLookFromY)
        guest::call_pointer<void()>(rdram, kApplyLookToMembers);
      turn(rdram, hub, kTurnStep);
      hub.pos().y() = hub.pos().y() - kSinkStep;
      if (hub.pos().y() <= kSettledY) {
        call::evt_store_int(rdram, script, kSettledVar, 1);
        // Must come after the look call above, which also runs on this last frame and would
        // otherwise leave its flags set.
        guest::call_pointer<void()>(rdram, kResetMemberImgfx);
        set_state(kObkRingForwards);
      }
      break;
    case kObkRingForwards:
      // The new state is stored first, but this frame still turns the old way; the change shows on
      // the next update.
      set_state(commanded(rdram, script));
      turn(rdram, hub, kTurnStep);
      break;
    case kObkRingBackwards:
      set_state(commanded(rdram, script));
      turn(rdram, hub, -kTurnStep);
      break;
    case kObkRingShrinking:
      // Clears the command so that the return to forwards doesn't start another shrink. This
      // happens on every shrinking frame, so a command given meanwhile is lost, while one given
      // during widening waits until forwards reads it.
      call::evt_store_int(rdram, script, kCommandVar, 0);
      hub.state_timer() = static_cast<int16_t>(hub.state_timer() + 1);
      hub.jump_distance() = hub.jump_distance() - kRadiusStep;
      turn(rdram, hub, kTurnStep);
      // The timer counts up from the zero left by the earlier countdown. Fifty frames take 100
      // units off the radius, and widening runs the same count back to zero, restoring the radius
      // and leaving the timer ready for another shrink.
      if (hub.state_timer() == kShrinkFrames)
        set_state(kObkRingWidening);
      break;
    case kObkRingWidening:
      hub.state_timer() = static_cast<int16_t>(hub.state_timer() - 1);
      hub.jump_distance() = hub.jump_distance() + kRadiusStep;
      turn(rdram, hub, kTurnStep);
      if (hub.state_timer() == 0)
        set_state(kObkRingForwards);
      break;
    // Yaw and radius hold still while the command stays 1; any other value resumes from the same
    // angle.
    case kObkRingStopped:
      set_state(commanded(rdram, script));
      break;
    default:
      break;
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kRingRoomSection556, 0x802402F4, obk_04_UpdateRingHub)

int32_t obk_04_UpdateRingMember(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace obk_04_ring;
  const NpcRecord member = call::find_npc_by_id(rdram, script.ownerNpcId());
  // A member's trail buffer field holds the hub record's address, and the hub's own trail buffer
  // points to the start word.
  const NpcRecord hub(rdram, member.trail_buffer());
  const int32_t start = guest::load<int32_t>(rdram, hub.trail_buffer());
  // The member's place is the hub's yaw plus its fixed offset, so turning the hub turns the whole
  // ring: yaw 350 with offset 45 gives 35.
  const float a = call::wrap_angle_360(
      rdram, hub.yaw() + static_cast<float>(static_cast<int32_t>(script.scratch(kAngleOffsetWord))));
  auto state = script.scratch(kStateWord);
  switch (static_cast<int32_t>(state.get())) {
    case kObkRingWaiting:
      member.yaw() = a;
      if (start == 1) {
        // The random part staggers the members, so they need not all leap on the same frame.
        member.state_timer() = static_cast<int16_t>(10 + call::random_number(rdram, 20));
        state = static_cast<uint32_t>(kObkRingArmed);
      }
      break;
    case kObkRingArmed:
      member.yaw() = a;
      member.state_timer() = static_cast<int16_t>(member.state_timer() - 1);
      if (member.state_timer() == 0) {
        call::sound_play_positional(rdram, kLeapSound, 0, member.pos().x(), member.pos().y(), member.pos().z());
        member.state_timer() = 0;
        // leap_step blends from this saved point, so it has to be stored before the member first
        // moves.
        member.target().set(member.pos().x(), member.pos().y(), member.pos().z());
        state = static_cast<uint32_t>(kObkRingLeaping);
      }
      break;
    case kObkRingLeaping:
      leap_step(rdram, member, hub, a, state);
      break;
    // One body serves all three states because direction and radius come from the hub. Widening
    // needs no case, as obk_04_ring_state_for_command never returns it.
    case kObkRingForwards:
    case kObkRingBackwards:
    case kObkRingShrinking:
      member.yaw() = a;
      state = static_cast<uint32_t>(commanded(rdram, script));
      ring_place(rdram, member, hub, a);
      member.pos().y() = hub.pos().y() + kRingHeight;
      break;
    case kObkRingStopped:
      state = static_cast<uint32_t>(commanded(rdram, script));
      break;
    default:
      break;
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kRingRoomSection556, 0x80240624, obk_04_UpdateRingMember)

int32_t obk_04_GetKeepAwayCarrierYaw(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace obk_04_ring;
  // Word 0 comes in as an index from 0 to 7 and leaves as that member's yaw plus word 1. Index 2
  // picks NPC 3; a yaw of 135.7 with 10 in word 1 gives 145. The sum isn't wrapped, so 350 plus 45
  // stays 395.
  const int32_t i = script.localWords(0);
  guest::addr_t chosen = 0;
  for (int32_t id = 1; id <= 8; ++id) {
    const NpcRecord member = call::find_npc_by_id(rdram, id);
    if (id - 1 == i)
      chosen = member.address();
  }
  // Outside this range no member was chosen and the address is still zero, so the carrier stays as
  // it was and word 1 is added to the index itself.
  if (i >= 0 && i <= 7) {
    script.localWords(0) = guest::trunc_w(NpcRecord(rdram, chosen).yaw().get());
    call::evt_store_int(rdram, script, kCarrierVar, i + 1);
  }
  script.localWords(0) = script.localWords(0).get() + script.localWords(1).get();
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kRingRoomSection556, 0x80240A58, obk_04_GetKeepAwayCarrierYaw)

int32_t obk_04_GetRingPoint(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace obk_04_ring;
  const float a = static_cast<float>(script.localWords(0).get());
  guest::Frame frame(rdram);
  // A temporary record in the guest frame, needed because the move helper works on an NPC. Only
  // its position is set, and the result is a point 125 units from the origin, shifted by 10 in y
  // and 20 in z.
  const NpcRecord point = frame.alloc<NpcRecord>();
  point.pos().set(0.0f, 0.0f, 0.0f);
  call::npc_move_along_heading(rdram, point, kPointReach, a);
  script.localWords(0) = guest::trunc_w(point.pos().x().get());
  script.localWords(1) = guest::trunc_w(kPointRise + point.pos().y());
  script.localWords(2) = guest::trunc_w(kPointShift + point.pos().z());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kRingRoomSection556, 0x80240C10, obk_04_GetRingPoint)

int32_t obk_04_GetCarrierPosition(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace obk_04_ring;
  // The carrier id is the one obk_04_GetKeepAwayCarrierYaw stores, so that query has to pick a
  // member first.
  const NpcRecord carrier = call::find_npc_by_id(rdram, call::evt_resolve_int(rdram, script, kCarrierVar));
  script.localWords(0) = guest::trunc_w(carrier.pos().x().get());
  script.localWords(1) = guest::trunc_w(carrier.pos().y().get());
  script.localWords(2) = guest::trunc_w(carrier.pos().z().get());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kRingRoomSection556, 0x80240CA0, obk_04_GetCarrierPosition)

int32_t obk_04_WaitMemberOneTimer(guest::Rdram rdram, ScriptInstance, bool) {
  // Member one's timer reaches zero as its countdown ends, and its leap raises it again from the
  // next update, so the script should already be waiting here by then.
  return call::find_npc_by_id(rdram, 1).state_timer() == 0 ? kScriptDoneGoOn : kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kRingRoomSection556, 0x80240E58, obk_04_WaitMemberOneTimer)

}  // namespace game
