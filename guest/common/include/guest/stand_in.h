#pragma once

// Stand-ins at the placements whose room data is not known. A room overlay carries its
// own copy of a shared function, and some copies read data of their room (names, image
// buffers, constants, the room's own callee copies) at addresses that are not known. At
// such a placement the program registers a stand-in: a family of its own, one row per
// placement, whose body does the most cautious thing the function may do without that
// data, so that the game goes on where the room reaches it. The first time a stand-in runs
// in a room it says so, once, on the error stream. A placement whose data becomes known
// takes its row out of the stand-in's table and into the family of the function itself.

#include <cstddef>

#include "guest/copy.h"

namespace guest {

// What a stand-in knows of its placement: the room's section.
struct StandInCopy {
  size_t section;
};

// Prints, the first time `function` stands in in `section`, a warning that names the
// function, the room and why: the data it would read is not known, and what it does
// instead. Later calls for the same function and section print nothing.
void warn_stand_in(const char* function, size_t section, const char* missing, const char* instead);

}  // namespace guest
