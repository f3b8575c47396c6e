// Room mac_00's topic table, owner encounter value, HP drop and depth-masked model.

#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/player_data.h"
#include "calls/script_interpreter.h"
#include "game_data/display_list.h"
#include "game_data/encounter_records.h"
#include "game_data/models.h"
#include "game_data/player_stats.h"
#include "room_unique_1/mac_00.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {

namespace mac_00_room {

// Chooses the room's talk topics from a table in guest data and adds a few one-shot effects on the
// owner's encounter, the player's HP and the drawing of model 214. Topic rows hold words that name
// variables, not values, so their state is read through get and written with evt_store_int.
// Unlocking by progress has to come before a pick, which passes over locked rows. A pick marks its
// row as told, and the reset opens a new cycle.
constexpr int32_t kProgress = ScriptArgWord::variable(VarSpace::SaveBytes, 0).word;
constexpr int32_t kEncounterValueIndex = ScriptArgWord::variable(VarSpace::SaveBytes, 28).word;
constexpr int32_t kMaskedModel = 214;

int32_t get(guest::Rdram rdram, ScriptInstance script, int32_t word) {
  return call::evt_resolve_int(rdram, script, word);
}

}  // namespace mac_00_room

int32_t mac_00_ResolveColliderArgument(guest::Rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  args.next_int();
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kMac00Section, 0x802405EC, mac_00_ResolveColliderArgument)

int32_t mac_00_DoNothing(guest::Rdram, ScriptInstance, bool) { return kScriptDoneGoOn; }
GUEST_SCRIPT_NATIVE(kMac00Section, 0x80240624, mac_00_DoNothing)

int32_t mac_00_ResetTopicCycle(guest::Rdram rdram, ScriptInstance script, bool) {
  // Clears just the per-cycle mark. The told-once mark stays, so these topics come back through
  // PickTopic's random choice and not as fresh ones.
  for (int32_t row = 0; row < kMac00Topics; ++row)
    call::evt_store_int(rdram, script, mac_00_topic(rdram, row).told_in_cycle_var(), 0);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kMac00Section, 0x80241DA0, mac_00_ResetTopicCycle)

int32_t mac_00_UnlockTopicsByProgress(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace mac_00_room;
  for (int32_t row = 0; row < kMac00Topics; ++row) {
    const Mac00Topic topic = mac_00_topic(rdram, row);
    const int32_t progress = get(rdram, script, kProgress);
    // Both outcomes are stored, so a row locks again if progress falls. Reaching the threshold
    // exactly is enough to unlock it.
    call::evt_store_int(rdram, script, topic.unlocked_var(), progress >= topic.threshold() ? 1 : 0);
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kMac00Section, 0x80241E04, mac_00_UnlockTopicsByProgress)

int32_t mac_00_PickTopic(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace mac_00_room;
  int32_t taken = -1, untold = 0;
  for (int32_t row = 0; row < kMac00Topics && taken < 0; ++row) {
    const Mac00Topic topic = mac_00_topic(rdram, row);
    if (get(rdram, script, topic.unlocked_var()) == 0)
      continue;
    if (get(rdram, script, topic.told_once_var()) == 0)
      taken = row;
    else if (get(rdram, script, topic.told_in_cycle_var()) == 0)
      ++untold;
  }
  // Recorded before the fallback gives taken a row of its own; otherwise a repeated topic would be
  // reported as fresh.
  const int32_t fresh = taken >= 0 ? 1 : 0;
  if (taken < 0) {
    // Row 0 is the result when no unlocked row is left in this cycle.
    taken = 0;
    if (untold != 0) {
      // left is the number of eligible rows to pass over, hence the bound of untold - 1. With rows
      // 2, 5 and 7 eligible and left = 1, row 2 uses up the count and row 5 is taken.
      int32_t left = call::random_number(rdram, untold - 1);
      for (int32_t row = 0; row < kMac00Topics; ++row) {
        const Mac00Topic topic = mac_00_topic(rdram, row);
        // At this point the unlocked rows have all been told once, so these two tests select
        // exactly the rows counted in untold.
        if (get(rdram, script, topic.unlocked_var()) == 0 || get(rdram, script, topic.told_in_cycle_var()) != 0)
          continue;
        if (left-- == 0) {
          taken = row;
          break;
        }
      }
    }
  }
  const Mac00Topic topic = mac_00_topic(rdram, taken);
  script.localWords(0) = taken;
  script.localWords(1) = topic.result();
  script.localWords(2) = fresh;
  // With both marks set the row can no longer be fresh, and it stays out of the random choice
  // until the cycle is reset.
  call::evt_store_int(rdram, script, topic.told_once_var(), 1);
  call::evt_store_int(rdram, script, topic.told_in_cycle_var(), 1);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kMac00Section, 0x80241E80, mac_00_PickTopic)

int32_t mac_00_CountUntoldTopics(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace mac_00_room;
  int32_t count = 0;
  for (int32_t row = 0; row < kMac00Topics; ++row) {
    const Mac00Topic topic = mac_00_topic(rdram, row);
    if (get(rdram, script, topic.unlocked_var()) != 0 && get(rdram, script, topic.told_in_cycle_var()) == 0)
      ++count;
  }
  script.localWords(0) = count;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kMac00Section, 0x80241FF0, mac_00_CountUntoldTopics)

int32_t mac_00_SetOwnerEncounterValue(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace mac_00_room;
  const int32_t v = get(rdram, script, kEncounterValueIndex);
  const EnemyRecord owner(rdram, static_cast<guest::addr_t>(script.ownerActorId().get()));
  // The index byte is read as signed, so 0xFF would mean -1 and not 255.
  const int32_t encounter = static_cast<int8_t>(owner.encounter_index().get());
  encounter_status(rdram).encounter_at(encounter).battle_id() =
      EncounterValueEntry(rdram, data::mac_00_encounter_values + EncounterValueEntry::kSize * static_cast<uint32_t>(v))
          .value();
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kMac00Section, 0x80242178, mac_00_SetOwnerEncounterValue)

int32_t mac_00_SetPlayerHpToOne(guest::Rdram rdram, ScriptInstance, bool) {
  player_stats(rdram).hp() = 1;
  call::status_bar_sync_values(rdram);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kMac00Section, 0x80242224, mac_00_SetPlayerHpToOne)

void mac_00_draw_depth_masked_model(guest::Rdram rdram) {
  using namespace mac_00_room;
  constexpr gbi::Command kMask[] = {{0xE2001D00, 0x00000004}, {0xEE000000, 0x7FF00000}, {0xE200001C, 0x0F0A4010},
                                    {0xFCFFFFFF, 0xFFFDFEFF}, {0xFA000000, 0x00008000}, {0xE7000000, 0}};
  constexpr gbi::Command kAfter[] = {
      {0xE7000000, 0}, {0xE3000A01, 0x00100000}, {0xE2001D00, 0}, {0xE200001C, 0x0C1849D8}};
  // The model's own display list runs between two sets of raw state commands. kAfter has to follow
  // it before the same model is drawn again through the normal model call.
  gfx_append(rdram, kMask);
  const Model model = call::model_lookup(rdram, call::model_index_for_id(rdram, kMaskedModel));
  gfx_append(rdram, gbi::call_list(model.node().display_data().display_list()));
  gfx_append(rdram, kAfter);
  call::model_draw_into(rdram, guest::data_address(data::display_list_head), kMaskedModel);
}
GUEST_FUNCTION(kMac00Section, 0x802423F0, mac_00_draw_depth_masked_model)

}  // namespace game
