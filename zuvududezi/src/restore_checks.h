#pragma once

// The checks a state's image passes before it is copied over guest memory, each the
// first fault it finds or empty. The image is a copy of guest memory in its layout,
// read through record views (which take the guest-memory base as writable) and never
// written; every address read from it is tested before anything is read there.

#include <cstdint>
#include <string>
#include <vector>

#include "zuvududezi/timers.h"

namespace zuvududezi {

// Places: every guest thread that lives now waits in the image where it waits now (in
// the run queue, in a queue's wait list, or in none), as the same thread.
std::string check_places(uint8_t* rdram, uint8_t* image);
// Records: every record a thread was created at in this run that the image has as a
// thread (its context word a handle) is a thread that runs here.
std::string check_records(uint8_t* rdram, uint8_t* image);
// Lists: every list the image links ends, has no loop and holds only threads that run
// here, each at its own record, aligned and inside the image, with its own handle, and
// waiting in that list as its record says; and every thread of this run whose record
// says it waits in a list is reached by that list. The lists linked are those the
// image's threads of this run wait in, the two lists of every queue used in this run
// whose first record says it waits there (at another moment the same memory may hold
// other data), the two lists of each armed timer's queue, and the run queue as the
// image's records mark it. Every queue of these lists that this run used, and each
// armed timer's queue, is a ring in the image that the queue code can take.
std::string check_lists(uint8_t* rdram, uint8_t* image, const std::vector<ArmedTimer>& timers);

}  // namespace zuvududezi
