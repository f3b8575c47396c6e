// The credits' set-up and the render hook's draw: the room's block cleared and its hook
// registered, and every frame a 320 x 240 screen projection and the lines in use updated.

#include "calls/entities_models.h"
#include "calls/messages_items.h"
#include "calls/system_library.h"
#include "credits_glyphs.h"
#include "game_data/display_list.h"
#include "game_data/matrix.h"
#include "recomp/guest_memory.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

constexpr int32_t kCreditsFont = 1;
// Shading, culling, fog, lighting, texture generation and level of detail off; shading
// and smooth shading on; depth and clipping as they were.
constexpr uint32_t kClearedGeometry = 0x3F0604, kSetGeometry = 0x200004;

}  // namespace

void credits_draw_lines(guest::Rdram rdram, const CreditsDrawCopy& copy) {
  gfx_append(rdram, gbi::viewport(copy.viewport));
  // Each of the frame's two display contexts has its own projection slot.
  const guest::addr_t slot = copy.projections + 64u * data::display_list_pool_index(rdram);
  call::mtx_ortho(rdram, FixedMatrix(rdram, slot), 0.0f, 320.0f, -240.0f, 0.0f, -100.0f, 100.0f, 1.0f);
  gfx_append(rdram, load_projection(gfx_physical(slot)));
  gfx_append(rdram, gbi::pipe_sync());
  gfx_append(rdram, gbi::clear_geometry_mode(kClearedGeometry));
  gfx_append(rdram, gbi::set_geometry_mode(kSetGeometry));
  const CreditsState credits(rdram, copy.block);
  for (int32_t i = 0; i < kCreditsLines; ++i) {
    if (credits.line(i).flags() & kCreditsLineInUse)
      guest::call_pointer<void(CreditsLine)>(rdram, copy.update_line, credits.line(i));
  }
}

void credits_init(guest::Rdram rdram, const CreditsInitCopy& copy) {
  guest::store<uint32_t>(rdram, copy.credits_pointer, copy.block);
  const CreditsState credits(rdram, copy.block);
  credits.hook() = call::render_hook_add_front_ui(rdram, 0, copy.draw_lines);
  for (int32_t i = kCreditsLines - 1; i >= 0; --i)
    credits.line(i).flags() = 0;
}

int32_t InitCredits(guest::Rdram rdram, const InitCreditsCopy& copy, ScriptInstance, bool) {
  guest::call_copy<&credits_init>(rdram, copy.init);
  call::msg_load_font_set(rdram, kCreditsFont);
  return kScriptDoneGoOn;
}

}  // namespace game
