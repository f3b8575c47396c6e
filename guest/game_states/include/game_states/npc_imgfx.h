#pragma once

// An NPC's own image effect: a kind and up to four parameters kept in the record, so
// the effect can be applied to its sprite again whenever something else changed the
// sprite's image-effect state (the trail's ghosts, a sprite made anew).

#include "game_data/npc_record.h"
#include "recomp/guest_function.h"

namespace game {

inline constexpr int32_t kNpcImgfxKinds = 17;

void npc_set_imgfx_params(guest::Rdram rdram, NpcRecord npc, int32_t kind, int32_t p1, int32_t p2, int32_t p3,
                          int32_t p4, int32_t flags);
void npc_imgfx_update(guest::Rdram rdram, NpcRecord npc);

}  // namespace game
