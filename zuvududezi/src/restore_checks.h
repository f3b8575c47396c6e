#pragma once

// The checks a state's image passes before it is copied over guest memory, each the
// first fault it finds or empty. The image is a copy of guest memory in its layout,
// read through record views (which take the guest-memory base as writable) and never
// written; every address read from it is tested before anything is read there.

#include <cstdint>
#include <string>
#include <vector>

namespace zuvududezi {

// Places: every guest thread that lives now waits in the image where it waits now (in
// the run queue, in a queue's wait list, or in none), as the same thread.
std::string check_places(uint8_t* rdram, uint8_t* image);
// Records: every record a thread was created at in this run that the image has as a
// thread (its context word a handle) is a thread that runs here.
std::string check_records(uint8_t* rdram, uint8_t* image);
// Why the queue at `queue` has no ring in the image that the queue code can take (its
// record outside the image or unaligned, its numbers out of range, or its messages, from
// the ring's start through its end, not all inside the image, or unaligned); empty when
// it has one. Once the image is loaded, the queue would take no message.
std::string image_queue_fault(uint8_t* image, uint32_t queue);

// A queue the services send to on their own once the state is loaded (an armed timer's,
// a registered event's), with who sends there as the messages about a state name it
// ("the timer at 0x80140000", "the VI event").
struct PostedQueue {
  std::string sender;
  uint32_t queue;
};

// Lists: every list the image links ends, has no loop and holds only threads that run
// here, each at its own record, aligned and inside the image, with its own handle, and
// waiting in that list as its record says; and every thread of this run whose record
// says it waits in a list is reached by that list. The lists linked are those the
// image's threads of this run wait in, the two lists of every queue used in this run
// whose first record says it waits there (at another moment the same memory may hold
// other data), the two lists of each posted queue, and the run queue as the image's
// records mark it. Every queue of these lists that this run used, and each posted queue,
// is a ring in the image that the queue code can take, its messages inside the image.
std::string check_lists(uint8_t* rdram, uint8_t* image, const std::vector<PostedQueue>& posted);

// A timer of this run that the load drops, and a queue it sends to: as this run armed it,
// or as the state's record of it names it.
struct DroppedTimer {
  uint32_t timer;
  uint32_t queue;
};
// Dropped timers: no thread of this run waits in the image on a queue a dropped timer
// sends to, for a message that would then never come.
std::string check_dropped_timers(uint8_t* rdram, uint8_t* image, const std::vector<DroppedTimer>& dropped);

}  // namespace zuvududezi
