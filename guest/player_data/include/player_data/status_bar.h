#pragma once

// The status bar's entries that the game states call. They grow here with the status
// bar.

#include "guest/function.h"

namespace game {

void status_bar_frame(guest::Rdram rdram);
void status_bar_hide(guest::Rdram rdram);
void status_bar_hide_immediately(guest::Rdram rdram);
void status_bar_unpin(guest::Rdram rdram);
void status_bar_restore(guest::Rdram rdram);

}  // namespace game
