/*
 * Spawns short-lived light effects at points given by the script, or at the partner's anchor
 * point, and controls how they end. Each kind keeps its instance address in its own guest word,
 * through which later calls reach it. Most of the natives finish in one call. The fade and the
 * countdown block instead, holding their counters in script scratch words, and signal their effect
 * when the time is up.
 */
#include "battle_partners/glow_flashes.h"

#include "battle_partners/glow_aura.h"
#include "data/battle_partners.h"
#include "game_data/effect_spawn.h"
#include "game_data/effects.h"

namespace game {

namespace partner5_flashes {

using namespace partner_overlay;

inline constexpr int32_t kShimmerKind = 8, kShimmerTime = 55;
inline constexpr float kShimmerScale = 1.3f;
inline constexpr int32_t kShortTime = 10, kLongTime = 60, kFadeTime = 30;
inline constexpr int32_t kShortLevel = 3, kLongLevel = 2, kFadeStartLevel = 3;
// Fade and hold are counted down together, not one after the other: the level settles after 10
// steps and stays for the rest of the 20.
inline constexpr int32_t kFadeFrames = 10, kFadeHold = 20, kLevelsPerEntry = 16;
inline constexpr int32_t kHeldEffectEnd = 5;
// The fade's scratch words besides the state: its end level and its two counters.
inline constexpr int32_t kLevelWord = 1, kHoldWord = 2, kFadeWord = 3;
inline constexpr int32_t kFrameWord = 0;  // of the held effect's countdown

// The flash's data block: its level.
struct FlashData : guest::Record<FlashData, 0x34> {
  using Record::Record;
  GUEST_FIELD(int32_t, level, 0x30);
};
// The held effect's data block: the word that tells it the hold is over.
struct HeldEffectData : guest::Record<HeldEffectData, 0x18> {
  using Record::Record;
  GUEST_FIELD(int32_t, stage, 0x14);
};

struct Where {
  float x, y, z;
};
// The initialisers of one declaration run from left to right, which keeps the script's order of x,
// y, z. As arguments of a single call the reads could happen in any order.
Where next_point(ScriptArgs& args) {
  const int32_t x = args.next_int(), y = args.next_int(), z = args.next_int();
  return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
}

// Only the latest flash is remembered: a new one overwrites the word, and an earlier flash can no
// longer be reached through it. The level is written only if the spawn gave an instance with a
// data block.
void spawn_flash(guest::Rdram rdram, Where at, int32_t time, int32_t level) {
  const EffectObject flash(rdram, effects::spawn_effect_58(rdram, 0, at.x, at.y, at.z, 1.0f, time));
  data::partner5_flash_effect(rdram) = flash.address();
  if (flash && flash.data() != 0)
    FlashData(rdram, flash.data()).level() = level;
}

// Without a flash this gives a record at address 0, which tests false, so callers must check it
// before writing.
FlashData flash_data(guest::Rdram rdram) {
  const EffectObject flash(rdram, data::partner5_flash_effect(rdram));
  return FlashData(rdram, flash ? flash.data() : 0);
}

}  // namespace partner5_flashes

int32_t battle_partner5_SpawnShimmer(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace partner5_flashes;
  ScriptArgs args(script);
  const Where at = next_point(args);
  data::partner5_shimmer_effect(rdram) =
      effects::spawn_radial_shimmer(rdram, kShimmerKind, at.x, at.y, at.z, kShimmerScale, kShimmerTime);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattlePartner5Section, 0x802384B0, battle_partner5_SpawnShimmer)

int32_t battle_partner5_DismissShimmer(guest::Rdram rdram, ScriptInstance, bool) {
  if (const EffectObject shimmer(rdram, data::partner5_shimmer_effect(rdram)); shimmer)
    shimmer.flags() |= kEffectEndRequest;
  // Forgetting the address makes a second dismissal harmless: it finds no instance and just
  // reports done.
  data::partner5_shimmer_effect(rdram) = 0;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattlePartner5Section, 0x80238570, battle_partner5_DismissShimmer)

int32_t battle_partner5_SpawnFlashShort(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace partner5_flashes;
  ScriptArgs args(script);
  spawn_flash(rdram, next_point(args), kShortTime, kShortLevel);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattlePartner5Section, 0x8023859C, battle_partner5_SpawnFlashShort)

int32_t battle_partner5_SpawnFlashLong(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace partner5_flashes;
  ScriptArgs args(script);
  spawn_flash(rdram, next_point(args), kLongTime, kLongLevel);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattlePartner5Section, 0x80238B3C, battle_partner5_SpawnFlashLong)

int32_t battle_partner5_FlashFadeStep(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace partner5_flashes;
  begin(script, isInitialCall);
  if (state(script) == 0) {
    ScriptArgs args(script);
    // The script passes the level index ahead of the point, so it has to be read first.
    const int32_t index = args.next_int();
    script.scratch(kHoldWord) = kFadeHold;
    script.scratch(kFadeWord) = kFadeFrames;
    spawn_flash(rdram, next_point(args), kFadeTime, kFadeStartLevel);
    // Sixteen successive indices share one four-byte entry: index 35 gives entry 2, at byte 8. The
    // end level is looked up once and kept for the later calls.
    script.scratch(kLevelWord) = static_cast<uint32_t>(guest::load<int32_t>(
        rdram, data::kPartner5FlashLevels + 4 * static_cast<guest::addr_t>(index / kLevelsPerEntry)));
    set_state(script, 1);
    return kScriptBlocked;
  }
  const int32_t c = static_cast<int32_t>(script.scratch(kFadeWord));
  const int32_t level = static_cast<int32_t>(script.scratch(kLevelWord));
  // This local does not hide the data namespace used below, because a name before :: is looked up
  // only among namespaces and types.
  const FlashData data = flash_data(rdram);
  // Blends from the start level to the end level as c falls from 10 to 0. With an end level of 13,
  // c = 10 gives 3, c = 5 gives (15 + 65) / 10 = 8 and c = 0 gives 13. At 0 the counter stays put,
  // so the end level is simply written again.
  if (data)
    data.level() = (kFadeStartLevel * c + (kFadeFrames - c) * level) / kFadeFrames;
  if (c > 0)
    script.scratch(kFadeWord) = static_cast<uint32_t>(c - 1);
  // Twenty calls block after the spawning one; the next finds 0 and asks the flash to end.
  const int32_t hold = static_cast<int32_t>(script.scratch(kHoldWord));
  if (hold > 0) {
    script.scratch(kHoldWord) = static_cast<uint32_t>(hold - 1);
    return kScriptBlocked;
  }
  if (const EffectObject flash(rdram, data::partner5_flash_effect(rdram)); flash)
    flash.flags() |= kEffectEndRequest;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattlePartner5Section, 0x80238C84, battle_partner5_FlashFadeStep)

int32_t battle_partner5_AnchoredEffectCountdown(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace partner5_flashes;
  if (isInitialCall) {
    ScriptArgs args(script);
    script.scratch(kFrameWord) = static_cast<uint32_t>(args.next_int());
    const Partner5Point at = partner5_anchor_point(rdram);
    // Passes the address of the guest word, not its value; the instance is read back from that
    // word when the countdown ends.
    effects::spawn_effect_3c(rdram, 0, at.x, at.y, at.z, 1.0f, data::partner5_anchored_effect.address);
  }
  // The first call counts too: a count of 3 blocks twice and finishes on the third call.
  const int32_t left = static_cast<int32_t>(script.scratch(kFrameWord));
  script.scratch(kFrameWord) = static_cast<uint32_t>(left - 1);
  // A count of 1 or less holds the effect for this frame alone: nothing waits for ever.
  if (left > 1)
    return kScriptBlocked;
  // The effect is told of the end through its data block, not by the end request flag used for the
  // other effects here.
  const EffectObject held(rdram, data::partner5_anchored_effect(rdram));
  if (held && held.data() != 0)
    HeldEffectData(rdram, held.data()).stage() = kHeldEffectEnd;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattlePartner5Section, 0x80238668, battle_partner5_AnchoredEffectCountdown)

}  // namespace game
