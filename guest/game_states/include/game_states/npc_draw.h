#pragma once

// NPC drawing: once per camera pass every visible NPC is queued for the render queue
// with its depth and alpha; the queue's call draws the NPC's flat sprite through its
// model matrix and palette mode, turned to the side it faces, with the optional mirror
// and reflection images, then runs the NPC's own draw callback. An NPC with a motion
// trail also queues three fading copies of itself.

#include "data/game_states.h"
#include "game_data/npc_record.h"
#include "guest/data.h"
#include "guest/global.h"
#include "recomp/guest_function.h"
#include "recomp/main_section.h"

namespace game {

inline constexpr int32_t kNpcTrailRenderMode = 17;

// Constants of the game's data: the clip-w band in which an NPC is not queued, and the
// factors that turn an NPC's scale into the sprite matrix's (the first of each pair for
// the identity test, the second for the matrix).
GUEST_DATA(guest::kMainSection, 0x800984B0, npc_clip_w_upper, guest::Global<double>)
GUEST_DATA(guest::kMainSection, 0x800984B8, npc_clip_w_lower, guest::Global<double>)
GUEST_DATA(guest::kMainSection, 0x80098480, npc_scale_factors, guest::GlobalArray<double, 2>)
GUEST_DATA(guest::kMainSection, 0x80098490, npc_mirror_scale_factors, guest::GlobalArray<double, 2>)
GUEST_DATA(guest::kMainSection, 0x800984A0, npc_reflection_scale_factors, guest::GlobalArray<double, 2>)
GUEST_DATA(guest::kMainSection, 0x800984C0, npc_trail_scale_factor, guest::Global<double>)

void queue_npc_draws(guest::Rdram rdram);
void draw_queued_npc(guest::Rdram rdram, NpcRecord npc);
void draw_queued_npc_trail(guest::Rdram rdram, NpcRecord npc);
// The yaw to draw the sprite with; steps the flip animation.
float npc_compute_facing_yaw(guest::Rdram rdram, NpcRecord npc);
void make_y_flip_matrix(guest::Rdram rdram, FloatMatrix m);

}  // namespace game
