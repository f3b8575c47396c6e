#pragma once

// Guest message queues, and the messages host threads post for guest threads to
// deliver. A host thread without a guest thread never blocks on a guest queue.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "zuvududezi/clock.h"

namespace zuvududezi {

inline constexpr int32_t kBlock = 1;  // the block flag; any other value does not block

struct QueuedMessage {
  uint32_t queue;
  uint32_t message;
  bool jam;
};

// 0, or -1 when the queue is full and the caller does not block.
int32_t guest_queue_send(uint8_t* rdram, uint32_t queue, uint32_t message, int32_t flag);
int32_t guest_queue_jam(uint8_t* rdram, uint32_t queue, uint32_t message, int32_t flag);
// 0, or -1 when the queue is empty and the caller does not block. `out` = 0 discards.
int32_t guest_queue_receive(uint8_t* rdram, uint32_t queue, uint32_t out, int32_t flag);

// A queue's two wait lists, each named by the address of its head word in the record
// (MessageQueueRecord's receivers and senders).
inline uint32_t receivers_list(uint32_t queue) { return queue; }
inline uint32_t senders_list(uint32_t queue) { return queue + 4; }

// Why the numbers of the queue record at `queue` in `memory` (guest memory, or an image
// of it in its layout) describe no ring that can exist: its capacity, its count or its
// first index out of range; empty when they describe one.
std::string ring_numbers_fault(uint8_t* memory, uint32_t queue);
// The bytes a ring of `capacity` messages takes, for a capacity the numbers allow.
inline uint64_t ring_bytes(int32_t capacity) { return 4 * uint64_t{static_cast<uint32_t>(capacity)}; }
// Where a ring lies, as the messages about a queue say it: "keeps its messages at
// 0x80120000 through 0x8012000F".
std::string ring_span(uint32_t messages, int32_t capacity);
// Why the queue record's fields describe no ring the queue code can take in guest memory:
// its numbers (ring_numbers_fault), or its messages, from its first slot through the
// ring's end, not all guest memory; empty when they describe one. A message to such a
// ring would touch memory that is none.
std::string queue_ring_fault(uint8_t* rdram, uint32_t queue);
// Every queue record a guest thread has stored a message in or taken one from in this
// run, in no particular order. On the thread holding the turn.
std::vector<uint32_t> used_queue_records(uint8_t* rdram);

int32_t guest_queue_count(uint8_t* rdram, uint32_t queue);
bool guest_queue_empty(uint8_t* rdram, uint32_t queue);
bool guest_queue_full(uint8_t* rdram, uint32_t queue);

void post_host_message(uint32_t queue, uint32_t message, bool jam);
// Delivery, on guest threads only.
void deliver_host_messages(uint8_t* rdram);
void wait_host_message(uint8_t* rdram);
void wait_host_message_for(uint8_t* rdram, uint32_t milliseconds);
// For a guest loop that polls a guest word until another guest thread changes it: waits
// for one host message, delivers it and checks pre-emption. Another guest thread runs
// before the loop's next look only when a delivered message makes it ready, so the wait
// has no time limit: a limit would only wake the caller to find the word unchanged.
void yield_for_host_messages(uint8_t* rdram);

// Host messages posted so far. The guest has caught up with the first `count` once
// they are delivered, no host work it waits for is under way and the guest thread
// holding the turn waits for more: guest threads run one at a time, so nothing else is
// left to run before it.
uint64_t host_messages_posted();
// Host work that ends in a host message (an RSP task ends in its completion message):
// the guest has not caught up while any is under way. The end comes after the post.
void begin_host_work();
void end_host_work();
// No host work is under way and every host message posted so far is delivered: nothing
// the host holds will reach guest memory but what comes from outside later (a retrace,
// a timer).
bool host_settled();
// Waits until the guest has caught up with the first `count` host messages; false at
// `deadline` when it has not.
bool wait_guest_caught_up(uint64_t count, SteadyTime deadline);

// The host's clocks, the VI Thread's retraces and the Timer Thread's expiries, are the
// host threads that start messages for the guest on their own; every other host message
// ends host work the guest started. A clock that posts whenever it ticks (the VI
// Thread) marks its thread once; the Timer Thread holds its timers itself.
void mark_clock_thread();
// While the clocks are held (a save state is being taken), the timers fire nothing
// (hold_timers) and the marked clocks' messages are kept back rather than posted, each
// with the clock that posted it. Released, the kept messages are posted in the order
// they came, a message a clock posted several times meanwhile once (a clock that ticked
// several times ticks once, as an interrupt that stayed pending does), never one clock's
// for another's; or, with `drop`, none is: after a load they are the abandoned
// timeline's. Then the timers go on, those that fell due meanwhile first.
void hold_clock_messages();
void release_clock_messages(bool drop);
// On the guest thread holding the turn, with the clocks held: delivers the host's
// messages and lets every thread they make ready that outranks the caller run, until
// no host work is under way and every message posted is delivered (true), or until
// `goes_on` no longer holds (false), which it asks at least every 10 ms while it waits.
// Only the host's work under way can end in a message meanwhile, so the guest comes to
// rest once that work has ended.
bool settle_host_work(uint8_t* rdram, const std::function<bool()>& goes_on);

}  // namespace zuvududezi
