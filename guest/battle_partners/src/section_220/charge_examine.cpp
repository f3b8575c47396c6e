/*
 * Gives a battle script one-pass steps for a partner: rolling whether an attack repeats, choosing
 * the text and view point for the examined target, and building up, reading and spending a charge.
 * Results go back through the script's local words. The charge lives in three places: a byte on
 * the partner, a held flag in the battle record, and a note of whether a charge existed before the
 * latest addition. Adding writes all three, taking or clearing resets only the first two, and the
 * message choice reads the third, so it belongs after an addition.
 */
#include "battle_partners/charge_examine.h"

#include "battle_actors/actor_lookup.h"
#include "battle_actors/actor_update.h"
#include "calls/battle_actors.h"
#include "calls/battle_script_api.h"
#include "calls/boot_core.h"
#include "data/battle_actors.h"
#include "game_data/effect_spawn.h"
#include "game_data/effects.h"
#include "guest/arith.h"

namespace game {

namespace partner1_charge {

using namespace partner_overlay;

inline constexpr int32_t kRepeatHit = 99, kRepeatMiss = 0;
inline constexpr int32_t kChargeStep = 2;
inline constexpr int32_t kChargeFoundMessage = 37, kChargeNewMessage = 36;
inline constexpr float kPanelX = 206.0f, kPanelY = 144.0f, kPanelScale = 1.0f;
inline constexpr uint32_t kPanelHeightWord = 0x08;
inline constexpr float kChargeEffectScale = 1.0f;
inline constexpr int32_t kChargeEffectTime = 60;
inline constexpr int32_t kEnergyKind = 6, kEnergyTime = 45;
inline constexpr int32_t kViewDistanceBase = 76;

// The charge byte read as the signed byte the overlay takes it for.
int32_t charge(BattleActor partner) { return static_cast<int8_t>(partner.boost_mark()); }
// Only the low eight bits are kept and charge() reads them back signed, so 200 would return as
// -56. Adding a charge caps the value before it gets here.
void set_charge(BattleActor partner, int32_t value) { partner.boost_mark() = static_cast<uint8_t>(value); }

// Both ends of the range count, so the charging moves must keep consecutive numbers.
bool charging_move(guest::Rdram rdram) {
  const int16_t move = battle_record(rdram).selected_move();
  return move >= kPartner1FirstChargingMove && move <= kPartner1LastChargingMove;
}

// Clears one bit and leaves the other battle flags as they were.
void drop_charge_flag(guest::Rdram rdram) {
  const BattleRecord battle = battle_record(rdram);
  battle.flags1() = battle.flags1() & ~kBattleChargeHeld;
}

// The partner's chosen target, a null view when there is none.
BattleActor chosen_target_of(guest::Rdram rdram, BattleActor actor) {
  // The actor is tested before its target id is read, so callers may pass a null view and need
  // only test the result.
  if (!actor)
    return BattleActor(rdram, 0);
  return call::actor_from_id(rdram, actor.target_actor());
}

// x + h × s truncated, h an integer and s a float, as the overlay works it out.
int32_t add_scaled(int32_t x, int32_t h, float s) {
  // With x = 100, h = 7 and s = 0.5 the sum 103.5 becomes 103.
  return guest::trunc_w(static_cast<float>(x) + static_cast<float>(h) * s);
}

}  // namespace partner1_charge

// Each call shrinks the stored chance by the target's percentage and rolls against the result, so
// long runs grow unlikely. Starting at 100 with a target of 80, the chances are 80, 64, then 51.
// The stored value must be loaded before the first roll, since it carries over from call to call.
int32_t battle_partner1_RollRepeatChance(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace partner1_charge;
  // The target comes from the script's owner here, while the examine steps below ask the partner.
  const BattleActor target = chosen_target_of(rdram, call::actor_from_id(rdram, script.ownerActorId()));
  // Without a target there is nothing to repeat the attack on.
  if (!target || target.blueprint_ptr() == 0) {
    script.localWords(0) = kRepeatMiss;
    return kScriptDoneGoOn;
  }
  script.localWords(0) = kRepeatHit;
  // The product is formed in 64 bits and cut to 32 before the division, so a huge value wraps
  // instead of overflowing a signed multiplication, which C++ leaves undefined.
  const int64_t kept = static_cast<int64_t>(data::partner1_repeat_chance(rdram)) * target.blueprint().repeat_chance();
  const int32_t chance = static_cast<int32_t>(kept) / 100;
  data::partner1_repeat_chance(rdram) = chance;
  // A roll equal to the chance still repeats: at 64, a roll of 64 goes on and 65 stops.
  if (chance < call::random_number(rdram, 100))
    script.localWords(0) = kRepeatMiss;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattlePartner1Section, 0x802380E4, battle_partner1_RollRepeatChance)

int32_t battle_partner1_GetExamineMessage(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace partner1_charge;
  const BattleActor target = chosen_target_of(rdram, partner(rdram));
  // Without a target local word 0 keeps its old value and no type is recorded as seen.
  if (!target)
    return kScriptDoneGoOn;
  const int32_t type = target.type();
  uint32_t message = data::actor_examine_messages(rdram, type);
  // Entry 0 doubles as the fallback text for types that have none of their own.
  if (message == 0)
    message = data::actor_examine_messages(rdram, 0);
  script.localWords(0) = static_cast<int32_t>(message);
  // The target's real type is recorded, even when the fallback text was used.
  call::record_actor_type_seen(rdram, type);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattlePartner1Section, 0x80238B60, battle_partner1_GetExamineMessage)

int32_t battle_partner1_GetTargetViewPoint(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace partner1_charge;
  const BattleActor target = chosen_target_of(rdram, partner(rdram));
  if (!target)
    return kScriptDoneGoOn;
  // Words 0 and 1 are adjusted in place and the distance goes to word 3, so a second call on the
  // same words would shift them again. With h = 48, s = 1 and y = 100, y rises by 16 and 12 to
  // 128, or falls to 72 for an upside-down target.
  const int32_t h = target.size_y();
  const float s = target.size_factor();
  const int32_t sign = (target.flags() & BattleActor::kUpsideDown) != 0 ? -1 : 1;
  int32_t y = script.localWords(1);
  // Each step truncates by itself, so the two must not be merged. From y = 0 with h = 21 and s =
  // 0.5, 3.5 becomes 3 and then 5.5 becomes 5, where one step of 12 would give 6.
  y = add_scaled(y, sign * (h / 3), s);
  y = add_scaled(y, sign * (h / 4), s);
  // This shift ignores the sign above: it lowers y whichever way up the target is.
  if ((target.flags() & BattleActor::kHalfHeightAnchors) != 0)
    y = add_scaled(y, -(h / 2), s);
  const int32_t across = guest::trunc_w(static_cast<float>(h) * s);
  // The larger of scaled height and width sets the distance: 48 against 32 gives 48 + 76 = 124.
  int32_t distance = (across > target.size_x() ? across : static_cast<int32_t>(target.size_x())) + kViewDistanceBase;
  // The table has four bytes for each type. The first three are signed shifts for word 0, y and
  // the distance.
  const guest::addr_t shift = data::kActorShadowOffsets + 4u * static_cast<guest::addr_t>(target.type());
  script.localWords(0) = script.localWords(0) + guest::load<int8_t>(rdram, shift + 0);
  y += guest::load<int8_t>(rdram, shift + 1);
  distance += guest::load<int8_t>(rdram, shift + 2);
  script.localWords(1) = y;
  script.localWords(3) = distance;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattlePartner1Section, 0x80238BCC, battle_partner1_GetTargetViewPoint)

int32_t battle_partner1_OpenPanelEffect(guest::Rdram rdram, ScriptInstance, bool) {
  using namespace partner1_charge;
  // The address is stored for the closing step, which has no other way to find the panel. There is
  // room for one, so a panel should be closed before another is opened.
  data::partner1_panel_effect(rdram) = effects::spawn_effect_6c(rdram, 0, kPanelX, kPanelY, 0.0f, kPanelScale, 0);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattlePartner1Section, 0x80238E04, battle_partner1_OpenPanelEffect)

int32_t battle_partner1_ClosePanelEffect(guest::Rdram rdram, ScriptInstance, bool) {
  using namespace partner1_charge;
  // A close without an open has no panel to end.
  const EffectObject panel(rdram, data::partner1_panel_effect(rdram));
  if (!panel)
    return kScriptDoneGoOn;
  // The effect may have no data block, so the height is written only when there is one. The end
  // request below does not depend on it.
  if (panel.data() != 0)
    guest::store<float>(rdram, panel.data() + kPanelHeightWord, kPanelY);
  // This only asks the effect to end, and the bit is added so that its other flags survive.
  panel.flags() = panel.flags() | kEffectEndRequest;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattlePartner1Section, 0x80238E48, battle_partner1_ClosePanelEffect)

int32_t battle_partner1_IsChargeFull(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace partner1_charge;
  // Both conditions must hold, so a full charge still reports 0 when the selected move is not a
  // charging one.
  script.localWords(0) = charging_move(rdram) && charge(partner(rdram)) >= kPartner1ChargeMax ? 1 : 0;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattlePartner1Section, 0x80238E74, battle_partner1_IsChargeFull)

int32_t battle_partner1_AddCharge(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace partner1_charge;
  ScriptArgs args(script);
  const int32_t x = args.next_int(), y = args.next_int(), z = args.next_int();
  const BattleActor p = partner(rdram);
  // This has to be noted before the charge is raised, or every charging move would look like a
  // repeat.
  data::partner1_charge_was_held(rdram) = charge(p) > 0 ? 1 : 0;
  int32_t variant = 0;
  if (charging_move(rdram)) {
    const int32_t raised = charge(p) + kChargeStep;
    // The sum is capped at the maximum, so one step short of two still ends exactly there.
    set_charge(p, raised > kPartner1ChargeMax ? kPartner1ChargeMax : raised);
    variant = 1;
  }
  // Other moves leave the charge alone, yet they still show the effect as variant 0 and set the
  // held flag below.
  effects::spawn_effect_56(rdram, variant, static_cast<float>(x), static_cast<float>(y), static_cast<float>(z),
                           kChargeEffectScale, kChargeEffectTime);
  const BattleRecord battle = battle_record(rdram);
  battle.flags1() = battle.flags1() | kBattleChargeHeld;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattlePartner1Section, 0x80238EDC, battle_partner1_AddCharge)

int32_t battle_partner1_ClearCharge(guest::Rdram rdram, ScriptInstance, bool) {
  using namespace partner1_charge;
  // Byte and flag are cleared together, so neither outlives the other.
  set_charge(partner(rdram), 0);
  drop_charge_flag(rdram);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattlePartner1Section, 0x8023903C, battle_partner1_ClearCharge)

int32_t battle_partner1_TakeCharge(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace partner1_charge;
  const BattleActor p = partner(rdram);
  // A charge without the held flag is stale and is dropped before the read. A byte of 4 therefore
  // gives the script 4 with the flag and 0 without it, and both are cleared afterwards.
  if ((battle_record(rdram).flags1() & kBattleChargeHeld) == 0)
    set_charge(p, 0);
  script.localWords(0) = charge(p);
  set_charge(p, 0);
  drop_charge_flag(rdram);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattlePartner1Section, 0x80239068, battle_partner1_TakeCharge)

int32_t battle_partner1_GetCharge(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace partner1_charge;
  // This only looks: the charge stays, and the held flag is not checked as it is when taking.
  script.localWords(0) = charge(partner(rdram));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattlePartner1Section, 0x802390B0, battle_partner1_GetCharge)

int32_t battle_partner1_SpawnEnergyEffect(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace partner1_charge;
  ScriptArgs args(script);
  // Separate declarations fix the reading order. As arguments of one call, these reads could
  // happen in any order.
  const int32_t x = args.next_int(), y = args.next_int(), z = args.next_int();
  const float scale = args.next_float();
  effects::spawn_energy_in_out(rdram, kEnergyKind, static_cast<float>(x), static_cast<float>(y), static_cast<float>(z),
                               scale, kEnergyTime);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattlePartner1Section, 0x802390C8, battle_partner1_SpawnEnergyEffect)

int32_t battle_partner1_GetChargeMessage(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace partner1_charge;
  script.localWords(0) = data::partner1_charge_was_held(rdram) != 0 ? kChargeFoundMessage : kChargeNewMessage;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattlePartner1Section, 0x80239190, battle_partner1_GetChargeMessage)

}  // namespace game
