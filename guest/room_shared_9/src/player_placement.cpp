// Player and partner placement, shared by the rooms that move the player from scripts.

#include "room_shared_9/player_placement.h"

#include <map>

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/player_data.h"
#include "calls/player_movement.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "guest/frame.h"
#include "player_data/partner_npc.h"
#include "player_movement/player_actions.h"
#include "recomp/overlays.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

using NoCopy = guest::NoCopyValues;

// Moves the player, and in some functions the partner, using numbers the calling script leaves in
// its local words and array. The segment move, the floor snap and the push test do their work in
// one call and give different meanings to the same local words, so a script must set them for the
// function it calls next. The two follow restarts block for three calls first and then share
// restart_follow_at_player. One keeps its count in a guest memory word, the other in a static map
// tied to the section's current load.
constexpr int32_t kPartnerNpc = -4;
constexpr float kWholeSegment = 1000.0f;
constexpr float kPartnerBelow = 10.0f, kPartnerBehind = 5.0f;
constexpr float kProbeAbove = 10.0f, kProbeLength = 40.0f;
constexpr uint32_t kEveryCollider = 0;
constexpr int32_t kRestartAfterCalls = 3;
constexpr float kRestartYaw = 90.0f;
constexpr float kPartnerBeside = 30.0f;  // the restart at an offset: to the player's -x and +z

// The segment's six floats: start x, y, z, then end x, y, z.
struct Segment : guest::Record<Segment, 0x18> {
  using Record::Record;
  GUEST_SUBRECORD(Vec3f, start, 0x00);
  GUEST_SUBRECORD(Vec3f, end, 0x0C);
};

// Progress is in thousandths of the segment: from 100 to 300 at progress 250 gives 200 / 1000 *
// 250 = 50. The result is cut toward 0, and progress outside 0 to 1000 is not limited, so it runs
// past the ends.
int32_t offset_along(float start, float end, float progress) {
  return static_cast<int32_t>((end - start) / kWholeSegment * progress);
}

}  // namespace

int32_t MovePlayerAlongSegment(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  const int32_t mode = ScriptArgs(script).next_int();
  // The script's array does not hold the floats itself: its first word is the address of the
  // segment, hence the extra load.
  const Segment segment(rdram, guest::load<uint32_t>(rdram, script.arrayAddress()));
  const auto progress = static_cast<float>(script.localWords(0).get());
  script.localWords(5) = offset_along(segment.start().x(), segment.end().x(), progress);
  script.localWords(6) = offset_along(segment.start().y(), segment.end().y(), progress);
  script.localWords(7) = offset_along(segment.start().z(), segment.end().z(), progress);
  // The offsets are already in local words 5 to 7 here, so a non-zero mode serves a script that
  // wants the numbers without moving the player.
  if (mode != 0)
    return kScriptDoneGoOn;
  const NpcRecord partner = call::find_npc_by_id_or_null(rdram, kPartnerNpc);
  const PlayerRecord player = player_record(rdram);
  // The offsets are added to the base position in local words 2 to 4, not to the segment's start,
  // so the script must fill those words beforehand. The sums are integers, so the player lands on
  // whole units.
  player.pos_x() = static_cast<float>(script.localWords(2) + script.localWords(5));
  player.pos_y() = static_cast<float>(script.localWords(3) + script.localWords(6));
  player.pos_z() = static_cast<float>(script.localWords(4) + script.localWords(7));
  player.facing_heading() =
      call::angle_to_point(rdram, segment.start().x(), segment.start().z(), segment.end().x(), segment.end().z());
  // Runs after the player's position is written, so the partner is placed from the new one. The
  // lookup may give no record, and then the player moves alone.
  if (partner)
    partner.pos().set(player.pos_x(), player.pos_y() - kPartnerBelow, player.pos_z() - kPartnerBehind);
  return kScriptDoneGoOn;
}

int32_t SnapPlayerToFloor(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  const PlayerRecord player = player_record(rdram);
  const auto along = static_cast<float>(script.localWords(0).get());
  // Local word 5 picks the axis that local word 0 drives: 0 means x, any other value means z. The
  // other axis keeps its present value.
  if (script.localWords(5) == 0)
    player.pos_x() = along;
  else
    player.pos_z() = along;
  // The floor test takes guest addresses for its position and length, and the position is read
  // back from them afterwards, so the values need room in guest memory rather than in host
  // variables.
  guest::Frame frame(rdram);
  const Vec3f probe = frame.alloc<Vec3f>();
  const guest::addr_t length = frame.bytes(4);
  // The probe starts above the player so that a floor slightly higher than the feet can still be
  // found. At height 100 it starts at 110, with a length of 40.
  probe.set(player.pos_x(), player.pos_y() + kProbeAbove, player.pos_z());
  guest::store<float>(rdram, length, kProbeLength);
  call::test_floor_two_rays(rdram, kEveryCollider, probe.x().address(), probe.y().address(), probe.z().address(),
                            length);
  player.pos_x() = probe.x();
  player.pos_y() = probe.y();
  player.pos_z() = probe.z();
  return kScriptDoneGoOn;
}

