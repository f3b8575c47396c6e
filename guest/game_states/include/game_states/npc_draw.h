#pragma once

// NPC drawing: once per camera pass every visible NPC is queued for the render queue
// with its depth and alpha; the queue's call draws the NPC's flat sprite through its
// model matrix and palette mode, turned to the side it faces, with the optional mirror
// and reflection images, then runs the NPC's own draw callback. An NPC with a motion
// trail also queues three fading copies of itself.

#include "game_states/npc_record.h"
#include "guest/function.h"
#include "guest/global.h"

namespace game {

inline constexpr int32_t kNpcTrailRenderMode = 17;

// Constants of the game's data: the clip-w band in which an NPC is not queued, and the
// factors that turn an NPC's scale into the sprite matrix's (the first of each pair for
// the identity test, the second for the matrix).
inline constexpr guest::Global<double> npc_clip_w_upper{0x800984B0};
inline constexpr guest::Global<double> npc_clip_w_lower{0x800984B8};
inline constexpr guest::GlobalArray<double, 2> npc_scale_factors{0x80098480};
inline constexpr guest::GlobalArray<double, 2> npc_mirror_scale_factors{0x80098490};
inline constexpr guest::GlobalArray<double, 2> npc_reflection_scale_factors{0x800984A0};
inline constexpr guest::Global<double> npc_trail_scale_factor{0x800984C0};

void queue_npc_draws(guest::Rdram rdram);
void draw_queued_npc(guest::Rdram rdram, NpcRecord npc);
void draw_queued_npc_trail(guest::Rdram rdram, NpcRecord npc);
// The yaw to draw the sprite with; steps the flip animation.
float npc_compute_facing_yaw(guest::Rdram rdram, NpcRecord npc);
void make_y_flip_matrix(guest::Rdram rdram, FloatMatrix m);

}  // namespace game
