#pragma once

// The message printers, the item entities and the transition stencil: the entries the
// frame loop, the game initialisation and the game states call. They grow here with
// their systems.

#include "guest/call.h"
#include "guest/function.h"
#include "guest/global.h"
#include "guest/resident_sections.h"
#include "messages_items/message_draw.h"
#include "messages_items/message_printer.h"
#include "messages_items/message_text.h"

namespace game {

void _render_transition_stencil(guest::Rdram rdram, int32_t type, float amount, guest::addr_t overlay);
void item_entities_render(guest::Rdram rdram);
void item_entities_init(guest::Rdram rdram);
void item_entities_reselect(guest::Rdram rdram);
void update_item_entities(guest::Rdram rdram);
// Prints and draws a whole message at once: flags bit 0 font 1, bit 1 the global wave,
// bit 2 the global rainbow, bit 3 the shadow; a negative palette keeps the text's own.
void msg_draw_immediate(guest::Rdram rdram, int32_t message, int32_t x, int32_t y, int32_t opacity, int32_t palette,
                        int32_t flags);
int32_t make_item_entity(guest::Rdram rdram, int32_t item, float x, float y, float z, int32_t spawn_kind,
                         int32_t timing, int32_t angle, int32_t flag);
int32_t item_entity_spawn_ex(guest::Rdram rdram, int32_t item, float x, float y, float z, int32_t spawn_kind, int32_t a,
                             int32_t b);
// make_item_entity with timing 0 and angle -1 (pickup flag -1: none); the new index.
int32_t item_entity_spawn(guest::Rdram rdram, int32_t item, float x, float y, float z, int32_t spawn_kind,
                          int32_t flag);
GUEST_PENDING(guest::kSection2, 0x80131A94, item_entity_spawn)
void remove_item_entity_by_index(guest::Rdram rdram, int32_t index);
GUEST_PENDING(guest::kSection2, 0x801339FC, remove_item_entity_by_index)
void item_entity_move_to(guest::Rdram rdram, int32_t index, float x, float y, float z);
GUEST_PENDING(guest::kSection2, 0x8013420C, item_entity_move_to)
// A pickup sequence runs; a collection is pending. The pickup is busy while either is set.
inline constexpr guest::Global<int16_t> item_pickup_active{0x801565A4};
inline constexpr guest::Global<int16_t> item_pending_collect{0x801565A8};
int32_t item_pickup_busy(guest::Rdram rdram);

}  // namespace game
