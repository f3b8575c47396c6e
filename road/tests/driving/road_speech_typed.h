#pragma once

// How far the printer of the road's NPC speech has typed it: the printer the script
// API's speech opened, and the glyphs of the speech's text its print buffer holds.

#include <cstddef>

#include "game_data/message_printer.h"

namespace game::road_test {

// The printer the script API's speech opened, while it is in use (else a null one).
MessagePrinter speech_printer(uint8_t* rdram);
// How many of the speech's glyphs the printer's print buffer holds: the longest run of
// them from the first on; and how many the speech has.
size_t speech_typed(MessagePrinter printer);
size_t speech_length();

}  // namespace game::road_test
