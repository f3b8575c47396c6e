#pragma once

// The modes that bring a room into the field, all to the destination (area, room,
// entry) the game status holds when they start: the map change (an exit transition,
// the load, the entry transition), the field loading (the screen already covered; one
// form for a save file just chosen), and the room reload behind a full front overlay,
// faded in at a speed room scripts may change. Each waits for the room's main script to
// end before it shows the room.

#include "data/game_states.h"
#include "guest/data.h"
#include "guest/global.h"
#include "recomp/guest_function.h"

namespace game {

// The transitions' progress; the front overlay's level in the reload.
GUEST_DATA(guest::kNoSection, 0x800A0940, map_change_level, guest::Global<int16_t>)
GUEST_DATA(guest::kNoSection, 0x800A0942, map_change_fade_step, guest::Global<int16_t>)
GUEST_DATA(guest::kNoSection, 0x800A0944, map_change_substate, guest::Global<int16_t>)
GUEST_DATA(guest::kNoSection, 0x800A0946, map_change_counter, guest::Global<int16_t>)
GUEST_DATA(guest::kNoSection, 0x800A0948, map_load_from_file, guest::Global<int16_t>)

void state_init_change_map(guest::Rdram rdram);
void state_step_change_map(guest::Rdram rdram);
void state_drawUI_change_map(guest::Rdram rdram);
// Switches to the map change with its exit transition done, for a screen covered already:
// the room left is not stepped again, and the change goes on with the load.
void switch_to_map_change_covered(guest::Rdram rdram);
void set_map_change_fade_step(guest::Rdram rdram, int16_t step);
void state_init_load_field(guest::Rdram rdram);
void state_init_load_field_from_file(guest::Rdram rdram);
void load_field_common_init(guest::Rdram rdram);
void state_step_load_field(guest::Rdram rdram);
void state_drawUI_load_field(guest::Rdram rdram);
void state_init_reload_field(guest::Rdram rdram);
void state_step_reload_field(guest::Rdram rdram);
void state_drawUI_reload_field(guest::Rdram rdram);

}  // namespace game
