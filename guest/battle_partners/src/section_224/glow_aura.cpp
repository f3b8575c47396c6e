/*
 * Keeps a glowing aura at a battle partner's anchor point and bobs the partner up and down, with a
 * separate pair of natives for tinting the models. One looping native does the aura work on each
 * call, reading shared guest words for spin, visibility, variant and running. The small setter
 * natives only change those words, so their effect shows at the loop's next pass. The loop's first
 * call resets all of them, so a setter has to run after it to count. Stopping clears the running
 * word and frees the effects at once.
 */
#include "battle_partners/glow_aura.h"

#include "boot_core/trigonometry.h"
#include "calls/boot_core.h"
#include "calls/effects_maps.h"
#include "calls/entities_models.h"
#include "game_data/effect_spawn.h"
#include "game_data/effects.h"
#include "game_data/models.h"

namespace game {

namespace partner5_aura {

using namespace partner_overlay;

inline constexpr float kAnchorLift = 12.0f, kBelowTheFloor = -1000.0f;
// A step of 15 degrees completes one bob in 24 calls.
inline constexpr int32_t kPhaseStep = 15;
inline constexpr double kBobHeight = 3.0;
// The mask covers two bits, and only 0x04 set with 0x10 clear means away; with both set the aura
// stays in view.
inline constexpr int32_t kAuraTime = 5;
// Battle flags 2 masked so: the partner is away, and its aura with it.
inline constexpr uint32_t kAwayMask = 0x14, kAway = 0x04;

// The aura's data block: the point it is drawn at.
struct AuraData : guest::Record<AuraData, 0x10> {
  using Record::Record;
  GUEST_SUBRECORD(Vec3f, position, 0x04);
};

guest::addr_t spawn_aura(guest::Rdram rdram, int32_t variant, float x, float y, float z) {
  return effects::spawn_effect_73(rdram, variant, x, y, z, 1.0f, kAuraTime, 0);
}

// Asks a shown variant's instance to end and forgets it.
void dismiss(guest::Rdram rdram, int32_t variant) {
  // The instance is asked to end, not freed here. Clearing the word makes the next show of this
  // variant spawn a new instance.
  const EffectObject effect(rdram, data::partner5_aura_effect(rdram, variant));
  if (!effect)
    return;
  effect.flags() |= kEffectEndRequest;
  data::partner5_aura_effect(rdram, variant) = 0;
}

// Keeps one variant alive at a time: spawns this one if its word is empty, dismisses the other,
// then moves this one. The variant must be 0 or 1, since 1 - variant picks the other.
void show(guest::Rdram rdram, int32_t variant, Partner5Point at) {
  if (data::partner5_aura_effect(rdram, variant) == 0)
    data::partner5_aura_effect(rdram, variant) = spawn_aura(rdram, variant, at.x, at.y, at.z);
  dismiss(rdram, 1 - variant);
  const EffectObject effect(rdram, data::partner5_aura_effect(rdram, variant));
  if (effect && effect.data() != 0)
    AuraData(rdram, effect.data()).position().set(at.x, at.y, at.z);
}

// Always reports done, so each setter native finishes in a single call.
int32_t set_word(guest::Rdram rdram, guest::Global<int32_t> word, int32_t value) {
  word(rdram) = value;
  return kScriptDoneGoOn;
}

}  // namespace partner5_aura

// Adds the partner's draw offsets, its extra height and a fixed lift to its position. As the bob
// is stored in the extra height, the aura rises and falls with the partner.
Partner5Point partner5_anchor_point(guest::Rdram rdram) {
  using namespace partner5_aura;
  const BattleActor p = partner(rdram);
  const Vec3f at = p.position();
  return {at.x() + static_cast<float>(p.draw_offset(0)),
          at.y() + static_cast<float>(p.draw_offset(1)) + static_cast<float>(p.extra_height()) + kAnchorLift,
          at.z() + static_cast<float>(p.draw_offset(2))};
}

int32_t battle_partner5_AuraEffectsLoop(guest::Rdram rdram, ScriptInstance, bool isInitialCall) {
  using namespace partner5_aura;
  const BattleActor p = partner(rdram);
  if (isInitialCall) {
    data::partner5_aura_spin(rdram) = 1;
    data::partner5_aura_phase(rdram) = 0;
    data::partner5_aura_visible(rdram) = 1;
    data::partner5_aura_variant(rdram) = 0;
    const Vec3f at = p.position();
    data::partner5_aura_effect(rdram, 0) = spawn_aura(rdram, 0, at.x(), at.y(), at.z());
    // The second variant starts out of sight. With variant 0 selected and visible, this same call
    // goes on to dismiss it through show.
    data::partner5_aura_effect(rdram, 1) = spawn_aura(rdram, 1, at.x(), kBelowTheFloor, at.z());
    data::partner5_aura_running(rdram) = 1;
  }
  // Tested before any effect is touched, so a stopped loop ends without reaching instances that
  // have been freed.
  if (data::partner5_aura_running(rdram) == 0)
    return kScriptDoneGoOn;
  // With the spin off the phase stands still, and the partner holds the height it had instead of
  // dropping back to rest.
  if (data::partner5_aura_spin(rdram) != 0)
    data::partner5_aura_phase(rdram) = static_cast<int32_t>(
        call::wrap_angle_360(rdram, static_cast<float>(data::partner5_aura_phase(rdram) + kPhaseStep)));
  const float sine =
      call::sine_radians(rdram, degrees_to_radians(static_cast<float>(data::partner5_aura_phase(rdram))));
  // The cast cuts towards zero, so the bob moves in whole units: at 30 degrees 3 * 0.5 = 1.5
  // becomes 1, and at 90 it is 3. It must be stored before the anchor point is read, or the aura
  // would lag one call behind.
  p.extra_height() = static_cast<int8_t>(kBobHeight * sine);
  Partner5Point at = partner5_anchor_point(rdram);
  // The aura of an absent partner is sunk below the floor rather than dismissed, so the same
  // instance comes back with it.
  if ((battle_record(rdram).flags2() & kAwayMask) == kAway)
    at.y = kBelowTheFloor;
  if (data::partner5_aura_visible(rdram) != 0) {
    const int32_t variant = data::partner5_aura_variant(rdram);
    // Any other variant leaves the effects as they are, neither moved nor dismissed, and keeps the
    // two-entry index in range.
    if (variant == 0 || variant == 1)
      show(rdram, variant, at);
  } else {
    dismiss(rdram, 0);
    dismiss(rdram, 1);
  }
  return kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kBattlePartner5Section, 0x80238000, battle_partner5_AuraEffectsLoop)

int32_t battle_partner5_StopAuraEffects(guest::Rdram rdram, ScriptInstance, bool) {
  // Clearing the word ends the loop at its next call. Unlike dismiss, this frees both instances
  // immediately, with no end request.
  data::partner5_aura_running(rdram) = 0;
  for (int32_t variant = 0; variant < 2; ++variant)
    if (const EffectObject effect(rdram, data::partner5_aura_effect(rdram, variant)); effect)
      call::free_effect_instance(rdram, effect);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattlePartner5Section, 0x80238370, battle_partner5_StopAuraEffects)

int32_t battle_partner5_StartAuraSpin(guest::Rdram rdram, ScriptInstance, bool) {
  return partner5_aura::set_word(rdram, data::partner5_aura_spin, 1);
}
GUEST_SCRIPT_NATIVE(kBattlePartner5Section, 0x802383C0, battle_partner5_StartAuraSpin)

int32_t battle_partner5_StopAuraSpin(guest::Rdram rdram, ScriptInstance, bool) {
  return partner5_aura::set_word(rdram, data::partner5_aura_spin, 0);
}
GUEST_SCRIPT_NATIVE(kBattlePartner5Section, 0x802383D4, battle_partner5_StopAuraSpin)

int32_t battle_partner5_ShowAura(guest::Rdram rdram, ScriptInstance, bool) {
  return partner5_aura::set_word(rdram, data::partner5_aura_visible, 1);
}
GUEST_SCRIPT_NATIVE(kBattlePartner5Section, 0x802383E4, battle_partner5_ShowAura)

int32_t battle_partner5_HideAura(guest::Rdram rdram, ScriptInstance, bool) {
  return partner5_aura::set_word(rdram, data::partner5_aura_visible, 0);
}
GUEST_SCRIPT_NATIVE(kBattlePartner5Section, 0x802383F8, battle_partner5_HideAura)

int32_t battle_partner5_SetAuraVariant(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  return partner5_aura::set_word(rdram, data::partner5_aura_variant, args.next_int());
}
GUEST_SCRIPT_NATIVE(kBattlePartner5Section, 0x80238408, battle_partner5_SetAuraVariant)

int32_t battle_partner5_EnableModelTint(guest::Rdram rdram, ScriptInstance, bool) {
  call::all_models_set_tint_mode(rdram, 1);
  guest::store<uint8_t>(rdram, data::current_model_byte(rdram), 1);
  // The blend starts at alpha 0; battle_partner5_SetModelTintAlpha then changes only that last
  // value and keeps the colour at zero.
  call::set_model_blend_color(rdram, 0, 0, 0, 0);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattlePartner5Section, 0x80238434, battle_partner5_EnableModelTint)

int32_t battle_partner5_SetModelTintAlpha(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  // Only the low eight bits count, so 255 is the highest alpha and 256 wraps to 0.
  call::set_model_blend_color(rdram, 0, 0, 0, static_cast<uint8_t>(args.next_int() & 0xFF));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattlePartner5Section, 0x80238478, battle_partner5_SetModelTintAlpha)

}  // namespace game
