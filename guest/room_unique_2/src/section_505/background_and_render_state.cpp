// Room kkj_x505's init, which can swap the background, and its render-state callback.

#include "calls/script_interpreter.h"
#include "calls/system_library.h"
#include "game_data/display_list.h"
#include "game_data/room_loading.h"
#include "room_unique_2/kkj_rooms.h"
#include "script_interpreter/script_arg_word.h"

namespace game {

// Replaces the room's background name at one point of progress, and adds render settings with a
// changeable alpha to the display list. The two functions share no state: the init reads save byte
// 0, while the callback reads its alpha from room data each time it runs.
int32_t kkj_x505_room_init(guest::Rdram rdram) {
  constexpr int32_t kOtherBackgroundProgress = -128;
  const int32_t progress = call::evt_resolve_int(rdram, ScriptInstance(rdram, 0),
                                                 ScriptArgWord::variable(VarSpace::SaveBytes, 0).word);
  // Tests for equality, so other progress values, higher ones included, keep the name already in
  // the buffer.
  if (progress == kOtherBackgroundProgress)
    call::format_to_buffer(rdram, data::kRoomBackgroundName, data::kkj_x505_other_background);
  return 0;
}
GUEST_FUNCTION(kKkjX505Section, 0x80240000, kkj_x505_room_init)

void kkj_x505_build_render_state(guest::Rdram rdram) {
  constexpr uint32_t kRenderMode = 0x0C1849D8;
  constexpr uint64_t kCombine = 0x001115FFFFFFFE3Bull;
  // Only the low byte counts: 0x180 would give 0x80.
  const uint32_t alpha = data::kkj_x505_render_alpha_word(rdram) & 0xFF;
  const gbi::Command commands[] = {gbi::set_cycle_type(gbi::CycleType::TwoCycle), gbi::set_render_mode(kRenderMode),
                                   gbi::set_combine(kCombine), gbi::set_prim_color(alpha)};
  gfx_append(rdram, commands);
}
GUEST_FUNCTION(kKkjX505Section, 0x802403F8, kkj_x505_build_render_state)

}  // namespace game
