#pragma once

// Guest threads: each is a fiber, with a stack of its own, and all of them run on one
// host thread the services make when the first thread starts, the Guest Processor, so
// exactly one runs guest code at a time. A hand-over is a switch from the giver's fiber
// to the receiver's, with no kernel call. The running thread makes every scheduling
// decision itself, inside the services, so the run queue and the thread records need
// no lock.

#include <cstdint>
#include <exception>
#include <string>

namespace zuvududezi {

// Unwinds a destroyed guest thread's stack out of guest code.
class thread_terminated : public std::exception {};

// Thread arguments are guest addresses of thread records; 0 means the caller where noted.
void guest_thread_create(uint8_t* rdram, uint32_t thread, int32_t id, uint32_t entry, uint32_t argument,
                         uint32_t stack_top, int32_t priority);
// From a host thread that carries no guest thread (the guest boot code on the Game Start
// Thread), starts the Guest Processor with the thread and returns; only the first thread
// can start so.
void guest_thread_start(uint8_t* rdram, uint32_t thread);
void guest_thread_stop(uint8_t* rdram, uint32_t thread);     // 0 = self; only self is affected
void guest_thread_destroy(uint8_t* rdram, uint32_t thread);  // 0 = self
void guest_thread_set_priority(uint8_t* rdram, uint32_t thread, int32_t priority);
int32_t guest_thread_get_priority(uint8_t* rdram, uint32_t thread);
int32_t guest_thread_get_id(uint8_t* rdram, uint32_t thread);

// Parks the calling thread for good, delivering host-thread messages one at a time.
[[noreturn]] void pause_self(uint8_t* rdram);
// How many threads have parked for good in pause_self (what was printed before is out).
uint32_t parked_thread_count();

void mark_game_thread();
bool is_game_thread();
// The running guest thread on the Guest Processor; 0 on host threads that carry none.
uint32_t current_guest_thread();
// The name a guest thread was given when it was created: the thread callbacks' name, else
// "Game Thread <id>". Guest threads share one host thread, so it names none.
std::string guest_thread_name(uint8_t* rdram, uint32_t thread);  // 0 = self

// Levels 0 to 4; anything else throws std::runtime_error("Invalid thread priority!").
void set_host_thread_priority(int level);
// Names the calling host thread, cut to the 15 bytes the host allows.
void set_host_thread_name(const char* name);

// How many times a thread of the services that waits on one of their queues (the Guest
// Processor for host messages, the service threads for their work) looks for an item
// before it sleeps in the kernel: about as long as a hand-over between two running host
// threads takes, so an item handed over at once is taken without a sleep, and a wait that
// lasts costs no processor time.
inline constexpr int kQueueWaitSpins = 256;

}  // namespace zuvududezi
