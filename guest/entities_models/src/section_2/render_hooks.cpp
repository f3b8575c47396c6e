#include "entities_models/render_hooks.h"

#include "boot_core/heap.h"
#include "calls/entities_models.h"
#include "data/entities_models.h"
#include "game_data/game_status.h"
#include "guest/call.h"
#include "guest/resident_sections.h"
#include "system_library/thread_stop.h"

namespace game {

namespace {

// Calls the draw routine of every hook in use whose flags pass the test, in slot order,
// with the hook's flags word in a0; a new hook is not drawn before its first update.
template <class Test>
void draw_hooks(guest::Rdram rdram, Test test) {
  const guest::addr_t table = data::draw_hook_table(rdram);
  if (table == 0)
    return;
  for (uint32_t i = 0; i < kDrawHookSlots; ++i) {
    const DrawHook hook(rdram, guest::load<uint32_t>(rdram, table + 4 * i));
    if (!hook.is_null() && (hook.flags() & kDrawHookSkip) == 0 && test(hook.flags()))
      guest::call_pointer<void(uint32_t)>(rdram, hook.draw(), hook.flags().get());
  }
}

}  // namespace

// Each hook in use loses its new mark and runs its update with a0 = its record; an
// update word of 0 names no routine and is passed over.
void render_hooks_update_all(guest::Rdram rdram) {
  const guest::addr_t table = data::draw_hook_table(rdram);
  if (table == 0)
    return;
  for (uint32_t i = 0; i < kDrawHookSlots; ++i) {
    const DrawHook hook(rdram, guest::load<uint32_t>(rdram, table + 4 * i));
    if (hook.is_null())
      continue;
    hook.flags() &= ~kDrawHookSkip;
    if (hook.update() != 0)
      guest::call_pointer<void(DrawHook)>(rdram, hook.update(), hook);
  }
}
GUEST_FUNCTION(guest::kSection2, 0x80123404, render_hooks_update_all)

void render_hooks_draw_world(guest::Rdram rdram) {
  draw_hooks(rdram, [](uint32_t flags) { return (flags & kDrawHookFront) == 0; });
}
GUEST_FUNCTION(guest::kSection2, 0x80123470, render_hooks_draw_world)

void render_hooks_draw_front_ui(guest::Rdram rdram) {
  draw_hooks(rdram, [](uint32_t flags) { return (flags & kDrawHookFront) != 0; });
}
GUEST_FUNCTION(guest::kSection2, 0x801234E0, render_hooks_draw_front_ui)

void render_hooks_draw_back_ui(guest::Rdram rdram) {
  draw_hooks(rdram, [](uint32_t flags) { return (flags & kDrawHookBack) != 0; });
}
GUEST_FUNCTION(guest::kSection2, 0x80123550, render_hooks_draw_back_ui)

// Points the table word at the field's or the battle's table by the context byte and
// empties its slots (the records they held are not freed).
void render_hook_list_init(guest::Rdram rdram) {
  call::render_hook_list_select(rdram);
  for (uint32_t i = 0; i < kDrawHookSlots; ++i)
    guest::store<uint32_t>(rdram, data::draw_hook_table(rdram) + 4 * i, 0);
}
GUEST_FUNCTION(guest::kSection2, 0x801230B8, render_hook_list_init)

// Re-selects the field or battle hook list by the context byte without emptying it.
void render_hook_list_select(guest::Rdram rdram) {
  data::draw_hook_table(rdram) = game_status(rdram).in_battle() != 0 ? data::kBattleDrawHooks : data::kFieldDrawHooks;
}
GUEST_FUNCTION(guest::kSection2, 0x80123114, render_hook_list_select)

}  // namespace game
