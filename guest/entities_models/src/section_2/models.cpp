#include "entities_models/models.h"

#include "guest/resident_sections.h"

namespace game {

Model model_lookup(guest::Rdram rdram, int32_t index) {
  return Model(rdram, guest::load<uint32_t>(rdram, current_model_list(rdram) + 4u * static_cast<uint32_t>(index)));
}
GUEST_FUNCTION(guest::kSection2, 0x8011AD30, model_lookup)

}  // namespace game
