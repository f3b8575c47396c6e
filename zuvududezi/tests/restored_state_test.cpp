// Guest memory restored from a save state, against what the services keep beside it:
// each guest thread's fiber, stopped where it waits, the run queue's head, and the work
// and messages the host has under way for the guest.

#include <atomic>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "os_fixture.h"
#include "recomp/memory.h"
#include "recomp/state_bounds.h"
#include "zuvududezi/events.h"
#include "zuvududezi/message_queue.h"
#include "zuvududezi/restored_state.h"
#include "zuvududezi/scheduler.h"
#include "zuvududezi/threads.h"
#include "zuvududezi/video_interface.h"

namespace zuvududezi {
namespace {

using namespace zuvududezi::testing;
using Log = std::vector<std::string>;

constexpr uint32_t kReceived = 0x80130000;

// Thread B waits on queue A, then on queue B, then on A again, and so on. The state is
// taken while it waits on A. While it waits on B its fiber cannot take a message of A,
// whatever the restored lists say: restored then, the state would leave A's messages
// for good to a thread that never takes them. Once B waits on A again the state
// restores, and B takes A's next message.
TEST(RestoredState, AnImageRestoresOnlyWhileEveryThreadWaitsWhereItHasItWait) {
  EXPECT_CHILD_OK([] {
    Scenario s;
    auto& [rdram, log, done] = s;
    const uint32_t queue_a = queue_record(0), queue_b = queue_record(1);
    std::vector<uint8_t> image;
    std::string at_the_save, waiting_elsewhere, waiting_again;
    const uint32_t b_entry = add_entry([&](uint8_t* r, uint32_t) {
      for (;;) {
        guest_queue_receive(r, queue_a, kReceived, kBlock);
        log.add("B took " + std::to_string(guest::load<uint32_t>(r, kReceived)) + " from A");
        guest_queue_receive(r, queue_b, kReceived, kBlock);
        log.add("B took " + std::to_string(guest::load<uint32_t>(r, kReceived)) + " from B");
      }
    });
    const uint32_t a_entry = add_entry([&](uint8_t* r, uint32_t) {
      make_queue(r, 0, 4);
      make_queue(r, 1, 4);
      guest_thread_create(r, thread_record(1), 2, b_entry, 0, stack_top(1), 20);
      guest_thread_start(r, thread_record(1));
      image = image_of(r);
      at_the_save = restore_mismatch(r, image.data());
      guest_queue_send(r, queue_a, 1, kBlock);
      waiting_elsewhere = restore_mismatch(r, image.data());
      guest_queue_send(r, queue_b, 2, kBlock);
      waiting_again = restore_mismatch(r, image.data());
      std::memcpy(r, image.data(), kStateImageSize);
      adopt_restored_threads(r);
      guest_queue_send(r, queue_a, 3, kBlock);
      finish(r, done);
    });
    boot_first_thread(rdram, a_entry);
    s.expect_log(Log{"B took 1 from A", "B took 2 from B", "B took 3 from A"});
    EXPECT_EQ(at_the_save, "");
    EXPECT_EQ(waiting_elsewhere,
              "thread record 0x80100040 waits in the list at 0x80110020, in the state in the list at 0x80110000");
    EXPECT_EQ(waiting_again, "");
  });
}

// A thread the state has but that does not live now, or lives as another, is named.
TEST(RestoredState, AThreadTheStateHasAsAnotherIsNamed) {
  EXPECT_CHILD_OK([] {
    Scenario s;
    auto& [rdram, log, done] = s;
    std::string named;
    const uint32_t a_entry = add_entry([&](uint8_t* r, uint32_t) {
      std::vector<uint8_t> image = image_of(r);
      GuestThreadRecord(image.data(), thread_record(0)).context() = 0;
      named = restore_mismatch(r, image.data());
      finish(r, done);
    });
    boot_first_thread(rdram, a_entry);
    ASSERT_TRUE(wait_until([&] { return done.load(); }));
    EXPECT_EQ(named, "thread record 0x80100000 names another thread in the state, or none");
  });
}

// The run queue's head is the host's, its links are the records': C and D, both of
// priority 5, wait in the run queue behind A, D first. Once A has moved C up and back
// down, C is first; the state's records, restored, link D to C with C last, so the
// host's head alone would name C, linked to nothing, and D would never run again. The
// run queue is taken from the restored records: D runs, then C.
TEST(RestoredState, TheRunQueueIsTheOneTheRestoredRecordsLink) {
  EXPECT_CHILD_OK([] {
    Scenario s;
    auto& [rdram, log, done] = s;
    const uint32_t c = thread_record(1), d = thread_record(2);
    std::string mismatch = "not checked";
    const uint32_t c_entry = add_entry([&](uint8_t* r, uint32_t) {
      log.add("C");
      finish(r, done);
    });
    const uint32_t d_entry = add_entry([&](uint8_t*, uint32_t) { log.add("D"); });
    const uint32_t a_entry = add_entry([&](uint8_t* r, uint32_t) {
      make_queue(r, 0, 1);
      guest_thread_create(r, c, 2, c_entry, 0, stack_top(1), 5);
      guest_thread_create(r, d, 3, d_entry, 0, stack_top(2), 5);
      guest_thread_start(r, c);
      guest_thread_start(r, d);
      vi_swap_buffer(0x80300000);
      const std::vector<uint8_t> image = image_of(r);
      guest_thread_set_priority(r, c, 6);
      guest_thread_set_priority(r, c, 5);
      mismatch = restore_mismatch(r, image.data());
      std::memcpy(r, image.data(), kStateImageSize);
      adopt_restored_threads(r);
      log.add("A waits");
      guest_queue_receive(r, queue_record(0), 0, kBlock);
    });
    boot_first_thread(rdram, a_entry);
    s.expect_log(Log{"A waits", "D", "C"});
    EXPECT_EQ(mismatch, "");
    EXPECT_EQ(vi_next_framebuffer(), 0u) << "the screen's buffers let go";
  });
}

// A thread the state has that does not run now has no fiber to take a message: B,
// created and waiting on queue 0 when the state was taken, is destroyed, and C takes
// its handle at another record; D, never created in this run, waits behind B in the
// state's list. Each is named; a list that leaves the state's memory is too.
TEST(RestoredState, AThreadTheStateHasThatDoesNotRunHereIsNamed) {
  EXPECT_CHILD_OK([] {
    Scenario s;
    auto& [rdram, log, done] = s;
    const uint32_t b = thread_record(1), c = thread_record(2), d = thread_record(3);
    std::string with_b, with_d, with_a_bad_link, b_gone, handle_taken;
    const uint32_t waits = add_entry([&](uint8_t* r, uint32_t) { guest_queue_receive(r, queue_record(0), 0, kBlock); });
    const uint32_t a_entry = add_entry([&](uint8_t* r, uint32_t) {
      make_queue(r, 0, 4);
      guest_thread_create(r, b, 2, waits, 0, stack_top(1), 20);
      guest_thread_start(r, b);
      std::vector<uint8_t> image = image_of(r);
      with_b = restore_mismatch(r, image.data());
      // D behind B in the state's list, its record holding a handle no thread has here.
      GuestThreadRecord(image.data(), b).next() = d;
      const GuestThreadRecord saved_d(image.data(), d);
      saved_d.next() = 0;
      saved_d.started() = 1;
      saved_d.queue() = queue_record(0);
      saved_d.context() = 9;
      with_d = restore_mismatch(r, image.data());
      GuestThreadRecord(image.data(), b).next() = 0x90000000;
      with_a_bad_link = restore_mismatch(r, image.data());
      GuestThreadRecord(image.data(), b).next() = 0;
      guest_thread_destroy(r, b);
      b_gone = restore_mismatch(r, image.data());
      guest_thread_create(r, c, 3, waits, 0, stack_top(2), 20);
      handle_taken = restore_mismatch(r, image.data());
      finish(r, done);
    });
    boot_first_thread(rdram, a_entry);
    ASSERT_TRUE(wait_until([&] { return done.load(); }));
    EXPECT_EQ(with_b, "");
    EXPECT_EQ(with_d, "thread record 0x801000C0 in the list at 0x80110000 is no thread that runs here");
    EXPECT_EQ(with_a_bad_link, "thread record 0x90000000 in the list at 0x80110000 lies outside the state's memory");
    EXPECT_EQ(b_gone, "thread record 0x80100040 is a thread in the state that does not run here");
    EXPECT_EQ(handle_taken, "thread record 0x80100080 names another thread in the state, or none");
  });
}

// An image edited by hand or made by another build, taken from a real moment with one
// thing changed: B and C wait in queue 0, D and E are ready in the run queue behind A,
// queue 1 has been used and has no waiter. Every record the image links is checked, in
// every list it links, the run queue too, and every thread is reached by the list it
// says it waits in; every queue whose lists the image links, every armed timer's (a
// row's timers, listed in the services' block) and every queue this run registered an
// event's message to (the VI's retrace event, the SP, SI, AI and DP events) is a ring
// the queue code can take, its messages in the image from the ring's start through its
// end: the services' first message to one that is not would find no ring. An address
// outside the image and one not aligned are told apart, and a ring whose start lies
// outside the image from one whose end lies past it. Each edit is
// refused with what it found, the process lives on, and the image as it was taken
// still restores.
TEST(RestoredState, EveryRecordAndListAnEditedImageLinksIsChecked) {
  EXPECT_CHILD_OK([] {
    Scenario s;
    auto& [rdram, log, done] = s;
    const uint32_t b = thread_record(1), c = thread_record(2), d = thread_record(3), e = thread_record(4);
    const uint32_t absent_thread = thread_record(5);
    // The first and the last record of a list, as the image has them.
    const auto first_of = [](uint8_t* image, uint32_t queue) { return guest::load<uint32_t>(image, queue); };
    const auto last_of = [](uint8_t* image, uint32_t first) {
      while (GuestThreadRecord(image, first).next() != 0)
        first = GuestThreadRecord(image, first).next();
      return first;
    };
    const auto run_queue_head = [&](uint8_t* image) { return GuestThreadRecord(image, e).next() == d ? e : d; };
    // The absent thread's record, waiting in `list` with the handle `word`.
    const auto place_absent_thread = [&](uint8_t* image, uint32_t list, uint64_t word) {
      const GuestThreadRecord record(image, absent_thread);
      record.next() = 0;
      record.queue() = list;
      record.started() = 1;
      record.context() = word;
    };
    const uint32_t timer = timer_record(0);
    const auto set_timer_queue = [&](uint8_t* image, uint32_t queue) {
      GuestTimerRecord(image, timer).queue() = queue;
    };
    // The events' queues: the VI's retrace event and the registered events'.
    enum Event : int { kVi, kSp, kSi, kAi, kDp };
    const auto event_queue = [](Event event) { return queue_record(5 + event); };
    struct Case {
      const char* name;
      std::function<void(uint8_t* image)> edit;
      std::string expected;
      // The records the state's block lists as armed timers, each due at once.
      std::vector<uint32_t> timers = {};
    };
    const Case cases[] = {
        {"as taken", [](uint8_t*) {}, ""},
        {"as taken, with a timer that sends to the waiters' queue",
         [&](uint8_t* image) { set_timer_queue(image, queue_record(0)); },
         "",
         {timer}},
        {"a record in a queue no live thread waits in",
         [&](uint8_t* image) {
           place_absent_thread(image, queue_record(1), 9);
           guest::store<uint32_t>(image, queue_record(1), absent_thread);
         },
         "thread record 0x80100140 in the list at 0x80110020 is no thread that runs here"},
        {"a record holding a live thread's handle at another address",
         [&](uint8_t* image) {
           place_absent_thread(image, queue_record(1), GuestThreadRecord(image, b).context());
           guest::store<uint32_t>(image, queue_record(1), absent_thread);
         },
         "thread record 0x80100140 in the list at 0x80110020 is no thread that runs here: it holds the handle of "
         "thread record 0x80100040"},
        {"a loop through such a record",
         [&](uint8_t* image) {
           place_absent_thread(image, queue_record(0), GuestThreadRecord(image, c).context());
           GuestThreadRecord(image, absent_thread).next() = first_of(image, queue_record(0));
           GuestThreadRecord(image, last_of(image, first_of(image, queue_record(0)))).next() = absent_thread;
         },
         "thread record 0x80100140 in the list at 0x80110000 is no thread that runs here: it holds the handle of "
         "thread record 0x80100080"},
        {"an unaligned record",
         [&](uint8_t* image) {
           GuestThreadRecord(image, last_of(image, first_of(image, queue_record(0)))).next() = absent_thread + 4;
         },
         "thread record 0x80100144 in the list at 0x80110000 is not aligned"},
        {"a record outside the image",
         [&](uint8_t* image) {
           GuestThreadRecord(image, last_of(image, first_of(image, queue_record(0)))).next() = 0x84000000;
         },
         "thread record 0x84000000 in the list at 0x80110000 lies outside the state's memory"},
        {"a record across the image's end",
         [&](uint8_t* image) {
           GuestThreadRecord(image, last_of(image, first_of(image, queue_record(0)))).next() = 0x83FFFFF8;
         },
         "thread record 0x83FFFFF8 in the list at 0x80110000 lies outside the state's memory"},
        {"a record marked in the run queue that is no live thread",
         [&](uint8_t* image) {
           place_absent_thread(image, kRunQueue, 9);
           GuestThreadRecord(image, last_of(image, run_queue_head(image))).next() = absent_thread;
         },
         "thread record 0x80100140 in the run queue is no thread that runs here"},
        {"a list that never ends",
         [&](uint8_t* image) {
           const uint32_t first = first_of(image, queue_record(0));
           GuestThreadRecord(image, last_of(image, first)).next() = first;
         },
         "the list at 0x80110000 in the state never ends: thread record 0x80100080 in the list at 0x80110000 comes "
         "again"},
        {"a run queue that never ends",
         [&](uint8_t* image) {
           const uint32_t first = run_queue_head(image);
           GuestThreadRecord(image, last_of(image, first)).next() = first;
         },
         "the run queue in the state never ends: thread record 0x801000C0 in the run queue comes again"},
        {"a ready thread the run queue does not link",
         [&](uint8_t* image) { GuestThreadRecord(image, run_queue_head(image)).next() = 0; },
         "thread record 0x80100100 waits in the state in the run queue but is not linked in it"},
        {"a record linked in a list it does not wait in",
         [&](uint8_t* image) { GuestThreadRecord(image, last_of(image, first_of(image, queue_record(0)))).next() = d; },
         "thread record 0x801000C0 in the list at 0x80110000 waits in the state in the run queue"},
        {"a list whose head is cleared", [&](uint8_t* image) { guest::store<uint32_t>(image, queue_record(0), 0); },
         "thread record 0x80100040 waits in the state in the list at 0x80110000 but is not linked in it"},
        {"a waiter dropped from its list",
         [&](uint8_t* image) {
           const uint32_t first = first_of(image, queue_record(0));
           guest::store<uint32_t>(image, queue_record(0), GuestThreadRecord(image, first).next());
         },
         "thread record 0x80100080 waits in the state in the list at 0x80110000 but is not linked in it"},
        {"a waited-in queue of capacity 0",
         [](uint8_t* image) { MessageQueueRecord(image, queue_record(0)).capacity() = 0; },
         "the queue at 0x80110000, whose wait list the state links, has capacity 0"},
        {"a waited-in queue of negative capacity",
         [](uint8_t* image) { MessageQueueRecord(image, queue_record(0)).capacity() = -4; },
         "the queue at 0x80110000, whose wait list the state links, has capacity -4"},
        {"a waited-in queue holding more than its capacity",
         [](uint8_t* image) { MessageQueueRecord(image, queue_record(0)).valid() = 5; },
         "the queue at 0x80110000, whose wait list the state links, holds 5 messages but has capacity 4"},
        {"a waited-in queue whose first message lies past its capacity",
         [](uint8_t* image) { MessageQueueRecord(image, queue_record(0)).first() = 4; },
         "the queue at 0x80110000, whose wait list the state links, has first index 4 outside its capacity 4"},
        {"a used queue whose first record says it waits there, of capacity 0",
         [&](uint8_t* image) {
           place_absent_thread(image, queue_record(1), 9);
           guest::store<uint32_t>(image, queue_record(1), absent_thread);
           MessageQueueRecord(image, queue_record(1)).capacity() = 0;
         },
         "the queue at 0x80110020, whose wait list the state links, has capacity 0"},
        {"a waited-in queue keeping its messages on the null page",
         [](uint8_t* image) { MessageQueueRecord(image, queue_record(0)).messages() = 0x10; },
         "the queue at 0x80110000, whose wait list the state links, keeps its messages at 0x00000010 through "
         "0x0000001F, whose start lies outside the state's memory"},
        {"a waited-in queue of a ring larger than the image",
         [](uint8_t* image) { MessageQueueRecord(image, queue_record(0)).capacity() = 0x1000000; },
         "the queue at 0x80110000, whose wait list the state links, keeps its messages at 0x80120000 through "
         "0x8411FFFF, whose end lies past the state's memory"},
        // At another moment the memory of a queue used in this run may hold other data (a
        // queue the game made on a thread's stack for one request).
        {"a used queue the state does not link, of capacity 0",
         [](uint8_t* image) { MessageQueueRecord(image, queue_record(1)).capacity() = 0; }, ""},
        {"a timer's queue that is not aligned",
         [&](uint8_t* image) { set_timer_queue(image, queue_record(0) + 2); },
         "the timer at 0x80140000 sends to 0x80110002, a queue that is not aligned",
         {timer}},
        {"a timer's queue across the image's end",
         [&](uint8_t* image) { set_timer_queue(image, 0x83FFFFF0); },
         "the timer at 0x80140000 sends to 0x83FFFFF0, a queue that lies outside the state's memory",
         {timer}},
        {"a timer's queue keeping its messages outside the image",
         [&](uint8_t* image) {
           set_timer_queue(image, queue_record(1));
           MessageQueueRecord(image, queue_record(1)).messages() = 0;
         },
         "the timer at 0x80140000 sends to 0x80110020, a queue that keeps its messages at 0x00000000 through "
         "0x0000000F, whose start lies outside the state's memory",
         {timer}},
        // The queues the services send the events' messages to, as this run registered
        // them: each is the image's once the state is loaded.
        {"the VI event's queue of capacity 0",
         [&](uint8_t* image) { MessageQueueRecord(image, event_queue(kVi)).capacity() = 0; },
         "the VI event sends to 0x801100A0, a queue that has capacity 0"},
        {"the VI event's queue of negative capacity",
         [&](uint8_t* image) { MessageQueueRecord(image, event_queue(kVi)).capacity() = -1; },
         "the VI event sends to 0x801100A0, a queue that has capacity -1"},
        {"the VI event's queue holding more than its capacity",
         [&](uint8_t* image) { MessageQueueRecord(image, event_queue(kVi)).valid() = 5; },
         "the VI event sends to 0x801100A0, a queue that holds 5 messages but has capacity 4"},
        {"the VI event's queue whose first message lies past its capacity",
         [&](uint8_t* image) { MessageQueueRecord(image, event_queue(kVi)).first() = 4; },
         "the VI event sends to 0x801100A0, a queue that has first index 4 outside its capacity 4"},
        {"the VI event's queue keeping its messages across the image's end",
         [&](uint8_t* image) { MessageQueueRecord(image, event_queue(kVi)).messages() = 0x83FFFFF8; },
         "the VI event sends to 0x801100A0, a queue that keeps its messages at 0x83FFFFF8 through 0x84000007, whose "
         "end lies past the state's memory"},
        {"the VI event's queue of a ring larger than the image",
         [&](uint8_t* image) { MessageQueueRecord(image, event_queue(kVi)).capacity() = 0x1000000; },
         "the VI event sends to 0x801100A0, a queue that keeps its messages at 0x80120500 through 0x841204FF, whose "
         "end lies past the state's memory"},
        {"the VI event's queue keeping its messages unaligned",
         [&](uint8_t* image) { MessageQueueRecord(image, event_queue(kVi)).messages() = queue_messages(5) + 2; },
         "the VI event sends to 0x801100A0, a queue that keeps its messages at 0x80120502, which is not aligned"},
        {"the SP event's queue of capacity 0",
         [&](uint8_t* image) { MessageQueueRecord(image, event_queue(kSp)).capacity() = 0; },
         "the SP event sends to 0x801100C0, a queue that has capacity 0"},
        {"the SI event's queue of capacity 0",
         [&](uint8_t* image) { MessageQueueRecord(image, event_queue(kSi)).capacity() = 0; },
         "the SI event sends to 0x801100E0, a queue that has capacity 0"},
        {"the AI event's queue of capacity 0",
         [&](uint8_t* image) { MessageQueueRecord(image, event_queue(kAi)).capacity() = 0; },
         "the AI event sends to 0x80110100, a queue that has capacity 0"},
        {"the DP event's queue of capacity 0",
         [&](uint8_t* image) { MessageQueueRecord(image, event_queue(kDp)).capacity() = 0; },
         "the DP event sends to 0x80110120, a queue that has capacity 0"},
        {"an event's queue whose first waiter is no thread that runs here",
         [&](uint8_t* image) {
           place_absent_thread(image, event_queue(kSi), 9);
           guest::store<uint32_t>(image, event_queue(kSi), absent_thread);
         },
         "thread record 0x80100140 in the list at 0x801100E0 is no thread that runs here"},
    };
    // The services' block as its form 1 lays it out: the form, the count, then each
    // timer's record and its countdown's two words, low first.
    const auto block_of = [](const std::vector<uint32_t>& timers) {
      std::vector<uint32_t> words{1, static_cast<uint32_t>(timers.size())};
      for (const uint32_t t : timers)
        words.insert(words.end(), {t, 0, 0});
      std::vector<uint8_t> block(4 * words.size());
      std::memcpy(block.data(), words.data(), block.size());
      return block;
    };
    std::vector<std::string> named;
    const uint32_t waits = add_entry([&](uint8_t* r, uint32_t) {
      for (;;) {
        guest_queue_receive(r, queue_record(0), kReceived, kBlock);
        log.add("took " + std::to_string(guest::load<uint32_t>(r, kReceived)));
      }
    });
    const uint32_t ready = add_entry([](uint8_t*, uint32_t) {});
    const uint32_t a_entry = add_entry([&](uint8_t* r, uint32_t) {
      make_queue(r, 0, 4);
      make_queue(r, 1, 4);
      guest_thread_create(r, b, 2, waits, 0, stack_top(1), 20);
      guest_thread_start(r, b);
      guest_thread_create(r, c, 3, waits, 0, stack_top(2), 20);
      guest_thread_start(r, c);
      guest_thread_create(r, d, 4, ready, 0, stack_top(3), 5);
      guest_thread_start(r, d);
      guest_thread_create(r, e, 5, ready, 0, stack_top(4), 5);
      guest_thread_start(r, e);
      guest_queue_send(r, queue_record(1), 1, 0);
      guest_queue_receive(r, queue_record(1), 0, 0);
      for (const Event event : {kVi, kSp, kSi, kAi, kDp})
        make_queue(r, 5 + event, 4);
      vi_set_event(event_queue(kVi), 1, 1);
      register_event_message(kEventSp, event_queue(kSp), 1);
      register_event_message(kEventSi, event_queue(kSi), 1);
      register_event_message(kEventAi, event_queue(kAi), 1);
      register_event_message(kEventDp, event_queue(kDp), 1);
      const std::vector<uint8_t> image = image_of(r);
      for (const Case& edit : cases) {
        std::vector<uint8_t> edited = image;
        edit.edit(edited.data());
        const std::vector<uint8_t> block = block_of(edit.timers);
        named.push_back(restore_mismatch(r, edited.data(), edit.timers.empty() ? nullptr : &block));
      }
      std::memcpy(r, image.data(), kStateImageSize);
      adopt_restored_threads(r);
      guest_queue_send(r, queue_record(0), 7, kBlock);
      guest_queue_send(r, queue_record(0), 8, kBlock);
      finish(r, done);
    });
    boot_first_thread(rdram, a_entry);
    s.expect_log(Log{"took 7", "took 8"});
    expect_named(named, cases);
  });
}

// A record the load's check cannot take for a waiter (one of the saved run in a queue
// this run never used, or a live thread linked in a list it does not wait in) has no
// fiber to wake there: the message that would wake it stays in its queue, the record
// is dropped from the list with a warning, and the threads that run go on.
TEST(RestoredState, AWaiterTheLoadCouldNotSeeIsDroppedWhenAMessageComes) {
  const platform::testing::ChildResult result = platform::testing::run_in_child([] {
    Scenario s;
    auto& [rdram, log, done] = s;
    const uint32_t b = thread_record(1), absent_thread = thread_record(5);
    std::string mismatch = "not checked";
    uint32_t kept_in_3 = 0, kept_in_1 = 0;
    const uint32_t waits = add_entry([&](uint8_t* r, uint32_t) {
      for (;;) {
        guest_queue_receive(r, queue_record(0), kReceived, kBlock);
        log.add("B took " + std::to_string(guest::load<uint32_t>(r, kReceived)));
      }
    });
    const uint32_t a_entry = add_entry([&](uint8_t* r, uint32_t) {
      make_queue(r, 0, 4);
      make_queue(r, 1, 4);
      guest_thread_create(r, b, 2, waits, 0, stack_top(1), 20);
      guest_thread_start(r, b);
      guest_queue_send(r, queue_record(1), 1, 0);
      guest_queue_receive(r, queue_record(1), 0, 0);
      std::vector<uint8_t> image = image_of(r);
      const MessageQueueRecord unknown = make_queue(image.data(), 3, 4);
      unknown.receivers() = absent_thread;
      const GuestThreadRecord record(image.data(), absent_thread);
      record.queue() = queue_record(3);
      record.started() = 1;
      record.context() = 9;
      guest::store<uint32_t>(image.data(), queue_record(1), b);
      mismatch = restore_mismatch(r, image.data());
      std::memcpy(r, image.data(), kStateImageSize);
      adopt_restored_threads(r);
      guest_queue_send(r, queue_record(3), 11, 0);
      guest_queue_receive(r, queue_record(3), kReceived, 0);
      kept_in_3 = guest::load<uint32_t>(r, kReceived);
      guest_queue_send(r, queue_record(1), 12, 0);
      guest_queue_receive(r, queue_record(1), kReceived, 0);
      kept_in_1 = guest::load<uint32_t>(r, kReceived);
      guest_queue_send(r, queue_record(0), 13, kBlock);
      finish(r, done);
    });
    boot_first_thread(rdram, a_entry);
    s.expect_log(Log{"B took 13"});
    EXPECT_EQ(mismatch, "") << "the check takes neither for a waiter";
    EXPECT_EQ(kept_in_3, 11u);
    EXPECT_EQ(kept_in_1, 12u);
  });
  EXPECT_EQ(result.exit_code, 0) << result.out << result.err;
  EXPECT_NE(result.err.find("[WARN] Thread record 0x80100140 in the list at 0x80110060, from a loaded state, is no "
                            "thread that runs here: it is dropped from the list."),
            std::string::npos)
      << result.err;
  EXPECT_NE(result.err.find("[WARN] Thread record 0x80100040 in the list at 0x80110020, from a loaded state, does "
                            "not wait there: it is dropped from the list."),
            std::string::npos)
      << result.err;
}

// A queue this run used that the state links from no list is not the load's to judge:
// at the state's moment its memory may hold other data (a queue made on a thread's stack
// for one request, made again before its next use). The restored game's own use of such
// a queue whose ring cannot exist (its numbers out of range, or its messages where guest
// memory is not) is its own fault, not the program's end: the queue takes no message (a
// send, a jam, a host message) and holds none (a take, its count), a warning names it
// once, a thread that would wait on it waits in no list, for good, and the other threads
// go on. Before any load the same record ends the program.
TEST(RestoredState, AQueueTheLoadCouldNotJudgeWhoseRingCannotExistFailsTheGamesOwnUse) {
  struct Ring {
    const char* fault;
    void (*edit)(const MessageQueueRecord& q);
  };
  static constexpr Ring kRings[] = {
      {"has capacity 0", [](const MessageQueueRecord& q) { q.capacity() = 0; }},
      {"has capacity -4", [](const MessageQueueRecord& q) { q.capacity() = -4; }},
      {"holds 5 messages but has capacity 4", [](const MessageQueueRecord& q) { q.valid() = 5; }},
      {"has first index 4 outside its capacity 4", [](const MessageQueueRecord& q) { q.first() = 4; }},
      {"keeps its messages at 0x00000010 through 0x0000001F, whose start lies outside guest memory",
       [](const MessageQueueRecord& q) { q.messages() = 0x10; }},
      {"keeps its messages at 0xA07FFFF8 through 0xA0800007, which leave guest memory at 0xA0800000",
       [](const MessageQueueRecord& q) { q.messages() = 0xA07FFFF8; }},
      // Both ends are guest memory, and the slot a send writes lies between them, where
      // none is.
      {"keeps its messages at 0xA0000000 through 0xC0000FFF, which leave guest memory at 0xA0800000",
       [](const MessageQueueRecord& q) {
         recomp::set_mapped_range(0, recomp::MappedRange{1, 0xC0000000, 0x100000, 0x1000});
         q.capacity() = (0xC0001000 - recomp::kUncachedWindow) / 4;
         q.messages() = recomp::kUncachedWindow;
         q.first() = recomp::kRamSize / 4;
       }},
  };
  const platform::testing::ChildResult result = platform::testing::run_in_child([] {
    Scenario s;
    auto& [rdram, log, done] = s;
    std::string mismatch = "not checked";
    const uint32_t waits = add_entry([&](uint8_t* r, uint32_t) {
      log.add("C waits");
      guest_queue_receive(r, queue_record(1), kReceived, kBlock);
      log.add("C took a message");
    });
    const uint32_t b_entry = add_entry([&](uint8_t* r, uint32_t) {
      for (;;) {
        guest_queue_receive(r, queue_record(0), kReceived, kBlock);
        log.add("B took " + std::to_string(guest::load<uint32_t>(r, kReceived)));
      }
    });
    const uint32_t a_entry = add_entry([&](uint8_t* r, uint32_t) {
      make_queue(r, 0, 4);
      guest_thread_create(r, thread_record(1), 2, b_entry, 0, stack_top(1), 20);
      guest_thread_start(r, thread_record(1));
      for (size_t i = 0; i < std::size(kRings); ++i) {
        const int q = 1 + static_cast<int>(i);
        make_queue(r, q, 4);
        guest_queue_send(r, queue_record(q), 1, 0);
        guest_queue_receive(r, queue_record(q), 0, 0);
      }
      std::vector<uint8_t> image = image_of(r);
      for (size_t i = 0; i < std::size(kRings); ++i)
        kRings[i].edit(MessageQueueRecord(image.data(), queue_record(1 + static_cast<int>(i))));
      mismatch = restore_mismatch(r, image.data());
      std::memcpy(r, image.data(), kStateImageSize);
      adopt_restored_threads(r);
      for (size_t i = 0; i < std::size(kRings); ++i) {
        const uint32_t queue = queue_record(1 + static_cast<int>(i));
        std::string uses = std::string(kRings[i].fault) + ":";
        uses += " send " + std::to_string(guest_queue_send(r, queue, 2, 0));
        uses += " jam " + std::to_string(guest_queue_jam(r, queue, 3, 0));
        uses += " take " + std::to_string(guest_queue_receive(r, queue, kReceived, 0));
        uses += " count " + std::to_string(guest_queue_count(r, queue));
        uses += std::string(" empty ") + (guest_queue_empty(r, queue) ? "yes" : "no");
        uses += std::string(" full ") + (guest_queue_full(r, queue) ? "yes" : "no");
        post_host_message(queue, 4, false);
        deliver_host_messages(r);
        log.add(uses);
      }
      guest_thread_create(r, thread_record(2), 3, waits, 0, stack_top(2), 30);
      guest_thread_start(r, thread_record(2));
      guest_queue_send(r, queue_record(0), 7, kBlock);
      finish(r, done);
    });
    boot_first_thread(rdram, a_entry);
    std::vector<std::string> expected;
    for (const Ring& ring : kRings)
      expected.push_back(std::string(ring.fault) + ": send -1 jam -1 take -1 count 0 empty yes full yes");
    expected.insert(expected.end(), {"C waits", "B took 7"});
    s.expect_log(expected);
    EXPECT_EQ(mismatch, "") << "the load does not judge a queue the state links from no list";
  });
  EXPECT_EQ(result.exit_code, 0) << result.out << result.err;
  for (size_t i = 0; i < std::size(kRings); ++i) {
    char warning[256];
    std::snprintf(warning, sizeof warning,
                  "[WARN] Message queue at 0x%08X, from a loaded state, %s: it takes no message and holds none.\n",
                  queue_record(1 + static_cast<int>(i)), kRings[i].fault);
    size_t count = 0;
    for (size_t at = result.err.find(warning); at != std::string::npos; at = result.err.find(warning, at + 1))
      ++count;
    EXPECT_EQ(count, 1u) << warning << result.err;
  }
}

// In a run that loaded no state, a waiter that is no thread is the services' own fault:
// the program ends naming it.
TEST(RestoredState, AWaiterThatIsNoThreadEndsARunThatLoadedNoState) {
  expect_fatal(
      [] {
        Scenario s;
        const uint32_t absent_thread = thread_record(5);
        const uint32_t a_entry = add_entry([&](uint8_t* r, uint32_t) {
          make_queue(r, 3, 4).receivers() = absent_thread;
          const GuestThreadRecord record(r, absent_thread);
          record.next() = 0;
          record.priority() = 30;
          record.queue() = queue_record(3);
          record.started() = 1;
          record.context() = 9;
          guest_queue_send(r, queue_record(3), 11, 0);
        });
        boot_first_thread(s.rdram, a_entry);
        std::this_thread::sleep_for(std::chrono::seconds(60));
      },
      "Thread record 0x80100140 holds 0x0000000000000009, which is no guest thread's host context");
}

// The messages held back keep the clock that posted them: let go, a message one clock
// posted several times comes once, where it first came, and two clocks' equal messages
// come as two. Let go after a load, none comes.
TEST(RestoredState, HeldClockMessagesMergeOnlyWithinTheClockThatPostedThem) {
  EXPECT_CHILD_OK([] {
    uint8_t* rdram = test_rdram();
    const uint32_t q = make_queue(rdram, 0, 8).address();
    mark_game_thread();
    const auto tick = [&](std::vector<uint32_t> messages) {
      std::thread([&] {
        mark_clock_thread();
        for (const uint32_t message : messages)
          post_host_message(q, message, false);
      }).join();
    };
    const auto taken = [&] {
      deliver_host_messages(rdram);
      std::vector<uint32_t> messages;
      while (guest_queue_receive(rdram, q, kReceived, 0) == 0)
        messages.push_back(guest::load<uint32_t>(rdram, kReceived));
      return messages;
    };
    hold_clock_messages();
    tick({7, 7, 8});
    tick({7, 9, 7});
    EXPECT_EQ(taken(), std::vector<uint32_t>{}) << "held";
    release_clock_messages(false);
    EXPECT_EQ(taken(), (std::vector<uint32_t>{7, 8, 7, 9}));
    hold_clock_messages();
    tick({5});
    release_clock_messages(true);
    EXPECT_EQ(taken(), std::vector<uint32_t>{});
  });
}

// A state is taken at a moment the host makes for it. A, the turn holder, settles while
// host work is under way and D waits in the middle of its work for a tick of the clock
// (the VI's retraces, run by a thread of the test's own, which tick into queue 1, where
// C takes each tick and passes it to D's queue 4). B, which outranks A, takes the work's message and starts
// the next piece of work from it. The settle ends once B has taken the last piece's
// message and a tick has let D go on to wait where it rests (queue 3), and from then on
// the clock's ticks are held: none reaches C. Let go, the ticks held reach C as one;
// held again and let go after a load, they are the old timeline's, and none does. The
// clock ticks at a pace of retraces a game keeps, the game stepping at every second
// one, and the try has the time that pace gives it, as a player's has: a clock that
// ticked every millisecond ended it after 8 ms, which a busy machine broke.
TEST(RestoredState, SettlingForAStateEndsTheWorkUnderWayAndHoldsTheClocksBack) {
  EXPECT_CHILD_OK([] {
    Scenario s;
    auto& [rdram, log, done] = s;
    constexpr std::chrono::milliseconds kRetrace{40}, kGameStep = 2 * kRetrace;
    constexpr uint32_t kWorkDone = 1, kTick = 2;
    enum : int { kIdle, kTicking, kStopping, kStopped, kThreeTicks, kStoppedAgain };
    std::atomic<int> clock_stage{kIdle};
    std::atomic<int> ticks_sent{0}, ticks_taken{0};
    std::thread clock, worker;
    std::string settled, resting_list;
    int taken_at_rest = -1, taken_while_held = -1, taken_after_release = -1, taken_after_load = -1;
    // The host's work: each piece posts its message to queue 0 once the settle has begun.
    const auto start_piece = [&] {
      begin_host_work();
      worker = std::thread([&] {
        while (clock_stage.load() == kIdle)
          std::this_thread::yield();
        post_host_message(queue_record(0), kWorkDone, false);
        end_host_work();
      });
    };
    const uint32_t b_entry = add_entry([&](uint8_t* r, uint32_t) {
      for (int piece = 1;; ++piece) {
        guest_queue_receive(r, queue_record(0), kReceived, kBlock);
        log.add("B took piece " + std::to_string(piece));
        if (piece == 1) {
          worker.join();
          start_piece();
        }
      }
    });
    const uint32_t c_entry = add_entry([&](uint8_t* r, uint32_t) {
      for (;;) {
        guest_queue_receive(r, queue_record(1), 0, kBlock);
        ticks_taken += 1;
        guest_queue_send(r, queue_record(4), kTick, 0);
      }
    });
    const uint32_t d_entry = add_entry([&](uint8_t* r, uint32_t) {
      for (;;) {
        guest_queue_receive(r, queue_record(3), 0, kBlock);
        guest_queue_receive(r, queue_record(4), 0, kBlock);
        log.add("D goes on");
      }
    });
    const uint32_t a_entry = add_entry([&](uint8_t* r, uint32_t) {
      for (int q = 0; q <= 4; ++q)
        make_queue(r, q, 8);
      guest_thread_create(r, thread_record(1), 2, b_entry, 0, stack_top(1), 20);
      guest_thread_start(r, thread_record(1));
      guest_thread_create(r, thread_record(2), 3, c_entry, 0, stack_top(2), 30);
      guest_thread_start(r, thread_record(2));
      guest_thread_create(r, thread_record(3), 4, d_entry, 0, stack_top(3), 25);
      guest_thread_start(r, thread_record(3));
      // The clock is the VI's: each tick a retrace, which sends its message to queue 1.
      vi_set_event(queue_record(1), kTick, 1);
      started_flag = true;
      clock = std::thread([&] {
        mark_clock_thread();
        for (;;) {
          switch (clock_stage.load()) {
            case kTicking:
              run_retrace(r);
              ticks_sent += 1;
              std::this_thread::sleep_for(kRetrace);
              break;
            case kStopping:
              clock_stage = kStopped;
              break;
            case kThreeTicks:
              for (int i = 0; i < 3; ++i)
                run_retrace(r);
              clock_stage = kStoppedAgain;
              return;
            default:
              std::this_thread::yield();
          }
        }
      });
      // D goes to work and waits in the middle of it for a tick.
      guest_queue_send(r, queue_record(3), 0, kBlock);
      start_piece();
      log.add("A settles");
      // The clock ticks and the work ends only once the hold has begun.
      hold_clock_messages();
      clock_stage = kTicking;
      settled = settle_for_state(r, kGameStep).why;
      log.add("A at rest");
      resting_list = std::to_string(GuestThreadRecord(r, thread_record(3)).queue() == queue_record(3));
      taken_at_rest = ticks_taken.load();
      // Ticks come on, held: delivering what the host holds reaches C with none.
      const int sent = ticks_sent.load();
      while (ticks_sent.load() < sent + 3)
        std::this_thread::yield();
      deliver_host_messages(r);
      preempt_check(r);
      taken_while_held = ticks_taken.load();
      clock_stage = kStopping;
      while (clock_stage.load() != kStopped)
        std::this_thread::yield();
      resume_after_state(false);
      deliver_host_messages(r);
      preempt_check(r);
      taken_after_release = ticks_taken.load();
      hold_clock_messages();
      clock_stage = kThreeTicks;
      while (clock_stage.load() != kStoppedAgain)
        std::this_thread::yield();
      resume_after_state(true);
      deliver_host_messages(r);
      preempt_check(r);
      taken_after_load = ticks_taken.load();
      clock.join();
      worker.join();
      finish(r, done);
    });
    boot_first_thread(rdram, a_entry);
    s.expect_log(Log{"A settles", "B took piece 1", "B took piece 2", "D goes on", "A at rest"});
    EXPECT_EQ(settled, "");
    EXPECT_EQ(resting_list, "1") << "D rests in queue 3";
    EXPECT_GE(taken_at_rest, 1) << "a tick let D go on";
    EXPECT_EQ(taken_while_held, taken_at_rest);
    EXPECT_EQ(taken_after_release, taken_at_rest + 1) << "the held ticks come as one";
    EXPECT_EQ(taken_after_load, taken_after_release) << "the old timeline's ticks are dropped";
  });
}

// The VI's retraces as a thread of the test runs them, one every `period`, each with its
// message to a queue, until the program quits, as the VI Thread's passes end at a quit:
// from then on no retrace ends a wait. With `quit_at` the quit comes once that many
// retraces have run. (Held for the guest as at a raised rate, a retrace came up to
// kLongestGuestHold late while host work was under way, and a quit at the third came
// after the try's time.)
class Retraces {
 public:
  static constexpr uint32_t kRetrace = 9;
  Retraces(uint8_t* rdram, uint32_t queue, std::chrono::milliseconds period = std::chrono::milliseconds(1)) {
    vi_set_event(queue, kRetrace, 1);
    started_flag = true;
    thread_ = std::thread([this, rdram, period] {
      mark_clock_thread();
      while (!exit_flag.load()) {
        if (retraces_run() >= quit_at.load()) {
          exit_flag = true;
          break;
        }
        run_retrace(rdram);
        std::this_thread::sleep_for(period);
      }
    });
  }
  ~Retraces() { thread_.join(); }
  Retraces(const Retraces&) = delete;
  Retraces& operator=(const Retraces&) = delete;

