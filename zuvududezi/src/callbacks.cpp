/*
 * Keeps one copy each of the service callbacks and the runtime hooks, for the rest of the runtime
 * to read. No lock guards them, so both are to be registered before threads that use them start.
 */
#include "zuvududezi/callbacks.h"

#include "fatal.h"
#include "platform/error_report.h"
#include "zuvududezi/runtime_hooks.h"

namespace zuvududezi {

namespace {
ServiceCallbacks callbacks{};
RuntimeHooks hooks{};
}  // namespace

void register_service_callbacks(const RspExecutionSet& rsp, const RendererCallbackSet& renderer,
                                const AudioCallbackSet& audio, const InputCallbackSet& input,
                                const WindowCallbackSet& /*window: the runtime start's own*/,
                                const EventCallbackSet& events, const ErrorCallbackSet& error,
                                const ThreadCallbackSet& threads) {
  callbacks = ServiceCallbacks{rsp, renderer, audio, input, events, error, threads};
  platform::set_error_message_handler(error.show_message);
}

const ServiceCallbacks& service_callbacks() { return callbacks; }

void register_runtime_hooks(const RuntimeHooks& registered) { hooks = registered; }

// False while no hook is registered, so an early query reads as not quitting.
bool exit_requested() { return hooks.exit_requested && hooks.exit_requested(); }

bool game_started() { return hooks.game_started && hooks.game_started(); }

void run_guest_thread_entry(uint8_t* rdram, uint32_t entry, uint32_t argument, uint32_t stack_top) {
  // Guest threads cannot run without this hook, so a missing one fails by naming the entry instead
  // of calling through null.
  if (!hooks.run_guest_thread_entry)
    ZUVU_FAIL("No guest-thread entry is registered to run 0x%08X", entry);
  hooks.run_guest_thread_entry(rdram, entry, argument, stack_top);
}

}  // namespace zuvududezi
