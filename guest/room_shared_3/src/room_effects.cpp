// The rooms' effect and screen functions.

#include "room_shared_3/room_effects.h"

#include <algorithm>

#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "calls/messages_items.h"
#include "game_data/effect_spawn.h"
#include "game_data/entities.h"
#include "game_data/npc_record.h"
#include "script_interpreter/native.h"

namespace game {

namespace room_effects {

// Room scripts call these functions as commands that put effects on the screen. The four spawners
// read a position from an entity or from the NPC with id -4, start one effect a fixed height above
// it and return kScriptDoneGoOn within the same call, keeping no state. FlashScreenOverlay works
// over many calls instead: it keeps the script blocked while it fades a grey overlay in, holds it
// and fades it out. Its phase, amount and hold count live in script scratch words, so its first
// call has to come with isInitialCall set.
constexpr int32_t kEffectsPartnerId = -4;
constexpr float kEffectHeight = 12.5f;
constexpr int32_t kWaveKind = 0, kWaveLasting = 0;
constexpr float kWaveScale = 0.7f;
constexpr int32_t kEntityShimmerKind = 4, kEntityShimmerFrames = 75;
constexpr int32_t kPartnerShimmerKind = 9, kPartnerShimmerFrames = 30;
constexpr float kShimmerScale = 1.0f;
constexpr float kSparkleHeight = 30.0f, kSparkleSize = 30.0f;
constexpr int32_t kFlashOverlay = 0, kFlashGrey = 208, kFrontOverlayType = 1;
constexpr int32_t kFullAmount = 255, kHoldCalls = 2;
constexpr int32_t kRising = 0, kHolding = 1, kFalling = 2;
constexpr int32_t kRiseStepLocal = 0, kFallStepLocal = 1;

}  // namespace room_effects

using namespace room_effects;

int32_t SpawnEnergyOrbWaveAtEntity(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const Entity entity = call::entity_lookup(rdram, args.next_int());
  // The script passes the entity index first and this variable second; it receives the spawned
  // instance as an integer.
  const ScriptVar instance = args.next_var();
  instance.set_int(static_cast<int32_t>(effects::spawn_energy_orb_wave(rdram, kWaveKind, entity.pos().x(),
                                                                       entity.pos().y() + kEffectHeight,
                                                                       entity.pos().z(), kWaveScale, kWaveLasting)));
  return kScriptDoneGoOn;
}

int32_t SpawnShimmerAtEntity(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const Entity entity = call::entity_lookup(rdram, args.next_int());
  effects::spawn_radial_shimmer(rdram, kEntityShimmerKind, entity.pos().x(), entity.pos().y() + kEffectHeight,
                                entity.pos().z(), kShimmerScale, kEntityShimmerFrames);
  return kScriptDoneGoOn;
}

int32_t SpawnShimmerAtPartner(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance, bool) {
  const NpcRecord partner = call::find_npc_by_id_or_null(rdram, kEffectsPartnerId);
  effects::spawn_radial_shimmer(rdram, kPartnerShimmerKind, partner.pos().x(), partner.pos().y() + kEffectHeight,
                                partner.pos().z(), kShimmerScale, kPartnerShimmerFrames);
  return kScriptDoneGoOn;
}

int32_t SpawnSparklesAtPartner(guest::Rdram rdram, const SparkleCopy& copy, ScriptInstance, bool) {
  const NpcRecord partner = call::find_npc_by_id_or_null(rdram, kEffectsPartnerId);
  // The type comes from the copy's own values, so rooms can differ in it while sharing this body.
  effects::spawn_sparkles(rdram, copy.sparkle_type, partner.pos().x(), partner.pos().y() + kSparkleHeight,
                          partner.pos().z(), kSparkleSize);
  return kScriptDoneGoOn;
}

int32_t FlashScreenOverlay(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool isInitialCall) {
  // The two steps are read once and kept in local words 0 and 1, replacing whatever the script had
  // there; later calls use those words, not the arguments.
  if (isInitialCall) {
    ScriptArgs args(script);
    script.localWords(kRiseStepLocal) = args.next_int();
    script.localWords(kFallStepLocal) = args.next_int();
    script.scratch(kFlashPhase) = static_cast<uint32_t>(kRising);
    script.scratch(kFlashAmount) = 0;
    call::screen_overlay_set_rgb(rdram, kFlashOverlay, kFlashGrey, kFlashGrey, kFlashGrey);
  }
  int32_t result = kScriptBlocked;
  const int32_t amount = static_cast<int32_t>(script.scratch(kFlashAmount).get());
  int32_t next = amount;
  switch (static_cast<int32_t>(script.scratch(kFlashPhase).get())) {
    case kRising:
      // With both steps at 100 the amount goes 100, 200, 255; the fourth call finds 255 and only
      // changes the phase. Two hold calls follow, then 155, 55, 0, and the tenth call finds 0 and
      // finishes. Steps have to be positive, as a step of 0 would leave the script blocked.
      if (amount == kFullAmount) {
        script.scratch(kFlashPhase) = static_cast<uint32_t>(kHolding);
        script.scratch(kFlashHold) = 0;
      }
      next = std::min(amount + script.localWords(kRiseStepLocal), kFullAmount);
      break;
    case kHolding:
      script.scratch(kFlashHold) += 1;
      if (static_cast<int32_t>(script.scratch(kFlashHold).get()) >= kHoldCalls)
        script.scratch(kFlashPhase) = static_cast<uint32_t>(kFalling);
      break;
    case kFalling:
      if (amount == 0)
        result = kScriptDone;
      next = std::max(amount - script.localWords(kFallStepLocal), 0);
      break;
    default:
      break;
  }
  // Stored and drawn on the finishing call too, so the overlay is left at 0.
  script.scratch(kFlashAmount) = static_cast<uint32_t>(next);
  call::screen_overlay_set_front(rdram, kFrontOverlayType, static_cast<float>(next));
  return result;
}

}  // namespace game
