// The models' global blend colour.

#include "entities_models/model_colors.h"

#include "guest/resident_sections.h"

namespace game {

void set_model_blend_color(guest::Rdram rdram, uint8_t red, uint8_t green, uint8_t blue, uint8_t amount) {
  model_blend_color(rdram, 0) = red;
  model_blend_color(rdram, 1) = green;
  model_blend_color(rdram, 2) = blue;
  model_blend_amount(rdram) = amount;
}
GUEST_FUNCTION(guest::kSection2, 0x8011BE5C, set_model_blend_color)

// The tint selector of every model of the current list; it grows here with the models.
void all_models_set_tint_mode(guest::Rdram, int32_t) {}
GUEST_FUNCTION(guest::kSection2, 0x8011D82C, all_models_set_tint_mode)

void get_model_blend_color(guest::Rdram rdram, guest::addr_t red, guest::addr_t green, guest::addr_t blue,
                           guest::addr_t amount) {
  guest::store<uint8_t>(rdram, red, model_blend_color(rdram, 0));
  guest::store<uint8_t>(rdram, green, model_blend_color(rdram, 1));
  guest::store<uint8_t>(rdram, blue, model_blend_color(rdram, 2));
  guest::store<uint8_t>(rdram, amount, model_blend_amount(rdram));
}
GUEST_FUNCTION(guest::kSection2, 0x8011BE80, get_model_blend_color)

}  // namespace game
