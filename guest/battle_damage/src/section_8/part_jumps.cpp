/*
 * Moves a part of a battle actor through the air over several frames, for script commands that are
 * called again until they report they are done. The first call reads the arguments, keeps the
 * actor and part addresses in the script's scratch words, fills the part's movement record and
 * then falls through to its first frame. Later calls skip the set-up and rebuild the part view
 * from the scratch words. Two of the commands end on a countdown and snap to a goal, while the
 * third falls until it is below ground level.
 */
#include "battle_damage/part_jumps.h"

#include "battle_script_api/battle_script_args.h"
#include "movement_steps.h"

namespace game {

namespace part_jumps {

using namespace battle_moves;

// The part arguments, kept in the script; a null view when they name no part with a
// movement record, and the command then ends without touching anything.
ActorPartRecord take_part(ScriptInstance script, BattleScriptArgs& args) {
  // The part is looked up on the actor just read, so the two arguments must be taken in this
  // order.
  const BattleActor actor = args.next_actor();
  const ActorPartRecord part = args.next_part(actor);
  script.scratch(kActor) = actor.address();
  script.scratch(kSecond) = part.address();
  return part && part.motion_ptr() != 0 ? part : ActorPartRecord(script.rdram(), 0);
}

// The goal arguments: three integers, as floats.
struct GoalArgs {
  int32_t x, y, z;
  // Members initialise in declaration order, so x, y and z must stay declared in the order in
  // which the script passes them.
  explicit GoalArgs(BattleScriptArgs& args) : x(args.next_int()), y(args.next_int()), z(args.next_int()) {}
  void store(PartMotion m) const { m.goal().set(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)); }
};

// A frame of a timed part motion: the ballistic step, the part placed on the record, and
// at the end of the time on the goal, with landing dust when asked.
int32_t timed_frame(guest::Rdram rdram, ActorPartRecord part, bool dust) {
  const PartMotion m = part.motion();
  // The record's position is moved first and then copied to the part, so the record holds the true
  // state of the motion between frames.
  ballistic_step(rdram, m, PartOffset{});
  copy_to(part.own_position(), m.position());
  if (!count_down(m))
    return kScriptBlocked;
  if (dust)
    landing_dust(rdram, m.goal(), m.heading());
  // The summed frames need not meet the goal exactly, so the last one snaps to it. An arc of 10
  // frames climbing 20 under gravity 1 starts at 20/10 + 5 = 7 and has climbed 70 - 45 = 25 by
  // then.
  copy_to(part.own_position(), m.goal());
  return kScriptDone;
}

}  // namespace part_jumps

int32_t JumpPartArc(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace battle_moves;
  begin(script, isInitialCall);
  if (state(script) == 0) {
    BattleScriptArgs args(script);
    const ActorPartRecord part = part_jumps::take_part(script, args);
    const part_jumps::GoalArgs goal(args);
    const int32_t time = args.next_int();
    const int32_t dust = args.next_int();
    if (!part)
      return kScriptDoneGoOn;
    const PartMotion m = part.motion();
    goal.store(m);
    m.move_time() = static_cast<int16_t>(time);
    script.scratch(kThird) = static_cast<uint32_t>(dust);
    const Vec3f at = part.own_position();
    // With kGoOn the result needs no test: a move time still 0 after the set-up counts down to -1
    // in the frame below, which puts the part on the goal at once.
    arc_setup(rdram, m, at.x(), at.y(), at.z(), m.goal().y() - at.y(), ZeroTime::kGoOn);
    play_at(rdram, part.sounds().sounds(kJump), part.own_position());
    set_state(script, 1);
  }
  return part_jumps::timed_frame(rdram, moved_part(script), script.scratch(kThird) != 0);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8027A4E4, JumpPartArc)

int32_t DropPartToGoal(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace battle_moves;
  begin(script, isInitialCall);
  if (state(script) == 0) {
    BattleScriptArgs args(script);
    const ActorPartRecord part = part_jumps::take_part(script, args);
    const part_jumps::GoalArgs goal(args);
    const int32_t time = args.next_int();
    if (!part)
      return kScriptDoneGoOn;
    const PartMotion m = part.motion();
    goal.store(m);
    m.move_time() = static_cast<int16_t>(time);
    const Vec3f at = part.own_position();
    // For a fall of 50 in 10 frames the set-up finds gravity -5 / (-10 * 0.5) = 1 from rest; the
    // frames cover 45 and the final snap to the goal the rest.
    drop_setup(rdram, m, at.x(), at.y(), at.z());
    play_at(rdram, part.sounds().sounds(kJump), part.own_position());
    set_state(script, 1);
  }
  return part_jumps::timed_frame(rdram, moved_part(script), true);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8027A854, DropPartToGoal)

int32_t DropPartToGround(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace battle_moves;
  begin(script, isInitialCall);
  if (state(script) == 0) {
    BattleScriptArgs args(script);
    const ActorPartRecord part = part_jumps::take_part(script, args);
    if (!part)
      return kScriptDoneGoOn;
    // Only the position is set up; speed, heading, vertical velocity and gravity are used as the
    // record already holds them.
    copy_to(part.motion().position(), part.own_position());
    set_state(script, 1);
  }
  const ActorPartRecord part = moved_part(script);
  const PartMotion m = part.motion();
  ballistic_step(rdram, m, PartOffset{});
  copy_to(part.own_position(), m.position());
  // A height of exactly 0 still counts as airborne, so the fall ends on the first frame below it;
  // x and z stay where that frame left them.
  if (part.own_position().y() >= 0.0f)
    return kScriptBlocked;
  part.own_position().y() = 0.0f;
  landing_dust(rdram, part.own_position(), part.yaw());
  return kScriptDone;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8027AB5C, DropPartToGround)

}  // namespace game
