#pragma once

// What the floor and wall mirrors' queue functions share: the player sprite slot's image
// effect kept in step with the player's opacity, and the task that draws the reflection.

#include "game_data/player_record.h"
#include "guest/global.h"

namespace game {

// The render mode of a reflection's task: 17 (no image effect) while the player's flag
// 0x20000 is set; otherwise the player's own mode while its opacity equals the hook's
// byte `last_opacity`, else 17 (translucent, the slot's opacity effect applied) or 13
// (opaque, the effect cleared), the byte then following the opacity.
int32_t reflection_render_mode(guest::Rdram rdram, PlayerRecord player, uint32_t slot,
                               guest::Global<uint8_t> last_opacity);

// Queues the task of `draw` for the player record, sorted by the mirror image's depth.
void queue_reflection_task(guest::Rdram rdram, PlayerRecord player, int32_t render_mode, int32_t depth,
                           guest::addr_t draw);

// The image effects the reflections give their sprite slots, on every component.
inline constexpr int32_t kEveryComponent = -1, kImgfxClear = 0, kImgfxTint = 6, kImgfxOpacity = 7;

inline constexpr uint32_t kPlayerReflected = 0x1;       // the player's flag: reflections wanted
inline constexpr uint32_t kPlayerAfterimage = 0x20000;  // the player's flag: no opacity effect

}  // namespace game
