#include "zuvududezi/message_queue.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "fatal.h"
#include "recomp/guest_memory.h"
#include "state_image.h"
#include "try_wait.h"
#include "wait_queue.h"
#include "zuvududezi/os_records.h"
#include "zuvududezi/restored_state.h"
#include "zuvududezi/runtime_hooks.h"
#include "zuvududezi/scheduler.h"
#include "zuvududezi/threads.h"
#include "zuvududezi/timers.h"

namespace zuvududezi {

namespace {

// What the services' threads share here is made once and never destroyed (each object
// below that has a destructor): they run on while the process exits, whichever thread
// calls exit, and a queue or condition variable destroyed under a thread that waits on it
// crashes that thread or hangs the exit.
WaitQueue<QueuedMessage>& host_messages = *new WaitQueue<QueuedMessage>;
// How far the guest has taken what the host handed it. Posts are counted after the
// message is queued; deliveries, the work under way and the waiting turn holder under
// the mutex, so that the guest is found caught up only once every message posted so far
// (and every one that host work under way will post) has been delivered and the thread
// holding the turn waits for more.
std::atomic<uint64_t> posted_count{0};
std::mutex pace_mutex;
std::condition_variable& caught_up_changed = *new std::condition_variable;
uint64_t delivered_count = 0;
uint32_t host_work = 0;
bool turn_holder_waits = false;
uint64_t caught_up_to = 0;

// The clocks' messages kept back while a state is taken, each with the clock that
// posted it (clocks count from 1; 0 on every other thread), and whether the end of host
// work wakes the turn holder settling for it (a record for no queue, which wakes a
// waiter and delivers nothing).
struct HeldMessage {
  uint32_t clock;
  QueuedMessage record;
};
std::atomic<uint32_t> clocks_marked{0};
thread_local uint32_t clock_thread = 0;
std::mutex clock_mutex;
bool clocks_held = false;
std::vector<HeldMessage>& held_messages = *new std::vector<HeldMessage>;
std::atomic<bool> work_end_wakes{false};
constexpr QueuedMessage kWakeOnly{0, 0, false};

// Every queue record a guest thread has stored a message in or taken one from in this
// run, with the guest memory it lives in. Only the thread holding the turn touches it.
std::set<std::pair<uint8_t*, uint32_t>>& used_queues = *new std::set<std::pair<uint8_t*, uint32_t>>;

void enqueue_posted(const QueuedMessage& record) {
  host_messages.enqueue(record);
  posted_count.fetch_add(1);
}

// With pace_mutex held.
void note_if_caught_up() {
  if (!turn_holder_waits || host_work != 0 || delivered_count != posted_count.load() || delivered_count <= caught_up_to)
    return;
  caught_up_to = delivered_count;
  caught_up_changed.notify_all();
}

void set_waiting(bool waits) {
  std::lock_guard lock(pace_mutex);
  turn_holder_waits = waits;
  note_if_caught_up();
}

// The queue record, after making sure its fields describe a ring that can exist in guest
// memory. A record whose fields describe none (its numbers out of range, or its messages
// where guest memory is not) is the guest's fault and ends the program, unless a loaded
// state may have brought it (pass_over_broken_ring): there is no ring then, and the
// queue takes no message and holds none.
std::optional<MessageQueueRecord> checked_queue(uint8_t* rdram, uint32_t queue) {
  if (queue == 0)
    ZUVU_FAIL("A message was sent to or received from the null message queue");
  if (const std::string fault = queue_ring_fault(rdram, queue); !fault.empty()) {
    if (!pass_over_broken_ring(queue, fault))
      ZUVU_FAIL("Message queue at 0x%08X %s", queue, fault.c_str());
    return std::nullopt;
  }
  return MessageQueueRecord(rdram, queue);
}

// The first of `bytes` bytes from `start` that is not guest memory, if any. Guest memory
// begins and ends on pages (the direct windows, and every mapped range, whose size is a
// multiple of a page and its start one of its size), so one byte tells for its page.
// guest::mapped looks at a span's two ends alone: a ring from one window into a mapped
// range passes over the memory between them, which is none.
std::optional<uint64_t> first_byte_outside_guest_memory(uint32_t start, uint64_t bytes) {
  constexpr uint64_t kPage = 0x1000;
  const uint64_t end = uint64_t{start} + bytes;
  for (uint64_t at = start; at < end; at = (at / kPage + 1) * kPage) {
    if (at > UINT32_MAX || !guest::mapped(static_cast<uint32_t>(at), 1))
      return at;
  }
  return std::nullopt;
}

// A queue a guest thread stores a message in or takes one from.
std::optional<MessageQueueRecord> used_queue(uint8_t* rdram, uint32_t queue) {
  std::optional<MessageQueueRecord> q = checked_queue(rdram, queue);
  used_queues.insert({rdram, queue});
  return q;
}

// The ring's slot `steps` past `from`. Both are at most the capacity (checked_queue), so
// their sum taken unsigned stays below 2^32, where a signed sum would overflow for a
// capacity above 2^30; its remainder by the capacity is the slot.
int32_t ring_slot(int32_t from, int32_t steps, int32_t capacity) {
  return static_cast<int32_t>((static_cast<uint32_t>(from) + static_cast<uint32_t>(steps)) %
                              static_cast<uint32_t>(capacity));
}

// Waits in the queue's list until the partner operation makes the caller ready. A queue
// without a ring has no list a partner could wake the caller from (its words may be any
// other data): the caller waits in none, as a stopped thread does.
void block_in(uint8_t* rdram, uint32_t list, uint32_t queue, bool has_ring) {
  const uint32_t self = current_guest_thread();
  if (self == 0)
    ZUVU_FAIL("A host thread without a guest thread cannot block on message queue 0x%08X", queue);
  if (has_ring)
    wait_list_insert(rdram, list, self);
  give_up_turn(rdram);
}

// Makes the first thread waiting in a queue's list ready, if any waits. A list a loaded
// state filled may begin with records that have no fiber waiting here (see
// drop_absent_waiter): they are dropped, and the message stays for a thread that
// runs.
void wake_first_waiter(uint8_t* rdram, uint32_t list) {
  while (!wait_list_is_empty(rdram, list)) {
    if (!drop_absent_waiter(rdram, list)) {
      make_ready(rdram, wait_list_pop(rdram, list));
      return;
    }
  }
}

bool queue_store_message(uint8_t* rdram, uint32_t queue, uint32_t message, bool jam, bool block) {
  std::optional<MessageQueueRecord> q = used_queue(rdram, queue);
  while (!q || q->valid() >= q->capacity()) {
    if (!block)
      return false;
    block_in(rdram, senders_list(queue), queue, q.has_value());
    q = checked_queue(rdram, queue);
  }
  const int32_t capacity = q->capacity();
  int32_t slot;
  if (jam) {
    q->first() = ring_slot(q->first(), capacity - 1, capacity);
    slot = q->first();
  } else {
    slot = ring_slot(q->first(), q->valid(), capacity);
  }
  q->message_slot(slot) = message;
  q->valid() += 1;
  wake_first_waiter(rdram, receivers_list(queue));
  return true;
}

void deliver(uint8_t* rdram, const QueuedMessage& record) {
  if (record.queue == kWakeOnly.queue)
    return;
  queue_store_message(rdram, record.queue, record.message, record.jam, false);
  std::lock_guard lock(pace_mutex);
  delivered_count++;
}

// Waits up to `limit` for one host message and delivers it, the caller counted as
// waiting for it meanwhile.
void wait_and_deliver(uint8_t* rdram, std::chrono::microseconds limit) {
  QueuedMessage record;
  set_waiting(true);
  const bool got = host_messages.wait_dequeue_timed(record, limit.count());
  set_waiting(false);
  if (got)
    deliver(rdram, record);
}

int32_t send_or_jam(uint8_t* rdram, uint32_t queue, uint32_t message, int32_t flag, bool jam) {
  if (!is_game_thread()) {
    post_host_message(queue, message, jam);
    return 0;
  }
  deliver_host_messages(rdram);
  const bool stored = queue_store_message(rdram, queue, message, jam, flag == kBlock);
  preempt_check(rdram);
  return stored ? 0 : -1;
}

}  // namespace

int32_t guest_queue_send(uint8_t* rdram, uint32_t queue, uint32_t message, int32_t flag) {
  return send_or_jam(rdram, queue, message, flag, false);
}

int32_t guest_queue_jam(uint8_t* rdram, uint32_t queue, uint32_t message, int32_t flag) {
  return send_or_jam(rdram, queue, message, flag, true);
}

int32_t guest_queue_receive(uint8_t* rdram, uint32_t queue, uint32_t out, int32_t flag) {
  deliver_host_messages(rdram);
  std::optional<MessageQueueRecord> q = used_queue(rdram, queue);
  while (!q || q->valid() == 0) {
    if (flag != kBlock) {
      preempt_check(rdram);
      return -1;
    }
    block_in(rdram, receivers_list(queue), queue, q.has_value());
    q = checked_queue(rdram, queue);
  }
  if (out != 0)
    guest::store<uint32_t>(rdram, out, q->message_slot(q->first()));
  q->valid() -= 1;
  q->first() = ring_slot(q->first(), 1, q->capacity());
  wake_first_waiter(rdram, senders_list(queue));
  preempt_check(rdram);
  return 0;
}

std::string ring_numbers_fault(uint8_t* memory, uint32_t queue) {
  const MessageQueueRecord q(memory, queue);
  const int32_t capacity = q.capacity();
  const int32_t valid = q.valid();
  const int32_t first = q.first();
  if (capacity <= 0)
    return "has capacity " + std::to_string(capacity);
  if (valid < 0 || valid > capacity)
    return "holds " + std::to_string(valid) + " messages but has capacity " + std::to_string(capacity);
  if (first < 0 || first >= capacity)
    return "has first index " + std::to_string(first) + " outside its capacity " + std::to_string(capacity);
  return {};
}

std::string ring_span(uint32_t messages, int32_t capacity) {
  return "keeps its messages at " + hex(messages) + " through " + hex(messages + ring_bytes(capacity) - 1);
}

std::string queue_ring_fault(uint8_t* rdram, uint32_t queue) {
  if (std::string fault = ring_numbers_fault(rdram, queue); !fault.empty())
    return fault;
  const MessageQueueRecord q(rdram, queue);
  const std::optional<uint64_t> outside = first_byte_outside_guest_memory(q.messages(), ring_bytes(q.capacity()));
  if (!outside)
    return {};
  if (*outside == q.messages())
    return ring_span(q.messages(), q.capacity()) + ", whose start lies outside guest memory";
  return ring_span(q.messages(), q.capacity()) + ", which leave guest memory at " + hex(*outside);
}

std::vector<uint32_t> used_queue_records(uint8_t* rdram) {
  std::vector<uint32_t> queues;
  for (const auto& [memory, queue] : used_queues) {
    if (memory == rdram)
      queues.push_back(queue);
  }
  return queues;
}

int32_t guest_queue_count(uint8_t* rdram, uint32_t queue) {
  const std::optional<MessageQueueRecord> q = checked_queue(rdram, queue);
  return q ? q->valid() : 0;
}

bool guest_queue_empty(uint8_t* rdram, uint32_t queue) { return guest_queue_count(rdram, queue) == 0; }

bool guest_queue_full(uint8_t* rdram, uint32_t queue) {
  const std::optional<MessageQueueRecord> q = checked_queue(rdram, queue);
  return !q || q->valid() >= q->capacity();
}

void post_host_message(uint32_t queue, uint32_t message, bool jam) {
  const QueuedMessage record{queue, message, jam};
  if (clock_thread == 0) {
    enqueue_posted(record);
    return;
  }
  // Posted under the lock, so that no clock's message is posted once the hold began.
  std::lock_guard lock(clock_mutex);
  if (clocks_held) {
    held_messages.push_back({clock_thread, record});
    return;
  }
  enqueue_posted(record);
}

void deliver_host_messages(uint8_t* rdram) {
  QueuedMessage record;
  while (host_messages.try_dequeue(record))
    deliver(rdram, record);
}

void wait_host_message(uint8_t* rdram) {
  QueuedMessage record;
  set_waiting(true);
  host_messages.wait_dequeue(record);
  set_waiting(false);
  deliver(rdram, record);
}

void wait_host_message_for(uint8_t* rdram, uint32_t milliseconds) {
  wait_and_deliver(rdram, std::chrono::milliseconds(milliseconds));
}

void yield_for_host_messages(uint8_t* rdram) {
  wait_host_message(rdram);
  preempt_check(rdram);
}

uint64_t host_messages_posted() { return posted_count.load(); }

void begin_host_work() {
  std::lock_guard lock(pace_mutex);
  host_work++;
}

void end_host_work() {
  {
    std::lock_guard lock(pace_mutex);
    host_work--;
    note_if_caught_up();
  }
  if (work_end_wakes.load())
    host_messages.enqueue(kWakeOnly);
}

bool host_settled() {
  std::lock_guard lock(pace_mutex);
  return host_work == 0 && delivered_count == posted_count.load();
}

bool wait_guest_caught_up(uint64_t count, SteadyTime deadline) {
  std::unique_lock lock(pace_mutex);
  return caught_up_changed.wait_until(lock, deadline, [&] { return caught_up_to >= count; });
}

void mark_clock_thread() { clock_thread = clocks_marked.fetch_add(1) + 1; }

void hold_clock_messages() {
  // The timers first: a firing under way has posted its message once they are held.
  hold_timers();
  std::lock_guard lock(clock_mutex);
  clocks_held = true;
  work_end_wakes.store(true);
}

void release_clock_messages(bool drop) {
  {
    std::lock_guard lock(clock_mutex);
    clocks_held = false;
    work_end_wakes.store(false);
    std::vector<HeldMessage> posted;
    for (const HeldMessage& held : held_messages) {
      const auto same = [&](const HeldMessage& other) {
        return other.clock == held.clock && other.record.queue == held.record.queue &&
               other.record.message == held.record.message && other.record.jam == held.record.jam;
      };
      if (!drop && std::none_of(posted.begin(), posted.end(), same))
        posted.push_back(held);
    }
    held_messages.clear();
    for (const HeldMessage& held : posted)
      enqueue_posted(held.record);
  }
  release_timers();
}

bool settle_host_work(uint8_t* rdram, const std::function<bool()>& goes_on) {
  // The end of host work wakes the wait (work_end_wakes); a quit ends the host's work
  // without its messages.
  return wait_in_try(goes_on, [rdram](std::chrono::milliseconds wait) {
    if (wait.count() > 0)
      wait_and_deliver(rdram, wait);
    deliver_host_messages(rdram);
    preempt_check(rdram);
    return host_settled();
  });
}

}  // namespace zuvududezi
