#include "entities_models/render_hooks.h"

#include "guest/resident_sections.h"

namespace game {

namespace {

// Calls the draw routine of every hook in use whose flags pass the test.
template <class Test>
void draw_hooks(guest::Rdram rdram, Test test) {
  const guest::addr_t table = draw_hook_table(rdram);
  if (table == 0)
    return;
  for (uint32_t i = 0; i < kDrawHookSlots; ++i) {
    const DrawHook hook(rdram, guest::load<uint32_t>(rdram, table + 4 * i));
    if (!hook.is_null() && (hook.flags() & kDrawHookSkip) == 0 && test(hook.flags()))
      guest::call(rdram, hook.draw());
  }
}

}  // namespace

void render_hooks_update(guest::Rdram rdram) {
  const guest::addr_t table = draw_hook_table(rdram);
  if (table == 0)
    return;
  for (uint32_t i = 0; i < kDrawHookSlots; ++i) {
    const DrawHook hook(rdram, guest::load<uint32_t>(rdram, table + 4 * i));
    if (hook.is_null())
      continue;
    hook.flags() &= ~kDrawHookSkip;
    guest::call(rdram, hook.update());
  }
}
GUEST_FUNCTION(guest::kSection2, 0x80123404, render_hooks_update)

void render_hooks_draw_world(guest::Rdram rdram) {
  draw_hooks(rdram, [](uint32_t flags) { return (flags & kDrawHookFront) == 0; });
}
GUEST_FUNCTION(guest::kSection2, 0x80123470, render_hooks_draw_world)

void render_hooks_draw_front(guest::Rdram rdram) {
  draw_hooks(rdram, [](uint32_t flags) { return (flags & kDrawHookFront) != 0; });
}
GUEST_FUNCTION(guest::kSection2, 0x801234E0, render_hooks_draw_front)

void render_hooks_draw_back(guest::Rdram rdram) {
  draw_hooks(rdram, [](uint32_t flags) { return (flags & kDrawHookBack) != 0; });
}
GUEST_FUNCTION(guest::kSection2, 0x80123550, render_hooks_draw_back)

// Resets the hook table and points the table word at it; grows with the entity
// system's tables (until then the word stays 0 and the passes find no hooks).
void render_hook_list_init(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection2, 0x801230B8, render_hook_list_init)

// Re-selects the field or battle hook list by the context byte without emptying it.
void render_hook_list_select(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection2, 0x80123114, render_hook_list_select)

}  // namespace game
