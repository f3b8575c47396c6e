#pragma once

// The message printers, the item entities and the transition stencil: the entries the
// frame loop, the game initialisation and the game states call. They grow here with
// their systems.

#include "game_data/item_entities.h"
#include "game_data/message_printer.h"
#include "guest/call.h"
#include "guest/global.h"
#include "guest/resident_sections.h"
#include "messages_items/message_draw.h"
#include "messages_items/message_text.h"
#include "messages_items/screen_overlays.h"
#include "recomp/guest_function.h"

namespace game {

// Prints and draws a whole message at once: flags bit 0 font 1, bit 1 the global wave,
// bit 2 the global rainbow, bit 3 the shadow; a negative palette keeps the text's own.
void msg_draw_immediate(guest::Rdram rdram, int32_t message, int32_t x, int32_t y, int32_t opacity, int32_t palette,
                        int32_t flags);

}  // namespace game
