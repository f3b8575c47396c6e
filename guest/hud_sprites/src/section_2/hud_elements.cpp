// The HUD element entries the status icons, the item pickup and the status bar use, and
// the window set-up the message boxes use. An element is its record in a slot of the
// current table: creation, destruction, its flag word and its screen position are the
// game's; its script does not run yet and nothing draws it, and a window set-up changes
// nothing.

#include <cstdio>
#include <optional>

#include "boot_core/game_status.h"
#include "boot_core/heap.h"
#include "calls/hud_sprites.h"
#include "guest/resident_sections.h"
#include "hud_sprites/hud_sprites.h"
#include "system_library/sdk.h"

namespace game {

namespace {

// The record word of an element's slot in the current table, or 0 past the table.
guest::addr_t element_slot(guest::Rdram rdram, int32_t id) {
  const guest::addr_t table = hud_element_table(rdram);
  const int32_t index = id & ~kHudElementBattleId;
  if (table == 0 || index < 0 || index >= kHudElementSlots)
    return 0;
  return table + 4u * static_cast<uint32_t>(index);
}

// The live element of an id. The game passes only ids it was given; an id with no
// element is refused with a line rather than written through a null record.
std::optional<HudElement> live_element(guest::Rdram rdram, int32_t id, const char* operation) {
  const guest::addr_t record = hud_element_get_record(rdram, id);
  if (record == 0) {
    std::fprintf(stderr, "[WARN] %s: HUD element 0x%X has no record; nothing is changed\n", operation,
                 static_cast<uint32_t>(id));
    return std::nullopt;
  }
  return HudElement(rdram, record);
}

}  // namespace

int32_t hud_element_alloc(guest::Rdram rdram, guest::addr_t script) {
  if (hud_element_table(rdram) == 0) {
    std::fprintf(stderr, "[WARN] hud_element_alloc: no HUD element table is selected; the thread stops here\n");
    sdk::pause_self(rdram);
  }
  int32_t index = 0;
  while (index < kHudElementSlots && guest::load<uint32_t>(rdram, element_slot(rdram, index)) != 0)
    ++index;
  if (index == kHudElementSlots)
    sdk::pause_self(rdram);
  const guest::addr_t record = game_alloc(rdram, HudElement::kSize);
  guest::store<uint32_t>(rdram, element_slot(rdram, index), record);
  hud_element_count(rdram) += 1;
  if (record == 0)
    sdk::pause_self(rdram);
  const HudElement e(rdram, record);
  e.flags() = HudElement::kLive;
  e.scriptCursor() = script == 0 ? kHudDefaultScript : script;
  e.waitFrames() = 1;
  e.drawPreset() = -1;
  e.texPreset() = -1;
  e.nudgeX() = 0;
  e.nudgeY() = 0;
  e.extraOffsetX() = 0;
  e.extraOffsetY() = 0;
  e.drawOrder() = 0;
  e.opacity() = 255;
  e.tintR() = 255;
  e.tintG() = 255;
  e.tintB() = 255;
  e.screenX() = 0;
  e.screenY() = 0;
  e.scriptLoop() = script;
  e.texStepX() = 1024;
  e.texStepY() = 1024;
  e.scriptBase() = e.scriptCursor();
  e.scale() = 1.0f;
  if (game_status(rdram).in_battle() != 0) {
    index += kHudElementBattleId;
    e.flags() |= HudElement::kBattle;
  }
  return index;
}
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

void hud_element_destroy(guest::Rdram rdram, int32_t id) {
  const std::optional<HudElement> e = live_element(rdram, id, "hud_element_destroy");
  if (!e)
    return;
  if ((e->flags() & HudElement::kHasTransform) != 0)
    call::hud_element_free_transform(rdram, id);
  game_free(rdram, e->address());
  guest::store<uint32_t>(rdram, element_slot(rdram, id), 0);
  hud_element_count(rdram) -= 1;
}
GUEST_FUNCTION(guest::kSection2, 0x801448F4, hud_element_destroy)

void hud_element_set_screen_pos(guest::Rdram rdram, int32_t id, int32_t x, int32_t y) {
  if (const std::optional<HudElement> e = live_element(rdram, id, "hud_element_set_screen_pos")) {
    e->screenX() = static_cast<int16_t>(x);
    e->screenY() = static_cast<int16_t>(y);
  }
}
GUEST_FUNCTION(guest::kSection2, 0x80144984, hud_element_set_screen_pos)

void hud_element_add_flags(guest::Rdram rdram, int32_t id, uint32_t bits) {
  if (const std::optional<HudElement> e = live_element(rdram, id, "hud_element_add_flags"))
    e->flags() |= bits;
}
GUEST_FUNCTION(guest::kSection2, 0x80144A00, hud_element_add_flags)

void hud_element_remove_flags(guest::Rdram rdram, int32_t id, uint32_t bits) {
  if (const std::optional<HudElement> e = live_element(rdram, id, "hud_element_remove_flags"))
    e->flags() &= ~bits;
}
GUEST_FUNCTION(guest::kSection2, 0x80144A2C, hud_element_remove_flags)

void window_setup(guest::Rdram, int32_t, int16_t, int16_t, int16_t, int16_t, uint8_t, guest::addr_t, guest::addr_t,
                  int8_t) {}
GUEST_FUNCTION(guest::kSection2, 0x80147CC8, window_setup)

void window_queue_update_fn(guest::Rdram, int32_t, int32_t) {}
GUEST_FUNCTION(guest::kSection2, 0x80147E7C, window_queue_update_fn)

}  // namespace game
