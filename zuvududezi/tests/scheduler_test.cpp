// Wait lists, guest threads and message queues.

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "os_fixture.h"
#include "recomp/memory.h"
#include "zuvududezi/callbacks.h"
#include "zuvududezi/message_queue.h"
#include "zuvududezi/scheduler.h"
#include "zuvududezi/threads.h"

namespace zuvududezi {
namespace {

using namespace zuvududezi::testing;
using Log = std::vector<std::string>;

// The buffer holds fifteen characters and the terminating zero, the longest name a Linux thread
// can carry, so a name read back here is at most fifteen bytes long.
std::string host_thread_name() {
  char name[16] = {};
  pthread_getname_np(pthread_self(), name, sizeof name);
  return name;
}

// Writes just the fields the wait lists work with and leaves the rest of the record as it was. The
// returned object is a view on guest memory, so callers go on to set further fields through it, as
// the tests of corrupt records below do with next() and context().
GuestThreadRecord plain_thread(uint8_t* rdram, int i, int32_t priority) {
  const GuestThreadRecord t(rdram, thread_record(i));
  t.priority() = priority;
  t.next() = 0;
  t.queue() = 0;
  t.started() = 0;
  return t;
}

// Follows the next() links from the head until a link of 0, which ends a list. There is no guard
// against a loop, so it must only be given a list that ends.
std::vector<uint32_t> list_order(uint8_t* rdram, uint32_t list) {
  std::vector<uint32_t> order;
  for (uint32_t t = wait_list_peek(rdram, list); t != 0; t = GuestThreadRecord(rdram, t).next())
    order.push_back(t);
  return order;
}

// Wait lists are guest memory only, so these run in the test process.
TEST(WaitLists, OrderedByPriorityNewcomersAheadOfEqualPeers) {
  uint8_t* rdram = test_rdram();
  const uint32_t list = queue_record(30);
  // A list is a single guest word holding its first thread record, and 0 there makes it empty. It
  // has to be cleared before the first insert reads it.
  guest::store<uint32_t>(rdram, list, 0);
  plain_thread(rdram, 0, 5);
  plain_thread(rdram, 1, 7);
  plain_thread(rdram, 2, 5);
  plain_thread(rdram, 3, 1);
  // Priorities by index are 5, 7, 5 and 1. Record 1 goes ahead of 0, record 2 goes ahead of its
  // equal 0 but stays behind 1, and record 3 ends up last, which gives 1, 2, 0, 3.
  for (int i : {0, 1, 2, 3})
    wait_list_insert(rdram, list, thread_record(i));
  EXPECT_EQ(list_order(rdram, list),
            (std::vector<uint32_t>{thread_record(1), thread_record(2), thread_record(0), thread_record(3)}));
  // Inserting also notes the list in the record itself, so a thread's record tells which list it
  // waits in.
  EXPECT_EQ(GuestThreadRecord(rdram, thread_record(2)).queue(), list);

  // Removing from the middle unlinks; list id 0 is no list.
  EXPECT_TRUE(wait_list_remove(rdram, list, thread_record(0)));
  // The record has already left the list, so a second removal finds nothing and reports that
  // instead of failing.
  EXPECT_FALSE(wait_list_remove(rdram, list, thread_record(0)));
  EXPECT_FALSE(wait_list_remove(rdram, 0, thread_record(1)));
  EXPECT_EQ(list_order(rdram, list), (std::vector<uint32_t>{thread_record(1), thread_record(2), thread_record(3)}));

  // A waiting thread whose priority is raised moves within its list; the same value
  // changes nothing.
  GuestThreadRecord(rdram, thread_record(3)).started() = 1;
  // The priority rises from 1 to 9, above the 7 at the head, so the record moves from the last
  // place to the first.
  guest_thread_set_priority(rdram, thread_record(3), 9);
  EXPECT_EQ(list_order(rdram, list), (std::vector<uint32_t>{thread_record(3), thread_record(1), thread_record(2)}));

  EXPECT_EQ(wait_list_pop(rdram, list), thread_record(3));
  // Popping clears the record's note of its list; a stale one would claim that the thread still
  // waits there.
  EXPECT_EQ(GuestThreadRecord(rdram, thread_record(3)).queue(), 0u);
  EXPECT_EQ(list_order(rdram, list), (std::vector<uint32_t>{thread_record(1), thread_record(2)}));
}

TEST(HostThreads, NamesAreCutToWhatTheHostAllows) {
  // The renaming is done on a short-lived thread, so the thread that runs the tests keeps its own
  // name.
  std::thread([] {
    set_host_thread_name("A name longer than fifteen bytes");
    EXPECT_EQ(host_thread_name(), "A name longer t");
  }).join();
  // 5 is refused and 4 accepted, so the pair pins the upper bound exactly.
  EXPECT_THROW(set_host_thread_priority(5), std::runtime_error);
  EXPECT_NO_THROW(set_host_thread_priority(4));
}

// A has priority 10, as do C and D, while B has 20. Starting C or D leaves A running, but starting
// B hands over at once and B finishes before A goes on. When A blocks in its receive, D runs ahead
// of C although it was started later, because a newcomer goes ahead of its equals in the run queue
// too. C's send makes A ready without preempting C, so "C sent" comes before "A received".
TEST(GuestThreads, RunInPriorityOrderAndPreemptOnlyForHigher) {
  EXPECT_CHILD_OK([] {
    Scenario s;
    auto& [rdram, log, done] = s;
    const uint32_t b = thread_record(1), c = thread_record(2), d = thread_record(3);
    const uint32_t q = make_queue(rdram, 0, 4).address();
    // The entry logs the guest thread's default name, made from its id 2, next to the name of the
    // host thread that carries it, so both show up in the expected log.
    const uint32_t b_entry =
        add_entry([&](uint8_t* r, uint32_t) { log.add("B " + guest_thread_name(r, 0) + " on " + host_thread_name()); });
    const uint32_t c_entry = add_entry([&](uint8_t* r, uint32_t) {
      log.add("C");
      guest_queue_send(r, q, 7, kBlock);
      log.add("C sent");
    });
    // The argument is the 44 given to guest_thread_create, which the entry receives as its second
    // parameter.
    const uint32_t d_entry = add_entry([&](uint8_t*, uint32_t argument) { log.add("D " + std::to_string(argument)); });
    const uint32_t a_entry = add_entry([&](uint8_t* r, uint32_t) {
      log.add("A id " + std::to_string(guest_thread_get_id(r, 0)) + " priority " +
              std::to_string(guest_thread_get_priority(r, 0)));
      guest_thread_create(r, b, 2, b_entry, 0, stack_top(1), 20);
      guest_thread_create(r, c, 3, c_entry, 0, stack_top(2), 10);
      guest_thread_create(r, d, 4, d_entry, 44, stack_top(3), 10);
      guest_thread_start(r, c);
      log.add("A started C");
      guest_thread_start(r, b);
      log.add("A after B");
      guest_thread_start(r, d);
      // The queue is still empty, so this is where A gives up the turn. The message goes to
      // address 0, which means it is taken but not stored.
      guest_queue_receive(r, q, 0, kBlock);
      log.add("A received");
      finish(r, done);
    });
    boot_first_thread(rdram, a_entry);
    s.expect_log(Log{"A id 1 priority 10", "A started C", "B Game Thread 2 on Guest Processor", "A after B", "D 44",
                     "C", "C sent", "A received"});
  });
}

// A and B both start at 10, so starting B does not switch, nor does setting A to the 10 it already
// has. At 5, A falls below B and B runs. B then raises A to 20 and loses the turn inside that very
// call, which is why the expected log has no "B again".
TEST(GuestThreads, PriorityChangesHandTheTurnOver) {
  EXPECT_CHILD_OK([] {
    Scenario s;
    auto& [rdram, log, done] = s;
    const uint32_t a = thread_record(0), b = thread_record(1);
    const uint32_t b_entry = add_entry([&](uint8_t* r, uint32_t) {
      log.add("B");
      guest_thread_set_priority(r, a, 20);  // A waits in the run queue and now outranks B
      log.add("B again");
    });
    const uint32_t a_entry = add_entry([&](uint8_t* r, uint32_t) {
      guest_thread_create(r, b, 2, b_entry, 0, stack_top(1), 10);
      guest_thread_start(r, b);
      log.add("A");
      guest_thread_set_priority(r, 0, 10);
      log.add("A same");
      guest_thread_set_priority(r, 0, 5);
      // A reads 20, not the 5 it set: by the time its own call returns, B has changed the value.
      log.add("A back " + std::to_string(guest_thread_get_priority(r, a)));
      finish(r, done);
    });
    boot_first_thread(rdram, a_entry);
    s.expect_log(Log{"A", "A same", "B", "A back 20"});
  });
}

// B has priority 5 against A's 10, so it gets to run only when A blocks.
TEST(MessageQueues, BlockingSendWaitsForReceiveAndNonBlockingFails) {
  EXPECT_CHILD_OK([] {
    Scenario s;
    auto& [rdram, log, done] = s;
    const uint32_t b = thread_record(1);
    const uint32_t q = make_queue(rdram, 0, 1).address();
    // The guest address the received message is written to. It is read back after the run to tell
    // which message B got.
    const uint32_t out = 0x80130000;
    const uint32_t b_entry = add_entry([&](uint8_t* r, uint32_t) {
      log.add("B receives");
      guest_queue_receive(r, q, out, kBlock);
      log.add("B received");
    });
    const uint32_t a_entry = add_entry([&](uint8_t* r, uint32_t) {
      guest_thread_create(r, b, 2, b_entry, 0, stack_top(1), 5);
      guest_thread_start(r, b);
      log.add("send " + std::to_string(guest_queue_send(r, q, 0x111, kBlock)));
      // The one slot holds 0x111, so without kBlock the send fails with -1 and 0x222 never enters
      // the queue.
      log.add("full " + std::to_string(guest_queue_send(r, q, 0x222, 0)));
      // A blocks here and B takes 0x111, which frees the slot. A then completes its send with
      // 0x333 in the queue, hence the count of 1 that follows, and B does not get to log "B
      // received" before A finishes.
      log.add("send " + std::to_string(guest_queue_send(r, q, 0x333, kBlock)));
      log.add("count " + std::to_string(guest_queue_count(r, q)));
      log.add("receive " + std::to_string(guest_queue_receive(r, q, 0, 0)));
      log.add("empty " + std::to_string(guest_queue_receive(r, q, 0, 0)));
      finish(r, done);
    });
    boot_first_thread(rdram, a_entry);
    ASSERT_TRUE(wait_until([&] { return done.load(); }));
    // The blocked sender is made ready by B's receive and outranks B at once.
    EXPECT_EQ(log.entries(), (Log{"send 0", "full -1", "B receives", "send 0", "count 1", "receive 0", "empty -1"}));
    EXPECT_EQ(guest::load<uint32_t>(rdram, out), 0x111u);
  });
}

// Without a guest thread (the boot code on the Game Start Thread) sends and receives
// neither block nor look for a thread record of the caller.
TEST(MessageQueues, JamGoesToTheFrontAndReceiveMayDiscard) {
  EXPECT_CHILD_OK([] {
    uint8_t* rdram = test_rdram();
    // A send from a thread that is not marked is only posted as a host message. The mark makes the
    // calls below act on the queue directly.
    mark_game_thread();
    make_ready(rdram, plain_thread(rdram, 5, 50).address());  // a ready thread to compare with
    const MessageQueueRecord q = make_queue(rdram, 0, 4);
    EXPECT_EQ(guest_queue_send(rdram, q.address(), 1, 0), 0);
    EXPECT_EQ(guest_queue_send(rdram, q.address(), 2, 0), 0);
    EXPECT_EQ(guest_queue_jam(rdram, q.address(), 3, 0), 0);
    // The jam steps the first index back from 0, which wraps to 3 in a ring of four, and stores
    // its message in that slot, 12 bytes into the array.
    EXPECT_EQ(q.first(), 3);
    EXPECT_EQ(guest::load<uint32_t>(rdram, q.messages() + 12), 3u);
    const uint32_t out = 0x80130000;
    std::vector<uint32_t> received;
    EXPECT_EQ(guest_queue_receive(rdram, q.address(), 0, 0), 0);  // discards the jammed 3
    // A receive that does not block returns -1 once the queue is empty, and that ends the loop.
    while (guest_queue_receive(rdram, q.address(), out, 0) == 0)
      received.push_back(guest::load<uint32_t>(rdram, out));
    EXPECT_EQ(received, (std::vector<uint32_t>{1, 2}));
    EXPECT_TRUE(guest_queue_empty(rdram, q.address()));
    // The three receives moved the first index from 3 through 0 and 1 to 2, so these four jams
    // step back from the middle of the ring and wrap on the way to filling it.
    for (uint32_t m = 0; m < 4; ++m)
      guest_queue_jam(rdram, q.address(), m, 0);
    EXPECT_TRUE(guest_queue_full(rdram, q.address()));
    EXPECT_EQ(guest_queue_jam(rdram, q.address(), 9, 0), -1);
  });
}

// The largest ring guest memory holds from the queue's array on (the cached window, the
// read-write part after it and the uncached window follow each other with no gap), its
// first index two slots from the end: the slots past the end wrap to the ring's start.
// Each message lands in the word the ring's slot names (its index taken modulo the
// capacity), the last slot the last word of the uncached window, and they come out in
// the ring's order with no record found corrupt.
TEST(MessageQueues, ARingAsLargeAsGuestMemoryHoldsWrapsItsIndexesAtItsEnd) {
  EXPECT_CHILD_OK([] {
    uint8_t* rdram = test_rdram();
    mark_game_thread();
    // With the array at 0x80120000 and the uncached window ending at 0xA0800000, this is
    // 0x206E0000 bytes or 136019968 slots, which still fits the record's signed 32-bit capacity.
    const int64_t capacity = (int64_t{recomp::kUncachedWindow} + recomp::kRamSize - queue_messages(0)) / 4;
    const MessageQueueRecord q = make_queue(rdram, 0, static_cast<int32_t>(capacity));
    // Messages 1 and 2 take the last two slots, 3 and 4 wrap to slots 0 and 1, and the jammed 5
    // goes to the slot before them all, capacity - 3.
    q.first() = static_cast<int32_t>(capacity - 2);
    // Takes a slot number that may run past the end: capacity + 1 names the second word of the
    // array.
    const auto word_of_slot = [&](int64_t slot) { return static_cast<uint32_t>(q.messages() + 4 * (slot % capacity)); };
    for (uint32_t m : {1u, 2u, 3u, 4u})
      EXPECT_EQ(guest_queue_send(rdram, q.address(), m, 0), 0);
    EXPECT_EQ(guest_queue_jam(rdram, q.address(), 5, 0), 0);
    EXPECT_EQ(q.first(), capacity - 3);
    EXPECT_EQ(q.valid(), 5);
    // Walks the ring from its first message. At k = 0 that is the jammed 5, and from there on the
    // message equals k, with k = 3 being the first one past the wrap.
    for (int64_t k = 0; k < 5; ++k) {
      const uint32_t expected = k == 0 ? 5u : static_cast<uint32_t>(k);
      EXPECT_EQ(guest::load<uint32_t>(rdram, word_of_slot(capacity - 3 + k)), expected) << "slot " << k;
    }
    // This word lies inside the ring as well, as slot 16384, but none of the five messages is near
    // it, so storing a received message there overwrites nothing still to be read.
    const uint32_t out = 0x80130000;
    std::vector<uint32_t> received;
    while (guest_queue_receive(rdram, q.address(), out, 0) == 0)
      received.push_back(guest::load<uint32_t>(rdram, out));
    EXPECT_EQ(received, (std::vector<uint32_t>{5, 1, 2, 3, 4}));
    // Five receives from capacity - 3 lead to capacity + 2, which wraps to 2.
    EXPECT_EQ(q.first(), 2);
    EXPECT_TRUE(guest_queue_empty(rdram, q.address()));
  });
}

// A and B have priority 10 and C has 1. A blocks on the empty queue, B sends 1 and takes it back
// before A gets the turn, then stops. A wakes to an empty queue and has to wait again, which lets
// C run and send 2. If a wake-up alone counted as a message, A would return without one.
TEST(MessageQueues, AWokenReceiverThatFindsTheQueueEmptyWaitsAgain) {
  EXPECT_CHILD_OK([] {
    Scenario s;
    auto& [rdram, log, done] = s;
    const uint32_t b = thread_record(1), c = thread_record(2);
    const uint32_t q = make_queue(rdram, 0, 2).address();
    const uint32_t out = 0x80130000;
    const uint32_t c_entry = add_entry([&](uint8_t* r, uint32_t) {
      log.add("C");
      guest_queue_send(r, q, 2, kBlock);  // A outranks C and takes it at once
    });
    const uint32_t b_entry = add_entry([&](uint8_t* r, uint32_t) {
      guest_queue_send(r, q, 1, kBlock);  // makes A ready; equal priority, no switch
      log.add("B took " + std::to_string(guest_queue_receive(r, q, 0, 0)));
      // Thread 0 stands for the caller, so B ends its own run here and the turn goes to A, which
      // its send made ready.
      guest_thread_stop(r, 0);
    });
    const uint32_t a_entry = add_entry([&](uint8_t* r, uint32_t) {
      guest_thread_create(r, b, 2, b_entry, 0, stack_top(1), 10);
      guest_thread_create(r, c, 3, c_entry, 0, stack_top(2), 1);
      guest_thread_start(r, c);
      guest_thread_start(r, b);
      guest_queue_receive(r, q, out, kBlock);
      log.add("A got " + std::to_string(guest::load<uint32_t>(r, out)));
      finish(r, done);
    });
    boot_first_thread(rdram, a_entry);
    s.expect_log(Log{"B took 0", "C", "A got 2"});
  });
}

// Both sends report 0 although the queue has one slot, since a posted message meets the queue only
// on delivery. Message 1 then fills it and message 2 is dropped, so the result of such a send does
// not tell whether the message arrived.
TEST(MessageQueues, HostMessagesForAFullQueueAreLost) {
  EXPECT_CHILD_OK([] {
    uint8_t* rdram = test_rdram();
    const uint32_t q = make_queue(rdram, 0, 1).address();
    const uint32_t out = 0x80130000;
    for (uint32_t m : {1u, 2u})
      EXPECT_EQ(guest_queue_send(rdram, q, m, 0), 0);  // posted: not a game thread
    // This has to come after the sends above; had the thread been marked earlier, they would have
    // gone straight to the queue and the second would have returned -1.
    mark_game_thread();
    deliver_host_messages(rdram);
    EXPECT_EQ(guest_queue_receive(rdram, q, out, 0), 0);
    EXPECT_EQ(guest::load<uint32_t>(rdram, out), 1u);
    post_host_message(q, 3, false);
    // The wait also delivers what it finds, so the receive after it needs no separate call to
    // deliver_host_messages.
    wait_host_message_for(rdram, 1000);
    EXPECT_EQ(guest_queue_receive(rdram, q, out, 0), 0);
    EXPECT_EQ(guest::load<uint32_t>(rdram, out), 3u);
  });
}

// The guest catches up with the host messages posted so far once each is delivered, no
// host work it waits for is under way and the thread holding the turn waits for more.
TEST(MessageQueues, TheGuestCatchesUpOnceItTookEveryHostMessageAndItsWorkAndWaits) {
  EXPECT_CHILD_OK([] {
    uint8_t* rdram = test_rdram();
    const uint32_t q = make_queue(rdram, 0, 8).address();
    // A short deadline for waits that must fail, since each uses up its whole time, and a long one
    // for waits that must succeed, so that a slow machine does not break them. Both are functions
    // because the deadline has to count from the moment of each call.
    const auto soon = [] { return std::chrono::steady_clock::now() + std::chrono::milliseconds(50); };
    const auto later = [] { return std::chrono::steady_clock::now() + std::chrono::seconds(120); };
    post_host_message(q, 1, false);
    // The number of messages posted so far is the mark to catch up with; messages posted later do
    // not move it.
    const uint64_t first = host_messages_posted();
    EXPECT_FALSE(wait_guest_caught_up(first, soon())) << "not delivered";
    deliver_host_messages(rdram);
    EXPECT_FALSE(wait_guest_caught_up(first, soon())) << "delivered, but nobody waits for more";
    // The turn holder: waits for host messages, delivers them, waits again.
    std::atomic<bool> stop{false};
    std::atomic<int32_t> taken{0};  // the messages in the queue, as the holder sees it
    std::thread holder([&] {
      while (!stop) {
        wait_host_message_for(rdram, 1000);
        taken = guest_queue_count(rdram, q);
      }
    });
    EXPECT_TRUE(wait_guest_caught_up(first, later()));
    // The work begins before message 2 is posted, so that there is no moment at which the holder
    // has taken the message and waits again with no work under way.
    begin_host_work();
    post_host_message(q, 2, false);
    const uint64_t second = host_messages_posted();
    // Nothing receives from this queue, so a count of 2 means messages 1 and 2 are both delivered.
    // The refusal that follows is then down to the work and not to a message still on its way.
    EXPECT_TRUE(wait_until([&] { return taken == 2; }));
    EXPECT_FALSE(wait_guest_caught_up(second, soon())) << "host work under way";
    // Posted before the work ends, and counted by the fresh host_messages_posted() below; the
    // other way round, the guest could seem caught up between the two calls.
    post_host_message(q, 3, false);  // what the work ends in
    end_host_work();
    EXPECT_TRUE(wait_guest_caught_up(host_messages_posted(), later()));
    // Set before the last post, so that a holder woken by that message sees it and leaves its loop
    // instead of waiting again.
    stop = true;
    post_host_message(q, 4, false);
    holder.join();
    EXPECT_EQ(guest_queue_count(rdram, q), 4);
  });
}

TEST(MessageQueues, HostMessagesWakeAThreadFromPauseSelfInOrder) {
  EXPECT_CHILD_OK([] {
    Scenario s;
    auto& [rdram, log, done] = s;
    std::atomic<bool> paused{false};
    const uint32_t b = thread_record(1);
    // Two slots for three messages: one delivered to a full queue would be lost, so the expected
    // log also needs B, which outranks A, to take messages between deliveries.
    const uint32_t q = make_queue(rdram, 0, 2).address();
    const uint32_t out = 0x80130000;
    const uint32_t b_entry = add_entry([&](uint8_t* r, uint32_t) {
      for (int i = 0; i < 3; ++i) {
        guest_queue_receive(r, q, out, kBlock);
        log.add("B " + std::to_string(guest::load<uint32_t>(r, out)));
      }
      // B finishes the scenario because A stays in pause_self.
      finish(r, done);
    });
    const uint32_t a_entry = add_entry([&](uint8_t* r, uint32_t) {
      guest_thread_create(r, b, 2, b_entry, 0, stack_top(1), 20);
      guest_thread_start(r, b);  // B runs at once and blocks in its receive
      log.add("A idles");
      paused = true;
      pause_self(r);
    });
    boot_first_thread(rdram, a_entry);
    ASSERT_TRUE(wait_until([&] { return paused.load(); }));
    // A host thread: these become host-thread messages, delivered inside pause_self.
    std::thread([rdram, q] {
      for (uint32_t m : {10u, 20u, 30u})
        EXPECT_EQ(guest_queue_send(rdram, q, m, kBlock), 0);
    }).join();
    s.expect_log(Log{"A idles", "B 10", "B 20", "B 30"});
  });
}

// A parked thread's turns are taken by the threads that give the turn to it, which wait
// for its host messages in its place; the turns still go by priority, and a thread whose
// entry returns switches to the parked thread's own fiber, which goes on delivering.
TEST(MessageQueues, AParkedThreadsTurnsGoByPriorityWhoeverWaitsForItsMessages) {
  EXPECT_CHILD_OK([] {
    Scenario s;
    auto& [rdram, log, done] = s;
    std::atomic<bool> paused{false};
    const uint32_t b = thread_record(1), c = thread_record(2);
    const uint32_t to_b = make_queue(rdram, 0, 2).address();
    const uint32_t to_c = make_queue(rdram, 1, 2).address();
    const uint32_t b_out = 0x80130000, c_out = 0x80130004;
    const uint32_t b_entry = add_entry([&](uint8_t* r, uint32_t) {
      // B's four messages are 2 and 5, passed on by C, and 3 and 6, posted to it directly.
      for (int i = 0; i < 4; ++i) {
        guest_queue_receive(r, to_b, b_out, kBlock);
        log.add("B " + std::to_string(guest::load<uint32_t>(r, b_out)));
      }
      finish(r, done);
    });
    // C passes on what it takes, one more, to B, which runs at once; its entry returns
    // after two messages.
    const uint32_t c_entry = add_entry([&](uint8_t* r, uint32_t) {
      for (int i = 0; i < 2; ++i) {
        guest_queue_receive(r, to_c, c_out, kBlock);
        const uint32_t m = guest::load<uint32_t>(r, c_out);
        log.add("C " + std::to_string(m));
        guest_queue_send(r, to_b, m + 1, kBlock);
      }
    });
    const uint32_t a_entry = add_entry([&](uint8_t* r, uint32_t) {
      guest_thread_create(r, b, 2, b_entry, 0, stack_top(1), 20);
      guest_thread_create(r, c, 3, c_entry, 0, stack_top(2), 15);
      guest_thread_start(r, b);
      guest_thread_start(r, c);
      log.add("A idles");
      paused = true;
      pause_self(r);
    });
    boot_first_thread(rdram, a_entry);
    ASSERT_TRUE(wait_until([&] { return paused.load(); }));
    // Each message is posted once the one before it has been taken: C waits in A's place
    // for the second, B for the third; A's own fiber delivers the last.
    const struct {
      // For a message to C the awaited entry is the one B logs for the message plus one, the last
      // effect of that post. Waiting for "C 1" alone could let the next post in before B has had
      // its turn.
      uint32_t queue, message;
      const char* taken;
    } kPosts[] = {{to_c, 1, "B 2"}, {to_b, 3, "B 3"}, {to_c, 4, "B 5"}, {to_b, 6, "B 6"}};
    for (const auto& post : kPosts) {
      post_host_message(post.queue, post.message, false);
      ASSERT_TRUE(wait_until([&] { return log.contains(post.taken); })) << post.taken;
    }
    s.expect_log(Log{"A idles", "C 1", "B 2", "B 3", "C 4", "B 5", "B 6"});
  });
}

TEST(GuestThreads, DestroyUnwindsAWaitingThreadAndNeverRunsAnUnstartedOne) {
  EXPECT_CHILD_OK([] {
    Scenario s;
    auto& [rdram, log, done] = s;
    const uint32_t b = thread_record(1), c = thread_record(2);
    const MessageQueueRecord q = make_queue(rdram, 0, 1);
    // Lives on B's stack, so its destructor logs only if destroying the thread really unwinds that
    // stack instead of just dropping it.
    struct Unwound {
      EventLog& log;
      ~Unwound() { log.add("B unwound"); }
    };
    const uint32_t b_entry = add_entry([&](uint8_t* r, uint32_t) {
      Unwound guard{log};
      log.add("B waits");
      guest_queue_receive(r, q.address(), 0, kBlock);
      log.add("B received");
    });
    const uint32_t c_entry = add_entry([&](uint8_t*, uint32_t) { log.add("C ran"); });
    const uint32_t a_entry = add_entry([&](uint8_t* r, uint32_t) {
      guest_thread_create(r, b, 2, b_entry, 0, stack_top(1), 20);
      // C is created but not started, so its entry must not run even though its priority of 20 is
      // above A's.
      guest_thread_create(r, c, 3, c_entry, 0, stack_top(2), 20);
      guest_thread_start(r, b);
      log.add("A destroys");
      guest_thread_destroy(r, b);
      guest_thread_destroy(r, c);
      // A destroyed thread left in the queue's list would be picked by a later send as the one to
      // wake.
      log.add(q.receivers() == 0 ? "list empty" : "list holds B");
      log.add(GuestThreadRecord(r, b).context() == 0 && GuestThreadRecord(r, c).context() == 0 ? "cleared"
                                                                                               : "not cleared");
      finish(r, done);
    });
    boot_first_thread(rdram, a_entry);
    // Waits for both events, and the checks below look for entries without regard to order, so the
    // test does not fix when B's unwinding happens relative to A's remaining steps.
    ASSERT_TRUE(wait_until([&] { return done.load() && log.contains("B unwound"); }));
    const Log entries = log.entries();
    EXPECT_EQ(std::count(entries.begin(), entries.end(), "B received"), 0);
    EXPECT_EQ(std::count(entries.begin(), entries.end(), "C ran"), 0);
    EXPECT_TRUE(log.contains("list empty"));
    EXPECT_TRUE(log.contains("cleared"));
  });
}

TEST(GuestThreads, NameCallbackOverridesTheDefaultName) {
  EXPECT_CHILD_OK([] {
    uint8_t* rdram = test_rdram();
    install_hooks();
    ThreadCallbackSet threads{[](std::string& out, const uint8_t* record) {
      int32_t id;
      // The callback gets the raw bytes of the guest record; the id sits at offset 0x14 and is
      // copied out with memcpy, which asks nothing of the pointer's type or alignment. The first
      // thread has id 1, hence "QV 1".
      std::memcpy(&id, record + 0x14, 4);
      out = "QV " + std::to_string(id);
    }};
    register_service_callbacks({}, {}, {}, {}, {}, {}, {}, threads);
    std::atomic<bool> done{false};
    std::string name;
    const uint32_t entry = add_entry([&](uint8_t* r, uint32_t) {
      name = guest_thread_name(r, 0);
      finish(r, done);
    });
    boot_first_thread(rdram, entry);
    ASSERT_TRUE(wait_until([&] { return done.load(); }));
    EXPECT_EQ(name, "QV 1");
  });
}

TEST(GuestThreads, StoppingTheLastThreadIsFatal) {
  expect_fatal(
      [] {
        uint8_t* rdram = test_rdram();
        install_hooks();
        const uint32_t entry = add_entry([](uint8_t* r, uint32_t) { guest_thread_stop(r, 0); });
        boot_first_thread(rdram, entry);
        // Keeps the process alive while the guest thread stops itself elsewhere. Returning at once
        // could end it before the fatal error is raised.
        std::this_thread::sleep_for(std::chrono::seconds(30));
      },
      "No threads left to run!");
}

// Records the guest could have corrupted end the process with their address.
TEST(GuestRecords, ImpossibleFieldsAreFatalAndNamed) {
  struct Case {
    const char* name;
    // A plain function pointer, so a row's lambda cannot capture anything and works only on the
    // memory it is given.
    void (*corrupt)(uint8_t* rdram);
    const char* text;
  };
  // The range in a message runs from the array's start to its last byte: four messages at 0x10 end
  // at 0x1F. With INT32_MAX messages at 0x80120000 the last byte is 0x28011FFFB, which no longer
  // fits 32 bits, so the end has to be worked out in 64.
  const Case cases[] = {
      {"capacity 0", [](uint8_t* r) { make_queue(r, 0, 0); }, "Message queue at 0x80110000 has capacity 0"},
      {"count above capacity", [](uint8_t* r) { make_queue(r, 0, 2).valid() = 3; },
       "Message queue at 0x80110000 holds 3 messages but has capacity 2"},
      {"first outside", [](uint8_t* r) { make_queue(r, 0, 2).first() = -1; },
       "Message queue at 0x80110000 has first index -1"},
      {"messages on the null page", [](uint8_t* r) { make_queue(r, 0, 4).messages() = 0x10; },
       "Message queue at 0x80110000 keeps its messages at 0x00000010 through 0x0000001F, whose start lies outside "
       "guest memory"},
      {"messages past the uncached window", [](uint8_t* r) { make_queue(r, 0, 4).messages() = 0xA07FFFF8; },
       "Message queue at 0x80110000 keeps its messages at 0xA07FFFF8 through 0xA0800007, which leave guest memory "
       "at 0xA0800000"},
      {"the largest capacity a record holds", [](uint8_t* r) { make_queue(r, 0, INT32_MAX); },
       "Message queue at 0x80110000 keeps its messages at 0x80120000 through 0x28011FFFB, which leave guest memory "
       "at 0xA0800000"},
      // Both ends are guest memory, and the slot the send writes lies between them, where
      // none is.
      {"messages from a window into a mapped range",
       [](uint8_t* r) {
         recomp::set_mapped_range(0, recomp::MappedRange{1, 0xC0000000, 0x100000, 0x1000});
         // The capacity is 0x20001000 bytes over 4, so that the array starts at 0xA0000000 and its
         // last byte is 0xC0000FFF, the last of the mapped range.
         const MessageQueueRecord q = make_queue(r, 0, (0xC0001000 - recomp::kUncachedWindow) / 4);
         q.messages() = recomp::kUncachedWindow;
         // The first index puts the next write at 0xA0000000 + 0x800000, the first address past
         // the uncached window. A check of the two ends alone would let it through.
         q.first() = recomp::kRamSize / 4;
       },
       "Message queue at 0x80110000 keeps its messages at 0xA0000000 through 0xC0000FFF, which leave guest memory "
       "at 0xA0800000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expect_fatal(
        [&] {
          uint8_t* rdram = test_rdram();
          mark_game_thread();
          c.corrupt(rdram);
          // The send is what has to notice the damage; corrupting the record raises nothing by
          // itself. The thread is marked as a game thread so that the call reads the record here
          // instead of posting a message.
          guest_queue_send(rdram, queue_record(0), 1, 0);
        },
        c.text);
  }
  expect_fatal(
      [] {
        uint8_t* rdram = test_rdram();
        const MessageQueueRecord q = make_queue(rdram, 0, 1);
        // Records 0 and 1 point at each other with priority 5. Record 2, with priority 1, belongs
        // behind both, so the insert has to walk on and would never reach an end unless it
        // recognised the loop.
        plain_thread(rdram, 0, 5).next() = thread_record(1);
        plain_thread(rdram, 1, 5).next() = thread_record(0);
        plain_thread(rdram, 2, 1);
        q.receivers() = thread_record(0);
        wait_list_insert(rdram, q.address(), thread_record(2));
      },
      "The wait list at 0x80110000 is circular");
  expect_fatal(
      [] {
        uint8_t* rdram = test_rdram();
        // The context field should lead to host data, so an arbitrary number there must be
        // recognised before it is used as such.
        plain_thread(rdram, 0, 5).context() = 0x1234;
        guest_thread_start(rdram, thread_record(0));
      },
      "Thread record 0x80100000 holds 0x0000000000001234, which is no guest thread's host context");
  expect_fatal(
      [] {
        uint8_t* rdram = test_rdram();
        mark_game_thread();
        make_queue(rdram, 0, 1);
        // The queue is empty and kBlock asks to wait, but this thread carries no guest thread that
        // could be put on the queue's list.
        guest_queue_receive(rdram, queue_record(0), 0, kBlock);
      },
      "A host thread without a guest thread cannot block on message queue 0x80110000");
  // Thread 0 stands for the caller's own record, which exists only on a host thread that runs a
  // guest thread.
  expect_fatal([] { guest_thread_get_priority(test_rdram(), 0); },
               "A host thread that carries no guest thread has no thread record of its own");
}

}  // namespace
}  // namespace zuvududezi
