// The render-hook lookup by id, and the routine that does nothing.

#include "entities_models/render_hooks.h"
#include "guest/resident_sections.h"

namespace game {

DrawHook render_hook_lookup(guest::Rdram rdram, int32_t id) {
  return DrawHook(
      rdram, guest::load<uint32_t>(rdram, data::draw_hook_table(rdram) + 4u * (static_cast<uint32_t>(id) & ~0x800u)));
}
GUEST_FUNCTION(guest::kSection2, 0x8012363C, render_hook_lookup)

void render_noop(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection2, 0x801230B0, render_noop)

}  // namespace game
