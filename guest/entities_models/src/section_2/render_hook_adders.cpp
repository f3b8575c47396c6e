// Adding and removing render hooks.

#include "boot_core/heap.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "entities_models/render_hooks.h"
#include "game_data/game_status.h"
#include "guest/resident_sections.h"
#include "system_library/thread_stop.h"

namespace game {

namespace {

guest::Field<uint32_t> hook_slot(guest::Rdram rdram, uint32_t slot) {
  return guest::Field<uint32_t>(rdram, data::draw_hook_table(rdram) + 4 * slot);
}

// Before any table is selected nothing is installed and the id is -1 (the game always
// selects one first).
int32_t add_render_hook(guest::Rdram rdram, uint32_t flags, guest::addr_t update, guest::addr_t draw) {
  if (data::draw_hook_table(rdram) == 0)
    return -1;
  uint32_t slot = 0;
  while (slot < kDrawHookSlots && hook_slot(rdram, slot) != 0)
    ++slot;
  if (slot == kDrawHookSlots)
    stop_guest_thread(rdram, "render hooks", "all %u slots of the render hook table are in use", kDrawHookSlots);
  const DrawHook hook(rdram, call::game_alloc(rdram, DrawHook::kSize));
  // Stored before the test, but a failed allocation stores 0, which leaves the slot marked free.
  hook_slot(rdram, slot) = hook.address();
  if (hook.is_null())
    stop_guest_thread(rdram, "render hooks", "no memory for a render hook");
  hook.flags() = flags;
  // A missing callback is replaced by a function that does nothing, so the hook's two addresses
  // are not zero.
  hook.update() = update != 0 ? update : call::render_noop.address;
  hook.draw() = draw != 0 ? draw : call::render_noop.address;
  // The id is the slot number, with an extra bit if the hook was added in battle: slot 3 gives 3
  // in the world and 3 with that bit in battle.
  return static_cast<int32_t>(slot) | (game_status(rdram).in_battle() != 0 ? kBattleDrawHookBit : 0);
}

}  // namespace

int32_t render_hook_add_world(guest::Rdram rdram, guest::addr_t update, guest::addr_t draw) {
  return add_render_hook(rdram, kDrawHookWorld, update, draw);
}
GUEST_FUNCTION(guest::kSection2, 0x80123158, render_hook_add_world)

int32_t render_hook_add_front_ui(guest::Rdram rdram, guest::addr_t update, guest::addr_t draw) {
  // The front and back variants keep the world flag and add their own bit to it.
  return add_render_hook(rdram, kDrawHookWorld | kDrawHookFront, update, draw);
}
GUEST_FUNCTION(guest::kSection2, 0x8012323C, render_hook_add_front_ui)

int32_t render_hook_add_back_ui(guest::Rdram rdram, guest::addr_t update, guest::addr_t draw) {
  return add_render_hook(rdram, kDrawHookWorld | kDrawHookBack, update, draw);
}
GUEST_FUNCTION(guest::kSection2, 0x80123320, render_hook_add_back_ui)

// Ids come from the adders; one of no slot (the game does not test) removes nothing.
void render_hook_remove(guest::Rdram rdram, int32_t id) {
  // During battle an id without the battle bit belongs to a hook added outside it; going on would
  // remove whichever hook has the same slot number in the current table.
  if (game_status(rdram).in_battle() != 0 && (id & kBattleDrawHookBit) == 0)
    return;
  // The -1 returned when no table is selected turns into a very large unsigned number and fails
  // the range test below.
  const uint32_t slot = static_cast<uint32_t>(id & ~kBattleDrawHookBit);
  if (data::draw_hook_table(rdram) == 0 || slot >= kDrawHookSlots || hook_slot(rdram, slot) == 0)
    return;
  // The address is read from the slot, so the hook has to be freed before the slot is cleared for
  // reuse.
  call::game_free(rdram, hook_slot(rdram, slot));
  hook_slot(rdram, slot) = 0;
}
GUEST_FUNCTION(guest::kSection2, 0x801235C0, render_hook_remove)

}  // namespace game
