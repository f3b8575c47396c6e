#pragma once

// The message printers, the item entities and the transition stencil: the entries the
// frame loop, the game initialisation and the game states call. They grow here with
// their systems.

#include "guest/function.h"

namespace game {

void update_messages(guest::Rdram rdram);
void draw_messages(guest::Rdram rdram);
void _render_transition_stencil(guest::Rdram rdram, int32_t type, float amount, guest::addr_t overlay);
void item_entities_render(guest::Rdram rdram);
void msg_reset_marker(guest::Rdram rdram);
void msg_system_init(guest::Rdram rdram);
void item_entities_init(guest::Rdram rdram);
void item_entities_reselect(guest::Rdram rdram);
void update_item_entities(guest::Rdram rdram);

}  // namespace game
