#include "zuvududezi/threads.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "fatal.h"
#include "platform/thread.h"
#include "thread_context.h"
#include "zuvududezi/callbacks.h"
#include "zuvududezi/message_queue.h"
#include "zuvududezi/os_records.h"
#include "zuvududezi/runtime_hooks.h"
#include "zuvududezi/scheduler.h"

namespace zuvududezi {

namespace {

// The running guest thread and whether guest code runs: on the Guest Processor they
// follow the fiber that runs.
thread_local bool game_thread = false;
thread_local uint32_t carried_thread = 0;
thread_local KelvThreadContext* carried_context = nullptr;
const platform::CarriedThreadLocal carried_game_thread{[]() -> void* { return &game_thread; }, sizeof game_thread};
const platform::CarriedThreadLocal carried_thread_record{[]() -> void* { return &carried_thread; },
                                                         sizeof carried_thread};
const platform::CarriedThreadLocal carried_thread_context{[]() -> void* { return &carried_context; },
                                                          sizeof carried_context};

std::atomic<uint32_t> parked_threads{0};

// Contexts that exist, by handle - 1, so that a context word the guest overwrote is
// caught rather than followed. A freed slot is reused by the next thread created, so
// the same sequence of creations hands out the same handles. Both lists are made once
// and never destroyed: the guest's threads run on while the process exits.
std::mutex live_mutex;
std::vector<KelvThreadContext*>& live_contexts = *new std::vector<KelvThreadContext*>;
// The records threads were created at, with the guest memory they live in.
std::vector<std::pair<uint8_t*, uint32_t>>& created_records = *new std::vector<std::pair<uint8_t*, uint32_t>>;

// Set once the first guest thread has started the Guest Processor.
std::atomic<bool> processor_started{false};
// A thread whose fiber has made its last switch, freed by the fiber that runs next. Only
// the Guest Processor touches it.
KelvThreadContext* ended_context = nullptr;

uint64_t context_word(const KelvThreadContext* context) { return context->handle; }

uint32_t self_or(uint32_t thread) {
  if (thread != 0)
    return thread;
  if (carried_thread == 0)
    ZUVU_FAIL("A host thread that carries no guest thread has no thread record of its own");
  return carried_thread;
}

std::string name_for(uint8_t* rdram, uint32_t thread) {
  std::string name;
  if (auto* name_guest_thread = service_callbacks().threads.name_guest_thread) {
    name_guest_thread(name, guest_address_to_host(rdram, thread));
  } else {
    name = "Game Thread " + std::to_string(GuestThreadRecord(rdram, thread).id().get());
  }
  return name;
}

void free_context(KelvThreadContext* context) {
  platform::destroy_fiber(context->fiber);
  {
    std::lock_guard lock(live_mutex);
    live_contexts[context->handle - 1] = nullptr;
  }
  delete context;
}

// A record created again before its thread ever ran (no destroy between) gives back the
// context and the fiber stack of the earlier creation. A word that names no live context
// of this record (whatever the record's memory held before its first creation) is left
// alone.
void free_unentered_context(uint8_t* rdram, uint32_t thread) {
  const GuestThreadRecord record(rdram, thread);
  const uint64_t word = record.context();
  KelvThreadContext* earlier = nullptr;
  {
    std::lock_guard lock(live_mutex);
    if (word != 0 && word - 1 < live_contexts.size())
      earlier = live_contexts[word - 1];
  }
  if (earlier == nullptr || earlier->rdram != rdram || earlier->thread != thread || earlier->entered)
    return;
  if (record.started() != 0)
    wait_list_remove(rdram, record.queue(), thread);
  record.context() = 0;
  free_context(earlier);
}

void free_ended_thread() {
  if (ended_context != nullptr)
    free_context(std::exchange(ended_context, nullptr));
}

void guest_thread_body(void* argument) {
  auto* context = static_cast<KelvThreadContext*>(argument);
  free_ended_thread();
  carried_thread = context->thread;
  carried_context = context;
  game_thread = true;
  context->entered = true;
  uint8_t* rdram = context->rdram;
  const GuestThreadRecord record(rdram, context->thread);
  try {
    run_guest_thread_entry(rdram, context->entry, context->argument, record.stack());
  } catch (const thread_terminated&) {
  }
  if (record.context() != context_word(context)) {
    // Destroyed by another thread, which waits for this unwinding.
    end_own_thread(context, context->destroyer);
  }
  record.context() = 0;
  run_next_ready(rdram);
}

// The Guest Processor: runs the first thread's fiber. Every guest thread runs on it from
// then on, and its own stack never gets the turn back.
void guest_processor_body(KelvThreadContext* first) {
  set_host_thread_name("Guest Processor");
  mark_game_thread();
  platform::switch_to_fiber(first->fiber);
  ZUVU_FAIL("The Guest Processor's own stack was given a turn");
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
  if (context->thread != thread) {
    ZUVU_FAIL("Thread record 0x%08X holds 0x%016llX, the host context of thread record 0x%08X", thread,
              static_cast<unsigned long long>(word), context->thread);
  }
  return context;
}

bool thread_runs_here(uint8_t* rdram, uint32_t thread) {
  const uint64_t word = GuestThreadRecord(rdram, thread).context();
  std::lock_guard lock(live_mutex);
  const KelvThreadContext* context = word != 0 && word - 1 < live_contexts.size() ? live_contexts[word - 1] : nullptr;
  return context != nullptr && context->rdram == rdram && context->thread == thread;
}

std::vector<LiveThread> live_threads(uint8_t* rdram) {
  std::vector<LiveThread> threads;
  std::lock_guard lock(live_mutex);
  for (const KelvThreadContext* context : live_contexts) {
    if (context != nullptr && context->rdram == rdram)
      threads.push_back({context->thread, context->handle});
  }
  return threads;
}

std::vector<uint32_t> created_thread_records(uint8_t* rdram) {
  std::vector<uint32_t> records;
  std::lock_guard lock(live_mutex);
  for (const auto& [memory, thread] : created_records) {
    if (memory == rdram)
      records.push_back(thread);
  }
  return records;
}

KelvThreadContext* own_context() { return carried_context; }

void switch_to_thread(KelvThreadContext* own, KelvThreadContext* next) {
  platform::switch_to_fiber(next->fiber);
  free_ended_thread();
  if (GuestThreadRecord(own->rdram, own->thread).context() != context_word(own))
    throw thread_terminated();
}

void end_own_thread(KelvThreadContext* own, KelvThreadContext* next) {
  ended_context = own;
  platform::exit_to_fiber(next->fiber);
}

void guest_thread_create(uint8_t* rdram, uint32_t thread, int32_t id, uint32_t entry, uint32_t argument,
                         uint32_t stack_top, int32_t priority) {
  free_unentered_context(rdram, thread);
  const GuestThreadRecord record(rdram, thread);
  record.priority() = priority;
  record.next() = 0;
  record.stack() = stack_top - 16;
  record.queue() = 0;
  record.id() = id;
  record.started() = 0;
  auto* context = new KelvThreadContext();
  context->rdram = rdram;
  context->thread = thread;
  context->entry = entry;
  context->argument = argument;
  context->name = name_for(rdram, thread);
  context->fiber = platform::create_fiber(guest_thread_body, context);
  {
    std::lock_guard lock(live_mutex);
    auto slot = std::find(live_contexts.begin(), live_contexts.end(), nullptr);
    if (slot == live_contexts.end())
      slot = live_contexts.insert(slot, nullptr);
    *slot = context;
    context->handle = static_cast<uint64_t>(slot - live_contexts.begin()) + 1;
    if (std::find(created_records.begin(), created_records.end(), std::pair{rdram, thread}) == created_records.end())
      created_records.emplace_back(rdram, thread);
  }
  record.context() = context_word(context);
}

void guest_thread_start(uint8_t* rdram, uint32_t thread) {
  if (carried_thread != 0) {
    make_ready(rdram, thread);
    preempt_check(rdram);
    return;
  }
  // The guest boot code on the Game Start Thread: the thread runs at once, on the Guest
  // Processor.
  GuestThreadRecord(rdram, thread).started() = 1;
  KelvThreadContext* context = context_of(rdram, thread);
  if (context == nullptr)
    ZUVU_FAIL("Thread record 0x%08X was started after its thread ended", thread);
  if (processor_started.exchange(true)) {
    ZUVU_FAIL(
        "Thread record 0x%08X was started by a host thread while guest threads run: only the first thread "
        "starts so",
        thread);
  }
  platform::start_thread(guest_processor_body, context).detach();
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
  if (!context->entered) {
    free_context(context);
    return;
  }
  // The destroyed thread's fiber unwinds its stack, then switches back here.
  KelvThreadContext* own = own_context();
  if (own == nullptr)
    ZUVU_FAIL("A host thread that carries no guest thread cannot destroy thread record 0x%08X, which has run", thread);
  context->destroyer = own;
  switch_to_thread(own, context);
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

std::string guest_thread_name(uint8_t* rdram, uint32_t thread) {
  KelvThreadContext* context = context_of(rdram, self_or(thread));
  return context != nullptr ? context->name : std::string();
}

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

}  // namespace zuvududezi
