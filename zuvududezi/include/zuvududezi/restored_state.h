#pragma once

// Guest memory restored from a save state, and what the services keep beside it. The
// image holds the thread records, the queues and their wait lists; the host holds each
// guest thread's fiber, stopped where the thread waits, the run queue's head, and the
// messages and work it has under way for the guest. A fiber cannot be moved to where
// the image has its thread wait, so an image is restored only at a moment when every
// thread waits where the image has it wait and the host holds nothing for the guest;
// the run queue's head is then taken from the restored records, and the buffers the
// video interface held are let go.

#include <cstdint>
#include <string>

namespace zuvududezi {

// Empty when the host holds no work and no message for the guest (the moment a state
// is saved or restored at); else what it holds.
std::string host_busy_reason();

// Empty when `image`, a copy of guest memory in its layout, can be copied over
// `rdram` now: the host holds nothing for the guest and every guest thread that lives
// now waits in the image where it waits now (in the run queue, in a queue's wait list,
// or in none) as the same thread. Else the first thread or host work that differs.
// Called by the thread holding the turn.
std::string restore_mismatch(uint8_t* rdram, const uint8_t* image);

// Once the image is in guest memory: the run queue is the one its records link, and the
// screen shows no buffer until the restored game swaps one in.
void adopt_restored_threads(uint8_t* rdram);

}  // namespace zuvududezi