  std::atomic<uint64_t> quit_at{~uint64_t{0}};

 private:
  std::thread thread_;
};

// The guest of a try that never rests: R, above the settling thread, takes the retraces
// (queue 0) that came since it last ran and passes one message on, to queue 1 and queue
// 2 by turns; T takes a message from queue 1, then one from queue 2, and so on, so that
// every tick of the clocks moves T from one list to the other. `moved` runs at each of
// T's moves.
struct TicksByTurns {
  explicit TicksByTurns(std::function<void(int moves)> on_move) : moved(std::move(on_move)) {}
  std::function<void(int moves)> moved;

  void start(uint8_t* rdram) {
    for (int q = 0; q <= 2; ++q)
      make_queue(rdram, q, 8);
    const uint32_t r_entry = add_entry([](uint8_t* r, uint32_t) {
      for (uint32_t n = 0;; ++n) {
        guest_queue_receive(r, queue_record(0), 0, kBlock);
        while (guest_queue_receive(r, queue_record(0), 0, 0) == 0) {
        }
        guest_queue_send(r, queue_record(1 + n % 2), n, 0);
      }
    });
    const uint32_t t_entry = add_entry([this](uint8_t* r, uint32_t) {
      for (int moves = 1;; ++moves) {
        guest_queue_receive(r, queue_record(1 + (moves + 1) % 2), 0, kBlock);
        moved(moves);
      }
    });
    guest_thread_create(rdram, thread_record(1), 2, r_entry, 0, stack_top(1), 30);
    guest_thread_start(rdram, thread_record(1));
    guest_thread_create(rdram, thread_record(2), 3, t_entry, 0, stack_top(2), 20);
    guest_thread_start(rdram, thread_record(2));
  }
};

// `count` tries, each given `game_step`, of the guest of TicksByTurns at retraces one
// every `period`, and the retraces each try took. Run in the scenario's child.
struct TriesTaken {
  std::vector<Settled> tries;
  std::vector<uint64_t> retraces;
};
TriesTaken tries_by_turns(int count, std::chrono::milliseconds period, std::chrono::nanoseconds game_step) {
  Scenario s;
  auto& [rdram, log, done] = s;
  TicksByTurns guest([](int) {});
  std::optional<Retraces> retraces;
  TriesTaken taken;
  const uint32_t a_entry = add_entry([&](uint8_t* r, uint32_t) {
    guest.start(r);
    retraces.emplace(r, queue_record(0), period);
    for (int i = 0; i < count; ++i) {
      const uint64_t before = retraces_run();
      taken.tries.push_back(settle_for_state(r, game_step));
      taken.retraces.push_back(retraces_run() - before);
      resume_after_state(false);
    }
    exit_flag = true;
    finish(r, done);
  });
  boot_first_thread(rdram, a_entry);
  EXPECT_TRUE(wait_until([&] { return done.load(); }));
  retraces.reset();
  return taken;
}

// A try whose threads move at every retrace does not come to rest: it ends once the
// retraces it may take have run, takes no state, and the next try ends so too. Once a
// try went on for seconds, and the next one, finding the threads' places unchanged
// after its deadline, called them at rest.
TEST(RestoredState, ATryWhoseThreadsMoveAtEveryRetraceEndsNotAtRestAfterItsRetraces) {
  EXPECT_CHILD_OK([] {
    const TriesTaken taken = tries_by_turns(2, std::chrono::milliseconds(1), {});
    ASSERT_EQ(taken.tries.size(), 2u);
    for (size_t i = 0; i < taken.tries.size(); ++i) {
      SCOPED_TRACE("try " + std::to_string(i + 1));
      EXPECT_EQ(taken.tries[i].outcome, SettleOutcome::kNeverRests);
      EXPECT_EQ(taken.tries[i].why, "the guest's threads still move from list to list at every retrace");
      EXPECT_GE(taken.retraces[i], recomp::kSettleRetraces) << "the try ended before its retraces had run";
    }
  });
}

// A try's time is a few of the game's steps, here of a pace the test gives (three of its
// steps are less than the floor, which the try then has), whatever the retraces: with
// none at all a try ends not at rest within it, the host's work under way or the clocks
// never ticked, as it does with no pace known (its time then kLongestTry), and with
// retraces slower than it (the threads moving at each) it ends before its retraces have
// run. A try that counted only the retraces held the frame for good with none and for
// seconds with slow ones.
TEST(RestoredState, ATryEndsWithinItsTimeWithNoRetraceOrSlowOnes) {
  constexpr std::chrono::milliseconds kGameStep{25};
  EXPECT_CHILD_OK(
      [&] {
        Scenario s;
        auto& [rdram, log, done] = s;
        std::vector<Settled> tries;
        const auto try_once = [&](uint8_t* r, std::chrono::nanoseconds game_step) {
          tries.push_back(settle_for_state(r, game_step));
          resume_after_state(false);
        };
        const uint32_t a_entry = add_entry([&](uint8_t* r, uint32_t) {
          begin_host_work();
          try_once(r, kGameStep);
          end_host_work();
          try_once(r, kGameStep);
          try_once(r, {});
          finish(r, done);
        });
        boot_first_thread(rdram, a_entry);
        ASSERT_TRUE(wait_until([&] { return done.load(); }));
        const std::vector<std::string> reasons = {"the host has work or messages for the guest under way",
                                                  "no retrace ran to tick the clocks",
                                                  "no retrace ran to tick the clocks"};
        ASSERT_EQ(tries.size(), reasons.size());
        for (size_t i = 0; i < tries.size(); ++i) {
          EXPECT_EQ(tries[i].outcome, SettleOutcome::kNeverRests) << i;
          EXPECT_EQ(tries[i].why, reasons[i]) << i;
        }
      },
      std::chrono::seconds(30));
  EXPECT_CHILD_OK(
      [&] {
        const TriesTaken taken = tries_by_turns(1, 2 * kGameStep, kGameStep);
        ASSERT_EQ(taken.tries.size(), 1u);
        EXPECT_EQ(taken.tries[0].outcome, SettleOutcome::kNeverRests) << taken.tries[0].why;
        EXPECT_LT(taken.retraces[0], recomp::kSettleRetraces) << "the retraces, not the try's time, ended it";
      },
      std::chrono::seconds(30));
}

// A try has its floor however fast the game stepped before it: given a step of a
// microsecond (the frames before it came back to back), it waits out host work under way
// that ends 12 ms on and a tick of the clocks, which B takes, and comes to rest. Paced by
// the steps alone its time was 3 µs, and it ended at its first look, as every try of
// the request did.
TEST(RestoredState, ATryHasItsFloorHoweverFastTheGameSteppedBeforeIt) {
  EXPECT_CHILD_OK([] {
    Scenario s;
    auto& [rdram, log, done] = s;
    std::optional<Retraces> retraces;
    std::thread worker;
    Settled settled{SettleOutcome::kNeverRests, "not settled"};
    const uint32_t b_entry = add_entry([](uint8_t* r, uint32_t) {
      for (;;)
        guest_queue_receive(r, queue_record(0), 0, kBlock);
    });
    const uint32_t a_entry = add_entry([&](uint8_t* r, uint32_t) {
      make_queue(r, 0, 8);
      guest_thread_create(r, thread_record(1), 2, b_entry, 0, stack_top(1), 20);
      guest_thread_start(r, thread_record(1));
      retraces.emplace(r, queue_record(0), std::chrono::milliseconds(8));
      begin_host_work();
      worker = std::thread([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(12));
        end_host_work();
      });
      settled = settle_for_state(r, std::chrono::microseconds(1));
      resume_after_state(false);
      worker.join();
      exit_flag = true;
      finish(r, done);
    });
    boot_first_thread(rdram, a_entry);
    ASSERT_TRUE(wait_until([&] { return done.load(); }));
    retraces.reset();
    EXPECT_EQ(settled.outcome, SettleOutcome::kRested) << settled.why;
  });
}

// A quit ends a try at any of its waits, and the retraces end with it, as the VI
// Thread's do: a wait that did not look at the quit would never end. The quit comes
// before the try, while host work the try waits for is under way (at the first, second
// or third retrace from the try's start), or while a thread moves at every retrace (at
// its first or second move).
enum class QuitAt { kBeforeTheTry, kHostWork, kTicks };
struct QuitMoment {
  const char* name;
  QuitAt at;
  int count;
};
void PrintTo(const QuitMoment& moment, std::ostream* os) { *os << moment.name; }

class QuitDuringATry : public ::testing::TestWithParam<QuitMoment> {};

TEST_P(QuitDuringATry, EndsTheTryAsQuitting) {
  const QuitMoment moment = GetParam();
  EXPECT_CHILD_OK([moment] {
    Scenario s;
    auto& [rdram, log, done] = s;
    TicksByTurns guest([&](int moves) {
      if (moment.at == QuitAt::kTicks && moves == moment.count)
        exit_flag = true;
    });
    std::optional<Retraces> retraces;
    Settled settled{SettleOutcome::kRested, "not settled"};
    const uint32_t a_entry = add_entry([&](uint8_t* r, uint32_t) {
      guest.start(r);
      if (moment.at == QuitAt::kBeforeTheTry)
        exit_flag = true;
      retraces.emplace(r, queue_record(0));
      if (moment.at == QuitAt::kHostWork) {
        begin_host_work();
        retraces->quit_at = retraces_run() + static_cast<uint64_t>(moment.count);
      }
      settled = settle_for_state(r);
      resume_after_state(false);
      finish(r, done);
    });
    boot_first_thread(rdram, a_entry);
    ASSERT_TRUE(wait_until([&] { return done.load(); })) << "the try never ended";
    retraces.reset();
    EXPECT_EQ(settled.outcome, SettleOutcome::kQuits) << settled.why;
    EXPECT_EQ(settled.why, "the program quits");
  });
}

INSTANTIATE_TEST_SUITE_P(RestoredState, QuitDuringATry,
                         ::testing::Values(QuitMoment{"BeforeTheTry", QuitAt::kBeforeTheTry, 0},
                                           QuitMoment{"HostWorkAtTheFirstRetrace", QuitAt::kHostWork, 1},
                                           QuitMoment{"HostWorkAtTheSecondRetrace", QuitAt::kHostWork, 2},
                                           QuitMoment{"HostWorkAtTheThirdRetrace", QuitAt::kHostWork, 3},
                                           QuitMoment{"TicksAtTheFirstMove", QuitAt::kTicks, 1},
                                           QuitMoment{"TicksAtTheSecondMove", QuitAt::kTicks, 2}),
                         [](const ::testing::TestParamInfo<QuitMoment>& param) {
                           return std::string(param.param.name);
                         });

// A thread that waits in the middle of its work for the screen to leave its buffer (the
// game's scheduler does so before it draws into a buffer the screen may still show) goes
// on only after a pass of the screen. D, given work, finds its buffer B on the screen and
// waits for a retrace, which C passes on from the screen's event queue; the game has
// swapped B2 in meanwhile. The pass that put B on the screen came while the clocks were
// held, so its retrace is held: let go at the settle's first tick, it wakes D, which finds
// B where it was and waits again. The settle ends only once the screen has made a pass of
// its own after what was held, which shows B2 and lets D go on to wait where it rests
// (queue 3); the state taken there is the one between frames, the one a load finds.
TEST(RestoredState, ASettleTickIsAPassOfTheScreenAfterTheRetracesItHeld) {
  EXPECT_CHILD_OK([] {
    Scenario s;
    auto& [rdram, log, done] = s;
    started_flag = true;
    constexpr uint32_t kTick = 2, kBuffer = 0x80300000, kNextBuffer = 0x80325800;
    enum : int { kIdle, kOnePass, kPassed, kTicking, kStop };
    std::atomic<int> clock_stage{kIdle};
    std::atomic<uint64_t> posted_at_hold{0};
    std::thread clock;
    std::string settled;
    bool rests = false;
    const uint32_t c_entry = add_entry([&](uint8_t* r, uint32_t) {
      for (;;) {
        guest_queue_receive(r, queue_record(1), 0, kBlock);
        guest_queue_send(r, queue_record(4), kTick, 0);
      }
    });
    const uint32_t d_entry = add_entry([&](uint8_t* r, uint32_t) {
      for (;;) {
        guest_queue_receive(r, queue_record(3), 0, kBlock);
        while (vi_current_framebuffer() == kBuffer || vi_next_framebuffer() == kBuffer)
          guest_queue_receive(r, queue_record(4), 0, kBlock);
        log.add("D goes on");
      }
    });
    const uint32_t a_entry = add_entry([&](uint8_t* r, uint32_t) {
      for (int q = 0; q <= 4; ++q)
        make_queue(r, q, 8);
      guest_thread_create(r, thread_record(1), 2, c_entry, 0, stack_top(1), 30);
      guest_thread_start(r, thread_record(1));
      guest_thread_create(r, thread_record(2), 3, d_entry, 0, stack_top(2), 25);
      guest_thread_start(r, thread_record(2));
      vi_use_default_mode(false);
      vi_set_event(queue_record(1), kTick, 1);
      vi_swap_buffer(kBuffer);
      // The screen, as the VI Thread makes its passes: one on request, then, once the
      // settle lets the held retrace go, one a millisecond, the first a while after it.
      clock = std::thread([&] {
        mark_clock_thread();
        for (;;) {
          switch (clock_stage.load()) {
            case kOnePass:
              run_retrace(r);
              clock_stage = kPassed;
              break;
            case kTicking:
              if (host_messages_posted() == posted_at_hold.load()) {
                std::this_thread::yield();
                break;
              }
              std::this_thread::sleep_for(std::chrono::milliseconds(5));
              while (clock_stage.load() == kTicking) {
                run_retrace(r);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
              }
              break;
            case kStop:
              return;
            default:
              std::this_thread::yield();
          }
        }
      });
      hold_clock_messages();
      posted_at_hold = host_messages_posted();
      clock_stage = kOnePass;
      while (clock_stage.load() != kPassed)
        std::this_thread::yield();
      // B is on the screen, its retrace held; the game swaps B2 in, and D goes to work.
      vi_swap_buffer(kNextBuffer);
      guest_queue_send(r, queue_record(3), 0, kBlock);
      log.add("A settles");
      clock_stage = kTicking;
      settled = settle_for_state(r).why;
      rests = GuestThreadRecord(r, thread_record(2)).queue() == queue_record(3);
      clock_stage = kStop;
      clock.join();
      resume_after_state(false);
      finish(r, done);
    });
    boot_first_thread(rdram, a_entry);
    s.expect_log(Log{"A settles", "D goes on"});
    EXPECT_EQ(settled, "");
    EXPECT_TRUE(rests) << "D was left waiting for the screen in the middle of its work";
  });
}

// Work and messages the host has under way for the guest would reach the restored
// memory as if the state had them: no state is taken or restored while there are any.
TEST(RestoredState, HostWorkAndUndeliveredMessagesHoldAStateBack) {
  EXPECT_CHILD_OK([] {
    uint8_t* rdram = test_rdram();
    const std::vector<uint8_t> image = image_of(rdram);
    EXPECT_EQ(host_busy_reason(), "");
    EXPECT_EQ(restore_mismatch(rdram, image.data()), "");
    make_queue(rdram, 0, 4);
    post_host_message(queue_record(0), 7, false);
    EXPECT_NE(host_busy_reason(), "");
    EXPECT_EQ(restore_mismatch(rdram, image.data()), host_busy_reason());
    deliver_host_messages(rdram);
    EXPECT_EQ(host_busy_reason(), "");
    begin_host_work();
    EXPECT_NE(host_busy_reason(), "");
    end_host_work();
    EXPECT_EQ(host_busy_reason(), "");
  });
}

}  // namespace
}  // namespace zuvududezi
