#include "entities_models/models.h"

#include "guest/resident_sections.h"

namespace game {

Model model_lookup(guest::Rdram rdram, int32_t index) {
  return Model(rdram, guest::load<uint32_t>(rdram, current_model_list(rdram) + 4u * static_cast<uint32_t>(index)));
}
GUEST_FUNCTION(guest::kSection2, 0x8011AD30, model_lookup)

int32_t model_index_for_id(guest::Rdram rdram, int32_t id) {
  constexpr int32_t kMappedIds = 256;
  constexpr uint8_t kNoIndex = 0xFF;
  if (id >= 0 && id < kMappedIds) {
    const uint8_t index = guest::load<uint8_t>(rdram, current_model_id_map(rdram) + 4u * static_cast<uint32_t>(id));
    if (index != kNoIndex)
      return index;
  }
  for (int32_t index = 0; index < kModelSlots; ++index) {
    const Model model = model_lookup(rdram, index);
    if (model && static_cast<int32_t>(model.id().get()) == id)
      return index;
  }
  return 0;
}
GUEST_FUNCTION(guest::kSection2, 0x8011B010, model_index_for_id)

}  // namespace game
