/*
 * Works out how likely each target is to be blown away, rolls for the targets one at a time and
 * carries a chosen actor off the right of the field. The first step fills a table of chances, one
 * per entry of the partner's target list, then levels them to their mean. The roll reads that
 * table at the partner's target cursor and overwrites the entry with a mark, so it relies on the
 * table having been filled. Each carry raises a shared counter at its start and lowers it at its
 * end, and the waiting step polls that counter until it is zero.
 */
#include <cstdio>

#include "battle_actors/actor_lookup.h"
#include "battle_partners/gust_move.h"
#include "battle_partners/move_chances.h"
#include "boot_core/trigonometry.h"
#include "calls/battle_actors.h"
#include "calls/battle_damage.h"
#include "calls/boot_core.h"

namespace game {

namespace partner7_targets {

using namespace partner_overlay;

inline constexpr int32_t kFullHealth = 100;
inline constexpr int32_t kMostChance = 100, kMostChanceUnderStatus = 150;
inline constexpr int32_t kRollRange = 99;
inline constexpr float kCarrySpeed = 5.5f, kCarryRise = 0.5f, kCarrySpin = 33.0f, kFieldEdge = 240.0f;
inline constexpr int32_t kWobbleStep = 6;
inline constexpr float kPi = 3.14159f;
inline constexpr int32_t kTargetWord = 1;  // the scratch word that keeps the carried actor

// The list index of position `i` of the partner's target order; -1 for an index the
// table has no entry for.
int32_t order_entry(BattleActor partner, int32_t i) {
  // The result indexes the chance table directly, so callers have to turn away -1 before using it.
  const int32_t j = partner.target_order(i);
  return j >= 0 && j < static_cast<int32_t>(data::partner7_target_chances.kCount) ? j : -1;
}

int32_t order_length(BattleActor partner) {
  // A negative count reads as an empty list and a count too large as a full one, which keeps the
  // loops inside the target list.
  const int32_t n = partner.target_count();
  return n < 0 ? 0 : n > BattleActor::kTargets ? BattleActor::kTargets : n;
}

struct Chance {
  int32_t value;
  bool counted;  // a target whose blueprint gives it a chance counts toward the mean
};

// The chance of one target: its blueprint's, raised the more it has lost of its health
// and by half again under a status.
Chance chance_of(BattleActor target, ActorPartRecord part) {
  const int32_t base = target.blueprint().blow_away_chance();
  if (base == 0)
    return {0, false};
  // Whole percent of health left, so the caller must have ruled out a maximum of 0. With 7 of 20
  // HP this is 35, and a base of 40 becomes 40 + 65 * 40 / 100 = 66.
  const int32_t health = target.hp() * kFullHealth / target.max_hp();
  int32_t v = base + (kFullHealth - health) * base / kFullHealth;
  if (v > kMostChance)
    v = kMostChance;
  // The cap of 100 comes before this step, so a status lifts 66 to 99 and a full 100 to 150.
  if (target.status_key() != 0) {
    v = v * 150 / 100;
    if (v > kMostChanceUnderStatus)
      v = kMostChanceUnderStatus;
  }
  // Comes last so that it overrides health and status. The target still counts toward the mean,
  // and its zero pulls the others down.
  if (kept_out_of_chance(target, part))
    v = 0;
  return {v, true};
}

struct TargetAt {
  BattleActor actor;
  ActorPartRecord part;
};
TargetAt target_at(guest::Rdram rdram, BattleActor partner, int32_t j) {
  const TargetEntry entry = partner.target(j);
  const BattleActor actor = call::actor_from_id(rdram, entry.actor());
  // The part lookup needs an actor, so without one the part is a record at address 0.
  if (!actor)
    return {actor, ActorPartRecord(rdram, 0)};
  return {actor, call::actor_part_by_index(rdram, actor, entry.part_index())};
}

}  // namespace partner7_targets

int32_t battle_partner7_ComputeTargetChances(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace partner7_targets;
  const BattleActor p = partner(rdram);
  const int32_t n = order_length(p);
  // A carry count left above zero would keep the waiting step blocked.
  data::partner7_carry_count(rdram) = 0;
  data::partner7_gust_running(rdram) = 0;
  // The marks go in by list index, while the passes below follow the target order. An entry the
  // order does not name keeps this mark.
  for (int32_t j = 0; j < n; ++j)
    data::partner7_target_chances(rdram, j) = kPartner7NoChance;
  int32_t sum = 0, counted = 0;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t j = order_entry(p, i);
    if (j < 0)
      continue;
    const TargetAt t = target_at(rdram, p, j);
    // A target without an actor or without health to measure has no chance and does not
    // count toward the mean.
    if (!t.actor || t.actor.max_hp() == 0) {
      std::fprintf(stderr, "[WARN] The gust's target 0x%03X %s: it gets no chance\n",
                   static_cast<unsigned>(p.target(j).actor()) & 0xFFFFu, t.actor ? "has no maximum HP" : "is no actor");
      data::partner7_target_chances(rdram, j) = kPartner7NoChance;
      continue;
    }
    const Chance c = chance_of(t.actor, t.part);
    if (c.counted)
      ++counted;
    data::partner7_target_chances(rdram, j) = c.value;
    sum += c.value;
  }
  // Chances of 66 and 50 with a third target kept out give 116 / 3 = 38. With nobody counted the
  // mean is 0 and the division is avoided.
  const int32_t mean = counted > 0 ? sum / counted : 0;
  script.localWords(0) = mean;
  // Every candidate carries the mean; the targets left out are marked.
  for (int32_t i = 0; i < n; ++i) {
    const int32_t j = order_entry(p, i);
    if (j < 0)
      continue;
    // Looked up again because the first pass stored numbers alone. The test for being kept out
    // comes first, so it also replaces a mark of no chance.
    const TargetAt t = target_at(rdram, p, j);
    if (t.actor && kept_out_of_chance(t.actor, t.part))
      data::partner7_target_chances(rdram, j) = kPartner7Excluded;
    else if (data::partner7_target_chances(rdram, j) != kPartner7NoChance)
      data::partner7_target_chances(rdram, j) = mean;
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattlePartner7Section, 0x80238D8C, battle_partner7_ComputeTargetChances)

int32_t battle_partner7_RollTargetHit(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace partner7_targets;
  const BattleActor p = partner(rdram);
  // The cursor is a position in the target order, not in the list, so it goes through the same
  // translation as in the passes above.
  const int32_t j = order_entry(p, p.target_cursor());
  if (j < 0) {
    script.localWords(0) = kPartner7NoChance;
    return kScriptDoneGoOn;
  }
  const int32_t chance = data::partner7_target_chances(rdram, j);
  // An entry that is already marked hands its mark to the script unchanged, and no roll is made
  // for it.
  script.localWords(0) = chance;
  if (chance != kPartner7Excluded && chance != kPartner7NoChance) {
    // The stored chance decides whether there is a roll at all. The odds come from the battle
    // record's action result, which the random number must stay below.
    if (call::random_number(rdram, kRollRange) < battle_record(rdram).action_result()) {
      data::partner7_target_chances(rdram, j) = kPartner7Excluded;  // hit: it is taken no more
      script.localWords(0) = p.target(j).actor();
    } else {
      // A miss is marked too, so a second roll on this entry returns the mark instead of trying
      // again.
      data::partner7_target_chances(rdram, j) = kPartner7NoChance;
      script.localWords(0) = 0;
    }
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattlePartner7Section, 0x8023906C, battle_partner7_RollTargetHit)

int32_t battle_partner7_BlowTargetAwayStep(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace partner7_targets;
  begin(script, isInitialCall);
  // The actor is resolved once and its address kept in scratch, so a later change of the script's
  // local does not redirect a carry under way.
  if (isInitialCall) {
    const BattleActor carried = call::actor_from_id(rdram, script.localWords(kPartner7CarriedLocal));
    script.scratch(kTargetWord) = carried.address();
  }
  const BattleActor a(rdram, script.scratch(kTargetWord));
  // Leaves before the carry count is raised, so the count stays balanced.
  if (!a)  // nothing to carry
    return kScriptDoneGoOn;
  const ActorMotion m = a.motion();
  // The first frame sets up the movement record without moving the actor. From here `move_time`
  // serves as the wobble's phase in degrees, not as a time.
  if (state(script) == 0) {
    m.position().set(a.position());
    m.move_time() = 0;
    m.pace() = kCarrySpeed;
    data::partner7_carry_count(rdram) += 1;
    battle_record(rdram).attack_flags() = 0;
    call::send_event_to_actor(rdram, a, kPartner7BlownAwayEvent);
    set_state(script, 1);
    a.position().set(m.position());
    return kScriptBlocked;
  }
  // At 5.5 a frame, an actor starting at x = 20 stands exactly on 240 after 40 steps and passes
  // the edge on the 41st.
  m.position().x() += m.pace();
  // Rising with a wobble whose phase turns 6 degrees a frame.
  const float wave = call::sine_radians(rdram, degrees_to_radians(static_cast<float>(m.move_time().get())));
  // A sine of a sine: the phase gives a wave from -1 to 1, which is then stretched to a full turn
  // either way. At 30 degrees the wave is 0.5 and the wobble is back near 0, so it swings several
  // times in one cycle of the phase.
  const float wobble = call::sine_radians(rdram, 2.0f * kPi * wave);
  m.position().y() = static_cast<float>(static_cast<double>(m.position().y()) + kCarryRise +
                                        data::partner7_wobble(rdram) * static_cast<double>(wobble));
  // Wrapping keeps the phase within the 16-bit field however long the carry lasts; a cycle takes
  // 60 frames.
  m.move_time() = static_cast<int16_t>(
      guest::trunc_w(call::wrap_angle_360(rdram, static_cast<float>(m.move_time().get() + kWobbleStep))));
  a.yaw() = call::wrap_angle_360(rdram, a.yaw() + kCarrySpin);
  // The last step is not copied to the actor, which keeps its previous place. Lowering the count
  // here is what lets the waiting step go on.
  if (m.position().x() > kFieldEdge) {
    data::partner7_carry_count(rdram) -= 1;
    return kScriptDoneGoOn;
  }
  a.position().set(m.position());
  return kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kBattlePartner7Section, 0x80239F84, battle_partner7_BlowTargetAwayStep)

int32_t battle_partner7_WaitFlagClear(guest::Rdram rdram, ScriptInstance, bool) {
  // With no carry begun the count is already zero and the script goes straight on.
  return data::partner7_carry_count(rdram) == 0 ? kScriptDoneGoOn : kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kBattlePartner7Section, 0x8023A19C, battle_partner7_WaitFlagClear)

int32_t battle_partner7_GetResultFlag(guest::Rdram rdram, ScriptInstance script, bool) {
  script.localWords(0) = data::partner7_gust_running(rdram);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattlePartner7Section, 0x8023A1B0, battle_partner7_GetResultFlag)

}  // namespace game
