#pragma once

// Room s336's rippling surface: a model whose vertices take their heights from a
// travelling sine wave each frame, with a dip round the player and fading out along x,
// and a script query of the wave's height at a point.

#include "data/room_unique_1.h"
#include "game_data/script_instance.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"

namespace game {

GUEST_SECTION(kRoomS336Section, 336);

// The wave's time, 10 more for every drawn frame, and the x factors of the vertex pass
// and of the height query.
GUEST_DATA(kRoomS336Section, 0x802407C0, room_s336_wave_time, guest::Global<uint16_t>)
GUEST_DATA(kRoomS336Section, 0x80240A30, room_s336_vertex_x_factor, guest::Global<double>)
GUEST_DATA(kRoomS336Section, 0x80240A38, room_s336_query_x_factor, guest::Global<double>)

// (source vertices, destination vertices, count, wave time): the heights of one frame.
void room_s336_ripple_vertices(guest::Rdram rdram, guest::addr_t source, guest::addr_t destination, int32_t count,
                               uint32_t time);
// The model's draw callback: its vertex copy rippled and drawn.
void room_s336_draw_ripple_model(guest::Rdram rdram);
// Local word 0 = x, local word 2 = z in; local word 0 = the wave's height there (a float).
int32_t room_s336_GetRippleHeight(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
