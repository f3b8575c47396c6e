// The dupleshade kit's small script functions: the skid to a stop and the jump to the
// floor of the own actor, the effect 0x6c instance's spawn, hide and end, the height
// adjustment for the target and the partner query.

#include <algorithm>

#include "battle_shared_1/dupleshade_kit.h"
#include "calls/audio_engine.h"
#include "calls/battle_actors.h"
#include "effect_overlays/shuttered_picture.h"
#include "game_data/actor_motion.h"
#include "game_data/battle_actor.h"
#include "game_data/effect_spawn.h"
#include "game_data/effects.h"
#include "game_data/player_stats.h"
#include "guest/arith.h"
#include "script_interpreter/native.h"

namespace game {

namespace dupleshade_kit_functions {

// Moves the own actor along the ground or through an arc, handles one effect instance for the
// script, and answers two small queries through script words and variables. The two movements work
// on the actor's motion record, whose pace, heading and, for the jump, vertical velocity and
// gravity must be set beforehand; they copy the result to the actor's position on each call and
// block until done. The effect functions share no stored state: the script keeps the address that
// the spawn returns and hands it to the hide and end functions.
constexpr float kDustSpeed = 4.0f;  // below it the skid raises step dust
constexpr int32_t kDustSteps = 0, kDustPrimed = 1, kLandingDust = 2;
constexpr double kSkidDivisor = 1.5;
constexpr float kStopSpeed = 1.0f;
constexpr float kFloor = 0.0f;
constexpr int32_t kLandingSound = 0x148;
constexpr int32_t kPart = 1;
constexpr float kEffectX = 106.0f, kEffectY = 144.0f, kEffectZ = 0.0f, kEffectValue = 1.0f;
constexpr int32_t kEffectLastsUntilEnded = 0;
constexpr float kOutOfSight = -1000.0f;
constexpr int32_t kHeightWord = 1, kReachWord = 3;
constexpr int32_t kReachMargin = 126;

// Both arguments are views on guest memory, so the assignments change the record behind the first
// one.
void copy_position(Vec3f to, Vec3f from) {
  to.x() = from.x(), to.y() = from.y(), to.z() = from.z();
}

// Goes from the effect object to its data part, so the address must be that of an instance that
// still exists.
Effect6cPart effect_data(guest::Rdram rdram, guest::addr_t effect) {
  return Effect6cPart(rdram, EffectObject(rdram, effect).data());
}

}  // namespace dupleshade_kit_functions

// Each call moves by the current pace and then divides it by 1.5. From pace 6 the moves are 6, 4,
// 2.67, 1.78 and 1.19; the fifth call leaves 0.79, which is below 1, and the skid ends.
int32_t SkidToStop(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool isInitialCall) {
  using namespace dupleshade_kit_functions;
  const BattleActor actor = call::actor_from_id(rdram, script.ownerActorId());
  const ActorMotion m = actor.motion();
  if (isInitialCall)
    copy_position(m.position(), actor.position());
  call::offset_xz_by_heading(rdram, m.position().address(), m.pace(), m.heading());
  const Vec3f at = m.position();
  // The dust is chosen from the pace just travelled, before the division: a pace of exactly 4
  // still gives kDustPrimed.
  call::emit_step_dust(rdram, m.pace() < kDustSpeed ? kDustSteps : kDustPrimed, at.x(), at.y(), at.z(), m.heading());
  m.pace() = static_cast<float>(static_cast<double>(m.pace()) / kSkidDivisor);
  copy_position(actor.position(), m.position());
  return m.pace() < kStopSpeed ? kScriptDoneGoOn : kScriptBlocked;
}

// With velocity 3, gravity 1 and a start at y 0, the calls reach 3, 5, 6, 6, 5, 3, 0 and -4. The
// eighth call lands, because touching 0 exactly does not count as below the floor.
int32_t ArcJumpToFloor(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool isInitialCall) {
  using namespace dupleshade_kit_functions;
  const BattleActor actor = call::actor_from_id(rdram, script.ownerActorId());
  const ActorMotion m = actor.motion();
  if (isInitialCall)
    script.scratch(0) = 0;
  // Scratch word 0 marks that the start position has been taken; copying it again on later calls
  // is not needed, as the motion record carries the path.
  if (script.scratch(0) == 0u) {
    copy_position(m.position(), actor.position());
    script.scratch(0) = 1;
  }
  // Kept from before gravity is applied: this call moves by the old velocity, and the reduced one
  // counts from the next call. A velocity of exactly 0 changes neither animation.
  const float velocity = m.vertical_velocity();
  if (velocity > 0.0f)
    call::change_actor_part_anim(rdram, script.ownerActorId(), kPart, m.rise_anim());
  if (m.vertical_velocity() < 0.0f)
    call::change_actor_part_anim(rdram, script.ownerActorId(), kPart, m.fall_anim());
  m.position().y() = m.position().y() + velocity;
  m.vertical_velocity() = velocity - m.gravity();
  call::offset_xz_by_heading(rdram, m.position().address(), m.pace(), m.heading());
  copy_position(actor.position(), m.position());
  if (!(actor.position().y() < kFloor))
    return kScriptBlocked;
  // Removes the overshoot of the last step from the actor; the motion record's own y keeps it, so
  // a later movement has to start from the actor's position.
  actor.position().y() = kFloor;
  call::emit_step_dust(rdram, kLandingDust, actor.position().x(), kFloor, actor.position().z(), actor.yaw());
  call::sound_start(rdram, kLandingSound);
  return kScriptDone;
}

int32_t SpawnEffect6C(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  using namespace dupleshade_kit_functions;
  const guest::addr_t effect =
      effects::spawn_effect_6c(rdram, 0, kEffectX, kEffectY, kEffectZ, kEffectValue, kEffectLastsUntilEnded);
  ScriptArgs args(script);
  // The guest address is handed out as a plain integer, and the hide and end functions cast it
  // back.
  args.next_var().set_int(static_cast<int32_t>(effect));
  return kScriptDoneGoOn;
}

int32_t HideEffect6C(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  using namespace dupleshade_kit_functions;
  ScriptArgs args(script);
  // Hiding only moves the instance far down; it still exists and has to be ended separately.
  effect_data(rdram, static_cast<guest::addr_t>(args.next_int())).y() = kOutOfSight;
  return kScriptDoneGoOn;
}

int32_t EndEffect6C(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  using namespace dupleshade_kit_functions;
  ScriptArgs args(script);
  const auto address = static_cast<guest::addr_t>(args.next_int());
  // Undoes a hide first, so the instance is back at its spawn height when the end is requested.
  effect_data(rdram, address).y() = kEffectY;
  const EffectObject effect(rdram, address);
  effect.flags() = effect.flags() | kEffectEndRequest;
  return kScriptDoneGoOn;
}

// Word 1 is both input and output, so a second call without reloading it shifts the height twice.
// Without a target, words 1 and 3 stay as they were.
int32_t AdjustForTargetHeight(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  using namespace dupleshade_kit_functions;
  const BattleActor actor = call::actor_from_id(rdram, script.ownerActorId());
  const BattleActor target = call::actor_from_id(rdram, actor.target_actor());
  // No actor under the target id: nothing to adjust for.
  if (target.address() == 0)
    return kScriptDoneGoOn;
  const uint8_t height = target.size_y();
  // Each shift drops its own remainder: a height of 30 gives 15 + 7 = 22, so y 10 becomes 32, or
  // -12 for an upside-down target.
  const int32_t half = height >> 1, quarter = height >> 2;
  const int32_t y = script.localWords(kHeightWord);
  script.localWords(kHeightWord) = (target.flags() & BattleActor::kUpsideDown) != 0
                                       ? guest::sub32(guest::sub32(y, half), quarter)
                                       : guest::add32(guest::add32(y, half), quarter);
  // The larger side counts: a target 40 wide and 30 tall gives 40 + 126 = 166.
  script.localWords(kReachWord) = std::max(target.size_y().get(), target.size_x().get()) + kReachMargin;
  return kScriptDoneGoOn;
}

// Writes two script variables in a fixed order, first the current partner's id and then that
// partner's level.
int32_t GetPartnerIdAndLevel(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const PlayerStatsRecord stats = player_stats(rdram);
  args.next_var().set_int(stats.current_partner());
  args.next_var().set_int(stats.partner_level(stats.current_partner()));
  return kScriptDoneGoOn;
}

}  // namespace game
