#pragma once

// Save states against what the services keep beside guest memory. The image holds the
// thread records, the queues and their wait lists; the host holds each guest thread's
// fiber, stopped where the thread waits, the run queue's head, and the messages and work
// it has under way for the guest. A state is taken at a moment the host makes for it:
// the clocks' messages are held back, the work under way finishes and its messages are
// taken, and the clocks tick on one tick at a time until a tick moves no thread, so the
// host holds nothing for the guest and every guest thread waits where the guest's own
// threads leave it between frames. A fiber cannot be moved to where an
// image has its thread wait, so an image is restored only where every thread waits as
// in the image; the run queue's head is then taken from the restored records, and the
// buffers the video interface held are let go.

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace zuvududezi {

// What a try came to: at rest, not at rest within its bound (with what kept it from
// rest), or cut short by the program's quit, which every wait of the try looks at.
enum class SettleOutcome : uint8_t { kRested, kNeverRests, kQuits };
struct Settled {
  SettleOutcome outcome = SettleOutcome::kRested;
  std::string why;  // empty once at rest
};

// On the guest thread holding the turn at a game frame, in turn: holds the clocks'
// messages and the screen updates back (an update being served is waited out), lets the
// host's work under way end and its messages be taken, lets one tick of the clocks
// through at a time (one retrace run whole), each followed by the work it brings, until a tick
// leaves every guest thread waiting where it waited before it (a thread that waits on a
// retrace in the middle of its work goes on at a tick), and waits until the renderer has
// done with guest memory all it was handed when it was asked (a try that ends first
// leaves the answer to come to the next one, which asks nothing more). The first phase
// that does not come to rest ends the try. What is held stays held until
// resume_after_state, at rest or not.
//
// The try holds the game's frame for a time of the game's own pace, with a floor and a
// ceiling, and, past its floor, for the retraces the VI Thread runs meanwhile (it goes on
// with its passes while their messages are held), whichever ends first
// (recomp/state_bounds.h): a retrace held back (for a renderer that lags, or for the
// guest at a raised rate), or none at all, does not hold the frame, and a burst of fast
// steps before it does not cut the host's work under way short. The hold, the host's work
// and the ticks count the retraces; the wait for the renderer's work on guest memory,
// which the retraces do not pace, has what is left of the try's time. `game_step` is how
// long one of the game's steps took in the frames just before the try; 0 where that is
// not known, and the try's time is then its ceiling.
Settled settle_for_state(uint8_t* rdram, std::chrono::nanoseconds game_step = {});
// Lets the clocks and the screen go on once the state is taken, or once a try did not
// come to rest. After a load (`restored`) what the clocks kept back belongs to the
// timeline left behind and is dropped; else it is posted.
void resume_after_state(bool restored);

// Empty when the host holds no work and no message for the guest; else what it holds.
std::string host_busy_reason();

// Empty when `image`, a copy of guest memory in its layout, can be copied over
// `rdram` now: the host holds nothing for the guest; every guest thread that lives now
// waits in the image where it waits now (in the run queue, in a queue's wait list, or
// in none) as the same thread; every thread record the image has as a thread of this
// run (those that live now, every record a thread was created at in this run) lives
// now; every wait list and the run queue the image links ends and holds only threads
// that live now; every queue the services will send to on their own (the state's
// armed timers', the VI's retrace event's, the registered SP, SI, AI and DP events') and
// every queue this run used whose wait list the image links is a ring in the image the
// queue code can take (see restore_checks.h); and, for a state that does not list its
// timers, no thread of this run waits in the image on a queue of a timer the load would
// drop (see adopt_restored_threads). `host_records` is the state's block of the services'
// records (host_records_for_state), null for a state that has none; a malformed one is
// named. Else the first thread, list, record, queue, timer or host work that differs.
// Called by the thread holding the turn.
std::string restore_mismatch(uint8_t* rdram, const uint8_t* image, const std::vector<uint8_t>* host_records = nullptr);

// Once the image is in guest memory: the run queue is the one its records link, the
// Timer Thread's timers are the state's (`host_records`; a state without them, or with
// an empty block, does not say which it had armed: a timer of this run whose record the
// restored memory has, inside the state's memory, naming the queue, the message and the
// interval it was armed with, with a ring there that the queue code can take, goes on as
// it was, and the others, which would fire into the restored memory, are dropped), the
// screen shows no buffer until the restored game swaps one in, and the renderer is told
// (RestoredStateAction), behind the graphics tasks it has read.
void adopt_restored_threads(uint8_t* rdram, const std::vector<uint8_t>* host_records = nullptr);

// What the services keep beside guest memory that a state carries, taken at rest with
// the clocks held: the Timer Thread's armed timers, each with its countdown left (a
// timer that fell due during the hold is due, 0).
std::vector<uint8_t> host_records_for_state(uint8_t* rdram);

// For a queue whose record describes no ring that can exist in guest memory (`fault`, as
// queue_ring_fault names it: its numbers out of range, or its messages where guest memory
// is not), which a guest thread or a host message uses: once a state was loaded, it may
// be memory of the saved run that the load could not judge (a queue this run had not used
// when the state was loaded, or one it used that the state links from no list: at the
// state's moment the same memory may hold other data), or the restored game's own doing.
// It is then the guest's own fault: a warning names the queue (once) and the answer is
// true, and the queue takes no message and holds none (an operation that would block
// waits for good, in no list). Before any load such a record is the guest's broken
// record, and the answer is false.
bool pass_over_broken_ring(uint32_t queue, const std::string& fault);

// For a wait list a message is to wake the first thread of: once a state was loaded,
// its first record may be one of the saved run that no thread runs here, or one that
// waits in another list (in a queue whose list restore_mismatch could not take for
// one). Such a record has no fiber to wake here: it is dropped from the list with a
// warning (with what follows it, where its link is another list's), and the answer is
// true. Before any load such a record is a fault of the services, and the answer is
// false.
bool drop_absent_waiter(uint8_t* rdram, uint32_t list);

}  // namespace zuvududezi
