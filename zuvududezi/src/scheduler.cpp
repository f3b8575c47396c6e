#include "zuvududezi/scheduler.h"

#include <algorithm>

#include "fatal.h"
#include "thread_context.h"
#include "zuvududezi/message_queue.h"
#include "zuvududezi/os_records.h"
#include "zuvududezi/threads.h"

namespace zuvududezi {

namespace {

// The run queue's head lives on the host; every other list head is a guest word.
uint32_t run_queue_head = 0;

class ListHead {
 public:
  ListHead(uint8_t* rdram, uint32_t list) : rdram_(rdram), list_(list) {}
  uint32_t get() const { return list_ == kRunQueue ? run_queue_head : guest::load<uint32_t>(rdram_, list_); }
  void set(uint32_t thread) const {
    if (list_ == kRunQueue) {
      run_queue_head = thread;
    } else {
      guest::store<uint32_t>(rdram_, list_, thread);
    }
  }

 private:
  uint8_t* rdram_;
  uint32_t list_;
};

[[noreturn]] void fail_long_list(uint32_t list, uint32_t thread) {
  if (list == kRunQueue) {
    ZUVU_FAIL("The run queue is circular or holds more than %d threads (at thread record 0x%08X)", kMaxWaitListLength,
              thread);
  }
  ZUVU_FAIL("The wait list at 0x%08X is circular or holds more than %d threads (at thread record 0x%08X)", list,
            kMaxWaitListLength, thread);
}

}  // namespace

void wait_list_insert(uint8_t* rdram, uint32_t list, uint32_t thread) {
  const GuestThreadRecord t(rdram, thread);
  const int32_t priority = t.priority();
  const ListHead head(rdram, list);
  uint32_t previous = 0;
  uint32_t current = head.get();
  uint32_t insert_after = 0;
  uint32_t insert_before = 0;
  bool placed = false;
  // Walk the whole list: find the place, and make sure the thread is not in it yet.
  for (int steps = 0; current != 0; ++steps) {
    if (steps >= kMaxWaitListLength)
      fail_long_list(list, current);
    if (current == thread) {
      ZUVU_FAIL("Thread record 0x%08X is already in the wait list %s0x%08X", thread,
                list == kRunQueue ? "(run queue) " : "at ", list);
    }
    const GuestThreadRecord c(rdram, current);
    if (!placed && c.priority() <= priority) {
      placed = true;
      insert_after = previous;
      insert_before = current;
    }
    previous = current;
    current = c.next();
  }
  if (!placed)
    insert_after = previous;
  t.next() = insert_before;
  if (insert_after == 0) {
    head.set(thread);
  } else {
    GuestThreadRecord(rdram, insert_after).next() = thread;
  }
  t.queue() = list;
}

uint32_t wait_list_peek(uint8_t* rdram, uint32_t list) { return ListHead(rdram, list).get(); }

bool wait_list_is_empty(uint8_t* rdram, uint32_t list) { return wait_list_peek(rdram, list) == 0; }

uint32_t wait_list_pop(uint8_t* rdram, uint32_t list) {
  const ListHead head(rdram, list);
  const uint32_t thread = head.get();
  const GuestThreadRecord t(rdram, thread);
  head.set(t.next());
  t.queue() = 0;
  return thread;
}

bool wait_list_remove(uint8_t* rdram, uint32_t list, uint32_t thread) {
  if (list == 0)
    return false;
  const ListHead head(rdram, list);
  uint32_t previous = 0;
  uint32_t current = head.get();
  for (int steps = 0; current != 0; ++steps) {
    if (steps >= kMaxWaitListLength)
      fail_long_list(list, current);
    const GuestThreadRecord c(rdram, current);
    if (current == thread) {
      if (previous == 0) {
        head.set(c.next());
      } else {
        GuestThreadRecord(rdram, previous).next() = c.next();
      }
      return true;
    }
    previous = current;
    current = c.next();
  }
  return false;
}

void make_ready(uint8_t* rdram, uint32_t thread) {
  wait_list_insert(rdram, kRunQueue, thread);
  GuestThreadRecord(rdram, thread).started() = 1;
}

std::vector<uint32_t> unlinked_records(uint8_t* memory, const std::vector<uint32_t>& threads) {
  std::vector<uint32_t> heads;
  for (const uint32_t thread : threads) {
    const bool linked = std::any_of(threads.begin(), threads.end(),
                                    [&](uint32_t other) { return GuestThreadRecord(memory, other).next() == thread; });
    if (!linked)
      heads.push_back(thread);
  }
  return heads;
}

void adopt_run_queue(uint8_t* rdram, const std::vector<uint32_t>& threads) {
  const auto member = [&](uint32_t thread) {
    return std::find(threads.begin(), threads.end(), thread) != threads.end();
  };
  // The head is the one thread no other one links to.
  const std::vector<uint32_t> heads = unlinked_records(rdram, threads);
  if (heads.size() <= 1) {
    size_t seen = 0;
    uint32_t at = heads.empty() ? 0 : heads.front();
    for (; at != 0 && member(at) && seen < threads.size(); at = GuestThreadRecord(rdram, at).next())
      ++seen;
    if (at == 0 && seen == threads.size()) {
      run_queue_head = heads.empty() ? 0 : heads.front();
      return;
    }
  }
  run_queue_head = 0;
  for (const uint32_t thread : threads)
    wait_list_insert(rdram, kRunQueue, thread);
}

namespace {

KelvThreadContext* runnable_context(uint8_t* rdram, uint32_t thread) {
  KelvThreadContext* context = context_of(rdram, thread);
  if (context == nullptr)
    ZUVU_FAIL("Thread record 0x%08X was made ready but its thread has ended", thread);
  return context;
}

KelvThreadContext* blocking_context(const char* what) {
  KelvThreadContext* own = own_context();
  if (own == nullptr)
    ZUVU_FAIL("A host thread that carries no guest thread cannot %s", what);
  return own;
}

uint32_t pop_next_ready(uint8_t* rdram) {
  if (wait_list_is_empty(rdram, kRunQueue))
    ZUVU_FAIL("No threads left to run!");
  return wait_list_pop(rdram, kRunQueue);
}

// Acts for a thread parked in pause_self that has been given the turn: waits
// for host messages and delivers them until one makes a thread of strictly higher
// priority ready, puts the parked thread back into the run queue as its pre-emption
// check would, and returns the thread that gets the turn. Delivery runs no guest code and
// depends on no thread of its own, so it comes out the same on any fiber.
uint32_t stand_in_for(uint8_t* rdram, uint32_t parked) {
  const GuestThreadRecord record(rdram, parked);
  for (;;) {
    wait_host_message(rdram);
    const uint32_t head = wait_list_peek(rdram, kRunQueue);
    if (head != 0 && GuestThreadRecord(rdram, head).priority() > record.priority()) {
      wait_list_pop(rdram, kRunQueue);
      make_ready(rdram, parked);
      return head;
    }
  }
}

// Gives the turn to `thread` and returns once the caller holds it again. A parked
// thread's turn is taken on the caller's own fiber, which has to wait anyway: the parked
// thread's fiber is not switched to, and a message that makes the caller ready again
// hands it the turn without a single switch.
void pass_turn_and_wait(uint8_t* rdram, KelvThreadContext* own, uint32_t thread) {
  for (;;) {
    KelvThreadContext* next = runnable_context(rdram, thread);
    if (next == own)
      return;
    if (!next->parked) {
      switch_to_thread(own, next);
      return;
    }
    thread = stand_in_for(rdram, thread);
  }
}

}  // namespace

void run_next_ready(uint8_t* rdram) {
  KelvThreadContext* own = blocking_context("end a turn it does not hold");
  end_own_thread(own, runnable_context(rdram, pop_next_ready(rdram)));
}

void hand_over_to(uint8_t* rdram, uint32_t thread) {
  pass_turn_and_wait(rdram, blocking_context("hand its turn over"), thread);
}

void give_up_turn(uint8_t* rdram) {
  KelvThreadContext* own = blocking_context("give up a turn it does not hold");
  pass_turn_and_wait(rdram, own, pop_next_ready(rdram));
}

void preempt_check(uint8_t* rdram) {
  // The Game Start Thread runs guest boot code without a guest thread: there is no
  // record of its own to compare with or to put back into the run queue.
  const uint32_t self = current_guest_thread();
  if (self == 0)
    return;
  const uint32_t head = wait_list_peek(rdram, kRunQueue);
  if (head == 0)
    return;
  const GuestThreadRecord caller(rdram, self);
  if (GuestThreadRecord(rdram, head).priority() <= caller.priority())
    return;
  wait_list_pop(rdram, kRunQueue);
  wait_list_insert(rdram, kRunQueue, self);
  caller.started() = 1;
  hand_over_to(rdram, head);
}

}  // namespace zuvududezi
