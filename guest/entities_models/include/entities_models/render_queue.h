#pragma once

// The functions over the records of game_data/render_queue.h.

#include "game_data/render_queue.h"

namespace game {

void render_queue_init(guest::Rdram rdram);
void render_queue_clear(guest::Rdram rdram);
DrawQueueEntry render_queue_push(guest::Rdram rdram, DrawQueueRequest request);
void render_queue_execute(guest::Rdram rdram);

}  // namespace game
