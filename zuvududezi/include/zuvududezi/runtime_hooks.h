#pragma once

// What the services need of the runtime start, which is built on top of them: its
// exit flag, whether the game has started, and how a guest thread's code is entered.
// The runtime start registers them once, before it starts any service thread.

#include <cstdint>

namespace zuvududezi {

struct RuntimeHooks {
  bool (*exit_requested)();  // null: never
  bool (*game_started)();    // null: never
  // Runs a guest thread's code: entry guest address, its argument and stack top.
  void (*run_guest_thread_entry)(uint8_t* rdram, uint32_t entry, uint32_t argument, uint32_t stack_top);
};

void register_runtime_hooks(const RuntimeHooks& hooks);

bool exit_requested();
bool game_started();
void run_guest_thread_entry(uint8_t* rdram, uint32_t entry, uint32_t argument, uint32_t stack_top);

}  // namespace zuvududezi
