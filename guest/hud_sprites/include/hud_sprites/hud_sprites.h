#pragma once

// Subsystem 22 in one include: the box renderer, HUD elements, UI windows, image
// effects, the map background, sprite shading and the sprite system.

#include "game_data/hud_elements.h"
#include "game_data/ui_windows.h"
#include "guest/call.h"
#include "guest/global.h"
#include "guest/resident_sections.h"
#include "hud_sprites/box_render.h"

#include "hud_sprites/imgfx.h"
#include "hud_sprites/map_background.h"
#include "hud_sprites/sprite_shading.h"
#include "hud_sprites/sprites.h"
#include "hud_sprites/ui_windows.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"
