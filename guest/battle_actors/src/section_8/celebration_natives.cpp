/*
 * Gives battle scripts their steps for presenting the reward after a win. The natives exchange
 * data with the script through its local words: the count and digit entries are written there,
 * while the marking natives read entity indexes that the script must have stored beforehand. Only
 * the wait for the signal can hold the script back; the others do their work and let it go on at
 * once.
 */
#include "battle_actors/celebration_natives.h"

#include "calls/entities_models.h"
#include "calls/script_api.h"
#include "entities_models/entity_models.h"
#include "game_data/battle_record.h"
#include "game_data/effect_spawn.h"
#include "script_api/virtual_entities.h"

namespace game {

namespace celebration_natives {

// The confetti of a won battle: variant, position, scale and duration.
constexpr int32_t kConfettiVariant = 3, kConfettiDuration = 120;
constexpr float kConfettiX = 0.0f, kConfettiY = 100.0f, kConfettiZ = 0.0f, kConfettiScale = 1.0f;

int32_t digit_entry(guest::Rdram rdram, int32_t index) { return data::btl_reward_digit_table(rdram, index); }

// The entity model of the script-created entity a local word names gets the mark; an
// index that names no entity, or an entity without a model, changes nothing.
void mark_reward_model(guest::Rdram rdram, int32_t entity) {
  const VirtualEntityRecord record = call::virtual_entity_slot_record(rdram, entity);
  if (record.is_null())
    return;
  const EntityModel model = call::entity_model_lookup(rdram, record.modelId());
  if (model.is_null())
    return;
  // Flags outside the kept set are dropped before the mark is added. Marking the same model twice
  // gives the same result as marking it once.
  model.flags() = (model.flags() & kRewardModelKeptFlags) | kRewardModelMark;
}

}  // namespace celebration_natives

int32_t GetRewardCount(guest::Rdram rdram, ScriptInstance script, bool) {
  script.localWords(kRewardCountLocal) = battle_record(rdram).reward_count().get();
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8025DEB0, GetRewardCount)

// A digit below 0 (only a negative count has one) is shown as a blank rather than read
// from before the table.
int32_t GetRewardDigits(guest::Rdram rdram, ScriptInstance script, bool) {
  using celebration_natives::digit_entry;
  // The count is split into three digits, 205 into 2, 0 and 5. The hundreds are not reduced to one
  // digit, so the count has to stay below 1000 for them to be a digit.
  const int32_t n = battle_record(rdram).reward_count();
  const int8_t hundreds = static_cast<int8_t>(n / 100);
  const int8_t tens = static_cast<int8_t>((n % 100) / 10);
  const int8_t units = static_cast<int8_t>(n % 10);
  const bool hundreds_shown = hundreds >= 1;
  script.localWords(kRewardDigitLocals) = digit_entry(rdram, hundreds_shown ? hundreds : kRewardDigitBlank);
  // A zero in the tens is blank only when no hundreds stand before it: 7 gives blank, blank, 7,
  // while 105 gives 1, 0, 5. The units show their zero, so a count of 0 appears as a single 0.
  script.localWords(kRewardDigitLocals + 1) =
      digit_entry(rdram, tens < 1 && !hundreds_shown ? kRewardDigitBlank : tens);
  script.localWords(kRewardDigitLocals + 2) = digit_entry(rdram, units < 0 ? kRewardDigitBlank : units);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8025DEC4, GetRewardDigits)

int32_t WaitForCelebrationSignal(guest::Rdram rdram, ScriptInstance, bool) {
  // The signal is only read here, not cleared. Once it is nonzero, further waits pass at once
  // until something sets it back to 0.
  return data::btl_celebration_signal(rdram) != 0 ? kScriptDoneGoOn : kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8025E030, WaitForCelebrationSignal)

int32_t MarkRewardModels(guest::Rdram rdram, ScriptInstance script, bool) {
  // The indexes stand in consecutive local words. Each is handled by itself, so one without an
  // entity or model does not keep the rest from being marked.
  for (int32_t i = 0; i < kRewardModels; ++i)
    celebration_natives::mark_reward_model(rdram, script.localWords(kRewardModelLocals + i));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8025E044, MarkRewardModels)

int32_t MarkRewardModel(guest::Rdram rdram, ScriptInstance script, bool) {
  // Takes the last of the words that MarkRewardModels walks, so both natives depend on the same
  // layout of the script's locals.
  celebration_natives::mark_reward_model(rdram, script.localWords(kRewardModelLocals + kRewardModels - 1));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8025E108, MarkRewardModel)

int32_t SpawnCelebrationConfetti(guest::Rdram rdram, ScriptInstance, bool) {
  using namespace celebration_natives;
  effects::spawn_confetti(rdram, kConfettiVariant, kConfettiX, kConfettiY, kConfettiZ, kConfettiScale,
                          kConfettiDuration);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8025E14C, SpawnCelebrationConfetti)

}  // namespace game
