#pragma once

// The message printers, the item entities, the screen overlays and the screen transitions:
// the entries the frame loop and the game initialisation call. They grow here with
// their systems.

#include "guest/function.h"

namespace game {

void update_messages(guest::Rdram rdram);
void draw_messages(guest::Rdram rdram);
void screen_overlay_draw_back(guest::Rdram rdram);
void screen_overlay_draw_front(guest::Rdram rdram);
void _render_transition_stencil(guest::Rdram rdram, int32_t kind, float level, int32_t unused);
void frame_step_stub(guest::Rdram rdram);
void item_entities_render(guest::Rdram rdram);
void msg_reset_marker(guest::Rdram rdram);
void msg_system_init(guest::Rdram rdram);
void screen_overlays_init(guest::Rdram rdram);
void item_entities_init(guest::Rdram rdram);

}  // namespace game
