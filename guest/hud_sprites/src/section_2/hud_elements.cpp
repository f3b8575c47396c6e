// The HUD element entries the status icons use, and the window set-up the message boxes
// use. They grow here with the HUD element and window systems: until then an element is
// only its slot of the current table (no script runs, nothing is drawn) and a window
// set-up changes nothing.

#include "guest/resident_sections.h"
#include "hud_sprites/hud_sprites.h"

namespace game {

namespace {

constexpr int32_t kBattleElement = 0x800;

// The record word of an element's slot in the current table, or 0.
guest::addr_t element_slot(guest::Rdram rdram, int32_t id) {
  const guest::addr_t table = hud_element_table(rdram);
  const int32_t index = id & ~kBattleElement;
  if (table == 0 || index < 0 || index >= kHudElementSlots)
    return 0;
  return table + 4u * static_cast<uint32_t>(index);
}

}  // namespace

int32_t hud_element_alloc(guest::Rdram, guest::addr_t) { return 0; }
GUEST_FUNCTION(guest::kSection2, 0x801414A4, hud_element_alloc)

void hud_element_draw_batched(guest::Rdram, int32_t) {}
GUEST_FUNCTION(guest::kSection2, 0x801447C4, hud_element_draw_batched)

void hud_element_change_script(guest::Rdram, int32_t, guest::addr_t) {}
GUEST_FUNCTION(guest::kSection2, 0x801447FC, hud_element_change_script)

guest::addr_t hud_element_get_record(guest::Rdram rdram, int32_t id) {
  const guest::addr_t slot = element_slot(rdram, id);
  return slot == 0 ? 0 : guest::load<uint32_t>(rdram, slot);
}
GUEST_FUNCTION(guest::kSection2, 0x801448D4, hud_element_get_record)

void hud_element_destroy(guest::Rdram, int32_t) {}
GUEST_FUNCTION(guest::kSection2, 0x801448F4, hud_element_destroy)

void hud_element_set_screen_pos(guest::Rdram, int32_t, int32_t, int32_t) {}
GUEST_FUNCTION(guest::kSection2, 0x80144984, hud_element_set_screen_pos)

void hud_element_add_flags(guest::Rdram, int32_t, uint32_t) {}
GUEST_FUNCTION(guest::kSection2, 0x80144A00, hud_element_add_flags)

void hud_element_remove_flags(guest::Rdram, int32_t, uint32_t) {}
GUEST_FUNCTION(guest::kSection2, 0x80144A2C, hud_element_remove_flags)

void window_setup(guest::Rdram, int32_t, int16_t, int16_t, int16_t, int16_t, uint8_t, guest::addr_t, guest::addr_t,
                  int8_t) {}
GUEST_FUNCTION(guest::kSection2, 0x80147CC8, window_setup)

void window_queue_update_fn(guest::Rdram, int32_t, int32_t) {}
GUEST_FUNCTION(guest::kSection2, 0x80147E7C, window_queue_update_fn)

}  // namespace game
