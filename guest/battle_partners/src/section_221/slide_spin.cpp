/*
 * Slides a partner to a stop, spins the targets it passes, averages a status chance over its
 * targets and turns a meter value into a power. The slide and the average are plain functions with
 * thin script wrappers, so other partners' code can call them too. The target walks share one
 * lookup that joins a list entry to its actor and part. The slide and the spin return blocked
 * until they finish; the other steps answer at once through local words.
 */
#include "battle_partners/slide_spin.h"

#include "battle_actors/actor_lookup.h"
#include "battle_actors/step_dust.h"
#include "battle_partners/move_chances.h"
#include "calls/battle_actors.h"
#include "calls/boot_core.h"

namespace game {

namespace partner2_slide {

using namespace partner_overlay;

inline constexpr float kFastSlide = 4.0f, kStopped = 1.0f;
inline constexpr double kBraking = 1.5;
inline constexpr int32_t kDustEveryFourth = 0, kDustRestart = 1;
inline constexpr float kSpinStep = 33.0f;
inline constexpr int32_t kSpinDoneWord = 0;  // the partner's variable that ends the spin
inline constexpr uint32_t kStatusKeyTaken = 4;

struct OrderedTarget {
  TargetEntry entry;
  BattleActor actor;
  ActorPartRecord part;
};

// A missing actor gives a null part without a lookup, so callers test the actor first and skip the
// entry.
OrderedTarget target_entry(guest::Rdram rdram, TargetEntry entry) {
  const BattleActor actor = call::actor_from_id(rdram, entry.actor());
  const ActorPartRecord part =
      actor ? call::actor_part_by_index(rdram, actor, entry.part_index()) : ActorPartRecord(rdram, 0);
  return {entry, actor, part};
}

// A part counts in a move's chances (and in the spin) when it exists and is not left out.
bool part_counts(ActorPartRecord part) { return part && (part.flags3() & kPartOutOfChance) == 0; }

}  // namespace partner2_slide

// The pace is divided by 1.5 on each pass, and the slide ends once it is under 1. From 9 it runs
// 6, 4, 2.67, 1.78, 1.19 and 0.79, so it stops on the sixth pass. Pace and heading must be set
// beforehand.
int32_t partner_braking_slide_step(guest::Rdram rdram, bool isInitialCall) {
  using namespace partner2_slide;
  const BattleActor p = partner(rdram);
  const ActorMotion m = p.motion();
  if (isInitialCall) {
    const Vec3f at = p.position();
    m.position().set(at.x(), at.y(), at.z());
  }
  call::offset_xz_by_heading(rdram, m.position().address(), m.pace(), m.heading());
  // The dust is chosen by the pace before braking, and exactly 4 still counts as fast.
  call::emit_step_dust(rdram, m.pace() < kFastSlide ? kDustEveryFourth : kDustRestart, m.position().x(),
                       m.position().y(), m.position().z(), m.heading());
  m.pace() = static_cast<float>(static_cast<double>(m.pace()) / kBraking);
  p.position().set(m.position().x(), m.position().y(), m.position().z());
  return m.pace() < kStopped ? kScriptDoneGoOn : kScriptBlocked;
}

int32_t average_target_status_chance(guest::Rdram rdram, uint32_t status_key) {
  using namespace partner2_slide;
  const BattleActor p = partner(rdram);
  int32_t sum = 0, counted = 0;
  // The list's fixed size bounds the loop as well, so a larger count cannot read past it.
  for (int32_t i = 0; i < p.target_count() && i < BattleActor::kTargets; ++i) {
    const OrderedTarget t = target_entry(rdram, p.target(i));
    if (!t.actor)
      continue;
    // An actor without a status table takes no status.
    const guest::addr_t statuses = t.actor.status_table();
    int32_t chance = statuses != 0 ? static_cast<int32_t>(call::table_lookup_or_key2(rdram, statuses, status_key)) : 0;
    if (t.actor.transparency_key() == kTransparentStatus || !part_counts(t.part))
      chance = 0;
    // Zero chances are left out of the average as well as the sum: 80, 0 and 50 give 130 / 2 = 65,
    // not 43.
    if (chance > 0) {
      sum += chance;
      ++counted;
    }
  }
  // With nobody counted the answer is 0, which also avoids dividing by zero.
  return counted > 0 ? sum / counted : 0;
}

int32_t battle_partner2_SlideStep(guest::Rdram rdram, ScriptInstance, bool isInitialCall) {
  return partner_braking_slide_step(rdram, isInitialCall);
}
GUEST_SCRIPT_NATIVE(kBattlePartner2Section, 0x80238000, battle_partner2_SlideStep)

int32_t battle_partner2_SpinTargetsStep(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace partner2_slide;
  const BattleActor p = partner(rdram);
  if (isInitialCall) {
    set_state(script, 0);
    p.target_cursor() = 0;
  }
  // The count is read again on every pass: a target may leave the list meanwhile.
  for (int32_t i = 0; i < p.target_count() && i < BattleActor::kTargets; ++i) {
    const OrderedTarget t = target_entry(rdram, p.target(p.target_order(i)));
    // Stricter than the average above: here any transparency key other than zero leaves the target
    // out.
    if (!t.actor || t.actor.transparency_key() != 0 || !part_counts(t.part))
      continue;
    // A target turns only while the partner is to the right of its point; otherwise it faces 0.
    // Wrapping keeps the angle in one turn, so 350 + 33 becomes 23.
    if (p.position().x() > static_cast<float>(t.entry.point(0)))
      t.actor.yaw() = t.actor.yaw() + kSpinStep;
    else
      t.actor.yaw() = 0.0f;
    t.actor.yaw() = call::wrap_angle_360(rdram, t.actor.yaw());
  }
  // The spin has no end of its own and goes on until this variable is set to something other than
  // zero.
  if (p.variables(kSpinDoneWord) == 0)
    return kScriptBlocked;
  // Every listed actor is turned back, including those the spin skipped.
  for (int32_t i = 0; i < p.target_count() && i < BattleActor::kTargets; ++i) {
    const BattleActor actor = call::actor_from_id(rdram, p.target(p.target_order(i)).actor());
    if (actor)
      actor.yaw() = 0.0f;
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattlePartner2Section, 0x80238114, battle_partner2_SpinTargetsStep)

int32_t battle_partner2_AverageTargetChance(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace partner2_slide;
  script.localWords(0) = average_target_status_chance(rdram, kStatusKeyTaken);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattlePartner2Section, 0x80238298, battle_partner2_AverageTargetChance)

int32_t battle_partner2_PowerFromMeter(guest::Rdram, ScriptInstance script, bool) {
  // {lowest meter value, band, power}, highest first.
  static constexpr struct { int32_t from, band, power; } kBands[] = {{100, 4, 6}, {81, 3, 5}, {61, 2, 4}, {36, 1, 3}};
  const int32_t v = script.localWords(0);
  int32_t band = 0, power = 1;
  // The first row reached wins, so the descending order matters: 70 fails 100 and 81 and stops at
  // 61 with band 2, power 4. Anything below 36 keeps band 0, power 1.
  for (const auto& b : kBands) {
    if (v >= b.from) {
      band = b.band;
      power = b.power;
      break;
    }
  }
  script.localWords(14) = band;
  script.localWords(15) = power;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattlePartner2Section, 0x802383C0, battle_partner2_PowerFromMeter)

}  // namespace game