int32_t TestPlayerPushingCollider(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  const int32_t collider = ScriptArgs(script).next_int();
  const PlayerRecord player = player_record(rdram);
  const int32_t pushing = player_contact(rdram).pushing_wall();
  const int32_t action = player.action_state();
  const bool locked = player.action_lock_count() != 0 || player.input_lock_count() != 0;
  // This case goes first, so a lock wins even when the player is pushing the right collider. It
  // also covers state 20 against a different collider, and it is the one path that changes the
  // player's action.
  if ((pushing != collider && action == kActionState20) || locked) {
    call::player_change_action(rdram, kActionStanding);
    script.localWords(0) = 0;
  } else if (pushing == collider) {
    const bool moving = action == kActionState20 || action == kActionWalking || action == kActionRunning;
    // The answer is 1 when the player pushes the collider in state 20, walking or running and the
    // carry flag is clear. Standing against it gives 0.
    script.localWords(0) = moving && (player.flags2() & PlayerRecord::kCarryPoseA) == 0 ? 1 : 0;
  } else {
    script.localWords(0) = 0;
  }
  return kScriptDoneGoOn;
}

namespace {

// Counts a call on the copy's counter; true once the wait is over.
bool restart_wait_over(guest::Rdram rdram, const PartnerRestartCopy& copy) {
  // From 0, three calls store 1, 2 and 3 and report false, and the fourth finds 3 and reports
  // true. The counter is not set back here, so later calls report true at once while the word
  // stays at 3.
  const int32_t calls = guest::load<int32_t>(rdram, copy.counter_word);
  if (calls == kRestartAfterCalls)
    return true;
  // A counter outside 0..3 stays as it is, and the script waits for good.
  if (calls >= 0 && calls < kRestartAfterCalls)
    guest::store<int32_t>(rdram, copy.counter_word, calls + 1);
  return false;
}

// The follow restarted at the player: target, sub-state, the partner's and the player's
// turn to 90 degrees.
int32_t restart_follow_at_player(guest::Rdram rdram, NpcRecord partner) {
  const PlayerRecord player = player_record(rdram);
  if (partner)
    call::partner_reset_follow_trail(rdram, partner);
  // The target is set with or without a partner record, and its coordinates lose their fractions.
  // The trail is reset before it and the sub-state is set after it.
  call::partner_set_follow_target(rdram, static_cast<int32_t>(player.pos_x()), static_cast<int32_t>(player.pos_z()));
  call::partner_set_follow_substate(rdram, 0);
  if (partner)
    call::npc_set_angle_and_facing(rdram, partner, kRestartYaw);
  player.facing_heading() = kRestartYaw;
  player.yaw() = kRestartYaw;
  player.sprite_rotation() = 0.0f;
  return kScriptDoneGoOn;
}

}  // namespace

int32_t RestartPartnerFollow(guest::Rdram rdram, const PartnerRestartCopy& copy, ScriptInstance, bool) {
  if (!restart_wait_over(rdram, copy))
    return kScriptBlocked;
  return restart_follow_at_player(rdram, NpcRecord(rdram, data::partner_npc(rdram)));
}

int32_t RestartPartnerFollowAtOffset(guest::Rdram rdram, const PartnerRestartAtOffsetCopy& copy, ScriptInstance, bool) {
  // The calls counted in the room's present load: a count kept from an earlier load (or
  // from before a save state was loaded) starts again from 0.
  struct VisitCount {
    uint64_t load;
    int32_t calls;
  };
  // One entry for each section, shared by all calls that pass that section and kept until the
  // program ends.
  static std::map<size_t, VisitCount> counts;
  const uint64_t load = recomp::overlays::section_load_serial(copy.section);
  // try_emplace inserts a zero count the first time and leaves an existing entry untouched, so a
  // count in progress survives. The reference goes straight to the entry, and the changes below
  // are kept.
  VisitCount& count = counts.try_emplace(copy.section, VisitCount{load, 0}).first->second;
  if (count.load != load)
    count = {load, 0};
  // Three calls block and the fourth goes through. The count then stays at 3, so another call
  // during the same load restarts the follow without waiting.
  if (count.calls < kRestartAfterCalls) {
    ++count.calls;
    return kScriptBlocked;
  }
  const NpcRecord partner(rdram, data::partner_npc(rdram));
  // The partner is moved before the shared restart, so its trail is reset at the new place. A
  // player at x 100, z 50 puts it at x 70, z 80; its height is left as it was.
  if (partner) {
    const PlayerRecord player = player_record(rdram);
    partner.pos().x() = player.pos_x() - kPartnerBeside;
    partner.pos().z() = player.pos_z() + kPartnerBeside;
  }
  return restart_follow_at_player(rdram, partner);
}

}  // namespace game
