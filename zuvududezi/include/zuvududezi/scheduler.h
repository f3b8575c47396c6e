#pragma once

// The scheduler's primitives, shared by the thread and message-queue services. They
// run only on the guest thread that holds the turn.

#include <cstdint>
#include <vector>

namespace zuvududezi {

// The run queue's list id; any other non-zero id is the guest address of a list-head word.
inline constexpr uint32_t kRunQueue = 0xFFFFFFFF;
// Longer lists are taken for corrupt (a cycle through the `next` words).
inline constexpr int kMaxWaitListLength = 1024;

// Links the thread in front of the first thread of lower or equal priority.
void wait_list_insert(uint8_t* rdram, uint32_t list, uint32_t thread);
uint32_t wait_list_peek(uint8_t* rdram, uint32_t list);
uint32_t wait_list_pop(uint8_t* rdram, uint32_t list);
bool wait_list_remove(uint8_t* rdram, uint32_t list, uint32_t thread);
bool wait_list_is_empty(uint8_t* rdram, uint32_t list);

void make_ready(uint8_t* rdram, uint32_t thread);
// Makes the run queue the one that the given threads' records describe (each says it
// waits in the run queue, linked through its `next` word): guest memory was restored,
// and the run queue's head, which the host keeps, is taken from the records. Where the
// records link no single list of exactly these threads, they are linked again by
// priority.
void adopt_run_queue(uint8_t* rdram, const std::vector<uint32_t>& threads);
// The records of `threads` (in guest memory or in a state's image at `memory`) that no
// other of them links to through its `next` word: the heads of the lists they form.
std::vector<uint32_t> unlinked_records(uint8_t* memory, const std::vector<uint32_t>& threads);
// Gives the turn to the run queue's head for good: the caller's thread has ended (its
// entry returned, or it destroyed itself), and its fiber is freed once the head runs.
[[noreturn]] void run_next_ready(uint8_t* rdram);
// Give the turn to a thread and return once the caller holds it again. The turn of a
// thread parked in pause_self is played on the caller's fiber (it waits for host
// messages in the parked thread's place) rather than switching to the parked thread's.
void hand_over_to(uint8_t* rdram, uint32_t thread);
// Blocks the caller: the run queue's head gets the turn.
void give_up_turn(uint8_t* rdram);
// Hands the turn to the run queue's head when its priority is strictly greater.
void preempt_check(uint8_t* rdram);

}  // namespace zuvududezi
