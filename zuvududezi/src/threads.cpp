#include "zuvududezi/threads.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "fatal.h"
#include "thread_context.h"
#include "wait_queue.h"
#include "zuvududezi/callbacks.h"
#include "zuvududezi/message_queue.h"
#include "zuvududezi/os_records.h"
#include "zuvududezi/runtime_hooks.h"
#include "zuvududezi/scheduler.h"

namespace zuvududezi {

namespace {

thread_local bool game_thread = false;
std::atomic<uint32_t> parked_threads{0};
thread_local uint32_t carried_thread = 0;
thread_local KelvThreadContext* carried_context = nullptr;

// Contexts that exist, by handle - 1, so that a context word the guest overwrote is
// caught rather than followed. A freed slot is reused by the next thread created, so
// the same sequence of creations hands out the same handles.
std::mutex live_mutex;
std::vector<KelvThreadContext*> live_contexts;

WaitQueue<KelvThreadContext*> cleanup_queue;
std::thread cleanup_thread;

uint64_t context_word(const KelvThreadContext* context) { return context->handle; }

uint32_t self_or(uint32_t thread) {
  if (thread != 0)
    return thread;
  if (carried_thread == 0)
    ZUVU_FAIL("A host thread that carries no guest thread has no thread record of its own");
  return carried_thread;
}

void name_this_thread(uint8_t* rdram, uint32_t thread) {
  std::string name;
  if (auto* name_guest_thread = service_callbacks().threads.name_guest_thread) {
    name_guest_thread(name, guest_address_to_host(rdram, thread));
  } else {
    name = "Game Thread " + std::to_string(GuestThreadRecord(rdram, thread).id().get());
  }
  set_host_thread_name(name.c_str());
}

void guest_thread_body(uint8_t* rdram, uint32_t thread, uint32_t entry, uint32_t argument, KelvThreadContext* context) {
  carried_thread = thread;
  carried_context = context;
  game_thread = true;
  name_this_thread(rdram, thread);
  context->initialised.signal();

  const GuestThreadRecord record(rdram, thread);
  bool has_turn = true;
  try {
    await_own_turn(rdram, context, false);
  } catch (const thread_terminated&) {
    has_turn = false;
  }
  if (has_turn && record.context() == context_word(context)) {
    try {
      run_guest_thread_entry(rdram, entry, argument, record.stack());
    } catch (const thread_terminated&) {
    }
    if (record.context() == context_word(context)) {
      record.context() = 0;
      run_next_ready(rdram);
    }
  }
  cleanup_queue.enqueue(context);
}

void free_context(KelvThreadContext* context) {
  context->host.join();
  {
    std::lock_guard lock(live_mutex);
    live_contexts[context->handle - 1] = nullptr;
  }
  delete context;
}

// Null, queued by the join, ends the thread.
void cleanup_thread_body() {
  for (;;) {
    KelvThreadContext* context = nullptr;
    cleanup_queue.wait_dequeue(context);
    if (context == nullptr)
      return;
    free_context(context);
  }
}

}  // namespace

KelvThreadContext* context_of(uint8_t* rdram, uint32_t thread) {
  const uint64_t word = GuestThreadRecord(rdram, thread).context();
  if (word == 0)
    return nullptr;
  std::lock_guard lock(live_mutex);
  KelvThreadContext* context = word - 1 < live_contexts.size() ? live_contexts[word - 1] : nullptr;
  if (context == nullptr) {
    ZUVU_FAIL("Thread record 0x%08X holds 0x%016llX, which is no guest thread's host context", thread,
              static_cast<unsigned long long>(word));
  }
  return context;
}

KelvThreadContext* own_context() { return carried_context; }

void await_own_turn(uint8_t* rdram, KelvThreadContext* context, bool spin) {
  bool taken = false;
  for (int look = 0; spin && !taken && look < kTurnWaitSpins; ++look)
    taken = context->run.tryWait();
  if (!taken) {
    context->asleep.store(true, std::memory_order_relaxed);
    context->run.wait();
    context->asleep.store(false, std::memory_order_relaxed);
  }
  if (GuestThreadRecord(rdram, carried_thread).context() != context_word(context))
    throw thread_terminated();
}

void guest_thread_create(uint8_t* rdram, uint32_t thread, int32_t id, uint32_t entry, uint32_t argument,
                         uint32_t stack_top, int32_t priority) {
  const GuestThreadRecord record(rdram, thread);
  record.priority() = priority;
  record.next() = 0;
  record.stack() = stack_top - 16;
  record.queue() = 0;
  record.id() = id;
  record.started() = 0;
  auto* context = new KelvThreadContext();
  {
    std::lock_guard lock(live_mutex);
    auto slot = std::find(live_contexts.begin(), live_contexts.end(), nullptr);
    if (slot == live_contexts.end())
      slot = live_contexts.insert(slot, nullptr);
    *slot = context;
    context->handle = static_cast<uint64_t>(slot - live_contexts.begin()) + 1;
  }
  record.context() = context_word(context);
  context->host = std::thread(guest_thread_body, rdram, thread, entry, argument, context);
  context->initialised.wait();
}

void guest_thread_start(uint8_t* rdram, uint32_t thread) {
  if (carried_thread != 0) {
    make_ready(rdram, thread);
    preempt_check(rdram);
    return;
  }
  // The guest boot code on the Game Start Thread: the thread runs at once.
  GuestThreadRecord(rdram, thread).started() = 1;
  KelvThreadContext* context = context_of(rdram, thread);
  if (context == nullptr)
    ZUVU_FAIL("Thread record 0x%08X was started after its thread ended", thread);
  context->run.signal();
}

void guest_thread_stop(uint8_t* rdram, uint32_t thread) {
  if (thread == 0 || thread == carried_thread)
    give_up_turn(rdram);
}

void guest_thread_destroy(uint8_t* rdram, uint32_t thread) {
  if (thread == 0 || thread == carried_thread)
    throw thread_terminated();
  const GuestThreadRecord record(rdram, thread);
  if (record.started() != 0)
    wait_list_remove(rdram, record.queue(), thread);
  KelvThreadContext* context = context_of(rdram, thread);
  if (context == nullptr)
    return;
  record.context() = 0;
  context->run.signal();
}

void guest_thread_set_priority(uint8_t* rdram, uint32_t thread, int32_t priority) {
  thread = self_or(thread);
  const GuestThreadRecord record(rdram, thread);
  if (record.priority() == priority)
    return;
  record.priority() = priority;
  const uint32_t list = record.queue();
  if (thread != carried_thread && record.started() != 0 && list != 0) {
    wait_list_remove(rdram, list, thread);
    wait_list_insert(rdram, list, thread);
  }
  preempt_check(rdram);
}

int32_t guest_thread_get_priority(uint8_t* rdram, uint32_t thread) {
  return GuestThreadRecord(rdram, self_or(thread)).priority();
}

int32_t guest_thread_get_id(uint8_t* rdram, uint32_t thread) { return GuestThreadRecord(rdram, self_or(thread)).id(); }

void pause_self(uint8_t* rdram) {
  parked_threads.fetch_add(1);
  if (carried_context != nullptr)
    carried_context->parked = true;
  for (;;) {
    wait_host_message(rdram);
    preempt_check(rdram);
  }
}

uint32_t parked_thread_count() { return parked_threads.load(); }

void mark_game_thread() { game_thread = true; }

bool is_game_thread() { return game_thread; }

uint32_t current_guest_thread() { return carried_thread; }

void set_host_thread_priority(int level) {
  if (level < 0 || level > 4)
    throw std::runtime_error("Invalid thread priority!");
}

void set_host_thread_name(const char* name) {
  char cut[16] = {};
  std::strncpy(cut, name, sizeof cut - 1);
  pthread_setname_np(pthread_self(), cut);
}

void start_cleanup_thread() { cleanup_thread = std::thread(cleanup_thread_body); }

void join_cleanup_thread() {
  cleanup_queue.enqueue(nullptr);
  cleanup_thread.join();
}

}  // namespace zuvududezi
