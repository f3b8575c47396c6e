// The entity tables: the lookup and the reset at a game-state or room set-up. The
// entities themselves come with the entity system.

#include "entities_models/entities.h"
#include "data/game_data.h"

#include "calls/entities_models.h"
#include "data/audio_engine.h"
#include "data/entities_models.h"
#include "entities_models/entity_kind_data.h"
#include "entities_models/shadows.h"
#include "game_data/game_status.h"
#include "guest/resident_sections.h"

namespace game {

Entity entity_lookup(guest::Rdram rdram, int32_t id) {
  return Entity(rdram, guest::load<uint32_t>(
                           rdram, data::current_entity_table(rdram) + 4u * (static_cast<uint32_t>(id) & 0xFFF)));
}
GUEST_FUNCTION(guest::kSection2, 0x801105E8, entity_lookup)

guest::addr_t entity_table_for_mode(guest::Rdram rdram) {
  return game_status(rdram).in_battle() != 0 ? data::kBattleEntityTable : data::kFieldEntityTable;
}
GUEST_FUNCTION(guest::kSection2, 0x80110620, entity_table_for_mode)

// Resets the bookkeeping, selects the tables of the current mode and empties them
// (the records they held are not freed).
void entities_init(guest::Rdram rdram, int32_t keep) {
  const bool battle = game_status(rdram).in_battle() != 0;
  data::entities_flag_16fc(rdram) = 1;
  data::entity_step_count(rdram) = 0;
  data::shadow_step_count(rdram) = 0;
  data::entity_step_counter(rdram) = 0;
  data::entities_word_1304(rdram) = 0;
  if (!battle)
    data::entity_visibility_mode(rdram) = 0;
  data::entity_kind_code_loaded(rdram) = 0;
  guest::store<uint8_t>(rdram, data::kEntitySharedBytes + 1, 0);
  guest::store<uint8_t>(rdram, data::kEntitySharedBytes + 2, 0);
  if (keep == 0)
    data::entities_word_1344(rdram) = 0;
  data::entity_alpha(rdram) = 255;
  if (battle) {
    data::battle_kind_words_used(rdram) = 0;
    for (int32_t i = 0; i < static_cast<int32_t>(data::battle_kind_blueprints.kCount); ++i)
      data::battle_kind_blueprints(rdram, i) = 0;
    data::entity_data_area_start(rdram) = data::kBattleSplitArea;
    data::entity_data_area_end(rdram) =
        data::kAudioHeapBase;  // the battle's kind data ends where the audio heap starts
  } else {
    data::field_kind_words_used(rdram) = 0;
    for (int32_t i = 0; i < static_cast<int32_t>(data::field_kind_blueprints.kCount); ++i)
      data::field_kind_blueprints(rdram, i) = 0;
    data::entity_data_area_start(rdram) = data::kFieldSplitArea;
    data::entity_data_area_end(rdram) = data::kFieldKindDataTop;
  }
  data::current_entity_table(rdram) = call::entity_table_for_mode(rdram);
  data::current_shadow_table(rdram) = call::shadow_table_for_mode(rdram);
  for (int32_t i = 0; i < kEntitySlots; ++i)
    guest::store<uint32_t>(rdram, data::current_entity_table(rdram) + 4u * static_cast<uint32_t>(i), 0);
  for (int32_t i = 0; i < kShadowSlots; ++i)
    guest::store<uint32_t>(rdram, data::current_shadow_table(rdram) + 4u * static_cast<uint32_t>(i), 0);
}
GUEST_FUNCTION(guest::kSection2, 0x80110CB8, entities_init)

// Back from a menu: the battle starts its kind data afresh, the field loads the data of
// its listed kinds again to their places.
void entity_tables_select(guest::Rdram rdram) {
  if (game_status(rdram).in_battle() != 0) {
    for (int32_t i = 0; i < kBattleKindDataKinds; ++i)
      data::battle_kind_blueprints(rdram, i) = 0;
    data::entity_data_area_start(rdram) = data::kBattleSplitArea;
    data::entity_data_area_end(rdram) =
        data::kAudioHeapBase;  // the battle's kind data ends where the audio heap starts
  } else {
    data::entity_data_area_start(rdram) = data::kFieldSplitArea;
    data::entity_data_area_end(rdram) = data::kFieldKindDataTop;
    call::entity_data_reload_all(rdram);
  }
  data::current_entity_table(rdram) = call::entity_table_for_mode(rdram);
  data::current_shadow_table(rdram) = call::shadow_table_for_mode(rdram);
  data::entity_step_count(rdram) = 0;
  data::shadow_step_count(rdram) = 0;
}
GUEST_FUNCTION(guest::kSection2, 0x80110E58, entity_tables_select)

}  // namespace game
