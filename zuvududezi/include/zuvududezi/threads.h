#pragma once

// Guest threads: each is one host thread, and exactly one of them runs guest code at
// a time. The running thread makes every scheduling decision itself, inside the
// services, so the run queue and the thread records need no lock.

#include <cstdint>
#include <exception>

namespace zuvududezi {

// Unwinds a destroyed guest thread's host stack out of guest code.
class thread_terminated : public std::exception {};

// Thread arguments are guest addresses of thread records; 0 means the caller where noted.
void guest_thread_create(uint8_t* rdram, uint32_t thread, int32_t id, uint32_t entry, uint32_t argument,
                         uint32_t stack_top, int32_t priority);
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
// The guest thread the calling host thread carries; 0 when it carries none.
uint32_t current_guest_thread();

// Levels 0 to 4; anything else throws std::runtime_error("Invalid thread priority!").
void set_host_thread_priority(int level);
// Names the calling host thread, cut to the 15 bytes the host allows.
void set_host_thread_name(const char* name);

// How many times a host thread waiting for its guest thread's turn looks for it before it
// sleeps in the kernel, when the thread it handed the turn to was running: about as long
// as a hand-over takes between two running threads, so a turn handed straight back is
// taken without a sleep. After handing the turn to a sleeping thread it sleeps at once, as
// the turn cannot come back before that thread has woken; a turn that does not come
// soon costs no processor time while it waits.
inline constexpr int kTurnWaitSpins = 256;

// The thread that joins the host threads of ended guest threads. It sleeps until a
// thread ends or it is joined.
void start_cleanup_thread();
void join_cleanup_thread();

}  // namespace zuvududezi
