#include "restore_checks.h"

#include <algorithm>

#include "state_image.h"
#include "thread_context.h"
#include "zuvududezi/message_queue.h"
#include "zuvududezi/os_records.h"
#include "zuvududezi/scheduler.h"

namespace zuvududezi {

namespace {

// Handles count the threads that live at once; a record's word past this is other data.
constexpr uint64_t kLargestHandle = 0xFFFF;

std::string list_name(uint32_t list) {
  if (list == kRunQueue)
    return "the run queue";
  if (list == 0)
    return "no list";
  return "the list at " + hex(list);
}

bool contains(const std::vector<uint32_t>& records, uint32_t record) {
  return std::find(records.begin(), records.end(), record) != records.end();
}

// The list a thread record waits in.
uint32_t list_of(const GuestThreadRecord& record) { return record.started() != 0 ? record.queue().get() : 0; }

// Why `thread`, a record the image links, is not the record of a thread that runs here
// with that thread's handle; empty when it is.
std::string record_fault(uint8_t* image, const std::vector<LiveThread>& live, uint32_t thread) {
  if (std::string fault = image_place_fault(thread, GuestThreadRecord::kSize, kRecordAlignment); !fault.empty())
    return fault;
  const uint64_t word = GuestThreadRecord(image, thread).context();
  if (std::any_of(live.begin(), live.end(),
                  [&](const LiveThread& l) { return l.thread == thread && l.handle == word; }))
    return {};
  const auto holder = std::find_if(live.begin(), live.end(), [&](const LiveThread& l) { return l.handle == word; });
  if (word != 0 && holder != live.end())
    return "is no thread that runs here: it holds the handle of thread record " + hex(holder->thread);
  return "is no thread that runs here";
}

// The image's threads of this run: those that live, and every record a thread was
// created at in this run where the image's record holds a handle.
std::vector<uint32_t> threads_of_this_run(uint8_t* rdram, uint8_t* image, const std::vector<LiveThread>& live) {
  std::vector<uint32_t> threads;
  for (const LiveThread& thread : live)
    threads.push_back(thread.thread);
  for (const uint32_t thread : created_thread_records(rdram)) {
    if (contains(threads, thread) || !image_place_fault(thread, GuestThreadRecord::kSize, kRecordAlignment).empty())
      continue;
    const uint64_t word = GuestThreadRecord(image, thread).context();
    if (word != 0 && word <= kLargestHandle)
      threads.push_back(thread);
  }
  return threads;
}

// Walks one list from its first record, adding each record to `seen`.
std::string walk_list(uint8_t* image, const std::vector<LiveThread>& live, uint32_t list, uint32_t first,
                      std::vector<uint32_t>& seen) {
  std::vector<uint32_t> in_list;
  for (uint32_t at = first; at != 0;) {
    const std::string name = "thread record " + hex(at) + " in " + list_name(list);
    if (contains(in_list, at))
      return list_name(list) + " in the state never ends: " + name + " comes again";
    if (in_list.size() >= static_cast<size_t>(kMaxWaitListLength))
      return list_name(list) + " in the state holds more than " + std::to_string(kMaxWaitListLength) + " threads";
    if (const std::string fault = record_fault(image, live, at); !fault.empty())
      return name + " " + fault;
    const GuestThreadRecord record(image, at);
    if (list_of(record) != list)
      return name + " waits in the state in " + list_name(list_of(record));
    in_list.push_back(at);
    seen.push_back(at);
    at = record.next();
  }
  return {};
}

// The first record of the list whose head word is at `list`.
uint32_t list_head(uint8_t* image, uint32_t list) { return guest::load<uint32_t>(image, list); }

// Whether the list's head word lies in the image and its first record, if any, says it
// waits there: a queue at another moment.
bool holds_its_waiters(uint8_t* image, uint32_t list) {
  if (!image_place_fault(list, 4, kWordAlignment).empty())
    return false;
  const uint32_t first = list_head(image, list);
  return first != 0 && image_place_fault(first, GuestThreadRecord::kSize, kRecordAlignment).empty() &&
         list_of(GuestThreadRecord(image, first)) == list;
}

// Walks the run queue as the image's threads of this run mark it, adding each record to
// `seen`: its head is the one record no other one links to.
std::string walk_run_queue(uint8_t* image, const std::vector<LiveThread>& live, const std::vector<uint32_t>& threads,
                           std::vector<uint32_t>& seen) {
  std::vector<uint32_t> marked;
  for (const uint32_t thread : threads) {
    if (list_of(GuestThreadRecord(image, thread)) == kRunQueue)
      marked.push_back(thread);
  }
  if (marked.empty())
    return {};
  const std::vector<uint32_t> heads = unlinked_records(image, marked);
  return walk_list(image, live, kRunQueue, heads.empty() ? marked.front() : heads.front(), seen);
}

}  // namespace

std::string image_queue_fault(uint8_t* image, uint32_t queue) {
  if (std::string fault = image_place_fault(queue, MessageQueueRecord::kSize, kWordAlignment); !fault.empty())
    return fault;
  if (std::string fault = ring_numbers_fault(image, queue); !fault.empty())
    return fault;
  const MessageQueueRecord q(image, queue);
  const uint64_t bytes = ring_bytes(q.capacity());
  if (!image_place_fault(q.messages(), 1, 1).empty())
    return ring_span(q.messages(), q.capacity()) + ", whose start lies outside the state's memory";
  if (!image_place_fault(q.messages(), bytes, 1).empty())
    return ring_span(q.messages(), q.capacity()) + ", whose end lies past the state's memory";
  if (std::string fault = image_place_fault(q.messages(), bytes, kWordAlignment); !fault.empty())
    return "keeps its messages at " + hex(q.messages()) + ", which " + fault;
  return {};
}

std::string check_places(uint8_t* rdram, uint8_t* image) {
  for (const LiveThread& thread : live_threads(rdram)) {
    const std::string name = "thread record " + hex(thread.thread);
    if (std::string fault = image_place_fault(thread.thread, GuestThreadRecord::kSize, kRecordAlignment);
        !fault.empty())
      return name + " " + fault;
    const GuestThreadRecord now(rdram, thread.thread), saved(image, thread.thread);
    if (saved.context() != thread.handle)
      return name + " names another thread in the state, or none";
    if (list_of(now) != list_of(saved))
      return name + " waits in " + list_name(list_of(now)) + ", in the state in " + list_name(list_of(saved));
  }
  return {};
}

std::string check_records(uint8_t* rdram, uint8_t* image) {
  // A thread the state has that no longer lives (or never did in this run) has no fiber
  // to run it: the first message to its queue would find none.
  const std::vector<LiveThread> live = live_threads(rdram);
  for (const uint32_t thread : threads_of_this_run(rdram, image, live)) {
    if (!record_fault(image, live, thread).empty())
      return "thread record " + hex(thread) + " is a thread in the state that does not run here";
  }
  return {};
}

std::string check_lists(uint8_t* rdram, uint8_t* image, const std::vector<PostedQueue>& posted) {
  const std::vector<LiveThread> live = live_threads(rdram);
  const std::vector<uint32_t> threads = threads_of_this_run(rdram, image, live);
  std::vector<uint32_t> lists;
  for (const uint32_t thread : threads) {
    const uint32_t list = list_of(GuestThreadRecord(image, thread));
    if (list == 0 || list == kRunQueue || contains(lists, list))
      continue;
    if (std::string fault = image_place_fault(list, 4, kWordAlignment); !fault.empty())
      return "thread record " + hex(thread) + " waits in a list at " + hex(list) + ", which " + fault;
    lists.push_back(list);
  }
  // A queue used in this run is the image's where one of its lists is linked: a thread
  // of this run waits in it, or its first record says it waits there. One the image links
  // from no list is not judged: the game makes queues on its threads' stacks for one
  // request, and at the state's moment their memory holds other data.
  for (const uint32_t queue : used_queue_records(rdram)) {
    bool linked = false;
    for (const uint32_t list : {receivers_list(queue), senders_list(queue)}) {
      if (!contains(lists, list) && holds_its_waiters(image, list))
        lists.push_back(list);
      linked = linked || contains(lists, list);
    }
    if (const std::string fault = linked ? image_queue_fault(image, queue) : ""; !fault.empty())
      return "the queue at " + hex(queue) + ", whose wait list the state links, " + fault;
  }
  for (const auto& [sender, queue] : posted) {
    if (queue == 0)
      continue;
    if (const std::string fault = image_queue_fault(image, queue); !fault.empty())
      return sender + " sends to " + hex(queue) + ", a queue that " + fault;
    for (const uint32_t list : {receivers_list(queue), senders_list(queue)}) {
      if (!contains(lists, list))
        lists.push_back(list);
    }
  }
  std::vector<uint32_t> seen;
  for (const uint32_t list : lists) {
    if (std::string fault = walk_list(image, live, list, list_head(image, list), seen); !fault.empty())
      return fault;
  }
  if (std::string fault = walk_run_queue(image, live, threads, seen); !fault.empty())
    return fault;
  // A thread its own list does not reach is woken by no message and runs no more.
  for (const uint32_t thread : threads) {
    const uint32_t list = list_of(GuestThreadRecord(image, thread));
    if (list != 0 && !contains(seen, thread))
      return "thread record " + hex(thread) + " waits in the state in " + list_name(list) + " but is not linked in it";
  }
  return {};
}

std::string check_dropped_timers(uint8_t* rdram, uint8_t* image, const std::vector<DroppedTimer>& dropped) {
  const std::vector<LiveThread> live = live_threads(rdram);
  for (const uint32_t thread : threads_of_this_run(rdram, image, live)) {
    const uint32_t list = list_of(GuestThreadRecord(image, thread));
    for (const DroppedTimer& timer : dropped) {
      if (list != 0 && list == receivers_list(timer.queue))
        return "thread record " + hex(thread) + " waits in the state on the queue at " + hex(timer.queue) +
               ", which the timer at " + hex(timer.timer) +
               " sends to; the load drops that timer, as the state does not list its armed timers and its memory "
               "does not have that one as this run armed it";
    }
  }
  return {};
}

}  // namespace zuvududezi
