#pragma once

// The HUD elements, the UI windows, the background image and the sprite system: the
// entries the frame loop, the frame set-up, the game initialisation and the game
// states call. They grow here with their systems.

#include "guest/call.h"
#include "guest/function.h"
#include "guest/global.h"
#include "guest/record.h"
#include "guest/resident_sections.h"
#include "hud_sprites/box_render.h"
#include "hud_sprites/hud_elements.h"
#include "hud_sprites/ui_windows.h"
#include "hud_sprites/imgfx.h"

namespace game {

void sprites_frame_begin(guest::Rdram rdram);
void appendGfx_background_texture(guest::Rdram rdram);
void sprites_init(guest::Rdram rdram, int32_t player_sprite_set);
// Applies image effect `effect` with its five value words to one component (-1: every
// component) of a player sprite; effect 0 clears it.
void player_sprite_apply_imgfx(guest::Rdram rdram, int32_t slot, int32_t component, int32_t effect, int32_t a,
                               int32_t b, int32_t c, int32_t d, int32_t e);
GUEST_PENDING(guest::kSection4, 0x802DDEE4, player_sprite_apply_imgfx)
// The same on player sprite slot 0, every component.
void player_sprite_apply_imgfx_simple(guest::Rdram rdram, int32_t first, int32_t effect, int32_t a, int32_t b,
                                      int32_t c, int32_t d, int32_t e);
GUEST_PENDING(guest::kSection4, 0x802DDFF8, player_sprite_apply_imgfx_simple)
void sprite_shading_init(guest::Rdram rdram);
void sprite_shading_select_profiles(guest::Rdram rdram);


}  // namespace game
