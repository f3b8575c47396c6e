#pragma once

// The HUD elements, the UI windows, the background image and the sprite system: the
// entries the frame loop, the frame set-up and the game initialisation call. They
// grow here with their systems.

#include "guest/function.h"

namespace game {

void hud_elements_update_all(guest::Rdram rdram);
void hud_elements_draw_back(guest::Rdram rdram);
void hud_elements_draw_front(guest::Rdram rdram);
void hud_elements_draw_world(guest::Rdram rdram);
void windows_update(guest::Rdram rdram);
void windows_draw(guest::Rdram rdram);
void sprites_frame_begin(guest::Rdram rdram);
void appendGfx_background_texture(guest::Rdram rdram);
void sprites_init(guest::Rdram rdram, int32_t player_sprite_set);
void sprite_shading_init(guest::Rdram rdram);
void hud_elements_init(guest::Rdram rdram);
void windows_reset(guest::Rdram rdram);

}  // namespace game
